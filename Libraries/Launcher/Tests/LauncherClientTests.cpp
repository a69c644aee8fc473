/*
 * Checks how a console's launcher client turns connection events, presence packets, engine
 * announcements and the mirrored launcher into the states it shows. One fixture has no network: it
 * notes events by hand, sets the clock and calls update, where the noted events take effect. The
 * other runs a launcher service in this process and a client inside a console service, joined over
 * loopback ports. There the client is worked on by the console's thread, so tests read and change
 * its state in jobs given to runOn. Both fixtures add a small class library for the console and
 * remove it by name at the end.
 */
#include "Launcher/LauncherClient.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/Tests/LauncherTestFolder.h"
#include "Launcher/Tests/LauncherTestSupport.h"
#include "Launcher/Tests/StubEngine.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/NetworkDiscoverer.h"
#include "Zek/Network/NetworkServerInformation.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

#include <atomic>
#include <limits>
#include <vector>

namespace launcher
{
namespace
{
using zek::servicetest::Recorder;
using zek::servicetest::RecordingView;
using zek::servicetest::runOn;

/** The console's side: a service whose tree holds one launcher client, driven by the test through
    jobs run on the service's thread. */
class ClientConsole : public zek::servicetest::ScriptedService
{
public:
    explicit ClientConsole (Recorder* recorder = nullptr) : ScriptedService ("console", recorder)
    {
        client.setParent (this);
    }

    ~ClientConsole() override
    {
        // The service stops first, so that no job on its thread is still using the client while
        // this thread disconnects it.
        stop (5000);
        client.disconnect();
    }

    LauncherClient client;
};

class ClientConsoleClass : public zek::CppClassOf<ClientConsole, ClientConsoleClass>
{
public:
    ClientConsoleClass() : CppClassOf ({ "Service", true }) {}
};

// Makes ClientConsole known to the object model. Both fixtures remove the library by the name
// returned here, so that text and the one in their destructors must stay the same.
class ClientTestLibrary : public zek::Library
{
public:
    ClientTestLibrary()                             { addClass<ClientConsoleClass> ("ClientConsole"); }
    juce::String getLibraryName() const override    { return "LauncherClientTests"; }
};

/** A clock the test sets; 0 follows the wall clock. */
struct TestClock
{
    // Atomic because tests set it on their own thread while the console's thread may be reading
    // it.
    std::atomic<juce::int64> fixed { 0 };
    // The value is loaded once: with a second load, a change to 0 between the check and the return
    // would hand out 0 as the time. As 0 means the wall clock, tests that fix the time start from
    // 1, 1000 or later.
    juce::int64 operator()() const      { const auto f = fixed.load(); return f != 0 ? f : juce::Time::currentTimeMillis(); }
};

//==============================================================================
/** Tests with no network: the client's event handling and state derivation, stepped by hand. */
class LauncherClientStateTest : public test::LauncherModelTest
{
protected:
    LauncherClientStateTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ClientTestLibrary>());
        client.setClock ([this] { return clock(); });
        client.identifier.setValue ("show-pc-1", zek::Notify::no);
        client.alivePacketInitialAddress.host.setValue ("10.0.0.5", zek::Notify::no);
        client.alivePacketInitialAddress.port.setValue (1911, zek::Notify::no);
    }

    ~LauncherClientStateTest() override
    {
        client.disconnect();

        // Asks for the instance without creating one, so that the teardown does not bring a new
        // top-level library to life.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LauncherClientTests");
        }
    }

    /** A local stand-in for the mirrored launcher of the client's identifier. */
    ProgramLauncher& mirror (bool engineRunning)
    {
        // The host name is copied from the identifier because a mirror with another host name
        // makes the client inconsistent and its update return false. The launcher is handed to the
        // space and not deleted here; tests use the returned reference only until the space is
        // cleared or a loss is handled.
        auto* launcher = new ProgramLauncher();
        launcher->hostName.setValue (client.identifier.get(), zek::Notify::no);
        launcher->applicationRunning.setValue (engineRunning, zek::Notify::no);
        client.launcherSpace.setRootObject (launcher, true);
        return *launcher;
    }

    /** The connection's made notification, then one update on the console's thread. */
    void makeConnection()
    {
        // A current service has to be set when the connection is taken up: without one the client
        // reports an error and drops the connection, as a test further down shows.
        const zek::Service::ScopedCurrent current (&console);
        // What a socket to the launcher's announced address would have set.
        client.getNetworkClient().connection.hostName.setValue (client.alivePacketInitialAddress.host.get(), zek::Notify::no);
        // This only notes the event; isConnected turns true in the update at the end. The host
        // name is set beforehand because a connected client whose connection names neither the
        // announced address nor the identifier makes update return false.
        client.connectionMade (client.getNetworkClient().connection);
        // The client was made for a presence packet of its launcher.
        client.notePresencePacket();
        update();
    }

    // Time-outs are in seconds while the clock counts milliseconds. The result is false when the
    // client no longer matches its launcher, which is not the same as being disconnected or dead.
    bool update (double launcherTimeout = 5.0, double applicationTimeout = 5.0)
    {
        const zek::Service::ScopedCurrent current (&console);
        return client.update (context, launcherTimeout, applicationTimeout);
    }

    // Declared before the client, whose clock function reads it, so it is destroyed after the
    // client.
    TestClock clock;
    Recorder recorder;
    zek::ExecutionContext context;
    zek::Service console { "console" };
    LauncherClient client;
};

