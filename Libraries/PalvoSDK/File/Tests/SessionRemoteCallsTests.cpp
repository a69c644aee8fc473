/*
 * Performs the remote calls that join, refresh, leave, reattach and dump a session, and checks
 * what they return, change and send. Most tests build a call, perform it directly on a started
 * service with a store as the caller, and compare the status, the data root's session, the
 * reports, or the class names a SessionCallsPeer received. Peers run on threads of their own, so
 * their lists are polled under a lock instead of being expected at once. Two further tests go
 * through a service's start with a stored session and through two whole engines in one process,
 * where the stage acts only when the test's thread steps it.
 */
#include "PalvoSDK/Engine/Tests/RenderingServiceTestSupport.h"

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/SessionRemoteCalls.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/FramedSocketConnection.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/NetworkConnectionListener.h"
#include "Zek/Network/NetworkFrameReader.h"
#include "Zek/Network/RemoteCallResultMessage.h"
#include "Zek/Network/RemoteCallReturnCallback.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>

// The session calls performed by a caller-driven rendering service on this thread, against peers of
// the test's own: sockets on 127.0.0.1 at ports free when the test starts (findFreePort), which read
// what the engine sends them and answer a dump request as they are told.

namespace palvo::enginetest
{
namespace
{

/** Keeps what a context reports, one line each: "Error: ...", "Warning: ...", "Information: ...". */
class SessionCallsReportView : public zek::ExecutionContextView
{
public:
    void warning (const juce::String& text) override       { add ("Warning: " + text); }
    void error (const juce::String& text) override         { add ("Error: " + text); }
    void information (const juce::String& text) override   { add ("Information: " + text); }

    // Copies and clears under one lock, so a line reported from another thread in between is
    // neither lost nor returned twice.
    juce::StringArray take()
    {
        const juce::ScopedLock sl (lock);
        auto taken = lines;
        lines.clear();
        return taken;
    }

    // Built on take(), so the information lines it filters out are discarded too, and a second
    // call sees only what was reported after the first.
    juce::StringArray errorsAndWarnings()
    {
        juce::StringArray found;

        for (auto& line : take())
            if (! line.startsWith ("Information: "))
                found.add (line);

        return found;
    }

private:
    void add (const juce::String& line)
    {
        const juce::ScopedLock sl (lock);
        lines.add (line);
    }

    juce::CriticalSection lock;
    juce::StringArray lines;
};

/** How a test peer answers a dump request. */
enum class SessionCallsPeerAnswer
{
    nothing,        // reads, never answers
    refusal,        // an error status
    session,        // a session labelled "Peer session" with one server
    manyServers,    // a session of 10,000 servers
    garbage         // an undecodable frame, then a string as the answer
};

/**
    A machine of the session as far as the calls see it: a listening socket on 127.0.0.1 whose thread
    takes connections, decodes every envelope it receives (keeping the class names of the messages)
    and answers a dump request as told. It knows no service: nothing it receives is performed.
*/
class SessionCallsPeer : private juce::Thread
{
public:
    explicit SessionCallsPeer (SessionCallsPeerAnswer answerToGive, juce::uint64 sessionUidToGive = 0)
        : juce::Thread ("SessionCallsPeer"), answer (answerToGive), sessionUid (sessionUidToGive)
    {
        // The port is bound before the thread starts, so a caller can connect as soon as the
        // constructor returns, and a failed bind shows in isListening().
        port = findFreePort();
        listening = listener.createListener (port, "127.0.0.1");
        startThread();
    }

    ~SessionCallsPeer() override
    {
        // The exit flag comes first so that a serve() loop sees it after its current wait; closing
        // the listener then wakes waitForNextConnection(), which returns null and lets run() end.
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    bool isListening() const noexcept       { return listening; }
    int getPort() const noexcept            { return port; }
    int getNumConnections() const noexcept  { return connections.load(); }

    /** The class names of the messages received so far, hello messages left out. */
    juce::StringArray getReceived() const
    {
        // Hands out a copy made under the lock, because the peer's thread may be adding to the
        // array at the same moment.
        const juce::ScopedLock sl (lock);
        return received;
    }

    /** Whether condition holds within timeoutMs (checked every 5 ms). */
    static bool waitFor (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        // The condition is tested before the clock, so even a timeout of 0 gets one check, and a
        // condition that already holds costs no sleep.
        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() >= end)
                return false;

            juce::Thread::sleep (5);
        }

        return true;
    }

    /** Whether the messages received include className within timeoutMs. */
    bool waitForMessage (const juce::String& className, int timeoutMs = 10000) const
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (getReceived().contains (className))
                return true;

            juce::Thread::sleep (5);
        }

