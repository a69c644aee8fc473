// Round trips of a remote call over a TCP connection on 127.0.0.1 (a client's call through its
// connection to a server's "echo" service, whose status comes back to the "caller" service), beside
// a raw TCP ping-pong of the same payload size in the same run. Each iteration times one of each,
// alternately, so that both see the same machine state; "ratio" is remote-call time / raw time.

#include "BenchmarkRemoteCalls.h"

#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/Library.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/NetworkServer.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/RemoteCallReturnCallback.h"
#include "Zek/Network/Service.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>

namespace zek::benchmarks
{

/** Answers with a success status that repeats its text. */
class BenchmarkEchoCall : public RemoteCall
{
public:
    // Makes the text member a child of the call that holds it.
    BenchmarkEchoCall()                                 { text.setParent (this); }

    Object* perform (ExecutionContext&, MessageProcessor&) override
    {
        return new SuccessStatus ((int) SuccessState::success, text.get());
    }

    StringObject text;
};

// Describes the call to the object model under the parent name "RemoteCall". Its one listed
// variable is text, the field that carries the payload.
class BenchmarkEchoCallClass : public CppClassOf<BenchmarkEchoCall, BenchmarkEchoCallClass>
{
public:
    BenchmarkEchoCallClass() : CppClassOf ({ "RemoteCall", false, {},
                                             { ZEK_VARIABLE (BenchmarkEchoCall, text, "String", false) } }) {}
};

class BenchmarkLibrary : public Library
{
public:
    BenchmarkLibrary()                                  { addClass<BenchmarkEchoCallClass> ("BenchmarkEchoCall"); }
    // The benchmark removes the library by this same string at its end, so the two have to change
    // together.
    juce::String getLibraryName() const override        { return "NetworkBenchmark"; }
};

class EchoServer : public NetworkServer
{
public:
    explicit EchoServer (int p) : port (p) {}
    // Stopping here rather than leaving it to the base class keeps the overrides below in place
    // while the server shuts down, since virtual calls made from a base destructor no longer reach
    // them. The benchmark also stops the server itself, so on that path stop runs twice.
    ~EchoServer() override      { ExecutionContext quiet; stop (quiet); }

    int port;

protected:
    void reportStatus (const SuccessStatus&) override {}
    juce::String getListeningIp() override      { return "127.0.0.1"; }
    int getListeningPort() override             { return port; }
    NetworkConnection* createConnection() override  { return new MessageNetworkConnection (getDefaultTargetService()); }

    // Blocks go on to the connection's own decoder. The cast succeeds for what createConnection
    // makes; a connection of another type would have its block dropped.
    void processIncomingMessage (NetworkConnection& connection, juce::MemoryBlock& block, bool) override
    {
        if (auto* c = dynamic_cast<MessageNetworkConnection*> (&connection))
            c->processReceivedData (block);
    }
};

void remoteCallBesideRawTcp (benchmark::State& state)
{
    initializeObjectModel().addLibrary (std::make_unique<BenchmarkLibrary>());

    {
        // The inner scope destroys the services, server and client before the library is removed
        // and the object model shut down below.
        Program program ("network benchmark");
        ServiceWithoutWork echo ("echo"), caller ("caller");
        program.addService (echo);
        program.addService (caller);
        echo.start();
        caller.start();

        EchoServer server (findFreePort());
        ExecutionContext context;

        {
            // The echo service is current on this thread only while the server starts; the scope
            // closes before the client exists.
            Service::ScopedCurrent current (&echo);
            server.start (context);
        }

        NetworkClient client;
        Decoding decoding;
        // Decoding is declared after the client and so destroyed before it, which is why the
        // listener is cleared during teardown.
        client.connection.setListener (&decoding);
        client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", server.port));
        client.waitUntilConnected (5000);
        auto* toEcho = client.connection.getMessageProcessor ("caller", "echo");

        BenchmarkEchoCall call;
        call.text.setValue (juce::String::repeatedString ("x", (int) state.range (0)), Notify::no);

        juce::MemoryBlock envelope;
        // The raw side sends as many bytes as the whole envelope, not just the text, so both sides
        // carry the same payload. This size is also what payloadBytes reports.
        writeMessageEnvelope ({ Object::exportState (call, false, true) }, "caller", "echo", envelope);
        RawPingPong raw ((int) envelope.getSize());

        using clock = std::chrono::steady_clock;
        clock::duration remoteTime {}, rawTime {};
        // One waiter serves every call, because the next call goes out only after the previous
        // answer has arrived.
        ResultWaiter waiter;

        for (auto _ : state)
        {
            auto t0 = clock::now();
            toEcho->callRemote (call, &waiter);

            if (! waiter.arrived.wait (5000))
            {
                // Leaving the loop with break rather than return lets the teardown below still
                // run.
                state.SkipWithError ("a remote call got no answer");
                break;
            }

            auto t1 = clock::now();

            if (! raw.roundTrip())
            {
                state.SkipWithError ("the raw ping-pong failed");
                break;
            }

            // The middle reading ends one span and starts the other: with t0 = 0, t1 = 90 and t2 =
            // 150 microseconds the remote call took 90, the raw trip 60, and the ratio is 1.5. The
            // server update falls outside both sums, though within the library's own iteration
            // time.
            auto t2 = clock::now();
            remoteTime += t1 - t0;
            rawTime += t2 - t1;

            // Keep the server's tables current, as its owner's loop would.
            server.update();
        }

        const double remoteSeconds = std::chrono::duration<double> (remoteTime).count();
        const double rawSeconds = std::chrono::duration<double> (rawTime).count();
        const auto n = (double) state.iterations();
        state.counters["payloadBytes"] = (double) envelope.getSize();
        // A run that broke off early can leave a sum at zero, hence the guards on the divisions.
        state.counters["remoteCallsPerSecond"] = remoteSeconds > 0 ? n / remoteSeconds : 0.0;
        state.counters["rawRoundTripsPerSecond"] = rawSeconds > 0 ? n / rawSeconds : 0.0;
        state.counters["ratio"] = rawSeconds > 0 ? remoteSeconds / rawSeconds : 0.0;

        client.stop (4000);
        client.connection.setListener (nullptr);
        server.stop (context);
        caller.stop (4000);
        echo.stop (4000);
    }

    if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
    {
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("NetworkBenchmark");
    }

    shutdownObjectModel();
}

// Real time is used because this thread mostly waits for others, which its CPU time would not
// show. No iteration count is fixed, so the library may call the function several times per size,
// each with a full setup and teardown; that is why the function has to remove what it registers.
BENCHMARK (remoteCallBesideRawTcp)->Arg (16)->Arg (4096)->Unit (benchmark::kMicrosecond)->UseRealTime();

} // namespace zek::benchmarks

int main (int argc, char** argv)
{
    return zek::benchmarks::runNetworkBenchmarks (argc, argv);
}