// Runs one client through a table of situations and checks both derived states after a single
// update. The client is reused, so each round first undoes the connection, the mirror and the
// noted times of the round before.
TEST_F (LauncherClientStateTest, StatesFollowConnectionPresenceMirrorAndAnnouncements)
{
    enum class Mirror { none, engineStopped, engineRunning };
    constexpr juce::int64 never = -1;

    // The launcher's state comes from the connection and the presence age, the engine's from the
    // mirror and the announcement age. With a mirror, its running flag decides first: stopped
    // gives stopped even with an announcement 1000 ms old, running gives serverRunning with a
    // recent announcement and applicationRunning without. With no mirror, a recent announcement
    // gives serverBroadcastAlive. A dead launcher therefore does not change what is shown of the
    // engine.
    struct Row
    {
        bool connected;
        juce::int64 presenceAge, announcementAge;   // milliseconds before now, or never
        Mirror mirror;
        double launcherTimeout, applicationTimeout;
        int launcherState, applicationState;
    };

    const Row rows[] =
    {
        // Not connected: presence packets decide between alive and dead, 5 s after the last one.
        { false, 0,     never, Mirror::none, 5, 5, LauncherState::aliveButDisconnected, ApplicationState::stopped },
        { false, 5000,  never, Mirror::none, 5, 5, LauncherState::aliveButDisconnected, ApplicationState::stopped },
        { false, 5001,  never, Mirror::none, 5, 5, LauncherState::dead,                 ApplicationState::stopped },
        { false, never, never, Mirror::none, 5, 5, LauncherState::dead,                 ApplicationState::stopped },
        { false, 6000,  never, Mirror::none, 10, 5, LauncherState::aliveButDisconnected, ApplicationState::stopped },
        // An engine announcing itself while its launcher is out of reach.
        { false, 5001,  5000,  Mirror::none, 5, 5, LauncherState::dead,                 ApplicationState::serverBroadcastAlive },
        { false, 0,     5001,  Mirror::none, 5, 5, LauncherState::aliveButDisconnected, ApplicationState::stopped },
        { false, 0,     8000,  Mirror::none, 5, 10, LauncherState::aliveButDisconnected, ApplicationState::serverBroadcastAlive },
        // Connected: connected while its presence packets come; a launcher that stopped sending them
        // (hung, its connection still open) is dead after the same time-out.
        { true,  5000,  never, Mirror::none,          5, 5, LauncherState::connected, ApplicationState::stopped },
        { true,  5001,  never, Mirror::none,          5, 5, LauncherState::dead,      ApplicationState::stopped },
        { true,  never, never, Mirror::none,          5, 5, LauncherState::dead,      ApplicationState::stopped },
        { true,  60000, 0,     Mirror::none,          5, 5, LauncherState::dead,      ApplicationState::serverBroadcastAlive },
        { true,  60000, 1000,  Mirror::engineRunning, 5, 5, LauncherState::dead,      ApplicationState::serverRunning },
        { true,  8000,  1000,  Mirror::engineRunning, 10, 5, LauncherState::connected, ApplicationState::serverRunning },
        { true,  0,     5000,  Mirror::engineRunning, 5, 5, LauncherState::connected, ApplicationState::serverRunning },
        { true,  0,     5001,  Mirror::engineRunning, 5, 5, LauncherState::connected, ApplicationState::applicationRunning },
        { true,  0,     never, Mirror::engineRunning, 5, 5, LauncherState::connected, ApplicationState::applicationRunning },
        { true,  0,     1000,  Mirror::engineStopped, 5, 5, LauncherState::connected, ApplicationState::stopped },
    };

    // A fixed time keeps the limits exact: a presence age of 5000 ms is still within a time-out of
    // 5 s and 5001 ms is past it, which a running clock could not hold apart.
    const juce::int64 now = 1700000000000;

    for (const auto& row : rows)
    {
        // The trace shows the row's index, counted from 0.
        SCOPED_TRACE (juce::String (&row - rows).toStdString());
        client.disconnect();
        client.launcherSpace.clear();

        if (row.connected)
        {
            // This notes a presence packet of its own; the times are therefore set again below,
            // after the connection has been dealt with.
            makeConnection();
            ASSERT_TRUE (client.isConnected());
        }
        else
        {
            // A loss brings a connected client back.
            client.connectionLost (client.getNetworkClient().connection);
            update();
            ASSERT_FALSE (client.isConnected());
        }

        // Placed after the connection events, because handling a loss clears the mirror. Rows
        // without a connection have none.
        if (row.mirror != Mirror::none)
            mirror (row.mirror == Mirror::engineRunning);

        // Both times start far in the past.
        clock.fixed = 1;
        // The clock stands at 1 here and not at 0, which would mean the wall clock. Against now
        // this is an age far beyond the 10 s that is the longest time-out in the table, so a row
        // with "never" behaves like a very long silence.
        client.notePresencePacket();
        client.noteApplicationAnnouncement();

        if (row.presenceAge != never)
        {
            // The packet is noted with the clock turned back: for an age of 5001 it carries now -
            // 5001, and the update at now finds it 1 ms too old for 5 s.
            clock.fixed = now - row.presenceAge;
            client.notePresencePacket();
        }

        if (row.announcementAge != never)
        {
            clock.fixed = now - row.announcementAge;
            client.noteApplicationAnnouncement();
        }

        clock.fixed = now;
        EXPECT_TRUE (update (row.launcherTimeout, row.applicationTimeout));
        EXPECT_EQ (client.launcherState.getValue(), row.launcherState);
        EXPECT_EQ (client.applicationState.getValue(), row.applicationState);
    }
}