        return false;
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            // Connections are served one after the other: the next is accepted only when serve()
            // has returned, and until then a second caller waits in the listening queue.
            std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());

            if (socket == nullptr)
                return;

            // Counted on acceptance, before anything is read, so a caller that connects and sends
            // nothing is counted as well.
            ++connections;
            serve (*socket);
        }
    }

    void serve (juce::StreamingSocket& socket)
    {
        // The reader outlives the single read because TCP keeps no message borders: one read may
        // end in the middle of a frame or bring several at once.
        zek::NetworkFrameReader reader (zek::FramedSocketConnection::defaultMagicNumber, 64 * 1024 * 1024);
        juce::HeapBlock<char> buffer (65536);

        while (! threadShouldExit())
        {
            // The short wait bounds how long the destructor has to wait for this loop: the exit
            // flag is looked at again after at most 50 ms without data.
            const auto ready = socket.waitUntilReady (true, 50);

            if (ready < 0)
                return;

            if (ready == 0)
                continue;

            const auto count = socket.read (buffer.get(), 65536, false);

            // A socket that is ready but yields no bytes has been closed by the other side, so the
            // peer goes back to accepting.
            if (count <= 0)
                return;

            reader.feed (buffer.get(), (size_t) count, [this, &socket] (juce::MemoryBlock& frame) { handle (socket, frame); });
        }
    }

    void handle (juce::StreamingSocket& socket, const juce::MemoryBlock& frame)
    {
        juce::String source, target;
        zek::MessageStates messages;

        // A frame that cannot be decoded is dropped and the connection stays open.
        if (! zek::readMessageEnvelope (frame, source, target, messages))
            return;

        for (auto& message : messages)
        {
            // A null message or one without a class is recorded under an empty name, so it still
            // shows when the received list is compared.
            auto* expression = message != nullptr ? message->getClassExpression() : nullptr;
            const auto className = expression != nullptr ? expression->getName() : juce::String();

            if (className == "NetworkClientHelloMessage")
                continue;

            {
                // The name is recorded before the call is answered, so a caller that has its
                // answer can rely on finding the request in getReceived(). The lock ends with this
                // block: writing a large answer under it would hold up the test's polling.
                const juce::ScopedLock sl (lock);
                received.add (className);
            }

            if (className == "RequestSessionDumpRemoteCall")
                if (auto* number = message->findVariableValuePointer ("callNumber"))
                    answerCall (socket, source, number->getInteger());
        }
    }

    // Builds the value to send back as exported state. A null return means that no answer is
    // given, and answerCall() then writes nothing at all.
    zek::StatePtr makeAnswerValue()
    {
        auto makeSession = [this] (int numServers)
        {
            Session session;
            session.label.set ("Peer session", zek::Notify::no);

            for (int i = 0; i < numServers; ++i)
            {
                auto* server = new SessionServer();
                server->hostName.set ("peer" + juce::String (i), zek::Notify::no);
                server->address.host.set ("127.0.0.1", zek::Notify::no);
                server->address.port.setValue (port, zek::Notify::no);
                session.servers.append (server, false);
            }

            auto state = zek::StateObjectExporter::objectToState (session, zek::ObjectExporter::exportReadOnlyVariables, true);
            // The uid is set on the exported state rather than on the local object, so an answer
            // can claim whatever identity a test wants: the requested uid, a neighbouring one, or
            // 0.
            state->uid = sessionUid;
            return state;
        };

        switch (answer)
        {
            case SessionCallsPeerAnswer::refusal:
            {
                const zek::SuccessStatus status (false, "Server peer is not part of session <null>");
                return zek::StateObjectExporter::objectToState (status, zek::ObjectExporter::exportReadOnlyVariables, true);
            }
            case SessionCallsPeerAnswer::session:      return makeSession (1);
            case SessionCallsPeerAnswer::manyServers:  return makeSession (10000);
            case SessionCallsPeerAnswer::garbage:
            {
                const zek::StringObject text ("not a session");
                return zek::StateObjectExporter::objectToState (text, zek::ObjectExporter::exportReadOnlyVariables, true);
            }
            case SessionCallsPeerAnswer::nothing:
            default:                                    return nullptr;
        }
    }

    // Answers one dump request. The caller's own call number goes back in the result, which is how
    // the caller matches it to the waiting call, and the request's source name becomes the target
    // of the reply.
    void answerCall (juce::StreamingSocket& socket, const juce::String& caller, juce::int64 callNumber)
    {
        auto value = makeAnswerValue();

        if (value == nullptr)
            return;

        // The header written for these 12 bytes is correct, so the frame passes the framing and
        // fails only when its content is decoded. The well-formed reply with a string in place of
        // a session follows on the same connection.
        if (answer == SessionCallsPeerAnswer::garbage)
            writeFrame (socket, juce::MemoryBlock ("\x07 garbage \xff\xfe", 12));

        zek::RemoteCallResultMessage result;
        result.callNumber.setValue (callNumber, zek::Notify::no);
        // The result message is finished at state level: its value is added as an owned pointer
        // around the state made above. That lets the peer send a value of a class the call does
        // not expect.
        auto state = zek::Object::exportState (result, true, true);
        auto pointer = zek::makeState();
        pointer->setType (zek::State::Type::ownedPointer);
        pointer->setOwnedState (value);
        state->addVariable ("resultValue", pointer);

        juce::MemoryBlock payload;

        if (zek::writeMessageEnvelope ({ state }, RenderingService::serviceName, caller, payload))
            writeFrame (socket, payload);
    }

    static void writeFrame (juce::StreamingSocket& socket, const juce::MemoryBlock& payload)
    {
        char header[zek::NetworkFrameReader::headerSize];
        zek::NetworkFrameReader::writeHeader (zek::FramedSocketConnection::defaultMagicNumber, (juce::uint32) payload.getSize(), header);

        // The payload is sent only after a complete header; a payload without one would be read as
        // a header by the other side.
        if (writeAll (socket, header, sizeof (header)))
            writeAll (socket, payload.getData(), payload.getSize());
    }

    /** A socket write may take part of the bytes: the rest follows once the peer has read. */
    static bool writeAll (juce::StreamingSocket& socket, const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);

        while (size > 0)
        {
            if (socket.waitUntilReady (false, 1000) < 0)
                return false;

            // Offers at most 65536 bytes per write and advances by what was really taken. If the
            // socket takes full pieces, 150,000 bytes go out as 65536, 65536 and 18928; a write of
            // 0 simply leads to another turn.
            const auto written = socket.write (bytes, (int) std::min (size, (size_t) 65536));

            if (written < 0)
                return false;

            bytes += written;
            size -= (size_t) written;
        }

        return true;
    }

    // The answer, the uid, the port and the listening flag are settled before the thread starts
    // and do not change afterwards, so both threads read them without the lock. `received` grows
    // while the test looks on and needs it.
    const SessionCallsPeerAnswer answer;
    const juce::uint64 sessionUid;
    int port = 0;
    bool listening = false;
    juce::StreamingSocket listener;
    std::atomic<int> connections { 0 };
    juce::CriticalSection lock;
    juce::StringArray received;
};

//==============================================================================
/** A started caller-driven rendering service named "rendering", current on the test's thread, whose
    reports are kept. */
class SessionCallsTest : public RenderingServiceTest
{
protected:
    void SetUp() override
    {
        auto view = std::make_unique<SessionCallsReportView>();
        // The context takes over the view, so `reports` is a borrowed pointer that is valid only
        // while the service's context keeps the view.
        reports = view.get();
        service.getExecutionContext().addView (std::move (view));
        program.addService (service);
        current = std::make_unique<zek::Service::ScopedCurrent> (&service);
        ASSERT_TRUE (service.start());
        // The engine's own server is no part of these calls, and its default port may be another
        // test program's: the reports compared would otherwise say it could not start.
        service.getEngine()->configuration.network.runServer.setValue (false);
        // Drops what the start reported, so that a test sees only the lines its own calls cause.
        reports->take();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the service stops while it is still current on this thread, and
        // only then is it taken out of the program.
        service.stop (20000);
        current.reset();
        program.removeService (service);
    }

    DataRootDirectory& dataRoot()   { return *service.getDataRootDirectory(); }
    zek::ExecutionContext& context() { return service.getExecutionContext(); }

    /** A new current session labelled label with the servers (host name, address host, port). */
    Session& makeSession (const juce::String& label, std::initializer_list<std::tuple<juce::String, juce::String, int>> servers)
    {
        auto* session = new Session();
        session->label.set (label, zek::Notify::no);

        for (auto& [hostName, host, port] : servers)
            session->insertServer (makeServer (hostName, host, port));

        // The data root keeps the session from here on. The returned reference ends when a call
        // leaves the session or another one is set.
        dataRoot().session.set (session, true);
        return *session;
    }

    static SessionServer* makeServer (const juce::String& hostName, const juce::String& host, int port)
    {
        auto* server = new SessionServer();
        server->hostName.set (hostName, zek::Notify::no);
        server->address.host.set (host, zek::Notify::no);
        server->address.port.setValue (port, zek::Notify::no);
        return server;
    }

