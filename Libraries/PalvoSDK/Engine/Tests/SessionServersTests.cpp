#include "PalvoSDK/Engine/Tests/RenderingServiceTestSupport.h"

#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/File/Session.h"
#include "Zek/Core/View.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "Zek/Network/MirroringMessage.h"
#include "PalvoSDK/File/Tests/SessionTestPeer.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/NetworkMessageProcessor.h"

// Engines in one process, each a caller-driven rendering service stepped by hand on this thread:
// "rendering" (here) and "stage", on loopback ports free when the test starts (the engine's own 5186,
// 1664 and 1993 are the machine's). Sessions address the service "rendering" of each server, which in
// this one process is always here: what the stage sends reaches here over TCP.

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

    /** Listens on ip:port, announcing to free ports. */
    bool startServer (int port, const juce::String& ip = "127.0.0.1")
    {
        const zek::Service::ScopedCurrent current (&service);
        return startEngineServerOn (service, ip, port);
    }

    /** A session "Show" with this machine and the members (host name, port on host). */
    Session& joinSession (std::initializer_list<std::pair<juce::String, int>> members, const juce::String& host = "127.0.0.1")
    {
        auto* session = new Session();
        session->label.setValue ("Show");
        test::appendSessionServer (*session, {}, {}, 1);

        for (auto& [hostName, port] : members)
            test::appendSessionServer (*session, hostName, host, port);

        service.getDataRootDirectory()->session.set (session, true);
        return *session;
    }

    /** One turn of the engine's frame that matters here: the server takes its connections, the
        queued messages run (and the session shares them). */
    void step()
    {
        const zek::Service::ScopedCurrent current (&service);
        service.getEngine()->server.announce();
        service.dispatchMessages (service.getExecutionContext());
    }

    bool autoSaveEnabled() const    { return service.getDataRootDirectory()->configuration.autoSave.enable.getValue(); }


    RenderingService service;
    juce::StringArray errors;
    ErrorsView* errorsView = nullptr;
    UserInterfaceOrigin userInterface;
};

using PalvoSDKSessionServersTest = RenderingServiceTest;

/** Counts the deliveries of the trigger it watches. */
struct SessionServersTriggerCounter : public zek::View
{
    void objectChanged (zek::Object&, zek::Object&) override   { ++deliveries; }
    int deliveries = 0;
};

//==============================================================================
TEST_F (PalvoSDKSessionServersTest, AMirroringSentByOneEngineIsAppliedByTheOtherOverTcp)
{
    TestEngine here (program, "rendering"), stage (program, "stage");
    ASSERT_TRUE (here.start()) << getOutput();
    ASSERT_TRUE (stage.start()) << getOutput();

    // Here listens on 127.0.0.2; the stage's connection comes from 127.0.0.1.
    const auto herePort = findFreePort();
    ASSERT_TRUE (here.startServer (herePort, "127.0.0.2")) << here.errors.joinIntoString ("\n");
    here.joinSession ({ { "stage", findFreePort() } }, "127.0.0.1");
    auto& stageSession = stage.joinSession ({ { "here", herePort } }, "127.0.0.2");

    auto& autoSave = stage.service.getDataRootDirectory()->configuration.autoSave;
    const auto wanted = ! here.autoSaveEnabled();

    {
        const zek::Service::ScopedCurrent current (&stage.service);
        autoSave.enable.setValue (wanted);
        stageSession.sendMirroring (autoSave, false);
    }

    EXPECT_NE (stageSession.servers.getTypedElement (1)->client.get(), nullptr);
    EXPECT_EQ (stageSession.servers.getTypedElement (0)->client.get(), nullptr) << "not to this machine";

    // The client connects on its own thread; here takes the change at one of its frames.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;

    while (here.autoSaveEnabled() != wanted && juce::Time::getMillisecondCounterHiRes() < end)
    {
        here.step();
        juce::Thread::sleep (5);
    }

    EXPECT_EQ (here.autoSaveEnabled(), wanted);
    EXPECT_TRUE (here.errors.isEmpty()) << here.errors.joinIntoString ("\n");
    EXPECT_TRUE (stage.errors.isEmpty()) << stage.errors.joinIntoString ("\n");
    EXPECT_EQ (here.service.getDataRootDirectory()->getSession()->servers.getTypedElement (1)->client.get(), nullptr)
        << "a change from another server is not forwarded back";

    // Detached from the session, here keeps its own value while the next change passes by.
    here.service.getEngine()->configuration.network.detachedFromSession.setValue (true);

    {
        const zek::Service::ScopedCurrent current (&stage.service);
        autoSave.enable.setValue (! wanted);
        stageSession.sendMirroring (autoSave, false);
    }

    for (int i = 0; i < 100; ++i)
    {
        here.step();
        juce::Thread::sleep (5);
    }

    EXPECT_EQ (here.autoSaveEnabled(), wanted);
}