// The figures are shown under two conditions: the mirrored launcher says the engine runs, and the
// last announcement is within the application time-out. If either fails they read as zeros, bounds
// included.
TEST_F (LauncherClientStateTest, EngineFiguresAreKeptOnlyWhileAnEngineAnnouncesItself)
{
    makeConnection();
    auto& launcher = mirror (true);
    const juce::int64 now = 1700000000000;

    auto announce = [this] (juce::int64 at)
    {
        // This moves the clock to the announcement's time, so callers must set it to the present
        // again before they update.
        clock.fixed = at;
        LauncherClient::EngineFigures announced;
        announced.gpuRam = 3;
        announced.gpuRamBound = 8;
        announced.sharedRam = 1;
        announced.sharedRamBound = 2;
        announced.rate = 59.94;
        client.noteApplicationAnnouncement (announced);
    };
    auto figures = [this]
    {
        // One line of text for the comparison: graphics memory and its bound, shared memory and
        // its bound, then the rate, "3/8 1/2 59.94" for the figures announced above.
        return juce::String (client.gpuRamUsage.getValue()) + "/" + juce::String (client.gpuRamUsage.getBound()) + " "
             + juce::String (client.sharedRamUsage.getValue()) + "/" + juce::String (client.sharedRamUsage.getBound()) + " "
             + juce::String (client.gpuRate.getValue());
    };

    struct Row { const char* what; juce::int64 announcedAgo; bool running; const char* shown; };
    const Row rows[] =
    {
        { "a fresh announcement",             0,    true,  "3/8 1/2 59.94" },
        { "the last one 5 s ago",             5000, true,  "3/8 1/2 59.94" },
        { "announcements stopped",            5001, true,  "0/0 0/0 0" },
        { "the launcher says the engine stopped", 0, false, "0/0 0/0 0" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        launcher.applicationRunning.setValue (row.running, zek::Notify::no);
        announce (now - row.announcedAgo);
        clock.fixed = now;
        // Noted with the clock back at now, so the launcher stays alive in every row and the rows
        // differ only in the announcement's age and the running flag.
        client.notePresencePacket();
        update();
        EXPECT_EQ (figures(), row.shown);
    }

    // A new engine announces itself before its launcher's mirror says it runs: nothing is shown
    // while the state says stopped, and its figures are shown with the state that says it runs.
    launcher.applicationRunning.setValue (false, zek::Notify::no);
    update();
    announce (now);
    clock.fixed = now;
    update();
    EXPECT_EQ (figures(), "0/0 0/0 0");
    // No new announcement follows: the client must have kept the figures it was given while the
    // state said stopped, and the next update shows them.
    launcher.applicationRunning.setValue (true, zek::Notify::no);
    update();
    EXPECT_EQ (client.applicationState.getValue(), ApplicationState::serverRunning);
    EXPECT_EQ (figures(), "3/8 1/2 59.94");
}

// Events from the connection are noted when they come and acted on in the next update. The test
// follows one connection through made, mirrored and lost, and checks before and after an update
// which side has changed.
TEST_F (LauncherClientStateTest, ConnectionEventsSetTheStateAndTheLossDropsTheMirror)
{
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::disconnected);

    makeConnection();
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::connected);
    ASSERT_NE (client.getMessageProcessor(), nullptr);
    // A number from 0 up is a mirroring request still waiting for its answer, -1 means none is
    // open. The request is made with the connection and is closed by the update that finds the
    // mirror in place.
    EXPECT_GE (client.getMirroringRequest(), 0);
    EXPECT_TRUE (client.launcherSpace.isTransactionsEnabled());
    // Edits made to the mirror are sent through this receiver, so it has to be the processor of
    // the present connection.
    EXPECT_EQ (client.launcherSpace.getTransactionReceiver(), client.getMessageProcessor());

    // The processor towards the remote "launcher", from the console's service.
    auto* processor = dynamic_cast<zek::NetworkMessageProcessor*> (client.getMessageProcessor());
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->getLocalServiceName(), "console");
    EXPECT_EQ (processor->getRemoteServiceName(), "launcher");

    // The mirror arriving: commands given to it go through the client's processor.
    auto& launcher = mirror (true);
    EXPECT_EQ (launcher.getMessageProcessor(), processor);
    EXPECT_TRUE (update());
    EXPECT_EQ (client.getMirroringRequest(), -1);

    // A loss between two updates: the mirror goes, transactions stop, the state follows.
    client.connectionLost (client.getNetworkClient().connection);
    // The loss is noted but no update has run yet, so the state still says connected.
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::connected);
    // The packet is noted at the same fixed time as the update that follows, an age of 0, so the
    // expected state is alive but disconnected and not dead.
    clock.fixed = 1000;
    client.notePresencePacket();
    EXPECT_TRUE (update());
    EXPECT_FALSE (client.isConnected());
    EXPECT_EQ (client.getProgramLauncher(), nullptr);
    EXPECT_FALSE (client.launcherSpace.isTransactionsEnabled());
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::aliveButDisconnected);

    // Made then lost before the next update: only the loss counts.
    client.connectionMade (client.getNetworkClient().connection);
    client.connectionLost (client.getNetworkClient().connection);
    update();
    EXPECT_FALSE (client.isConnected());
}