    static void setInformation (PalvoServerInformation& information, const juce::String& hostName, const juce::String& host, int port)
    {
        information.hostName.set (hostName, zek::Notify::no);
        information.address.host.set (host, zek::Notify::no);
        information.address.port.setValue (port, zek::Notify::no);
    }

    /** Performs call as the executor would, with a store as the caller; the result is returned as a
        status (null for no result or another object, which is then destroyed). */
    std::unique_ptr<zek::SuccessStatus> perform (zek::RemoteCall& call)
    {
        zek::StoreMessageProcessor caller;
        auto* result = call.perform (context(), caller);

        // A status is handed to the test as its own object. Another result may still belong to
        // someone, as with a dump request that returns the data root's session, and a positive
        // reference count marks that case, so such an object is left alone.
        if (auto* status = dynamic_cast<zek::SuccessStatus*> (result))
            return std::unique_ptr<zek::SuccessStatus> (status);

        if (result != nullptr && result->getReferenceCount() <= 0)
            result->destroy();

        return {};
    }

    /** The session's servers as "hostName host:port" lines. */
    static juce::StringArray describeServers (const Session& session)
    {
        juce::StringArray lines;

        for (int i = 0; i < session.servers.getNumElements(); ++i)
            if (auto* server = session.servers.getTypedElement (i))
                lines.add (server->hostName.get() + " " + server->address.host.get() + ":" + juce::String (server->address.port.getValue()));

        return lines;
    }

    /** A loaded project document "show.project" in a folder outside the media directories, with one
        video output on this machine, made the session's project. */
    Project& makeSessionProject (Session& session)
    {
        // The file is created first, and the document enters the folder's list with its content
        // before the session's path is resolved, so that the lookup can find this document.
        // Resolving first would leave nothing prepared to find.
        projectFolder.createDirectory();
        const auto path = projectFolder.getChildFile ("show.project");
        path.replaceWithText ("{}");

        auto* folder = dataRoot().externalFiles.getFolderDirectory (projectFolder, true);
        auto* document = new ProjectDocument();
        document->nativeFile.setFile (path);
        auto* project = new Project();
        project->pipeline.outputs.append (new VideoOutput(), false);
        document->content.set (project, false);
        folder->files.append (document, false);

        session.projectFile.setPath (path.getFullPathName());
        session.projectFile.getFile (true);
        return *project;
    }

    /** The machine of the project's first output, as "host:port". */
    static juce::String firstOutputMachine (Project& project)
    {
        auto* output = dynamic_cast<VideoOutput*> (project.pipeline.outputs.getElement (0));
        return output != nullptr ? output->outputDevice.machine.hostName.get() + ":" + juce::String (output->outputDevice.machine.port.getValue())
                                 : juce::String ("<none>");
    }

    RenderingService service { RenderingService::serviceName, { true, {} } };
    const juce::File projectFolder { dataFolder.getFolder().getChildFile ("SessionCallsProjects") };
    SessionCallsReportView* reports = nullptr;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
    const juce::String computerName = juce::SystemStats::getComputerName();
};

//==============================================================================
TEST_F (SessionCallsTest, TheCallsDeclareTheirFieldsAndTheDumpRequestNamesItsServers)
{
    // A row holds the class name, its base class and the fields with their declared types, so a
    // field that is renamed or given another type fails here.
    const zek::declarationstest::ExpectedClass table[] =
    {
        { "RequestSessionDumpRemoteCall", "RemoteCall", false, { { "callNumber", "PositiveInteger" }, { "session", "WeakPointer(Session)" } } },
        { "JoinSessionRemoteCall", "RemoteCall", false,
          { { "callNumber", "PositiveInteger" }, { "serverInformation", "PalvoServerInformation" }, { "session", "WeakPointer(Session)" },
            { "hostNames", "OwnedVector(HostIdentifier)" }, { "serverAddresses", "OwnedVector(NetworkAddress)" } } },
        { "RefreshSessionRemoteCall", "RemoteCall", false, { { "callNumber", "PositiveInteger" }, { "serverInformation", "PalvoServerInformation" } } },
        { "LeaveSessionRemoteCall", "RemoteCall", false,
          { { "callNumber", "PositiveInteger" }, { "hostName", "HostIdentifier" }, { "port", "NetworkPort" } } },
        { "ReattachSessionRemoteCall", "RemoteCall", false, { { "callNumber", "PositiveInteger" }, { "objectsToPush", "ObjectSelection" } } },
        { "DumpSessionRemoteCall", "RemoteCall", false, { { "callNumber", "PositiveInteger" }, { "dumpProject", "Boolean" } } },
    };

    for (auto& row : table)
        zek::declarationstest::expectDeclaration (row);

    // Created by class name instead of by constructor, so the default of dumpProject is checked on
    // an object made the way the class registry makes it.
    auto dump = createAs<DumpSessionRemoteCall> ("DumpSessionRemoteCall");
    ASSERT_NE (dump, nullptr);
    EXPECT_TRUE (dump->dumpProject.getValue()) << "the project goes along unless told otherwise";

    struct Row { const char* host; int port; const char* text; };
    // Port 1 is the one left out of the text: "h" with 1 stays "h", while "h" with 5186 becomes
    // "h:5186".
    const Row rows[] = { { "h", 1, "h" }, { "h", 5186, "h:5186" }, { "h", 5190, "h:5190" } };

    for (auto& row : rows)
        EXPECT_EQ (getSessionDumpServerText (row.host, row.port), row.text) << row.host << " " << row.port;
}

TEST_F (SessionCallsTest, AJoinWithoutServersSucceedsOnlyForTheSessionItIsAlreadyIn)
{
    // The pointer carries only an address that no object here has, and the lists of servers are
    // empty, so there is neither a session to join nor anyone to ask for it.
    JoinSessionRemoteCall unknown;
    unknown.session.setAddress (zek::VariableAddress (0x5e55), false);
    setInformation (unknown.serverInformation, "joiner", "127.0.0.1", 5300);

    auto status = perform (unknown);
    ASSERT_NE (status, nullptr);
    EXPECT_EQ (status->toString(), "error: Not any server was able to provide the session");
    EXPECT_EQ (dataRoot().getSession(), nullptr);

    auto& session = makeSession ("Show", { { "stage", "127.0.0.1", 5301 } });
    JoinSessionRemoteCall known;
    // Now the pointer leads to the data root's current session, so the join needs no dump and
    // succeeds with the same empty lists.
    known.session.set (&session, false);
    setInformation (known.serverInformation, "joiner", "127.0.0.1", 5300);

    status = perform (known);
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isSuccess()) << status->toString();
    EXPECT_EQ (dataRoot().getSession(), &session);
    // The joiner comes first although it was added last: "joiner" sorts before "stage".
    EXPECT_EQ (describeServers (session), juce::StringArray ({ "joiner 127.0.0.1:5300", "stage 127.0.0.1:5301" }));
    EXPECT_TRUE (getConfigurationFile ("Session").loadFileAsString().contains ("\"joiner\"")) << "the joined session is saved";

    // Joining again replaces the machine's entry instead of adding a second one.
    setInformation (known.serverInformation, "joiner", "10.0.0.9", 5300);
    status = perform (known);
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isSuccess()) << status->toString();
    EXPECT_EQ (describeServers (session), juce::StringArray ({ "joiner 10.0.0.9:5300", "stage 127.0.0.1:5301" }));
}