TEST_F (PalvoSDKSessionServersTest, WhatAServerSendsBackOnItsConnectionGoesToTheServiceItNames)
{
    TestEngine here (program, "rendering");   // registered, not started: its messages wait in its queue
    test::SessionTestPeer stage;
    ASSERT_TRUE (stage.isListening());

    Session session;
    session.label.setValue ("Show");
    test::appendSessionServer (session, "stage", "127.0.0.1", stage.getPort());
    session.sendMirroring (session.label, false);
    ASSERT_TRUE (test::SessionTestPeer::waitFor ([&] { return stage.getSessionEnvelopes().size() == 1; }));

    // The stage answers on the same connection, as a remote call's result comes back.
    const auto before = here.service.getNumQueuedMessages();
    const zek::MirroringMessage answer (session.label);
    juce::MemoryBlock payload;
    ASSERT_TRUE (zek::writeMessageEnvelope ({ zek::Object::exportState (answer, false, true) }, "rendering", "rendering", payload));
    stage.queueReply (payload);
    EXPECT_TRUE (test::SessionTestPeer::waitFor ([&] { return here.service.getNumQueuedMessages() > before; }))
        << "decoded on the client's thread and queued to the local service";
}

TEST_F (PalvoSDKSessionServersTest, OnlyTheSessionsServersChangeTheDataTreeAndOnlyWhileAttached)
{
    TestEngine here (program, "rendering");
    ASSERT_TRUE (here.start()) << getOutput();

    // A connection from 127.0.0.1, as the engine's server would hold one; its proxies are the peers.
    const auto port = findFreePort();
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (port, "127.0.0.1"));
    zek::MessageNetworkConnection connection;
    ASSERT_TRUE (connection.connectToSocket ("127.0.0.1", port, 1000));
    auto* member = connection.getMessageProcessor ("rendering", Session::serviceName);
    auto* console = connection.getMessageProcessor ("rendering", "userinterface");
    zek::NetworkMessageProcessor unconnected ("rendering", Session::serviceName, nullptr);

    auto& network = here.service.getEngine()->configuration.network;
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*member)) << "no session";

    here.joinSession ({ { "stage", 5186 } });
    here.service.getDataRootDirectory()->getSession()->servers.getTypedElement (1)->address.host.setValue ("127.0.0.2");
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*member)) << "no server at the peer's address";

    here.joinSession ({ { "stage", 5186 } });
    EXPECT_TRUE (here.service.acceptsSessionMemberChange (*member));
    EXPECT_TRUE (here.service.dataSpace.acceptsObjectStateFrom (member));
    EXPECT_FALSE (here.service.engineSpace.acceptsObjectStateFrom (member)) << "the engine is this machine's own";
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*console)) << "another service of the server";
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (unconnected));

    network.detachedFromSession.setValue (true);
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*member));
    network.detachedFromSession.setValue (false);

    // A session this machine is not in.
    here.service.getDataRootDirectory()->getSession()->servers.removeAt (0, true);
    EXPECT_FALSE (here.service.acceptsSessionMemberChange (*member));

    connection.disconnect();
}

TEST_F (PalvoSDKSessionServersTest, ChangesOfOneTurnSaveTheSessionOnceAndAWholeLoadSavesNothing)
{
    TestEngine here (program, "rendering");
    ASSERT_TRUE (here.start()) << getOutput();
    auto& session = here.joinSession ({ { "stage", 5186 } });
    const zek::Service::ScopedCurrent current (&here.service);
    here.service.flushAsyncTriggers();

    const auto file = getConfigurationFile ("Session");
    file.deleteFile();
    SessionServersTriggerCounter saves;
    saves.attach (session.saveTrigger);

    session.label.setValue ("First");
    session.label.setValue ("Second");
    EXPECT_FALSE (file.exists()) << "saved at the end of the turn, not at each change";
    here.service.flushAsyncTriggers();
    EXPECT_EQ (saves.deliveries, 1);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("Second"));

    // A session loaded whole (as from a dump) does not save itself.
    file.deleteFile();
    Session incoming;
    incoming.label.setValue ("Loaded");
    test::appendSessionServer (incoming, {}, {}, 1);
    test::appendSessionServer (incoming, "stage", "127.0.0.1", 5186);
    ASSERT_TRUE (zek::copyObjectThroughState (incoming, session, here.service.getExecutionContext()));
    EXPECT_EQ (session.label.get(), "Loaded");
    here.service.flushAsyncTriggers();
    EXPECT_EQ (saves.deliveries, 1);
    EXPECT_FALSE (file.exists());

    // A change of one server is a change of the servers, saved like any other.
    session.servers.getTypedElement (0)->spareOf.set (session.servers.getTypedElement (1), true);
    here.service.flushAsyncTriggers();
    EXPECT_EQ (saves.deliveries, 2);
    EXPECT_TRUE (file.existsAsFile());

    // Each announcement refreshes this machine's devices in the session: an unchanged list (the
    // first announcement is due at once) is no change, and saves nothing.
    const auto before = saves.deliveries;
    ASSERT_TRUE (here.startServer (findFreePort())) << here.errors.joinIntoString ("\n");
    here.service.getEngine()->server.announce();
    here.service.flushAsyncTriggers();
    EXPECT_EQ (saves.deliveries, before);

    // Off the rendering service's thread a change does nothing.
    {
        zek::Service other ("userinterface");
        const zek::Service::ScopedCurrent elsewhere (&other);
        session.label.setValue ("Elsewhere");
        EXPECT_FALSE (session.saveTrigger.isPending());
    }

    saves.detachFromAll();
}

} // namespace
} // namespace palvo::enginetest