// An update limited to the states must not remove or replace objects that a caller may still hold.
// It reads noted events to show the right state but leaves them in place, so the next full update
// still finds and handles them.
TEST_F (LauncherClientStateTest, AnUpdateOfTheStatesOnlyShowsALossAndTheTimeButLeavesTheMirrorToTheNextFullOne)
{
    clock.fixed = 1000;
    makeConnection();
    auto& launcher = mirror (true);
    EXPECT_TRUE (update());
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::connected);

    const auto statesOnly = [this]
    {
        const zek::Service::ScopedCurrent current (&console);
        return client.update (context, 5.0, 5.0, LauncherClient::UpdateScope::statesOnly);
    };

    // A loss while a dialog is open: the state says so at once, the mirror stays.
    client.connectionLost (client.getNetworkClient().connection);
    EXPECT_TRUE (statesOnly());
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::aliveButDisconnected);
    // The same object as before the loss, not just some mirror: a pointer held across the limited
    // update stays valid. The connected flag also stays true, so for this while it disagrees with
    // the launcher's state.
    EXPECT_EQ (client.getProgramLauncher(), &launcher);
    EXPECT_TRUE (client.isConnected());

    // The time goes on: dead.
    clock.fixed = 1000 + 5001;
    // The last packet was noted at 1000, so the silence is now 5001 ms, 1 ms over the 5 s. The
    // limited update keeps judging the time even though the loss has not been handled.
    EXPECT_TRUE (statesOnly());
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::dead);

    // The next full update acts on the loss.
    EXPECT_TRUE (update());
    EXPECT_FALSE (client.isConnected());
    EXPECT_EQ (client.getProgramLauncher(), nullptr);
    // Handling the loss does not count as hearing from the launcher, so it stays dead until a
    // packet is noted.
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::dead);

    // A connection made meanwhile waits as well.
    client.notePresencePacket();
    // The packet was noted at the present time, which ends the dead state. The connection itself
    // is taken up by the full update, where the mirror and the processor may change.
    client.connectionMade (client.getNetworkClient().connection);
    EXPECT_TRUE (statesOnly());
    EXPECT_FALSE (client.isConnected());
    EXPECT_EQ (client.launcherState.getValue(), LauncherState::aliveButDisconnected);
    EXPECT_TRUE (update());
    EXPECT_TRUE (client.isConnected());
}

TEST_F (LauncherClientStateTest, TheConnectedFlagIsAnUndeclaredBooleanThatTellsItsViewsWhenItFlips)
{
    struct FlagView : zek::View
    {
        explicit FlagView (zek::Boolean& f) : flag (f)      { attach (flag); }
        // Stores the flag's value at each notification, so a change reported twice would show up
        // as an extra entry.
        void objectChanged (zek::Object&, zek::Object&) override    { seen.push_back (flag.getValue()); }

        zek::Boolean& flag;
        std::vector<bool> seen;
    };

    FlagView view (client.getConnectedFlag());
    // Not found by name among the client's variables: views can follow the flag, but it is reached
    // through getConnectedFlag alone in these tests.
    EXPECT_EQ (client.findVariable ("connected"), nullptr);

    // Made, an update with nothing new, then lost: one change each way.
    makeConnection();
    update();
    client.connectionLost (client.getNetworkClient().connection);
    update();

    // Three updates ran, but the list holds two entries. The one in the middle changed nothing and
    // must not notify.
    EXPECT_EQ (view.seen, (std::vector<bool> { true, false }));
    EXPECT_FALSE (client.isConnected());
}

TEST_F (LauncherClientStateTest, AConnectionSeenWithoutACurrentServiceIsReportedAndStopped)
{
    context.addView (std::make_unique<RecordingView> (recorder));

    // Called directly and not through makeConnection, which would make the console the current
    // service and so hide the case.
    client.connectionMade (client.getNetworkClient().connection);
    // The update returns true although the connection is given up: a missing service is reported
    // to the context's views and does not make the client inconsistent.
    EXPECT_TRUE (client.update (context, 5, 5));

    EXPECT_TRUE (recorder.contains ("error Failed to get current service")) << recorder.getLines().joinIntoString ("\n");
    EXPECT_FALSE (client.isConnected());
    EXPECT_EQ (client.getMessageProcessor(), nullptr);
}

// Goes through what can stop matching: the packet's address, the mirrored host name, the
// connection's host and the identifier. After each inconsistency the cause is undone before the
// next one is tried, so that a failed update has one possible reason.
TEST_F (LauncherClientStateTest, AClientThatNoLongerMatchesItsLauncherAsksForReconnection)
{
    EXPECT_TRUE (update());

    struct Row { const char* host; int port; bool reconnect; };
    const Row rows[] =
    {
        { "10.0.0.5", 1911, false },
        { "10.0.0.5", 1912, true },     // the same launcher from another port
        { "10.0.0.6", 1911, true },
    };

    for (const auto& row : rows)
        EXPECT_EQ (client.needsReconnection (zek::NetworkAddress (row.host, row.port)), row.reconnect) << row.host << ":" << row.port;

    // A mirrored launcher of another host makes the client inconsistent.
    mirror (false).hostName.setValue ("show-pc-2", zek::Notify::no);
    EXPECT_TRUE (client.isInconsistent());
    EXPECT_FALSE (update());
    EXPECT_TRUE (client.needsReconnection (zek::NetworkAddress ("10.0.0.5", 1911)));

    // With the contradicting mirror gone the client is consistent again; no reconnection is needed
    // to clear the condition.
    client.launcherSpace.clear();
    EXPECT_TRUE (update());

    // Connected, the connection's host must be the packet's address or the identifier.
    makeConnection();
    auto& connectionHost = client.getNetworkClient().connection.hostName;

    // Both spellings count as the same launcher, since a connection may have been opened by
    // address or by name.
    for (auto host : { "10.0.0.5", "show-pc-1" })
    {
        connectionHost.setValue (host, zek::Notify::no);
        EXPECT_TRUE (update()) << host;
    }

    connectionHost.setValue ("10.0.0.9", zek::Notify::no);
    EXPECT_FALSE (update());
    EXPECT_TRUE (client.needsReconnection (zek::NetworkAddress ("10.0.0.5", 1911)));
    // Restored so that the empty identifier is the single cause of the failure below.
    connectionHost.setValue ("10.0.0.5", zek::Notify::no);

    // So does an empty identifier.
    client.identifier.setValue ({}, zek::Notify::no);
    EXPECT_FALSE (update());
    EXPECT_TRUE (client.needsReconnection (zek::NetworkAddress ("10.0.0.5", 1911)));
}