TEST_F (SessionCallsTest, ALeaveAlwaysEndsInNoSessionAndSaysWhetherTheServerWasIn)
{
    struct Row { const char* hostName; int port; bool withSession; const char* expected; };
    // The second row has a listed host with an unlisted port, 5187 against 5186, which shows that
    // the host name alone does not identify a server.
    const Row rows[] = {
        { "h", 5186, false, "warning: No current session on server h:5186" },
        { "h", 5187, true, "error: Server h:5187 was not part of session Show" },
        { "h", 5186, true, "success" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.hostName) + ":" + juce::String (row.port));

        // Each row ends without a session, so the rows that need one make a new one, and the first
        // row finds none.
        if (row.withSession)
            makeSession ("Show", { { "h", "127.0.0.1", 5186 }, { computerName, {}, 1 } });

        LeaveSessionRemoteCall call;
        call.hostName.set (row.hostName, zek::Notify::no);
        call.port.setValue (row.port, zek::Notify::no);

        auto status = perform (call);
        ASSERT_NE (status, nullptr);
        EXPECT_EQ (status->toString(), row.expected);
        // Holds for the failing rows too: h:5187 is answered with an error, and the session is
        // left all the same.
        EXPECT_EQ (dataRoot().getSession(), nullptr);
    }
}

TEST_F (SessionCallsTest, ARefreshReplacesOrAddsTheMachinesEntryAndTheMasterRoleMovesWithIt)
{
    RefreshSessionRemoteCall call;
    setInformation (call.serverInformation, "master", "127.0.0.1", 5400);

    // Without a session the refresh is an error and adds nothing; the sessions below are made only
    // after this check.
    auto status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_EQ (status->toString(), "error: " + computerName + " is not connected to a session");

    auto& session = makeSession ("Show", { { "master", "127.0.0.1", 5400 }, { "zeta", "127.0.0.1", 5401 } });
    auto* oldMaster = session.findServer (zek::HostIdentifier ("master"), 5400);
    ASSERT_NE (oldMaster, nullptr);
    // Gives the master role to the entry that the refresh is about to replace, so a role that
    // still named the old entry would show.
    session.masterServer.set (oldMaster, false);

    status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isSuccess()) << status->toString();
    // Looked up again because the refresh puts a new entry in place of the old one. `oldMaster`
    // must not be used from here on.
    auto* newMaster = session.findServer (zek::HostIdentifier ("master"), 5400);
    ASSERT_NE (newMaster, nullptr);
    EXPECT_EQ (session.masterServer.get(), newMaster) << "the role follows the new entry";
    EXPECT_EQ (session.servers.getNumElements(), 2);

    // A machine not yet in the session is added, in host-name order; the master stays.
    setInformation (call.serverInformation, "alpha", "127.0.0.1", 5402);
    status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isSuccess()) << status->toString();
    // "alpha" was added last but stands first, and the two earlier entries keep their order.
    EXPECT_EQ (describeServers (session), juce::StringArray ({ "alpha 127.0.0.1:5402", "master 127.0.0.1:5400", "zeta 127.0.0.1:5401" }));
    EXPECT_EQ (session.masterServer.get(), newMaster);
    EXPECT_TRUE (getConfigurationFile ("Session").loadFileAsString().contains ("\"alpha\"")) << "the refreshed session is saved";
}

TEST_F (SessionCallsTest, AReattachWhoseMasterIsThisMachineAsksNobodyAndEndsTheDetachedState)
{
    ReattachSessionRemoteCall call;
    auto status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_EQ (status->toString(), "error: " + computerName + " is not connected to a session");

    auto& session = makeSession ("Show", { { computerName, {}, 1 } });
    // The only server is this machine and it is also the master, so a reattach has no other engine
    // to fetch from or push to.
    session.masterServer.set (session.servers.getTypedElement (0), false);

    auto* engine = service.getEngine();
    // The detached state is set up by hand: the flag, one object noted as changed, and the same
    // object chosen for pushing. The call has to clear both the flag and the notes.
    engine->configuration.network.detachedFromSession.setValue (true);
    engine->objectsChangedWhileDetached.add (&dataRoot().configuration);
    call.objectsToPush.add (&dataRoot().configuration);

    const auto before = juce::Time::getMillisecondCounterHiRes();
    status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isSuccess()) << status->toString();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0) << "nobody was waited for";
    EXPECT_EQ (session.servers.getTypedElement (0)->client.get(), nullptr) << "no connection to this machine";
    EXPECT_FALSE (engine->configuration.network.detachedFromSession.getValue());
    EXPECT_TRUE (engine->objectsChangedWhileDetached.isEmpty());

    // Outside the rendering service the call refuses.
    zek::Service other ("other");
    // Makes another service current on this thread until the end of the test. The call looks at
    // the current service and so refuses, although the rendering service is still running.
    const zek::Service::ScopedCurrent otherCurrent (&other);
    zek::StoreMessageProcessor caller;
    std::unique_ptr<zek::Object> refused (call.perform (other.getExecutionContext(), caller));
    ASSERT_NE (dynamic_cast<zek::SuccessStatus*> (refused.get()), nullptr);
    EXPECT_EQ (refused->toString(), "error: ReattachSessionRemoteCall is not executed in the Rendering Service!");
}

TEST_F (SessionCallsTest, ADumpSendsTheWholeSessionToTheOtherServers)
{
    DumpSessionRemoteCall call;
    call.dumpProject.setValue (false);
    auto status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_EQ (status->toString(), "error: " + computerName + " is not connected to a session");

    SessionCallsPeer peer (SessionCallsPeerAnswer::nothing);
    ASSERT_TRUE (peer.isListening());
    // The list holds this machine, with port 1, and the peer. Only the peer is a receiver.
    makeSession ("Show", { { computerName, {}, 1 }, { "peer", "127.0.0.1", peer.getPort() } });

    status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isSuccess()) << status->toString();
    // perform() may return before the peer's thread has decoded anything, so the test waits for
    // the message before it compares the whole list.
    ASSERT_TRUE (peer.waitForMessage ("MirroringMessage"));
    EXPECT_EQ (peer.getReceived(), juce::StringArray ({ "MirroringMessage" })) << "the session only";

    zek::Service other ("other");
    const zek::Service::ScopedCurrent otherCurrent (&other);
    zek::StoreMessageProcessor caller;
    std::unique_ptr<zek::Object> refused (call.perform (other.getExecutionContext(), caller));
    ASSERT_NE (refused, nullptr);
    EXPECT_EQ (refused->toString(), "error: DumpSessionRemoteCall call is not executed in the Rendering Service!");
}

