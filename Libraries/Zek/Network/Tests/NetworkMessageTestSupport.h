#pragma once

// The message side of the network tests: a remote call that answers with a status, a service that
// runs jobs on its own thread (where blocking calls must be made), a listener that decodes a
// client's frames, and the object model with the test library.

#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"

namespace zek::networktest
{

/** Answers with a success status whose message is "echo: " + text. */
class NetworkTestEchoCall : public RemoteCall
{
public:
    NetworkTestEchoCall()                                   { text.setParent (this); }
    explicit NetworkTestEchoCall (const juce::String& t) : NetworkTestEchoCall()   { text.setValue (t, Notify::no); }

    Object* perform (ExecutionContext&, MessageProcessor&) override
    {
        return new SuccessStatus ((int) SuccessState::success, "echo: " + text.get());
    }

    StringObject text;
};

class NetworkTestEchoCallClass : public CppClassOf<NetworkTestEchoCall, NetworkTestEchoCallClass>
{
public:
    NetworkTestEchoCallClass() : CppClassOf ({ "RemoteCall", false, {},
                                               { ZEK_VARIABLE (NetworkTestEchoCall, text, "String", false) } }) {}
};

/** The library "NetworkTests". */
class NetworkTestLibrary : public Library
{
public:
    NetworkTestLibrary()                                { addClass<NetworkTestEchoCallClass> ("NetworkTestEchoCall"); }
    juce::String getLibraryName() const override        { return "NetworkTests"; }
};

/** The object model with the test library, for a scope. */
struct ScopedNetworkModel
{
    ScopedNetworkModel()    { initializeObjectModel().addLibrary (std::make_unique<NetworkTestLibrary>()); }

    ~ScopedNetworkModel()
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("NetworkTests");
        }

        shutdownObjectModel();
    }
};

class NetworkMessageTest : public ::testing::Test
{
protected:
    ScopedNetworkModel model;
};

/** A service whose thread runs the jobs posted to it (in its update). */
class JobService : public Service
{
public:
    explicit JobService (const juce::String& serviceName) : Service (serviceName) {}
    ~JobService() override      { stop (4000); }

    void post (std::function<void()> job)
    {
        {
            const juce::ScopedLock sl (jobsLock);
            jobs.push_back (std::move (job));
        }

        wakeUp();
    }

    /** Runs the job on the service thread and waits for it to end (true) or timeoutMs (false). */
    bool run (std::function<void()> job, int timeoutMs = 10000)
    {
        auto done = std::make_shared<std::atomic<bool>> (false);
        post ([job, done] { job(); *done = true; });
        return waitFor ([done] { return done->load(); }, timeoutMs);
    }

    bool update (bool fromServiceLoop) override
    {
        std::vector<std::function<void()>> taken;

        {
            const juce::ScopedLock sl (jobsLock);
            taken.swap (jobs);
        }

        for (auto& job : taken)
            job();

        return Service::update (fromServiceLoop);
    }

private:
    juce::CriticalSection jobsLock;
    std::vector<std::function<void()>> jobs;
};

/** Hands a message connection's frames to its decoding (what a client's owner does). */
struct DecodingListener : public NetworkConnectionListener
{
    void messageReceived (NetworkConnection& connection, juce::MemoryBlock& block) override
    {
        if (auto* c = dynamic_cast<MessageNetworkConnection*> (&connection))
            c->processReceivedData (block);
    }
};

/** A blocking echo call through processor, made on caller's thread: the status text, or why not. */
inline juce::String callEcho (JobService& caller, MessageProcessor& processor, const juce::String& text,
                              int timeoutMs = 5000)
{
    juce::String answer = "no answer";

    caller.run ([&]
    {
        NetworkTestEchoCall call (text);
        auto* result = callRemoteBlocking (processor, call, timeoutMs);

        if (auto* status = dynamic_cast<SuccessStatus*> (result))
            answer = status->toString();

        if (result != nullptr)
            result->destroy();
    }, timeoutMs + 5000);

    return answer;
}

//==============================================================================
/** Runs job on the thread of a test service that takes jobs (post) and waits for it to end (true)
    or timeoutMs (false). */
template <typename PostingService>
bool runOnServiceThread (PostingService& service, std::function<void()> job, int timeoutMs = 10000)
{
    auto done = std::make_shared<std::atomic<bool>> (false);
    service.post ([job = std::move (job), done] { job(); *done = true; });
    return waitFor ([done] { return done->load(); }, timeoutMs);
}

/** The two ends of a real TCP connection inside one program: a server on 127.0.0.1 that routes
    envelopes to this process's services, started as one service's server, and a client connected
    to it that decodes the frames it receives.

    The server belongs to that service as a launcher's belongs to its own: it is started, updated
    and stopped on the service's thread, which also executes what its connections deliver (the
    client's hello changes the connection that an update takes over). */
struct LoopbackLink
{
    TestServer server { findFreePort() };
    NetworkClient client;
    DecodingListener decoding;

    /** Starts the server as serverService's and connects the client; a failure fails the test (call
        it inside ASSERT_NO_FATAL_FAILURE). serverService takes jobs (post). */
    template <typename PostingService>
    void open (PostingService& serverService)
    {
        onServerThread = [&serverService] (std::function<void()> job) { return runOnServiceThread (serverService, std::move (job)); };
        server.routeEnvelopes = true;

        bool started = false;
        ASSERT_TRUE (onServerThread ([this, &started] { ExecutionContext quiet; started = server.start (quiet); }));
        ASSERT_TRUE (started);

        client.connection.setListener (&decoding);
        client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", server.port));
        ASSERT_TRUE (client.waitUntilConnected (3000));

        ASSERT_TRUE (waitFor ([this]
        {
            bool taken = false;
            return onServerThread ([this, &taken] { server.update(); taken = server.connections.getNumElements() == 1; }) && taken;
        }));
    }

    /** Ends the client, then the server. */
    void close()
    {
        client.stop (4000);
        client.connection.setListener (nullptr);

        if (onServerThread)
            onServerThread ([this] { ExecutionContext quiet; server.stop (quiet); });
    }

private:
    std::function<bool (std::function<void()>)> onServerThread;
};

} // namespace zek::networktest