TEST_F (LauncherClientStateTest, TheClientIsTheScopeOfItsSpaceAndDeclaresItsVariables)
{
    EXPECT_EQ (client.findObjectSpace ("launcher"), &client.launcherSpace);
    EXPECT_EQ (client.findObjectSpace ("other"), nullptr);
    EXPECT_EQ (client.getNetworkClient().connection.description.get(), "Launcher " + juce::SystemStats::getComputerName());

    auto* cls = zek::findClass ("LauncherClient");
    ASSERT_NE (cls, nullptr);
    // Made through its registered class, which shows that the class can be found and created by
    // name. Such an object is released with destroy() and not with delete.
    auto* made = cls->createObject();
    ASSERT_NE (made, nullptr);
    EXPECT_NE (dynamic_cast<LauncherClient*> (made), nullptr);
    made->destroy();

    zek::IgnoreVariableDependenciesDeclarator declarator;
    // What names the launcher can be edited; what the client derives from events and announcements
    // cannot, since the next update would overwrite it.
    struct Row { zek::Object& variable; bool editable; };
    const Row rows[] =
    {
        { client.identifier, true }, { client.alivePacketInitialAddress, true }, { client.launcherState, false },
        { client.applicationState, false }, { client.gpuRamUsage, false }, { client.sharedRamUsage, false },
        { client.gpuRate, false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.variable.isEditable (declarator), row.editable) << row.variable.getName();

    for (auto* memory : { &client.gpuRamUsage, &client.sharedRamUsage })
    {
        auto* declaration = client.getVariableDeclaration (*memory);
        ASSERT_NE (declaration, nullptr);
        EXPECT_EQ (declaration->getStringAttribute ("unit", {}), "Gb");
    }
}

//==============================================================================
/** A launcher service in this process on 127.0.0.1, and a console whose client connects to it. */
class LauncherClientNetworkTest : public test::LauncherModelTest
{
protected:
    LauncherClientNetworkTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ClientTestLibrary>());
        // Binding to port 0 lets the system pick a free port. The socket is shut down once the
        // number is known, so that a discoverer can bind the same port later.
        presenceSocket.bindToPort (0, "127.0.0.1");
        presencePort = presenceSocket.getBoundPort();
        presenceSocket.shutdown();
        tcpPort = test::findFreeTcpPort();
        // One archive in the stable folder gives the launcher one available version, which the
        // mirroring test counts.
        folder.touch ("stable/Palvo-9.1-9.1.8.abcdef.zip");

        service = std::make_unique<ProgramLauncherService>();
        // Added before any test starts the service, so its first lines are recorded too.
        service->getExecutionContext().addView (std::make_unique<RecordingView> (launcherLines));
        prepareService (*service);
        console.client.setClock ([this] { return clock(); });
    }

    // Used for the first launcher and again for its replacement in the reconnection test, so both
    // have the same folder, ports and executable name, and the client can find the second where
    // the first one was.
    void prepareService (ProgramLauncherService& s)
    {
        // Presence packets stay on the loopback, where the test's discoverer listens.
        s.getServer().setBroadcastHost ("127.0.0.1");
        s.setLauncherPreparation ([this] (ProgramLauncher& launcher)
        {
            // Runs when the service prepares its launcher and not here. The members it uses have
            // to outlive the service.
            test::prepareTestLauncher (launcher, folder.get(), executable, tcpPort, presencePort);
        });
        program.addService (s);
    }

    // Starts the console but not the launcher service, since some tests need the launcher to be
    // absent or start it themselves. It is done here and not in the constructor because gtest's
    // ASSERT macros cannot be used in a constructor.
    void SetUp() override
    {
        program.addService (console);
        ASSERT_NE (tcpPort, 0);
        ASSERT_TRUE (console.start());
    }

    ~LauncherClientNetworkTest() override
    {
        // The console stops before its client is disconnected from this thread, so no job touches
        // the client meanwhile. Both services leave the program before the members are destroyed.
        console.stop (5000);
        runClientStop();
        service->stop (5000);
        program.removeService (*service);
        program.removeService (console);

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LauncherClientTests");
        }
    }

    void runClientStop()        { console.client.disconnect(); }

    /** Connects the client as a console does for a presence packet from the launcher's TCP port. */
    void connectClient (int serverPort)
    {
        // The address always carries tcpPort, as a presence packet would, while serverPort is the
        // port the client dials. Passing a different free port gives a launcher that announces
        // itself but cannot be reached.
        runOn (console, [&] { console.client.connect (juce::SystemStats::getComputerName(),
                                                      zek::NetworkAddress ("127.0.0.1", tcpPort), serverPort); });
    }

    /** Updates the client on the console's thread until condition holds there (up to timeOutMs). */
    bool updateUntil (std::function<bool()> condition, int timeOutMs = 8000)
    {
        // Each attempt updates and checks the condition within one job, so no other job can change
        // the client between the two. The job writes to a local variable by reference, which
        // requires runOn to return after the job has ended.
        return zek::servicetest::eventually ([&]
        {
            bool holds = false;
            runOn (console, [&]
            {
                console.client.update (console.getExecutionContext(), 5, 5);
                holds = condition();
            });
            return holds;
        }, timeOutMs);
    }

    bool isMirrored()
    {
        // A copy whose host name is still empty does not count as mirrored yet. This reads the
        // client, so it belongs inside a job or an updateUntil condition.
        auto* copy = console.client.getProgramLauncher();
        return copy != nullptr && copy->hostName.get().isNotEmpty();
    }

    /** A call sent through the client's processor on the console's thread; its answer as text. */
    juce::String call (zek::RemoteCall& remoteCall)
    {
        // Stays as it is when the client has no processor or the call brings back no answer, so
        // tests can tell silence from an answer that holds an error. The answer belongs to the
        // caller, who destroys it after taking the text.
        juce::String text = "(no answer)";
        runOn (console, [&]
        {
            if (auto* processor = console.client.getMessageProcessor())
            {
                if (auto* answer = zek::callRemoteBlocking (*processor, remoteCall, 5000))
                {
                    text = answer->toString();
                    answer->destroy();
                }
            }
        });
        return text;
    }

    // Members are destroyed from the last to the first: the console with its client goes first,
    // then the service, and after them the clock, the recorders, the folder and the program that
    // they use.
    zek::Program program { "LauncherClientTests" };
    test::TemporaryFolder folder;
    juce::String executable { test::makeEngineName() };
    juce::DatagramSocket presenceSocket;
    int presencePort = 0;
    int tcpPort = 0;
    TestClock clock;
    Recorder launcherLines;     // what the launcher service reports
    std::unique_ptr<ProgramLauncherService> service;
    Recorder consoleLines;
    ClientConsole console { &consoleLines };
};