TEST_F (SessionCallsTest, TheProjectsDocumentsGoAheadOfTheDumpedSessionUnlessLeftOut)
{
    SessionCallsPeer peer (SessionCallsPeerAnswer::nothing);
    ASSERT_TRUE (peer.isListening());
    auto& session = makeSession ("Show", { { computerName, {}, 1 }, { "peer", "127.0.0.1", peer.getPort() } });
    makeSessionProject (session);
    // Without loaded content there would be no document to send, and the order checked below would
    // prove nothing.
    ASSERT_NE (session.projectFile.getDocumentContent(), nullptr);

    DumpSessionRemoteCall call;
    auto status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isSuccess()) << status->toString();
    ASSERT_TRUE (peer.waitForMessage ("MirroringMessage"));
    // The document comes first, so the receiver already has the project's content when the session
    // that refers to it arrives.
    EXPECT_EQ (peer.getReceived(), juce::StringArray ({ "DocumentContentMessage", "MirroringMessage" }));

    call.dumpProject.setValue (false);
    status = perform (call);
    ASSERT_NE (status, nullptr);
    // Waits for the count, not for the class name: a "MirroringMessage" from the first dump is
    // already in the list, so waitForMessage() would return at once. Two messages from the first
    // dump and one from the second make three.
    ASSERT_TRUE (SessionCallsPeer::waitFor ([&] { return peer.getReceived().size() == 3; }));
    EXPECT_EQ (peer.getReceived()[2], "MirroringMessage") << "the session only";
}

TEST_F (SessionCallsTest, AServerAnswersADumpRequestForItsSessionWithTheDocumentsFirstAndRefusesAnyOther)
{
    RequestSessionDumpRemoteCall call;
    // Only an address is set and there is no object behind it, which the refusal prints as
    // "<null>". The refusal further down has an object to name and prints its uid in hexadecimal,
    // "@5e555".
    call.session.setAddress (zek::VariableAddress (0x5e554), false);
    zek::StoreMessageProcessor caller;
    std::unique_ptr<zek::Object> refused (call.perform (context(), caller));
    ASSERT_NE (refused, nullptr);
    EXPECT_EQ (refused->toString(), "error: Server " + computerName + " is not part of session <null>");

    auto& session = makeSession ("Show", { { computerName, {}, 1 } });
    makeSessionProject (session);
    zek::WeakPointer<Session> designated (&session);
    RequestSessionDumpRemoteCall asked (designated);

    // The result is compared as a plain pointer and not put into a std::unique_ptr as the refusals
    // are, because the data root owns this session and it would be deleted twice.
    EXPECT_EQ (asked.perform (context(), caller), &session) << "the session itself, which the data root keeps";
    // The same store served the refused call above, so a count of 1 also shows that a refusal
    // sends nothing to the caller.
    ASSERT_EQ (caller.getNumStates(), 1);
    auto* expression = caller.getStates()[0]->getClassExpression();
    ASSERT_NE (expression, nullptr);
    EXPECT_EQ (expression->getName(), "DocumentContentMessage") << "the project's document went to the caller";

    // A session object that is not the current one is refused by its uid.
    Session other;
    other.setUid (0x5e555);
    zek::WeakPointer<Session> otherPointer (&other);
    RequestSessionDumpRemoteCall wrong (otherPointer);
    std::unique_ptr<zek::Object> answer (wrong.perform (context(), caller));
    ASSERT_NE (answer, nullptr);
    EXPECT_EQ (answer->toString(), "error: Server " + computerName + " is not part of session @5e555");
}

TEST_F (SessionCallsTest, JoiningASessionOfOneServerMakesItsOutputsNameThatServer)
{
    SessionCallsPeer peer (SessionCallsPeerAnswer::nothing);
    ASSERT_TRUE (peer.isListening());
    // The peer is the session's only server; this machine is not listed until the join adds it.
    auto& session = makeSession ("Show", { { "stage", "127.0.0.1", peer.getPort() } });
    auto& project = makeSessionProject (session);
    EXPECT_EQ (firstOutputMachine (project), ":1") << "this machine";

    JoinSessionRemoteCall call;
    call.session.set (&session, false);
    setInformation (call.serverInformation, computerName, {}, 1);

    auto status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_TRUE (status->isSuccess()) << status->toString();
    // The output meant "this machine" while the session had one server. After the join it carries
    // that server's name and port, so it does not turn into an output of the machine that has just
    // joined.
    EXPECT_EQ (firstOutputMachine (project), "stage:" + juce::String (peer.getPort()));
    ASSERT_TRUE (SessionCallsPeer::waitFor ([&] { return peer.getReceived().size() == 3; }));
    EXPECT_EQ (peer.getReceived(), juce::StringArray ({ "RefreshSessionRemoteCall", "MirroringMessage", "MirroringMessage" }))
        << "the joining machine's entry, then the outputs, then the servers";

    // With two servers already, the outputs stay as they are.
    auto* output = dynamic_cast<VideoOutput*> (project.pipeline.outputs.getElement (0));
    ASSERT_NE (output, nullptr);
    // Sets the output back to ":1" by hand. The session now has two servers, so the second join
    // must leave it there; a rewrite would show as "stage" again.
    output->outputDevice.machine.setLocalMachine();
    status = perform (call);
    ASSERT_NE (status, nullptr);
    EXPECT_EQ (firstOutputMachine (project), ":1");
}

/** A TCP port of 127.0.0.1 bound without listening, for as long as it lives: nothing else takes it,
    and a connection to it is refused at once. Port 0 when none could be bound. */
