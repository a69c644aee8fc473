#include "PalvoSDK/Engine/Tests/RenderingServiceTestSupport.h"

#include "PalvoSDK/Engine/PalvoServerInformation.h"
#include "PalvoSDK/Engine/SessionMembersSender.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/NetworkMessageProcessor.h"

// Two engines in one process, each a caller-driven rendering service stepped by hand on this thread:
// "rendering" (here) and "stage", each in the other's session, on 127.0.0.1 ports free when the test
// starts (the engine's own 5186, 1664 and 1993 are the machine's).

namespace palvo::enginetest
{
namespace
{

using ErrorsView = test::ErrorsView;

/** The user interface as the origin of a change: its messages change the receiver's own spaces. */
class UserInterfaceOrigin : public zek::MessageOrigin
{
public:
    zek::ObjectSpaceScope* getObjectSpaceScope (zek::Service& receiver) override  { return &receiver; }
    juce::String getOriginName() const override                                   { return "userinterface"; }
};

/** One engine: a caller-driven service whose errors are kept, started and stopped on this thread. */
struct TestEngine
{
    TestEngine (zek::Program& program, const juce::String& name)
        : service (name, { true, {} })
    {
        auto view = std::make_unique<ErrorsView> (errors);
        errorsView = view.get();
        service.getExecutionContext().addView (std::move (view));
        program.addService (service);
    }

    ~TestEngine()
    {
        stop();
        service.getExecutionContext().removeView (errorsView);
    }

    bool start()
    {
        const zek::Service::ScopedCurrent current (&service);
        return service.start();
    }

    void stop()
    {
        if (service.getEngine() == nullptr)
            return;

        const zek::Service::ScopedCurrent current (&service);
        service.stop (20000);
    }

    /** Listens on 127.0.0.1:port, announcing to free ports. */
    bool startServer (int port)
    {
        const zek::Service::ScopedCurrent current (&service);
        auto& network = service.getEngine()->configuration.network;
        network.address.localIp.set ("127.0.0.1");
        network.address.localPort.setValue (port);
        auto& server = service.getEngine()->server;
        server.serverAnnouncementTarget = findFreePort();
        server.consoleAnnouncementTarget = findFreePort();
        return server.start (service.getExecutionContext());
    }

    /** A session "Show" with this machine and the members (host name, port on 127.0.0.1). */
    void joinSession (std::initializer_list<std::pair<juce::String, int>> members)
    {
        auto* session = new Session();
        session->label.setValue ("Show");
        addServer (*session, {}, {}, 1);

        for (auto& [hostName, port] : members)
            addServer (*session, hostName, "127.0.0.1", port);

        service.getDataRootDirectory()->session.set (session, true);
    }

    /** One turn of the engine's frame that matters here: the server takes its connections, the
        queued messages run (and the session shares them). */
    void step()
    {
        const zek::Service::ScopedCurrent current (&service);
        service.getEngine()->server.announce();
        service.dispatchMessages (service.getExecutionContext());
    }

    /** Queues, as the user interface would, a change of the data root's automatic saving to enable. */
    void queueAutoSaveChange (bool enable)
    {
        auto& autoSave = service.getDataRootDirectory()->configuration.autoSave;
        const auto before = autoSave.enable.getValue();
        autoSave.enable.setValue (enable);
        const zek::MirroringMessage change (autoSave);
        autoSave.enable.setValue (before);
        service.processMessages ({ zek::Object::exportState (change, false, true) }, &userInterface);
    }

    bool autoSaveEnabled() const    { return service.getDataRootDirectory()->configuration.autoSave.enable.getValue(); }

    static void addServer (Session& session, const juce::String& hostName, const juce::String& host, int port)
    {
        auto* server = new SessionServer();
        server->hostName.setValue (hostName);
        server->address.host.setValue (host);
        server->address.port.setValue (port);
        session.servers.append (server, false);
    }