// Follows a client from connecting to a complete mirror, then uses all three ways across: a call
// that is refused, a call that creates a task, and an edit of a mirrored setting.
TEST_F (LauncherClientNetworkTest, MirrorsTheLauncherAndItsCallsAreAnsweredThroughTheClient)
{
    ASSERT_TRUE (service->start());
    connectClient (tcpPort);

    ASSERT_TRUE (updateUntil ([this] { return isMirrored(); })) << consoleLines.getLines().joinIntoString ("\n");

    runOn (console, [&]
    {
        auto& client = console.client;
        auto* copy = client.getProgramLauncher();
        EXPECT_EQ (client.launcherState.getValue(), LauncherState::connected);
        EXPECT_EQ (copy->hostName.get(), juce::SystemStats::getComputerName());
        EXPECT_EQ (copy->getUid(), 1u);
        // The one archive placed in the stable folder by the fixture.
        EXPECT_EQ (copy->availableVersions.stableVersions.getNumElements(), 1);
        EXPECT_EQ (copy->getMessageProcessor(), client.getMessageProcessor());
        // The request was answered, and the mirror's host name equals the identifier given to
        // connect, so the client is consistent and the same address asks for no new connection.
        EXPECT_EQ (client.getMirroringRequest(), -1);
        EXPECT_FALSE (client.isInconsistent());
        EXPECT_FALSE (client.needsReconnection (zek::NetworkAddress ("127.0.0.1", tcpPort)));
        EXPECT_EQ (client.applicationState.getValue(), ApplicationState::stopped);
    });

    // A refused call answers its error; an accepted one adds a task that the mirror shows.
    ClearApplicationConfigurationsRemoteCall clear;
    // Name "Palvo", branch "9.1" and major version 7, with the other numbers left at 0, read as
    // Palvo-9.1-7.0.0. The launcher has no local copy of it, so the refusal travels back as the
    // answer.
    clear.version.programName.setValue ("Palvo", zek::Notify::no);
    clear.version.branchName.setValue ("9.1", zek::Notify::no);
    clear.version.majorVersion.setValue (7, zek::Notify::no);
    EXPECT_EQ (call (clear), "error: " + juce::SystemStats::getComputerName() + ": could not launch " + executable
                                 + ", no program local version (Palvo-9.1-7.0.0) is available in local");

    StartCustomCommandRemoteCall custom;
    custom.commandName.setValue ("missing", zek::Notify::no);
    // The call is accepted although no command has this name. What matters here is that it leaves
    // a task in the launcher, which then appears in the mirror without another request.
    const auto answer = call (custom);
    EXPECT_FALSE (answer.containsIgnoreCase ("error")) << answer;
    EXPECT_NE (answer, "(no answer)");

    EXPECT_TRUE (updateUntil ([this] { return console.client.getProgramLauncher()->tasks.getNumElements() == 1; }));

    // An edit of the mirrored settings reaches the launcher itself, which saves it.
    runOn (console, [&]
    {
        auto& settings = console.client.getProgramLauncher()->settings;
        // The scope groups the edit into a transaction and ends with the job, before the test
        // starts waiting. setValue is left to notify, unlike the Notify::no calls elsewhere that
        // change a local value quietly.
        const zek::TransactionScope scope ("Edit", settings);
        settings.executableName.setValue ("EditedByTheConsole");
    });

    const auto configuration = folder.get().getChildFile ("launcher.configuration");
    EXPECT_TRUE (test::waitUntil ([&] { return configuration.loadFileAsString().contains ("EditedByTheConsole"); }))
        << configuration.loadFileAsString() << consoleLines.getLines().joinIntoString ("\n");
}