struct SessionCallsBoundPort
{
    SessionCallsBoundPort()
    {
        // findFreePort() only tells that a port was free a moment ago, and another process may
        // take it before the bind. A failed attempt therefore tries another candidate, up to 20
        // times.
        for (int attempt = 0; attempt < 20 && port == 0; ++attempt)
        {
            const auto candidate = findFreePort();
            const auto handle = ::socket (AF_INET, SOCK_STREAM, 0);

            if (candidate <= 0 || handle < 0)
                continue;

            sockaddr_in address {};
            // The socket calls expect port and address in network byte order, hence htons and
            // htonl.
            address.sin_family = AF_INET;
            address.sin_port = htons ((uint16_t) candidate);
            address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);

            if (::bind (handle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
            {
                // The object takes the handle over only after a successful bind; a handle whose
                // bind failed is closed at once.
                socket = handle;
                port = candidate;
            }
            else
            {
                ::close (handle);
            }
        }
    }

    ~SessionCallsBoundPort()
    {
        if (socket >= 0)
            ::close (socket);
    }

    // A copy would close the same descriptor a second time, by then perhaps one that belongs to
    // another socket.
    SessionCallsBoundPort (const SessionCallsBoundPort&) = delete;
    SessionCallsBoundPort& operator= (const SessionCallsBoundPort&) = delete;

    int socket = -1;
    int port = 0;
};

TEST_F (SessionCallsTest, TheDumpRequestAsksServersInOrderUntilOneGivesTheSession)
{
    constexpr juce::uint64 wanted = 0x5e551;
    // "after" and "unpaired" would give the very same session as "giving", so only the order of
    // asking and the shorter list keep them from being contacted. Their connection counts of 0 are
    // what shows it.
    SessionCallsPeer refusing (SessionCallsPeerAnswer::refusal), giving (SessionCallsPeerAnswer::session, wanted),
                     after (SessionCallsPeerAnswer::session, wanted), unpaired (SessionCallsPeerAnswer::session, wanted);
    ASSERT_TRUE (refusing.isListening() && giving.isListening() && after.isListening() && unpaired.isListening());
    // A port bound without listening: nothing else can take it while the test runs, and a connection to
    // it is refused at once.
    const SessionCallsBoundPort unlistened;
    const auto nobody = unlistened.port;
    ASSERT_NE (nobody, 0);

    zek::OwnedVector<zek::HostIdentifier> hostNames;
    zek::OwnedVector<zek::NetworkAddress> addresses;

    // The order of the list is the order of asking: a port that refuses the connection, a server
    // that answers with an error, one that gives the session, and one that must not be reached.
    for (auto& [name, port] : std::initializer_list<std::pair<juce::String, int>> {
             { "nobody", nobody }, { "refusing", refusing.getPort() }, { "giving", giving.getPort() }, { "after", after.getPort() } })
    {
        hostNames.append (new zek::HostIdentifier (name), false);
        addresses.append (new zek::NetworkAddress ("127.0.0.1", port), false);
    }

    // A fifth address without a host name: the lists are read up to the shorter one.
    addresses.append (new zek::NetworkAddress ("127.0.0.1", unpaired.getPort()), false);

    zek::WeakPointer<Session> designated;
    // Only the uid is known at this point. No object with it exists here until the dump arrives.
    designated.setAddress (zek::VariableAddress (wanted), false);
    EXPECT_TRUE (requestSessionDump (context(), dataRoot(), designated, hostNames, addresses));

    ASSERT_NE (dataRoot().getSession(), nullptr);
    EXPECT_EQ (dataRoot().getSession()->label.get(), "Peer session");
    EXPECT_EQ (refusing.getNumConnections(), 1);
    EXPECT_EQ (giving.getNumConnections(), 1);
    EXPECT_EQ (after.getNumConnections(), 0) << "the first session ends the request";
    EXPECT_EQ (unpaired.getNumConnections(), 0);
    juce::StringArray expectedReports;
    // The refused connection gives a warning with the server's name and port, and the second
    // server's own status text is passed on as an error. The successful third server adds neither.
    expectedReports.add ("Warning: Could not connect to server nobody:" + juce::String (nobody));
    expectedReports.add ("Error: Server peer is not part of session <null>");
    EXPECT_EQ (reports->errorsAndWarnings().joinIntoString ("\n"), expectedReports.joinIntoString ("\n"));

    // Nobody to ask: true, nothing changes.
    zek::OwnedVector<zek::HostIdentifier> noHosts;
    // With no host names the shorter list has length 0, so none of the five addresses is used.
    EXPECT_TRUE (requestSessionDump (context(), dataRoot(), designated, noHosts, addresses));
    EXPECT_EQ (dataRoot().getSession()->label.get(), "Peer session");
}

TEST_F (SessionCallsTest, AHostilePeersAnswersAreRefusedAndTheSessionIsKept)
{
    constexpr juce::uint64 wanted = 0x5e552;
    auto& kept = makeSession ("Kept", { { computerName, {}, 1 } });

    struct Row { const char* name; SessionCallsPeerAnswer answer; juce::uint64 uid; };
    // Each row spoils one thing. The session of 10,000 servers has the requested uid, so only its
    // size is wrong; the other two sessions are of normal size but carry uid 0x5e553 or 0 instead
    // of 0x5e552; the garbage row does not send a session at all.
    const Row rows[] = {
        { "10,000 servers", SessionCallsPeerAnswer::manyServers, wanted },
        { "garbage", SessionCallsPeerAnswer::garbage, wanted },
        { "another session", SessionCallsPeerAnswer::session, wanted + 1 },
        { "a session without uid", SessionCallsPeerAnswer::session, 0 },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SessionCallsPeer peer (row.answer, row.uid);
        ASSERT_TRUE (peer.isListening());

        zek::OwnedVector<zek::HostIdentifier> hostNames;
        zek::OwnedVector<zek::NetworkAddress> addresses;
        hostNames.append (new zek::HostIdentifier ("hostile"), false);
        addresses.append (new zek::NetworkAddress ("127.0.0.1", peer.getPort()), false);

        zek::WeakPointer<Session> designated;
        designated.setAddress (zek::VariableAddress (wanted), false);
        EXPECT_FALSE (requestSessionDump (context(), dataRoot(), designated, hostNames, addresses));
        // Compares the object itself, so a replacement with the same label would fail too.
        EXPECT_EQ (dataRoot().getSession(), &kept);
        // Searches instead of comparing the whole list, since a row may cause further lines.
        // Reading also empties the reports, so one row's error cannot satisfy the next.
        EXPECT_TRUE (reports->errorsAndWarnings().contains ("Error: Invalid dumped session from server hostile:" + juce::String (peer.getPort())));
    }
}

using SessionCallsStartTest = RenderingServiceTest;

TEST_F (SessionCallsStartTest, AStoredSessionIsAskedForAgainAtStartAndKeptOnlyWhenAServerGivesIt)
{
    const auto thisMachine = juce::SystemStats::getComputerName();
    constexpr juce::uint64 storedUid = 0x5e553;

    struct Row { const char* name; SessionCallsPeerAnswer answer; const char* label; bool refused; };
    const Row rows[] = {
        { "the master gives it", SessionCallsPeerAnswer::session, "Peer session", false },
        { "the master refuses", SessionCallsPeerAnswer::refusal, "Stored", true },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        clearOutput();
        // The peer has to listen before the service starts, because the stored session is asked
        // for during the start.
        SessionCallsPeer peer (row.answer, storedUid);
        ASSERT_TRUE (peer.isListening());
        // The stored text carries the uid in hexadecimal, "@5e553", the same number the peer puts
        // into its answer. A difference would make the answer a foreign session.
        writeConfiguration ("Session", "'OwnedPointer(Session) => @" + juce::String::toHexString ((juce::int64) storedUid)
                                           + " {label = \"Stored\", servers = {=> {hostName = \"peer\", address = {host = \"127.0.0.1\", port = "
                                           + juce::String (peer.getPort()) + "}}}}\n");

        // The engine's server, which starts while the service waits, on a port of its own.
        EngineConfiguration engineConfiguration;
        // The address and the free port go into the saved configuration, because the engine reads
        // it while starting and another program may hold the default port.
        engineConfiguration.network.address.localIp.set ("127.0.0.1");
        engineConfiguration.network.address.localPort.setValue (findFreePort());
        saveConfiguration ("Engine", engineConfiguration);

        auto& service = makeService();
        program.addService (service);
        ASSERT_TRUE (startCallerDriven (service)) << getOutput();
        auto* session = service.getDataRootDirectory()->getSession();
        ASSERT_NE (session, nullptr);
        // The label tells where the session came from: "Peer session" was sent by the peer, while
        // "Stored" is still the one read from the configuration.
        EXPECT_EQ (session->label.get(), row.label);
        // No waiting is needed: the start has already had the peer's answer, and the peer records
        // a request before it answers it.
        EXPECT_EQ (peer.getReceived(), juce::StringArray ({ "RequestSessionDumpRemoteCall" }));

        const auto refusal = thisMachine + " has not been validated by session Stored. Please leave and re-join the session.";
        // A refusal leaves the stored session in place but reports that this machine is not
        // validated. When the session is given, that message must be absent.
        EXPECT_EQ (getOutput().contains (refusal), row.refused) << getOutput();

        // The service is taken out of the program before it is destroyed, so the program keeps no
        // pointer to it and the next row starts with a new one.
        program.removeService (service);
        destroyService (service);
    }
}

//==============================================================================
/** Keeps the result of one remote call made without waiting (any thread). */
class SessionCallsResult : public zek::RemoteCallReturnCallback
{
public:
    ~SessionCallsResult() override
    {
        // Deliveries are ended first. In the other order a result could arrive after the exchange
        // and never be destroyed.
        stopReceivingResults();

        if (auto* late = result.exchange (nullptr))
            late->destroy();
    }