    RenderingService service;
    juce::StringArray errors;
    ErrorsView* errorsView = nullptr;
    UserInterfaceOrigin userInterface;
};

using PalvoSDKSessionMembersSenderTest = RenderingServiceTest;

//==============================================================================
TEST_F (PalvoSDKSessionMembersSenderTest, AChangeExecutedOnOneEngineIsAppliedOnTheOtherAndNotSentBack)
{
    TestEngine here (program, "rendering"), stage (program, "stage");
    ASSERT_TRUE (here.start()) << getOutput();
    ASSERT_TRUE (stage.start()) << getOutput();
    EXPECT_NE (Session::sendToMember.get(), nullptr) << "a running engine sends to its members";

    const auto herePort = findFreePort(), stagePort = findFreePort();
    ASSERT_TRUE (stage.startServer (stagePort)) << stage.errors.joinIntoString ("\n");
    here.joinSession ({ { "stage", stagePort } });
    stage.joinSession ({ { "here", herePort } });

    const auto wanted = ! stage.autoSaveEnabled();
    here.queueAutoSaveChange (wanted);
    here.step();
    EXPECT_EQ (here.autoSaveEnabled(), wanted) << "the change runs here first";
    EXPECT_EQ (here.service.getSessionMembersSender()->getNumMembers(), 1);

    // The member's client connects on its own thread; the stage takes the change at one of its frames.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;

    while (stage.autoSaveEnabled() != wanted && juce::Time::getMillisecondCounterHiRes() < end)
    {
        stage.step();
        juce::Thread::sleep (5);
    }

    EXPECT_EQ (stage.autoSaveEnabled(), wanted);
    EXPECT_EQ (stage.service.getSessionMembersSender()->getNumMembers(), 0) << "a member's change is not sent back";
    EXPECT_TRUE (here.errors.isEmpty()) << here.errors.joinIntoString ("\n");
    EXPECT_TRUE (stage.errors.isEmpty()) << stage.errors.joinIntoString ("\n");

    // Detached from the session, the stage keeps its own value while the next change passes by.
    stage.service.getEngine()->configuration.network.detachedFromSession.setValue (true);
    here.queueAutoSaveChange (! wanted);
    here.step();
    ASSERT_EQ (here.autoSaveEnabled(), ! wanted);

    for (int i = 0; i < 100; ++i)
    {
        stage.step();
        juce::Thread::sleep (5);
    }

    EXPECT_EQ (stage.autoSaveEnabled(), wanted);

    // The hook stays while an engine runs.
    stage.stop();
    EXPECT_NE (Session::sendToMember.get(), nullptr);
    here.stop();
    EXPECT_EQ (Session::sendToMember.get(), nullptr) << "the last engine to stop takes the hook away";
}

TEST_F (PalvoSDKSessionMembersSenderTest, AMemberThatCannotBeReachedIsNamedWithoutTheFrameWaiting)
{
    TestEngine here (program, "rendering");
    ASSERT_TRUE (here.start()) << getOutput();
    here.joinSession ({ { "dead", findFreePort() } });   // nothing listens there

    constexpr int unreachedAfterMs = 300;
    here.service.getSessionMembersSender()->setUnreachedAfterMs (unreachedAfterMs);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    double slowestStep = 0.0;

    here.queueAutoSaveChange (! here.autoSaveEnabled());
    here.step();
    EXPECT_TRUE (here.errors.isEmpty()) << "a member is given time to be reached: " << here.errors.joinIntoString ("\n");

    const auto end = started + 10000.0;

    while (here.errors.isEmpty() && juce::Time::getMillisecondCounterHiRes() < end)
    {
        juce::Thread::sleep (20);
        here.queueAutoSaveChange (! here.autoSaveEnabled());
        const auto before = juce::Time::getMillisecondCounterHiRes();
        here.step();
        slowestStep = std::max (slowestStep, juce::Time::getMillisecondCounterHiRes() - before);
    }

    EXPECT_EQ (here.errors, juce::StringArray ({ "Could not send the session's changes to dead" }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - started, (double) unreachedAfterMs);
    // A connection attempt takes up to a second on the client's thread: no frame waited for one.
    EXPECT_LT (slowestStep, 500.0);
}

TEST_F (PalvoSDKSessionMembersSenderTest, OnlyTheSessionsMembersChangeTheDataTreeAndOnlyWhileAttached)
{
    TestEngine here (program, "rendering");
    ASSERT_TRUE (here.start()) << getOutput();

    // A connection from 127.0.0.1, as the engine's server would hold one; its proxies are the peers.
    const auto port = findFreePort();
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (port, "127.0.0.1"));
    zek::MessageNetworkConnection connection;
    ASSERT_TRUE (connection.connectToSocket ("127.0.0.1", port, 1000));
    auto* member = connection.getMessageProcessor ("rendering", Session::sharingServiceName);
    auto* console = connection.getMessageProcessor ("rendering", "userinterface");
    zek::NetworkMessageProcessor unconnected ("rendering", Session::sharingServiceName, nullptr);

    auto& network = here.service.getEngine()->configuration.network;
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*member)) << "no session";

    here.joinSession ({ { "stage", 5186 } });
    here.service.getDataRootDirectory()->getSession()->servers.getTypedElement (1)->address.host.setValue ("127.0.0.2");
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*member)) << "no member at the peer's address";

    here.joinSession ({ { "stage", 5186 } });
    EXPECT_TRUE (here.service.acceptsSessionMemberChange (*member));
    EXPECT_TRUE (here.service.dataSpace.acceptsObjectStateFrom (member));
    EXPECT_FALSE (here.service.engineSpace.acceptsObjectStateFrom (member)) << "the engine is this machine's own";
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*console)) << "another service of the member";
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (unconnected));

    network.detachedFromSession.setValue (true);
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*member));
    network.detachedFromSession.setValue (false);

    // A session this machine is not in.
    here.service.getDataRootDirectory()->getSession()->servers.removeAt (0, true);
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*member));

    connection.disconnect();
}

} // namespace
} // namespace palvo::enginetest