// Tries to change the allowed networks and the extraction bound from the console by two routes:
// mirroring messages that carry altered values, and a transaction. Neither value may reach the
// launcher or its configuration file, while an ordinary setting edited in the same transaction
// must.
TEST_F (LauncherClientNetworkTest, APeerCannotChangeTheOwnersSettings)
{
    ASSERT_TRUE (service->start());
    connectClient (tcpPort);
    ASSERT_TRUE (updateUntil ([this] { return isMirrored(); })) << consoleLines.getLines().joinIntoString ("\n");

    runOn (console, [&]
    {
        auto& settings = console.client.getProgramLauncher()->settings;
        EXPECT_FALSE (settings.allowedNetworks.isEditable());
        EXPECT_FALSE (settings.maxExtractedSize.isEditable());

        // A peer that mirrors the settings back with an open list and a lifted bound...
        settings.allowedNetworks.setValue ("0.0.0.0/0", zek::Notify::no);
        // The largest 64-bit value shifted right by one is 9223372036854775807, the text searched
        // for in the configuration below. Notify::no keeps the change in the local copy; it is the
        // message after it that carries it to the launcher.
        settings.maxExtractedSize.setValue (std::numeric_limits<juce::uint64>::max() >> 1, zek::Notify::no);
        console.client.getMessageProcessor()->sendMessage (zek::MirroringMessage (settings), nullptr);

        // ... or the bound alone...
        settings.maxExtractedSize.setValue (1000, zek::Notify::no);
        // Here the message holds the single variable and not the settings around it, so a check on
        // the whole settings object alone would not stop it.
        console.client.getMessageProcessor()->sendMessage (zek::MirroringMessage (settings.maxExtractedSize), nullptr);

        // ... and a console's edit, beside one of another setting.
        const zek::TransactionScope scope ("Edit", settings);
        // The three edits share one transaction: refusing the first two must not lose the third.
        settings.allowedNetworks.setValue ("10.0.0.0/8");
        settings.maxExtractedSize.setValue (2000);
        settings.executableName.setValue ("EditedByTheConsole");
    });

    // The other setting is saved; the list and the bound are neither saved nor taken by the launcher.
    const auto configuration = folder.get().getChildFile ("launcher.configuration");
    // The accepted edit is sent last, so its appearance in the file is the sign that the attempts
    // before it have arrived, and the checks for absent text below do not pass merely by being
    // early.
    EXPECT_TRUE (test::waitUntil ([&] { return configuration.loadFileAsString().contains ("EditedByTheConsole"); }))
        << configuration.loadFileAsString() << consoleLines.getLines().joinIntoString ("\n");

    for (auto* text : { "0.0.0.0/0", "10.0.0.0/8", "9223372036854775807" })
        EXPECT_FALSE (configuration.loadFileAsString().contains (text)) << text;

    ASSERT_NE (service->getProgramLauncher(), nullptr);
    EXPECT_EQ (service->getProgramLauncher()->settings.allowedNetworks.get(), "");
    EXPECT_EQ (service->getProgramLauncher()->settings.maxExtractedSize.getValue(), ProgramLauncherSettings::defaultMaxExtractedSize);
    // The server's list in use is compared as well as the setting, since that is what decides who
    // is served.
    EXPECT_EQ (service->getServer().getAllowedNetworks().size(), LauncherNetworkServer::getDefaultAllowedNetworks().size());

    // Each attempt is told in the launcher's log.
    const auto lines = launcherLines.getLines().joinIntoString ("\n");
    // Both orders of the two names are accepted; the test does not depend on which variable is
    // listed first.
    EXPECT_TRUE (lines.contains ("warning Ignored a peer's change of read-only maxExtractedSize, allowedNetworks")
                 || lines.contains ("warning Ignored a peer's change of read-only allowedNetworks, maxExtractedSize")) << lines;
    EXPECT_TRUE (lines.contains ("error Refused a peer's change of read-only")) << lines;
}

TEST_F (LauncherClientNetworkTest, TheOwnersSettingsArePutBackWhenAChangeReachesThem)
{
    // Whatever way a change comes in once the service published the launcher.
    ProgramLauncherSettings settings;
    settings.maxExtractedSize.setValue (5000, zek::Notify::no);
    // Called after the owner's value of 5000 is in place: the values present at this moment are
    // the ones that later changes are turned back to.
    settings.keepOwnersSettings();

    Recorder lines;
    auto& context = zek::getCurrentExecutionContext();
    // The raw pointer is kept because the context takes over the view, and it is needed to remove
    // it again. The view writes into a local recorder, so it must leave the context before this
    // test returns.
    auto view = std::make_unique<RecordingView> (lines);
    auto* recording = view.get();
    context.addView (std::move (view));

    // These calls notify, which is what lets the settings see the change and put the old value
    // back: 1000 becomes 5000 again, while the executable name is not guarded and keeps "Other".
    settings.maxExtractedSize.setValue (1000);
    settings.allowedNetworks.setValue ("0.0.0.0/0");
    settings.executableName.setValue ("Other");
    context.removeView (recording);

    EXPECT_EQ (settings.maxExtractedSize.getValue(), 5000u);
    EXPECT_EQ (settings.allowedNetworks.get(), "");
    EXPECT_EQ (settings.executableName.get(), "Other");
    // Exactly one line for each value: putting the old value back is a change too, but it must not
    // be reported as another one.
    EXPECT_EQ (lines.count ("warning Ignored a change of maxExtractedSize"), 1) << lines.getLines().joinIntoString ("\n");
    EXPECT_EQ (lines.count ("warning Ignored a change of allowedNetworks"), 1);
}