    void resultReceived (juce::uint64, zek::Object* received) override
    {
        // The callback owns what it receives. The atomic exchange lets one thread deliver while
        // another polls, and a second result would replace and destroy the first.
        if (auto* previous = result.exchange (received))
            previous->destroy();
    }

    bool hasResult() const noexcept     { return result.load() != nullptr; }
    juce::String describe() const       { auto* r = result.load(); return r != nullptr ? r->toString() : juce::String ("no result"); }

private:
    std::atomic<zek::Object*> result { nullptr };
};

/**
    One engine of the two-engine test: a caller-driven rendering service whose server listens on ip
    and port (its announcements to free ports), and whose reports are kept. Driven by whichever
    thread starts it: the test's own, or a thread of its own (startOnThread) that steps it and runs
    the jobs posted to it until it is destroyed.
*/
class SessionCallsEngine : private juce::Thread
{
public:
    SessionCallsEngine (zek::Program& owner, const juce::String& name, const juce::String& listeningIp, int listeningPort)
        : juce::Thread ("SessionCallsEngine " + name), program (owner), service (name, { true, {} }),
          ip (listeningIp), port (listeningPort)
    {
        auto view = std::make_unique<SessionCallsReportView>();
        reports = view.get();
        service.getExecutionContext().addView (std::move (view));
        program.addService (service);
    }

    ~SessionCallsEngine() override
    {
        // An engine with its own thread is stopped by that thread at the end of run(), so here it
        // is enough to wait for it. One driven by the caller is stopped here, if its engine was
        // ever created. Either way this comes before the removal from the program.
        if (isThreadRunning())
        {
            signalThreadShouldExit();
            stopThread (30000);
        }
        else if (service.getEngine() != nullptr)
        {
            const zek::Service::ScopedCurrent current (&service);
            service.stop (20000);
        }

        program.removeService (service);
    }

    /** On the calling thread, which then drives it: true when the service and its server run. */
    bool start()
    {
        // The service is current only for the length of this call. Two engines may take turns on
        // the test's thread, so each entry point sets its own scope instead of keeping one open.
        const zek::Service::ScopedCurrent current (&service);

        if (! service.start())
            return false;

        return startEngineServerOn (service, ip, port);
    }

    /** Starts it on a thread of its own; true once it runs there. */
    bool startOnThread()
    {
        startThread();

        // run() raises the flag after start() has returned, whether or not it succeeded, so this
        // loop also ends when the start fails.
        while (! startedOnThread.load())
            juce::Thread::sleep (5);

        return runningOnThread.load();
    }

    /** One turn on the driving thread: the server takes its connections, the queued messages run. */
    void step()
    {
        const zek::Service::ScopedCurrent current (&service);
        service.getEngine()->server.announce();
        service.dispatchMessages (service.getExecutionContext());
    }

    /** Runs job on the engine's own thread and waits for it (false after timeoutMs). */
    bool run (std::function<void()> job, int timeoutMs = 10000)
    {
        // The flag is shared with the queued job. If the wait times out, the job may still run
        // later and then needs a flag that has outlived this call.
        auto done = std::make_shared<std::atomic<bool>> (false);

        {
            const juce::ScopedLock sl (jobsLock);
            jobs.push_back ([job, done] { job(); *done = true; });
        }

        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (! done->load() && juce::Time::getMillisecondCounterHiRes() < end)
            juce::Thread::sleep (2);

        return done->load();
    }

    /** The record this engine would announce, with its listening address. */
    void describe (PalvoServerInformation& information) const
    {
        // Two engines in one process have the same host name, so their records differ in address
        // and port, and the tests find each of them by its port.
        information.hostName.set (juce::SystemStats::getComputerName(), zek::Notify::no);
        information.address.host.set (ip, zek::Notify::no);
        information.address.port.setValue (port, zek::Notify::no);
    }

    DataRootDirectory& dataRoot()   { return *service.getDataRootDirectory(); }

    zek::Program& program;
    RenderingService service;
    SessionCallsReportView* reports = nullptr;
    const juce::String ip;
    const int port;

private:
    void run() override
    {
        // The outcome is written before the flag that announces it; the other way round,
        // startOnThread() could return false for an engine that has just started.
        runningOnThread = start();
        startedOnThread = true;

        if (runningOnThread)
        {
            while (! threadShouldExit())
            {
                step();

                std::vector<std::function<void()>> taken;

                {
                    const juce::ScopedLock sl (jobsLock);
                    // The jobs are swapped out under the lock and run without it, so a job may
                    // take its time without blocking a thread that wants to post another.
                    taken.swap (jobs);
                }

                {
                    const zek::Service::ScopedCurrent current (&service);

                    for (auto& job : taken)
                        job();
                }

                juce::Thread::sleep (2);
            }
        }

        // Reached after a failed start too: if an engine was created, it is stopped on the thread
        // that started it.
        if (service.getEngine() != nullptr)
        {
            const zek::Service::ScopedCurrent current (&service);
            service.stop (20000);
        }
    }