// The client dials a port where nobody listens, so its state rests on presence packets alone. Real
// packets are used while the launcher runs; after its stop the clock is set by hand to test the
// limit without waiting for it.
TEST_F (LauncherClientNetworkTest, PresenceKeepsAnUnreachableLauncherAliveUntilItStops)
{
    // Its packets show the launcher runs: its server's objects belong to its thread, not this one.
    ASSERT_TRUE (service->start());

    // The launcher's TCP port refuses the client: only its presence packets reach the console.
    connectClient (test::findFreeTcpPort());

    zek::NetworkDiscoverer discoverer;
    zek::ExecutionContext quiet;
    ASSERT_TRUE (discoverer.bind (quiet, "127.0.0.1", presencePort));

    std::atomic<int> packets { 0 };
    auto drain = [&]
    {
        // Takes what has arrived until nothing is left. Packets are matched by host name and port,
        // so that another launcher's packet cannot keep this client alive. It changes the client
        // and is therefore called on the console's thread.
        while (auto record = discoverer.receive (nullptr))
        {
            if (record->hostName.get() == console.client.identifier.get()
                && record->address.port.getValue() == tcpPort)
            {
                console.client.notePresencePacket();
                ++packets;
            }
        }
    };

    // While packets arrive: alive, never dead.
    ASSERT_TRUE (updateUntil ([&] { drain(); return packets >= 2; }, 15000));
    runOn (console, [&]
    {
        console.client.update (console.getExecutionContext(), 5, 5);
        EXPECT_EQ (console.client.launcherState.getValue(), LauncherState::aliveButDisconnected);
        EXPECT_FALSE (console.client.isConnected());
    });

    // The launcher stops: its last packet fixes the moment the 5 s start from.
    service->stop (5000);
    juce::int64 lastPacket = 0;
    // Packets still waiting are taken before the clock is fixed, so the one noted by hand is the
    // last and its time is known exactly.
    runOn (console, [&] { drain(); clock.fixed = juce::Time::currentTimeMillis(); console.client.notePresencePacket(); lastPacket = clock.fixed; });

    struct Row { juce::int64 after; int state; };
    // Milliseconds after that last packet: 5000 is still within the 5 s, 5100 is past it, and a
    // long silence changes nothing further.
    const Row rows[] = { { 4900, LauncherState::aliveButDisconnected }, { 5000, LauncherState::aliveButDisconnected },
                         { 5100, LauncherState::dead }, { 60000, LauncherState::dead } };

    for (const auto& row : rows)
    {
        runOn (console, [&]
        {
            drain();
            clock.fixed = lastPacket + row.after;
            console.client.update (console.getExecutionContext(), 5, 5);
            EXPECT_EQ (console.client.launcherState.getValue(), row.state) << row.after;
        });
    }

    discoverer.unbind();
}

// A client that is neither connected nor hearing from its launcher must stop dialling, and start
// again when a packet comes. The launcher service is not started in this test.
TEST_F (LauncherClientNetworkTest, ASilentLauncherIsNotTriedAgainUntilItIsHeard)
{
    // Nothing listens on the launcher's port: every attempt is refused at once.
    clock.fixed = 1000000;
    connectClient (test::findFreeTcpPort());
    // The attempts are counted by the network client, and the counter is read from the test's
    // thread through load().
    auto& counters = console.client.getNetworkClient().getCounters();
    ASSERT_TRUE (updateUntil ([&] { return counters.connectAttempts.load() >= 2; }));

    // Silent past its time-out (and not connected): the client's thread ends and tries no more.
    clock.fixed += 5001;
    // The clock was moved one millisecond past the 5 s in a single step; it had stood still while
    // the attempts were counted, so the time-out could not pass early.
    ASSERT_TRUE (updateUntil ([this] { return console.client.hasDisconnected(); }));
    runOn (console, [this] { EXPECT_EQ (console.client.launcherState.getValue(), LauncherState::dead); });
    // Read after the client has reported its end, so no attempt can still be under way and raise
    // the count.
    const auto attempts = counters.connectAttempts.load();
    // Real time, because a retry would follow the machine's clock and not the fixed one. The
    // updates after the wait must not start the client again either.
    juce::Thread::sleep (800);
    ASSERT_TRUE (updateUntil ([this] { return console.client.hasDisconnected(); }));
    EXPECT_EQ (counters.connectAttempts.load(), attempts);

    // Heard again: it tries again at once.
    runOn (console, [this] { console.client.notePresencePacket(); });
    // The packet is noted at the fixed time, so its age is 0 and stays 0; the client remains
    // within its time-out for as long as this wait takes.
    EXPECT_TRUE (updateUntil ([&] { return counters.connectAttempts.load() > attempts; }, 3000));
    runOn (console, [this] { EXPECT_FALSE (console.client.hasDisconnected()); });
}

TEST_F (LauncherClientNetworkTest, ReconnectsAndMirrorsAgainWhenTheLauncherComesBack)
{
    ASSERT_TRUE (service->start());
    connectClient (tcpPort);
    ASSERT_TRUE (updateUntil ([this] { return isMirrored(); })) << consoleLines.getLines().joinIntoString ("\n");

    // The launcher goes: the client hears of the loss and drops its copy.
    service->stop (5000);
    // The connected flag turns false in the same update that drops the copy, so the checks below
    // need no further wait.
    ASSERT_TRUE (updateUntil ([this] { return ! console.client.isConnected(); }));
    runOn (console, [&]
    {
        EXPECT_EQ (console.client.getProgramLauncher(), nullptr);
        EXPECT_NE (console.client.launcherState.getValue(), LauncherState::connected);
    });

    // A new launcher on the same port, whose presence the console hears: the network client finds
    // it by itself.
    program.removeService (*service);
    // The old service has already left the program, as the assignment destroys it and the program
    // must not keep a reference to it.
    service = std::make_unique<ProgramLauncherService>();
    prepareService (*service);
    ASSERT_TRUE (service->start());
    // No discoverer runs in this test, so each attempt notes a packet itself. Without that the
    // client could pass its 5 s of silence before the new launcher is reachable and stop dialling.
    // The condition also requires the new mirror, not just the connection.
    ASSERT_TRUE (updateUntil ([this] { console.client.notePresencePacket(); return console.client.isConnected() && isMirrored(); }, 10000))
        << consoleLines.getLines().joinIntoString ("\n");

    runOn (console, [&]
    {
        EXPECT_EQ (console.client.launcherState.getValue(), LauncherState::connected);
        // The new copy must use the processor of the new connection, or commands given to it would
        // go to the one that was lost.
        EXPECT_EQ (console.client.getProgramLauncher()->getMessageProcessor(), console.client.getMessageProcessor());
    });

    StopApplicationRemoteCall stop;
    // No engine runs, so the content of the answer is left open; receiving one shows that calls
    // pass over the new connection.
    EXPECT_NE (call (stop), "(no answer)");
}

} // namespace
} // namespace launcher