    std::atomic<bool> startedOnThread { false }, runningOnThread { false };
    juce::CriticalSection jobsLock;
    std::vector<std::function<void()>> jobs;
};

using SessionCallsTwoEnginesTest = RenderingServiceTest;

TEST_F (SessionCallsTwoEnginesTest, AnEngineJoinsTheSessionOfAnotherOverTheNetworkAndLeavesIt)
{
    // "rendering" on 127.0.0.1 runs on its own thread and holds the session; "stage" on 127.0.0.2,
    // driven by this thread, is told to join it by a console of the test's.
    const auto computerName = juce::SystemStats::getComputerName();
    // The stage is declared after the master and so destroyed before it, which means the joining
    // engine goes while the other still runs.
    SessionCallsEngine master (program, RenderingService::serviceName, "127.0.0.1", findFreePort());
    SessionCallsEngine stage (program, "stage", "127.0.0.2", findFreePort());
    ASSERT_TRUE (master.startOnThread()) << master.reports->take().joinIntoString ("\n");
    ASSERT_TRUE (stage.start()) << stage.reports->take().joinIntoString ("\n");

    juce::uint64 sessionUid = 0;
    // The session belongs to the master's engine, so it is created on the master's thread. run()
    // returns only after the job is done or the time is up, so sessionUid is read after the
    // assertion.
    ASSERT_TRUE (master.run ([&]
    {
        PalvoServerInformation self;
        master.describe (self);
        auto& session = master.dataRoot().createSession (self);
        session.label.setValue ("Show");
        sessionUid = session.getUid();
    }));
    ASSERT_NE (sessionUid, 0u);

    zek::NetworkClient console;
    // The connection passes received blocks to its listener. Without this step back into
    // processReceivedData(), the answers to the console's calls would not be decoded.
    struct Decoder : public zek::NetworkConnectionListener
    {
        void messageReceived (zek::NetworkConnection& connection, juce::MemoryBlock& block) override
        {
            static_cast<zek::MessageNetworkConnection&> (connection).processReceivedData (block);
        }
    } decoder;
    console.connection.setListener (&decoder);
    console.connect (zek::HostIdentifier ("127.0.0.2"), zek::NetworkAddress ("127.0.0.2", stage.port));
    ASSERT_TRUE (console.waitUntilConnected (5000));
    // Its answers come back to the service it names: the stage, which performs them at its next turn.
    auto* toStage = console.connection.getMessageProcessor (stage.service.getServiceName(), stage.service.getServiceName());
    ASSERT_NE (toStage, nullptr);

    // Sends a call to the stage and returns the text of its answer. The stage runs on this same
    // thread, so a blocking wait would never end; the loop steps the stage until the result is
    // there or 30 seconds have passed.
    auto callStage = [&] (zek::RemoteCall& call)
    {
        SessionCallsResult result;
        const auto number = toStage->callRemote (call, &result);
        const auto end = juce::Time::getMillisecondCounterHiRes() + 30000.0;

        while (! result.hasResult() && juce::Time::getMillisecondCounterHiRes() < end)
        {
            stage.step();
            juce::Thread::sleep (2);
        }

        // The pending call points at `result`, which ends with this function, so it is forgotten
        // even after a timeout.
        toStage->forgetPendingCall (number);
        return result.describe();
    };

    // Garbage from any peer on the stage's port ends that peer's connection, nothing more.
    {
        juce::StreamingSocket hostile;
        ASSERT_TRUE (hostile.connect ("127.0.0.2", stage.port, 1000));
        const char garbage[] = "\x2c\x9e\xb4\xf2\x10\x00\x00\x00 not an envelope!";
        // The size is reduced by one to leave out the terminating zero of the literal.
        hostile.write (garbage, (int) sizeof (garbage) - 1);

        // The stage reads its connections only in step(), so it gets 20 turns, at least 100 ms, to
        // meet the garbage before the join begins.
        for (int i = 0; i < 20; ++i)
        {
            stage.step();
            juce::Thread::sleep (5);
        }
    }

    JoinSessionRemoteCall join;
    stage.describe (join.serverInformation);
    // The lambda is called on the spot, so that the address can get its space name before it is
    // passed on as one argument.
    join.session.setAddress ([&] { zek::VariableAddress address (sessionUid); address.spaceName = "data"; return address; }(), false);
    join.hostNames.append (new zek::HostIdentifier (computerName), false);
    join.serverAddresses.append (new zek::NetworkAddress ("127.0.0.1", master.port), false);

    // The stage fetches the session from the master while this call is being performed. The master
    // can answer because it runs on a thread of its own; on this thread both would wait for each
    // other.
    EXPECT_EQ (callStage (join), "success");
    auto* joined = stage.dataRoot().getSession();
    ASSERT_NE (joined, nullptr);
    EXPECT_EQ (joined->label.get(), "Show");
    EXPECT_EQ (joined->getUid(), sessionUid) << "the same session on both engines";
    EXPECT_EQ (joined->servers.getNumElements(), 2);
    // Both entries have the same host name, so the port decides which one is found.
    EXPECT_NE (joined->findServer (zek::HostIdentifier (computerName), stage.port), nullptr);
    EXPECT_NE (joined->findLocalServer(), nullptr) << "the stage's own entry is this machine";
    EXPECT_TRUE (getConfigurationFile ("Session").loadFileAsString().contains ("Show"));

    // The stage told the other server: its connection to the master was made for the mirroring of
    // the servers (whether the master takes a change from that address is its own filter's call).
    auto* masterEntry = joined->findServer (zek::HostIdentifier (computerName), master.port);
    ASSERT_NE (masterEntry, nullptr);
    ASSERT_NE (masterEntry->client.get(), nullptr);
    EXPECT_TRUE (masterEntry->client->waitUntilConnected (5000));

    // The master takes the stage into its own session (the stage asked it to refresh the stage's entry).
    auto masterLists = [&]
    {
        int servers = -1;
        bool stageListed = false;
        master.run ([&]
        {
            if (auto* session = master.dataRoot().getSession())
            {
                servers = session->servers.getNumElements();
                stageListed = session->findServer (zek::HostIdentifier (computerName), stage.port) != nullptr;
            }
        });
        return stageListed && servers == 2;
    };
    bool masterListsStage = masterLists();

    // The refresh reaches the master on its own time, so the list is polled for up to 10 seconds.
    // The stage is stepped in between, since nothing else moves its messages along.
    for (const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;
         ! masterListsStage && juce::Time::getMillisecondCounterHiRes() < end;)
    {
        stage.step();
        juce::Thread::sleep (5);
        masterListsStage = masterLists();
    }

    EXPECT_TRUE (masterListsStage) << "the master's session does not list the stage";

    LeaveSessionRemoteCall leave;
    leave.hostName.set (computerName, zek::Notify::no);
    leave.port.setValue (stage.port, zek::Notify::no);
    EXPECT_EQ (callStage (leave), "success");
    EXPECT_EQ (stage.dataRoot().getSession(), nullptr);

    // Covers the whole exchange, so the garbage sent to the stage must not have caused an error or
    // a warning on either engine either.
    EXPECT_EQ (stage.reports->errorsAndWarnings().joinIntoString ("\n"), "");
    EXPECT_EQ (master.reports->errorsAndWarnings().joinIntoString ("\n"), "");

    // The console is stopped while both engines still exist and before the listener it was given
    // goes out of scope.
    console.stop (6000);
}

} // namespace
} // namespace palvo::enginetest
