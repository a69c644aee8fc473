#include "PalvoLauncherProgram.h"
#include "PalvoLauncherMainWindow.h"
#include "PalvoLauncherSystemTrayIconComponent.h"
#include "PalvoLauncherProgramTestSupport.h"
#include "PalvoLauncherUIService.h"
#include "PalvoLauncherUIServiceDefaultWidget.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/Tests/LauncherTestFolder.h"
#include "Launcher/Tests/LauncherTestSupport.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ModalLoopScope.h"
#include "Zek/Core/State.h"
#include "Zek/Core/View.h"
#include "Zek/Network/ConnectionAttemptGate.h"
#include "Zek/Network/NetworkBroadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>


namespace launcher
{
namespace
{

/** A task that counts its steps and finishes after stepsToRun of them; duringStep runs inside
    each step. */
class StepCountingTask : public zek::Task
{
public:
    StepCountingTask() : Task ("counting") {}

    bool step (double& progression, juce::String&) override
    {
        ++steps;

        if (duringStep)
            duringStep (steps);

        progression = (double) steps / stepsToRun;
        return steps < stepsToRun;
    }

    int stepsToRun = 3;
    int steps = 0;
    std::function<void (int step)> duringStep;
};

class StepCountingTaskClass : public zek::CppClassOf<StepCountingTask, StepCountingTaskClass>
{
public:
    StepCountingTaskClass() : CppClassOf ({ "Task", false }) {}
};

class ConsoleTestLibrary : public zek::Library
{
public:
    ConsoleTestLibrary()                            { addClass<StepCountingTaskClass> ("StepCountingTask"); }
    juce::String getLibraryName() const override    { return name; }

    static constexpr const char* name = "ConsoleServiceTests";
};

/** Keeps the warnings and errors reported to a context. */
class ReportCapture : public zek::ExecutionContextView
{
public:
    explicit ReportCapture (juce::StringArray& texts) : reports (texts) {}
    void warning (const juce::String& text) override    { reports.add (text); }
    void error (const juce::String& text) override      { reports.add (text); }

private:
    juce::StringArray& reports;
};

/** Holds a reference to an object for its lifetime: a test reading it after the code under test
    let it go reads a live object. */
class HeldObject
{
public:
    explicit HeldObject (zek::Object& o) : object (o)   { object.addReference(); }
    ~HeldObject()                                       { object.releaseReference (true); }

    HeldObject (const HeldObject&) = delete;
    HeldObject& operator= (const HeldObject&) = delete;

private:
    zek::Object& object;
};

/** A UDP port free on 127.0.0.1 when asked. */
int findFreeUdpPort()
{
    juce::DatagramSocket socket;
    return socket.bindToPort (0, "127.0.0.1") ? socket.getBoundPort() : 0;
}

/** Sends record once from (address, port) to 127.0.0.1:toPort as one datagram, encoded as the
    broadcasters encode it; edit, when given, changes the State first (to send what a sender's own
    setters would not let through). */
bool sendRecord (const zek::Object& record, const juce::String& address, int port, int toPort,
                 const std::function<void (zek::State&)>& edit = {})
{
    const auto state = zek::Object::exportState (record, false, true);

    if (state == nullptr)
        return false;

    if (edit)
        edit (*state);

    juce::MemoryOutputStream block;

    if (! state->writeBinary (block))
        return false;

    juce::DatagramSocket socket;
    return socket.bindToPort (port, address)
        && socket.write ("127.0.0.1", toPort, block.getData(), (int) block.getDataSize()) == (int) block.getDataSize();
}

//==============================================================================
/** The program's libraries, a program of version 9.1.8 and a console not started yet, whose
    reports are kept (and their boxes kept shut). */
class ConsoleServiceTest : public ::testing::Test
{
protected:
    ConsoleServiceTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        PalvoLauncherProgram::addLibraries (topLevel);
        topLevel.addLibrary (std::make_unique<ConsoleTestLibrary>());

        program = std::make_unique<test::VersionedTestProgram>();
        service = std::make_unique<PalvoLauncherUIService>();

        auto& context = dynamic_cast<flox::FloxExecutionContext&> (service->getExecutionContext());
        quiet = std::make_unique<flox::FloxExecutionContext::SuppressionScope> (context);
        context.addView (std::make_unique<ReportCapture> (reports));
    }

    ~ConsoleServiceTest() override
    {
        quiet.reset();
        service.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        program->getDataDirectory().deleteRecursively();
        program.reset();

        auto& topLevel = *zek::TopLevelLibrary::getInstance();
        topLevel.resetDefaultObjects();

        topLevel.removeLibrary (ConsoleTestLibrary::name);
        PalvoLauncherProgram::removeLibraries (topLevel);

        zek::shutdownObjectModel();
    }

    /** Writes the configuration "userinterface" that the console will load: both listeners on
        127.0.0.1 and ports of their own. */
    void writeSettings (const std::function<void (PalvoLauncherUIServiceSettings&)>& change = {})
    {
        auto& defaults = *PalvoLauncherUIServiceSettingsClass::getInstance()->createObject (nullptr);
        auto& settings = dynamic_cast<PalvoLauncherUIServiceSettings&> (defaults);
        settings.listeningAdapter.setValue ("127.0.0.1");
        settings.listeningBroadcastPort.setValue (presencePort);
        settings.listeningApplicationServerBroadcastPort.setValue (enginePort);

        if (change)
            change (settings);

        zek::ExecutionContext context;
        EXPECT_TRUE (program->saveConfiguration (context, "userinterface", settings));
        defaults.destroy();
    }

    /** The configuration "userinterface" as stored, loaded into new settings (with their defaults
        first); null when there is no file. */
    std::unique_ptr<PalvoLauncherUIServiceSettings> readSavedSettings()
    {
        if (! program->getConfigurationFile ("userinterface").existsAsFile())
            return nullptr;

        auto saved = std::make_unique<PalvoLauncherUIServiceSettings>();
        zek::ExecutionContext context;
        EXPECT_TRUE (program->loadConfiguration (context, "userinterface", *saved));
        return saved;
    }

    /** The configuration written, then the console started. */
    void startConsole()
    {
        writeSettings();
        ASSERT_TRUE (service->start());
        ASSERT_EQ (service->getPresenceListener().getBoundPort(), presencePort) << reports.joinIntoString ("\n");
        ASSERT_EQ (service->getApplicationServerListener().getBoundPort(), enginePort);
    }

    /** Updates the console by hand until done holds (true), or about timeOutMs passed (false). */
    bool updateUntil (const std::function<bool()>& done, int timeOutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeOutMs;

        while (juce::Time::getMillisecondCounter() < end)
        {
            service->update();

            if (done())
                return true;

            juce::Thread::sleep (5);
        }

        service->update();
        return done();
    }

    /** A presence record of host with this version (the program's own by default). */
    static std::unique_ptr<zek::NetworkServerInformation> presenceOf (const juce::String& host, int major = 9, int minor = 1,
                                                                      int build = 8, const juce::String& branch = "9.1",
                                                                      const juce::String& commit = "0123456789")
    {
        auto record = std::make_unique<zek::NetworkServerInformation>();
        record->fill();
        record->hostName.setValue (host);
        dynamic_cast<zek::SoftwareVersion&> (record->getSoftwareVersion()).set ("Palvo Launcher", branch, major, minor, build, commit);
        return record;
    }

    /** Sends host's presence record from address:port to the console. */
    bool announceLauncher (const juce::String& host, const juce::String& address, int port)
    {
        return sendRecord (*presenceOf (host), address, port, presencePort);
    }

    /** The identifiers of the clients, in order, joined by commas. */
    juce::String clientNames() const
    {
        juce::StringArray names;

        for (int i = 0; i < service->clients.getNumElements(); ++i)
            names.add (service->clients.getTypedElement (i)->identifier.get());

        return names.joinIntoString (",");
    }

    /** A client of host put into the clients directly (no connection), with a mirrored launcher
        whose status is a success. */
    LauncherClient& addMirroredClient (const juce::String& host)
    {
        auto* client = new LauncherClient();
        client->identifier.setValue (host, zek::Notify::no);
        auto* launcher = new ProgramLauncher();
        launcher->hostName.setValue (host, zek::Notify::no);
        client->launcherSpace.setRootObject (launcher, true);
        service->clients.append (client, true);
        return *client;
    }

    int countReports (const juce::String& text) const
    {
        int count = 0;

        for (auto& report : reports)
            count += report == text ? 1 : 0;

        return count;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<test::VersionedTestProgram> program;
    std::unique_ptr<PalvoLauncherUIService> service;
    std::unique_ptr<flox::FloxExecutionContext::SuppressionScope> quiet;
    juce::StringArray reports;
    const int presencePort = findFreeUdpPort();
    const int enginePort = findFreeUdpPort();
};

//==============================================================================
TEST_F (ConsoleServiceTest, TheSettingsDeclareTheirDefaultsAndTheStoredOnesApplyAtStart)
{
    // Created by class, the settings hold the declared defaults.
    auto* made = PalvoLauncherUIServiceSettingsClass::getInstance()->createObject (nullptr);
    ASSERT_NE (made, nullptr);

    struct Row { const char* variable; const char* text; };
    const Row defaults[] =
    {
        { "launchLocalServerAtStartup", "true" }, { "listeningAdapter", "0.0.0.0" }, { "serverConnectionPort", "1911" },
        { "listeningBroadcastPort", "777" }, { "listeningApplicationServerBroadcastPort", "1993" },
        { "launcherAliveTimeout", "5" }, { "applicationServerAliveTimeout", "5" }, { "allowedNetworks", "" },
        { "deadLauncherRemovalTimeout", "600" },
    };

    for (auto& row : defaults)
    {
        auto* variable = made->findVariable (row.variable);
        ASSERT_NE (variable, nullptr) << row.variable;
        EXPECT_EQ (variable->toString(), row.text) << row.variable;
    }

    made->destroy();

    // Stored values reach the console at start: the listeners bind where they say.
    writeSettings ([] (PalvoLauncherUIServiceSettings& s)
    {
        s.launchLocalServerAtStartup.setValue (false);
        s.serverConnectionPort.setValue (2345);
        s.launcherAliveTimeout.setValue (7);
    });

    ASSERT_TRUE (service->start());
    EXPECT_FALSE (service->settings.launchLocalServerAtStartup.getValue());
    EXPECT_EQ (service->settings.serverConnectionPort.getValue(), 2345);
    EXPECT_EQ (service->settings.launcherAliveTimeout.getValue(), 7);
    EXPECT_EQ (service->settings.applicationServerAliveTimeout.getValue(), 5);
    EXPECT_EQ (service->getPresenceListener().getBoundPort(), presencePort);
    EXPECT_EQ (service->getApplicationServerListener().getBoundPort(), enginePort);
}

TEST_F (ConsoleServiceTest, EveryEditOfASettingIsSavedAtOnceButLoadingSavesNothingAndAPortChangeRebinds)
{
    // No configuration: loading the defaults is no edit, so nothing is written.
    ASSERT_TRUE (service->start());
    EXPECT_FALSE (program->getConfigurationFile ("userinterface").existsAsFile());

    service->settings.listeningAdapter.setValue ("127.0.0.1");
    auto saved = readSavedSettings();
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->listeningAdapter.get(), "127.0.0.1");

    // Each edit is written before the next one.
    service->settings.listeningBroadcastPort.setValue (presencePort);
    service->settings.listeningApplicationServerBroadcastPort.setValue (enginePort);
    saved = readSavedSettings();
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->listeningBroadcastPort.getValue(), presencePort);
    EXPECT_EQ (saved->listeningApplicationServerBroadcastPort.getValue(), enginePort);

    // The listeners follow at the next update.
    service->update();
    EXPECT_EQ (service->getPresenceListener().getBoundPort(), presencePort);
    EXPECT_EQ (service->getApplicationServerListener().getBoundPort(), enginePort);

    const int newPort = findFreeUdpPort();
    service->settings.listeningBroadcastPort.setValue (newPort);
    service->update();
    EXPECT_EQ (service->getPresenceListener().getBoundPort(), newPort);
    EXPECT_EQ (service->getApplicationServerListener().getBoundPort(), enginePort);
    EXPECT_TRUE (announceLauncher ("alpha", "127.0.0.2", findFreeUdpPort()));

    // ... and hear on the new port.
    service->update();
    EXPECT_EQ (clientNames(), "");
    EXPECT_TRUE (sendRecord (*presenceOf ("alpha"), "127.0.0.2", findFreeUdpPort(), newPort));
    EXPECT_TRUE (updateUntil ([this] { return clientNames() == "alpha"; })) << clientNames();
}

TEST_F (ConsoleServiceTest, ClientsAreMadeSortedByCodePointKeptAndReplacedInTheirPlace)
{
    startConsole();

    struct Launcher { const char* host; const char* address; int port; };
    const Launcher launchers[] =
    {
        { "alpha", "127.0.0.2", findFreeUdpPort() }, { "Beta", "127.0.0.3", findFreeUdpPort() },
        { "beta", "127.0.0.4", findFreeUdpPort() },  { "Alpha", "127.0.0.5", findFreeUdpPort() },
    };

    for (auto& launcher : launchers)
        ASSERT_TRUE (announceLauncher (launcher.host, launcher.address, launcher.port));

    // Upper case comes first: code points, not letters.
    ASSERT_TRUE (updateUntil ([this] { return service->clients.getNumElements() == 4; })) << clientNames();
    EXPECT_EQ (clientNames(), "Alpha,Beta,alpha,beta");

    auto* alpha = service->findClient ("alpha");
    ASSERT_NE (alpha, nullptr);
    EXPECT_EQ (service->findClient ("ALPHA"), nullptr);
    EXPECT_EQ (alpha->alivePacketInitialAddress.host.get(), "127.0.0.2");
    EXPECT_EQ (alpha->alivePacketInitialAddress.port.getValue(), launchers[0].port);
    EXPECT_EQ (alpha->launcherState.getValue(), LauncherState::aliveButDisconnected);

    // The same launcher again: the client stays (held meanwhile, so that its address cannot be
    // taken by a new one).
    alpha->addReference();
    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", launchers[0].port));
    service->update();
    service->update();
    EXPECT_EQ (service->findClient ("alpha"), alpha);
    alpha->releaseReference();

    // From another source port or address: a new client in the same place.
    struct Move { const char* address; int port; };
    const Move moves[] = { { "127.0.0.2", findFreeUdpPort() }, { "127.0.0.6", findFreeUdpPort() } };

    for (auto& move : moves)
    {
        SCOPED_TRACE (juce::String (move.address) + ":" + juce::String (move.port));
        service->findClient ("alpha")->gpuRate.setValue (42.0);
        ASSERT_TRUE (announceLauncher ("alpha", move.address, move.port));

        ASSERT_TRUE (updateUntil ([&]
        {
            auto* client = service->findClient ("alpha");
            return client != nullptr && client->alivePacketInitialAddress.port.getValue() == move.port;
        }));

        auto* replaced = service->findClient ("alpha");
        EXPECT_EQ (service->clients.indexOf (replaced), 2);
        EXPECT_EQ (replaced->alivePacketInitialAddress.host.get(), move.address);
        EXPECT_EQ (replaced->gpuRate.getValue(), 0.0);
        EXPECT_EQ (clientNames(), "Alpha,Beta,alpha,beta");
    }

    // Stopped: no clients, nothing listening.
    service->stop (0);
    EXPECT_EQ (clientNames(), "");
    EXPECT_FALSE (service->getPresenceListener().isBound());
    EXPECT_FALSE (service->getApplicationServerListener().isBound());
}

TEST_F (ConsoleServiceTest, EngineAnnouncementsFillTheirMachinesFiguresAndNeverMakeClients)
{
    startConsole();
    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", findFreeUdpPort()));
    ASSERT_TRUE (updateUntil ([this] { return clientNames() == "alpha"; }));
    auto& alpha = *service->findClient ("alpha");

    palvo::PalvoServerInformation engine;
    engine.fill();
    engine.hostName.setValue ("alpha");
    engine.gpuRate.setValue (59.94);
    engine.gpuRamUsage.setValueAndBound (3, 8);
    engine.sharedRamUsage.setValueAndBound (1, 16);

    ASSERT_TRUE (sendRecord (engine, "127.0.0.2", findFreeUdpPort(), enginePort));
    ASSERT_TRUE (updateUntil ([&] { return alpha.gpuRate.getValue() > 0.0; }));
    EXPECT_DOUBLE_EQ (alpha.gpuRate.getValue(), 59.94);
    EXPECT_EQ (alpha.gpuRamUsage.getValue(), 3u);
    EXPECT_EQ (alpha.gpuRamUsage.getBound(), 8u);
    EXPECT_EQ (alpha.sharedRamUsage.getValue(), 1u);
    EXPECT_EQ (alpha.sharedRamUsage.getBound(), 16u);

    // A negative rate (as a sender's State may hold it) reads as 0.
    ASSERT_TRUE (sendRecord (engine, "127.0.0.2", findFreeUdpPort(), enginePort,
                             [] (zek::State& state) { state.findVariableValuePointer ("gpuRate")->setReal (-3.0); }));
    ASSERT_TRUE (updateUntil ([&] { return alpha.gpuRate.getValue() == 0.0; }));

    // An engine whose machine has no launcher known: ignored.
    engine.hostName.setValue ("nobody");
    engine.gpuRate.setValue (30.0);
    ASSERT_TRUE (sendRecord (engine, "127.0.0.7", findFreeUdpPort(), enginePort));
    for (int i = 0; i < 5; ++i)
        service->update();

    EXPECT_EQ (clientNames(), "alpha");
    EXPECT_EQ (alpha.gpuRate.getValue(), 0.0);
}

TEST_F (ConsoleServiceTest, DatagramsFromOutsideTheAllowedNetworksMakeNoClientAndFillNothing)
{
    writeSettings ([] (PalvoLauncherUIServiceSettings& s) { s.allowedNetworks.setValue ("127.0.0.2, 127.0.0.8/30"); });
    ASSERT_TRUE (service->start());

    // From outside: no client, whichever name the record claims.
    for (auto* address : { "127.0.0.3", "127.0.0.12" })
        ASSERT_TRUE (announceLauncher (juce::String ("intruder-") + address, address, findFreeUdpPort()));

    // From inside, a host and a network: clients.
    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", findFreeUdpPort()));
    ASSERT_TRUE (announceLauncher ("beta", "127.0.0.9", findFreeUdpPort()));
    ASSERT_TRUE (updateUntil ([this] { return clientNames() == "alpha,beta"; })) << clientNames();

    for (int i = 0; i < 5; ++i)
        service->update();

    EXPECT_EQ (clientNames(), "alpha,beta");
    EXPECT_TRUE (reports.joinIntoString ("\n").contains ("Ignored datagrams from 127.0.0.3: outside the console's allowed networks"))
        << reports.joinIntoString ("\n");

    // An engine announcement for alpha from outside changes nothing; from alpha's network it does.
    auto& alpha = *service->findClient ("alpha");
    palvo::PalvoServerInformation engine;
    engine.fill();
    engine.hostName.setValue ("alpha");
    engine.gpuRate.setValue (25.0);
    ASSERT_TRUE (sendRecord (engine, "127.0.0.3", findFreeUdpPort(), enginePort));

    for (int i = 0; i < 5; ++i)
        service->update();

    EXPECT_EQ (alpha.gpuRate.getValue(), 0.0);
    ASSERT_TRUE (sendRecord (engine, "127.0.0.2", findFreeUdpPort(), enginePort));
    EXPECT_TRUE (updateUntil ([&] { return alpha.gpuRate.getValue() == 25.0; }));
}

TEST_F (ConsoleServiceTest, WhatArrivesUnaskedIsLoggedOncePerSenderAndIntervalAndNeverPutInABox)
{
    writeSettings ([] (PalvoLauncherUIServiceSettings& s) { s.allowedNetworks.setValue ("127.0.0.2"); });
    ASSERT_TRUE (service->start());
    juce::int64 now = 1000000;
    service->setClock ([&] { return now; });

    // Reports go to the operator's boxes here, as in the console; a box would be answered.
    quiet.reset();
    flox::test::AlertBoxAnswerer answerer ({});

    // From outside: three presence records and an engine's announcement from one sender, a record
    // from another; from inside: a datagram that holds no record, twice, then a launcher's record.
    palvo::PalvoServerInformation engine;
    engine.fill();
    engine.hostName.setValue ("alpha");
    const int outsidePort = findFreeUdpPort();

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (announceLauncher ("intruder", "127.0.0.3", outsidePort));

    ASSERT_TRUE (sendRecord (engine, "127.0.0.3", outsidePort, enginePort));
    ASSERT_TRUE (announceLauncher ("other-intruder", "127.0.0.4", findFreeUdpPort()));

    zek::SoftwareVersion notARecord;
    const int insidePort = findFreeUdpPort();

    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE (sendRecord (notARecord, "127.0.0.2", insidePort, presencePort));

    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", insidePort));

    // One update reads past the datagrams that hold no record: the launcher's record is in it.
    service->update();
    EXPECT_EQ (clientNames(), "alpha");

    for (int i = 0; i < 5; ++i)
        service->update();

    const juce::String fromThree = "Ignored datagrams from 127.0.0.3: outside the console's allowed networks";
    const juce::String fromFour = "Ignored datagrams from 127.0.0.4: outside the console's allowed networks";
    EXPECT_EQ (countReports (fromThree), 1) << reports.joinIntoString ("\n");
    EXPECT_EQ (countReports (fromFour), 1) << reports.joinIntoString ("\n");
    EXPECT_EQ (countReports ("Discovered object is not a network server information"), 1) << reports.joinIntoString ("\n");
    EXPECT_EQ (reports.size(), 3) << reports.joinIntoString ("\n");

    // A minute later the same sender is logged again, with what was held back meanwhile.
    now += zek::ThrottledLog::defaultIntervalMs;
    ASSERT_TRUE (announceLauncher ("intruder", "127.0.0.3", outsidePort));
    EXPECT_TRUE (updateUntil ([&] { return reports.size() == 4; }, 2000)) << reports.joinIntoString ("\n");
    EXPECT_EQ (reports[3], fromThree + " (3 more in the last 60 s)");

    // Nothing of it ever reached the operator's boxes.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (answerer.boxes.empty()) << answerer.boxes.front().description;
    EXPECT_EQ (clientNames(), "alpha");
}

TEST_F (ConsoleServiceTest, AnotherVersionOnTheNetworkWarnsOnThisMachinesLauncherOnly)
{
    startConsole();
    auto& local = addMirroredClient (PalvoLauncherUIService::getLocalHostName());
    auto& status = local.getProgramLauncher()->status;
    const int peerPort = findFreeUdpPort();

    struct Row
    {
        const char* what;
        int startState;
        const char* startMessage;
        int major, minor, build;
        const char* branch;
        const char* commit;
        int state;
        const char* message;
    };

    const Row rows[] =
    {
        { "newer build", zek::SuccessState::success, "", 9, 1, 9, "9.1", "0123456789", zek::SuccessState::warning,
          "This launcher (version 9.1.8) should be updated because we detected a more recent version (9.1.9) on the network." },
        { "newer over a warning", zek::SuccessState::warning, "earlier", 9, 2, 0, "9.2", "0123456789", zek::SuccessState::warning,
          "This launcher (version 9.1.8) should be updated because we detected a more recent version (9.2.0) on the network." },
        { "newer over an error", zek::SuccessState::error, "broken", 9, 1, 9, "9.1", "0123456789", zek::SuccessState::error, "broken" },
        { "other commit", zek::SuccessState::success, "", 9, 1, 8, "9.1", "ffffffffff", zek::SuccessState::warning,
          "This launcher version (9.1.8) differs from the version found on machine peer (9.1.8)." },
        { "other branch, older", zek::SuccessState::success, "", 9, 1, 7, "dev", "0123456789", zek::SuccessState::warning,
          "This launcher version (9.1.8) differs from the version found on machine peer (9.1.7)." },
        { "other commit over a warning", zek::SuccessState::warning, "earlier", 9, 1, 8, "9.1", "ffffffffff",
          zek::SuccessState::warning, "earlier" },
        { "same version", zek::SuccessState::success, "", 9, 1, 8, "9.1", "0123456789", zek::SuccessState::success, "" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        status.set (row.startState, row.startMessage);
        ASSERT_TRUE (sendRecord (*presenceOf ("peer", row.major, row.minor, row.build, row.branch, row.commit),
                                 "127.0.0.2", peerPort, presencePort));
        ASSERT_TRUE (updateUntil ([this] { return service->findClient ("peer") != nullptr; }));
        service->update();
        EXPECT_EQ (status.getState(), row.state);
        EXPECT_EQ (status.getMessage(), row.message);
    }

    // Without this machine's client, no launcher hears of it: not even another mirrored one.
    service->clients.remove (&local, true);
    auto& other = addMirroredClient ("other");
    ASSERT_TRUE (sendRecord (*presenceOf ("peer", 9, 1, 9), "127.0.0.2", peerPort, presencePort));
    for (int i = 0; i < 5; ++i)
        service->update();

    EXPECT_TRUE (other.getProgramLauncher()->status.isSuccess());
    EXPECT_EQ (other.getProgramLauncher()->status.getMessage(), "");
}

TEST_F (ConsoleServiceTest, AFailingBindIsTriedAtEveryUpdateButReportedOncePerAddressAndPort)
{
    startConsole();
    const auto presenceText = [] (int port)
    {
        return "Unable to bind port 10.9.8.7:" + juce::String (port)
             + " for udp listening, won't be able to automatically connect other launchers";
    };
    const auto engineText = "Unable to bind port 10.9.8.7:" + juce::String (enginePort)
                          + " for udp listening, won't be able to see if application servers are alive !";

    // An address of no adapter here: both binds fail, update after update.
    service->settings.listeningAdapter.setValue ("10.9.8.7");
    for (int i = 0; i < 10; ++i)
        service->update();

    EXPECT_FALSE (service->getPresenceListener().isBound());
    EXPECT_FALSE (service->getApplicationServerListener().isBound());
    EXPECT_EQ (countReports (presenceText (presencePort)), 1) << reports.joinIntoString ("\n");
    EXPECT_EQ (countReports (engineText), 1) << reports.joinIntoString ("\n");

    // Another port is news: reported once more, the other listener's warning not again.
    const int otherPort = findFreeUdpPort();
    service->settings.listeningBroadcastPort.setValue (otherPort);
    for (int i = 0; i < 10; ++i)
        service->update();

    EXPECT_EQ (countReports (presenceText (otherPort)), 1) << reports.joinIntoString ("\n");
    EXPECT_EQ (countReports (engineText), 1);

    // A usable address again: both listeners bound at the next update.
    service->settings.listeningAdapter.setValue ("127.0.0.1");
    service->update();
    EXPECT_EQ (service->getPresenceListener().getBoundPort(), otherPort);
    EXPECT_EQ (service->getApplicationServerListener().getBoundPort(), enginePort);
}

TEST_F (ConsoleServiceTest, TasksAreSteppedUntilTheyFinishStayAndAreGatheredWithTheLaunchersTasks)
{
    startConsole();

    auto* own = new StepCountingTask();
    service->uiTasks.append (own, true);
    const HeldObject holdOwn (*own);
    EXPECT_TRUE (service->allTasks.contains (own));

    // A mirrored launcher's task joins at the next update.
    auto& remote = addMirroredClient ("remote");
    auto* remoteTask = new StepCountingTask();
    remote.getProgramLauncher()->tasks.append (remoteTask, true);
    EXPECT_FALSE (service->allTasks.contains (remoteTask));

    for (int i = 0; i < 10; ++i)
        service->update();

    EXPECT_EQ (own->steps, 3);
    EXPECT_EQ (own->state.getValue(), zek::TaskState::terminated);
    EXPECT_EQ (service->uiTasks.indexOf (own), 0);
    EXPECT_EQ (remoteTask->steps, 0);      // the launcher steps its own tasks
    ASSERT_EQ (service->allTasks.getNumSelected(), 2);
    EXPECT_EQ (service->allTasks.get (0), own);
    EXPECT_EQ (service->allTasks.get (1), remoteTask);
}

TEST_F (ConsoleServiceTest, TheTaskListsKeepTheNewestHundredFinishedTasksForAnHourAndEveryRunningOne)
{
    startConsole();
    juce::int64 now = 1000000;
    service->setClock ([&] { return now; });

    // 105 commands of the console that end at their first step, and one that goes on.
    std::vector<std::unique_ptr<zek::WeakPointer<zek::Task>>> own;

    for (int i = 0; i < 105; ++i)
    {
        auto* task = new StepCountingTask();
        task->stepsToRun = 1;
        own.push_back (std::make_unique<zek::WeakPointer<zek::Task>> (task));
        service->uiTasks.append (task, true);
    }

    auto* running = new StepCountingTask();
    running->stepsToRun = 1000000;
    service->uiTasks.append (running, true);
    const HeldObject holdRunning (*running);

    for (int i = 0; i < 3; ++i)
        service->update();

    // The five that finished first are gone, with their tasks.
    ASSERT_EQ (service->uiTasks.getNumElements(), 101);

    for (int i = 0; i < 105; ++i)
        EXPECT_EQ (own[(size_t) i]->get() == nullptr, i < 5) << i;

    EXPECT_EQ (service->uiTasks.getTypedElement (100), running);
    EXPECT_EQ (service->allTasks.getNumSelected(), 101);

    // A launcher that holds 150 finished tasks and two running ones: All Tasks keeps the newest
    // hundred finished of all (the launcher's, seen finished later than the console's) and every
    // running one.
    auto& remote = addMirroredClient ("remote");
    std::vector<zek::Task*> remoteTasks;

    for (int i = 0; i < 152; ++i)
    {
        auto* task = new StepCountingTask();

        if (i < 150)
            task->state.setValue (zek::TaskState::terminated, zek::Notify::no);

        remote.getProgramLauncher()->tasks.append (task, true);
        remoteTasks.push_back (task);
    }

    now += 1000;
    service->update();
    EXPECT_EQ (service->allTasks.getNumSelected(), 103);
    EXPECT_TRUE (service->allTasks.contains (running));
    EXPECT_FALSE (service->allTasks.contains (remoteTasks[49]));

    for (size_t i = 50; i < remoteTasks.size(); ++i)
        EXPECT_TRUE (service->allTasks.contains (remoteTasks[i])) << i;

    // The console's own finished tasks left All Tasks, not the Local Tasks list; a new command is
    // listed in both at once, and the next gathering keeps the hundred newest.
    EXPECT_EQ (service->uiTasks.getNumElements(), 101);
    auto* newest = new StepCountingTask();
    service->uiTasks.append (newest, true);
    EXPECT_TRUE (service->allTasks.contains (newest));
    EXPECT_EQ (service->allTasks.getNumSelected(), 104);

    // An hour after they were seen finished, no finished task is listed any more.
    now += FinishedTaskLimit::defaultLifetimeMs;

    for (int i = 0; i < 3; ++i)
        service->update();

    EXPECT_EQ (service->uiTasks.getNumElements(), 2) << "the running task and the new command";
    EXPECT_TRUE (service->uiTasks.contains (running));
    EXPECT_EQ (service->allTasks.getNumSelected(), 4);
    EXPECT_EQ (remote.getProgramLauncher()->tasks.getNumElements(), 152) << "the launcher keeps its own";
}

TEST_F (ConsoleServiceTest, ANestedModalUpdateStepsTheOtherTasksOnlyAndMakesNoRow)
{
    startConsole();
    int pumps = 0;
    service->setMessageLoopPump ([&] (int ms) { EXPECT_EQ (ms, 5); ++pumps; });

    auto* waiting = new StepCountingTask();
    auto* other = new StepCountingTask();
    other->stepsToRun = 10;
    service->uiTasks.append (waiting, true);
    service->uiTasks.append (other, true);
    service->update();      // both initialised

    // The first step of the waiting task blocks as a remote call does: the updates nested in its
    // wait step the other task, not the waiting one, and make no row for a new launcher.
    int otherStepsInWait = -1, pumpsInWait = -1, waitingStepsInWait = -1;
    bool clientMadeInWait = true;

    waiting->duringStep = [&] (int step)
    {
        if (step != 1)
            return;

        ASSERT_TRUE (announceLauncher ("late", "127.0.0.2", findFreeUdpPort()));
        const zek::ModalLoopScope wait;
        const int otherBefore = other->steps;

        for (int i = 0; i < 3; ++i)
            service->update();

        otherStepsInWait = other->steps - otherBefore;
        waitingStepsInWait = waiting->steps;
        pumpsInWait = pumps;
        clientMadeInWait = service->findClient ("late") != nullptr;
    };

    service->update();
    EXPECT_EQ (waitingStepsInWait, 1);
    EXPECT_EQ (otherStepsInWait, 3);
    // Per nested update: once after the running task's step, once at its end.
    EXPECT_EQ (pumpsInWait, 6);
    EXPECT_FALSE (clientMadeInWait);
    EXPECT_EQ (waiting->steps, 1);

    // Out of the wait, its next record makes the row.
    service->update();
    EXPECT_EQ (service->findClient ("late"), nullptr);
    ASSERT_TRUE (announceLauncher ("late", "127.0.0.2", findFreeUdpPort()));
    ASSERT_TRUE (updateUntil ([this] { return service->findClient ("late") != nullptr; }));
    EXPECT_EQ (pumps, 6);
}

TEST_F (ConsoleServiceTest, InsideADialogTheRowsAgeOnTheRecordsAsTheyArriveAndTheConnectionsWait)
{
    // alpha's launcher is a port that accepts: the console connects to it, as to a real one.
    const int launcherPort = test::findFreeTcpPort();
    juce::StreamingSocket launcherListener;
    ASSERT_TRUE (launcherListener.createListener (launcherPort, "127.0.0.2"));
    writeSettings ([launcherPort] (PalvoLauncherUIServiceSettings& s) { s.serverConnectionPort.setValue (launcherPort); });
    ASSERT_TRUE (service->start());
    juce::int64 now = 1000000;
    service->setClock ([&] { return now; });

    const int alphaPort = findFreeUdpPort();
    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", alphaPort));
    ASSERT_TRUE (updateUntil ([this] { auto* c = service->findClient ("alpha"); return c != nullptr && c->isConnected(); }))
        << clientNames();
    auto& alpha = *service->findClient ("alpha");
    const HeldObject holdAlpha (alpha);
    std::unique_ptr<juce::StreamingSocket> accepted (launcherListener.waitForNextConnection());
    ASSERT_NE (accepted, nullptr);
    EXPECT_EQ (alpha.launcherState.getValue(), LauncherState::connected);

    // A dialog opens (the chooser of an install file); meanwhile the launcher is killed: its
    // connection breaks at once and its presence stops.
    service->enterModalLoop();
    accepted->close();

    // The loss is shown while the dialog stays open, the mirror and connection left to the end of
    // the dialog; and once its time-out has passed, the launcher reads "Dead".
    EXPECT_TRUE (updateUntil ([&] { return alpha.launcherState.getValue() == LauncherState::aliveButDisconnected; }))
        << alpha.launcherState.toString();
    EXPECT_TRUE (alpha.isConnected());
    now += 5001;
    service->update();
    EXPECT_EQ (alpha.launcherState.getValue(), LauncherState::dead);

    // A record that comes during the dialog is read as it comes: alive again at once ...
    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", alphaPort));
    EXPECT_TRUE (updateUntil ([&] { return alpha.launcherState.getValue() == LauncherState::aliveButDisconnected; }))
        << alpha.launcherState.toString();

    // ... and dead again once it has aged, during the dialog and after it: a record that waited
    // for the dialog's end would be taken for fresh then.
    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", alphaPort));
    ASSERT_TRUE (announceLauncher ("beta", "127.0.0.3", findFreeUdpPort()));
    juce::Thread::sleep (50);
    service->update();
    now += 5001;
    service->update();
    EXPECT_EQ (alpha.launcherState.getValue(), LauncherState::dead);
    EXPECT_EQ (clientNames(), "alpha") << "no row is made during a dialog";

    service->leaveModalLoop();
    service->update();
    EXPECT_EQ (alpha.launcherState.getValue(), LauncherState::dead);
    EXPECT_FALSE (alpha.isConnected()) << "the loss is acted on once the dialog is closed";
    EXPECT_EQ (clientNames(), "alpha");
}

TEST_F (ConsoleServiceTest, AFloodIsDrainedInOneUpdateAndTheLaunchersShownAreHeardThroughIt)
{
    startConsole();
    juce::int64 now = 1000000;
    service->setClock ([&] { return now; });
    const int alphaPort = findFreeUdpPort();
    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", alphaPort));
    ASSERT_TRUE (updateUntil ([this] { return clientNames() == "alpha"; }));
    auto& alpha = *service->findClient ("alpha");

    // More datagrams than the system queues by default, and more than an update once took, from a
    // sender of the allowed networks that has no row, then alpha's record, just before it would
    // count as dead. As many as the receive buffer the system granted holds.
    const int granted = service->getPresenceListener().getReceiveBufferSize();
    const int flood = juce::jlimit (300, 3000, granted / 1024);
    juce::DatagramSocket flooder;
    ASSERT_TRUE (flooder.bindToPort (0, "127.0.0.3"));

    for (int i = 0; i < flood; ++i)
        ASSERT_EQ (flooder.write ("127.0.0.1", presencePort, "garbage!", 8), 8);

    now += 4900;
    ASSERT_TRUE (announceLauncher ("alpha", "127.0.0.2", alphaPort));
    juce::Thread::sleep (50);

    // One update takes them all: alpha is heard now, and does not die 200 ms later.
    service->update();
    EXPECT_EQ (alpha.getLastPresenceTime(), now) << "flood of " << flood << " in a buffer of " << granted << " bytes";
    now += 200;
    service->update();
    EXPECT_EQ (alpha.launcherState.getValue(), LauncherState::aliveButDisconnected);
    EXPECT_EQ (clientNames(), "alpha");
}

/** The names of the threads of this process that are named name. */
int countThreadsNamed (const juce::String& name)
{
    int count = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        count += entry.getFile().getChildFile ("comm").loadFileAsString().trim() == name ? 1 : 0;

    return count;
}

TEST_F (ConsoleServiceTest, ACrowdOfNamesIsBoundedItsSilentRowsStopTryingAndGoAndThisMachineStaysFirst)
{
    // No launcher answers on this port: each row tries to connect, as to machines that are gone.
    writeSettings ([] (PalvoLauncherUIServiceSettings& s)
    {
        s.serverConnectionPort.setValue (test::findFreeTcpPort());
        s.deadLauncherRemovalTimeout.setValue (60);
    });
    ASSERT_TRUE (service->start());
    juce::int64 now = 1000000;
    service->setClock ([&] { return now; });
    auto& gate = zek::ConnectionAttemptGate::getShared();
    gate.resetHighest();

    // Distinct names from 127.0.0.10-249 (more than the table holds), ten from one address, and
    // this machine's own launcher among them, sent a batch at a time as the updates run.
    const auto localHost = PalvoLauncherUIService::getLocalHostName();
    juce::StringArray sent;
    const auto sendName = [&] (const juce::String& host, const juce::String& address)
    {
        sent.add (host);
        ASSERT_TRUE (sendRecord (*presenceOf (host), address, 0, presencePort));
    };

    for (int i = 0; i < 300; ++i)
    {
        sendName ("crowd-" + juce::String (i).paddedLeft ('0', 3), "127.0.0." + juce::String (10 + i % 240));

        if (i % 10 == 0)
            sendName ("same-" + juce::String (i / 10), "127.0.0.5");

        if (i == 150)
            sendName (localHost, "127.0.0.1");

        if (i % 50 == 49)
            service->update();
    }

    for (int i = 0; i < 20; ++i)
    {
        juce::Thread::sleep (5);
        service->update();
    }

    // The table holds its most and no more, of one address its most; this machine is first.
    EXPECT_EQ (service->clients.getNumElements(), PalvoLauncherUIService::maxClients);
    int ofOneAddress = 0;

    for (int i = 0; i < service->clients.getNumElements(); ++i)
        ofOneAddress += service->clients.getTypedElement (i)->alivePacketInitialAddress.host.get() == "127.0.0.5" ? 1 : 0;

    EXPECT_EQ (ofOneAddress, PalvoLauncherUIService::maxClientsPerAddress);
    ASSERT_NE (service->findClient (localHost), nullptr) << "this machine's launcher always has its row";
    EXPECT_EQ (service->clients.indexOf (service->findClient (localHost)), 0);
    const auto logged = reports.joinIntoString ("\n");
    EXPECT_TRUE (logged.contains (": the console shows 256 launchers at most")) << logged;
    EXPECT_TRUE (logged.contains ("Ignored launcher same-4 from 127.0.0.5: 4 launchers of that address are shown already")) << logged;

    // A few attempts in flight at once, a thread per row at most.
    EXPECT_GT (gate.getHighestInFlight(), 0);
    EXPECT_LE (gate.getHighestInFlight(), zek::ConnectionAttemptGate::maxAttemptsInFlight);
    EXPECT_LE (countThreadsNamed ("NetworkClient"), PalvoLauncherUIService::maxClients);

    // Silent past the time-out, the machines are dead and no longer tried: their threads end.
    now += 5001;
    EXPECT_TRUE (updateUntil ([] { return countThreadsNamed ("NetworkClient") == 0; }, 10000))
        << countThreadsNamed ("NetworkClient") << " threads still try";

    for (int i = 0; i < service->clients.getNumElements(); ++i)
        EXPECT_EQ (service->clients.getTypedElement (i)->launcherState.getValue(), LauncherState::dead);

    // A new launcher takes the place of a dead row; one heard again tries again.
    ASSERT_TRUE (announceLauncher ("newcomer", "127.0.0.7", findFreeUdpPort()));
    ASSERT_TRUE (sendRecord (*presenceOf ("crowd-000"), "127.0.0.10", 0, presencePort));
    ASSERT_TRUE (updateUntil ([this] { return service->findClient ("newcomer") != nullptr; })) << clientNames();
    EXPECT_EQ (service->clients.getNumElements(), PalvoLauncherUIService::maxClients);
    EXPECT_EQ (service->clients.indexOf (service->findClient (localHost)), 0);
    ASSERT_TRUE (updateUntil ([] { return countThreadsNamed ("NetworkClient") >= 2; }));

    // Silent for longer than the setting, the rows go, this machine's stays first.
    now += 30000;
    ASSERT_TRUE (announceLauncher ("newcomer", "127.0.0.7", findFreeUdpPort()));
    ASSERT_TRUE (updateUntil ([&] { return service->findClient ("newcomer")->getLastPresenceTime() == now; }));
    now += 30001;
    service->update();
    EXPECT_EQ (clientNames(), localHost + ",newcomer");
    EXPECT_TRUE (updateUntil ([this] { return service->getNumClientsLetGo() == 0; }));
    EXPECT_EQ (countThreadsNamed ("NetworkClient"), 0);
}

TEST_F (ConsoleServiceTest, TheConsoleWidgetIsTheWindowsContentAndItsToolbarShowsTheVersion)
{
    startConsole();
    auto* window = service->getMainWindow();
    ASSERT_NE (window, nullptr);
    auto* content = dynamic_cast<PalvoLauncherUIServiceDefaultWidget*> (window->content.get());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getTarget(), service.get());

    auto* toolbar = dynamic_cast<zek::Attachable*> (content->findChildByIdentifier ("toolbar", true, 20));
    ASSERT_NE (toolbar, nullptr);
    EXPECT_EQ (toolbar->getTarget(), window);
    auto* versionText = dynamic_cast<zek::StringObject*> (content->findChildByIdentifier ("toolbar", true, 20)
                                                                  ->findVariable ("softwareVersionString"));
    ASSERT_NE (versionText, nullptr);
    EXPECT_EQ (versionText->get(), "9.1.8 9.1 0123456789 - " + PalvoLauncherUIService::getLocalHostName());
}

/** Calls action whenever the object it watches changes. */
class ChangeHook : public zek::View
{
public:
    explicit ChangeHook (std::function<void()> onChange) : action (std::move (onChange)) {}
    void objectChanged (zek::Object&, zek::Object&) override    { action(); }

private:
    std::function<void()> action;
};

TEST_F (ConsoleServiceTest, AnUpdateNestedInTheClientsPassSkipsThePass)
{
    startConsole();
    auto& first = addMirroredClient ("first");
    auto& second = addMirroredClient ("second");
    const auto secondBefore = second.launcherState.getValue();

    // The first client's new state runs a nested message loop (as a box would), whose update
    // must not run the pass again: the second client is not reached inside it.
    juce::int64 secondInNested = -1;
    bool passFlagInNested = false;
    ChangeHook hook ([&]
    {
        if (secondInNested != -1)
            return;

        passFlagInNested = service->isUpdatingClients();
        service->update();
        secondInNested = second.launcherState.getValue();
    });
    hook.attach (first.launcherState);

    service->update();
    EXPECT_TRUE (passFlagInNested);
    EXPECT_EQ (secondInNested, secondBefore);
    EXPECT_NE (second.launcherState.getValue(), secondBefore);
    EXPECT_FALSE (service->isUpdatingClients());
}

TEST_F (ConsoleServiceTest, TheMainWindowStartsHiddenCentredAndCaptionedAndClosingOnlyHidesIt)
{
    // Behind a tray icon (without a tray the window would stay shown).
    const PalvoLauncherMainWindow::ScopedTrayQuery withTray ([] { return true; });
    const PalvoLauncherSystemTrayIconComponent::ScopedDocking docked ({ [] (void*) { return true; }, [] (void*) { return true; } });
    startConsole();
    auto* window = dynamic_cast<PalvoLauncherMainWindow*> (service->getMainWindow());
    ASSERT_NE (window, nullptr);
    const HeldObject holdWindow (*window);
    ASSERT_NE (window->getDocumentWindow(), nullptr);
    EXPECT_FALSE (window->getDocumentWindow()->isVisible());
    EXPECT_EQ (window->caption.get(), "Palvo Launcher");

    auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;
    EXPECT_EQ (juce::Rectangle<int> (window->getBoundsX(), window->getBoundsY(), window->getBoundsWidth(), window->getBoundsHeight()),
               juce::Rectangle<int> (area.getCentreX() - 850, area.getCentreY() - 240, 1700, 480));

    window->setVisible (true);
    EXPECT_TRUE (window->getDocumentWindow()->isVisible());
    window->closeRequested();
    EXPECT_EQ (service->getMainWindow(), window);
    ASSERT_NE (window->getDocumentWindow(), nullptr);
    EXPECT_FALSE (window->getDocumentWindow()->isVisible());
}

/** This machine's launcher service, run in this process on 127.0.0.1, broadcasting to the console. */
class ConsoleWithLocalLauncherTest : public ConsoleServiceTest
{
protected:
    ConsoleWithLocalLauncherTest()
    {
        launcherService.getServer().setBroadcastHost ("127.0.0.1");
        launcherService.setLauncherPreparation ([this] (ProgramLauncher& launcher)
        {
            test::prepareTestLauncher (launcher, folder.get(), "NoEngineHere", tcpPort, presencePort);
        });

        program->addService (launcherService);
        program->addService (*service);
    }

    ~ConsoleWithLocalLauncherTest() override
    {
        service->stop (0);
        launcherService.stop (5000);
        program->removeService (*service);
        program->removeService (launcherService);
    }

    test::TemporaryFolder folder;
    const int tcpPort = test::findFreeTcpPort();
    ProgramLauncherService launcherService;
};

TEST_F (ConsoleWithLocalLauncherTest, ItsLauncherIsConnectedMirroredAndWarnedOfANewerVersionOnTheNetwork)
{
    writeSettings ([this] (PalvoLauncherUIServiceSettings& s) { s.serverConnectionPort.setValue (tcpPort); });
    ASSERT_TRUE (service->start());
    ASSERT_TRUE (launcherService.start());

    const auto host = PalvoLauncherUIService::getLocalHostName();
    ASSERT_TRUE (updateUntil ([&]
    {
        auto* client = service->findClient (host);
        return client != nullptr && client->isConnected() && client->getProgramLauncher() != nullptr
            && client->getProgramLauncher()->hostName.get() == host;
    }, 20000)) << clientNames() << "\n" << reports.joinIntoString ("\n");

    auto& local = *service->findClient (host);
    EXPECT_EQ (local.launcherState.getValue(), LauncherState::connected);
    EXPECT_EQ (local.alivePacketInitialAddress.host.get(), "127.0.0.1");
    EXPECT_EQ (local.alivePacketInitialAddress.port.getValue(), tcpPort);
    EXPECT_FALSE (local.getProgramLauncher()->status.isError()) << local.getProgramLauncher()->status.toString();

    // A newer launcher elsewhere: the mirror of this machine's launcher carries the warning.
    ASSERT_TRUE (sendRecord (*presenceOf ("peer", 9, 1, 9), "127.0.0.2", findFreeUdpPort(), presencePort));
    ASSERT_TRUE (updateUntil ([&] { return local.getProgramLauncher() != nullptr && local.getProgramLauncher()->status.isWarning(); }));
    EXPECT_EQ (local.getProgramLauncher()->status.getMessage(),
               "This launcher (version 9.1.8) should be updated because we detected a more recent version (9.1.9) on the network.");
    // This machine's row comes first, whatever its name.
    EXPECT_EQ (clientNames(), host + ",peer");
}

TEST_F (ConsoleServiceTest, TheServiceClassNamesItsWindowAndDeclaresItsVariables)
{
    auto* cls = PalvoLauncherUIServiceClass::getInstance();
    ASSERT_NE (cls, nullptr);
    auto* windowClass = cls->getClassAttribute ("mainWindowClass", nullptr);
    ASSERT_NE (windowClass, nullptr);
    EXPECT_EQ (windowClass, PalvoLauncherMainWindowClass::getInstance());

    struct Row { const char* variable; zek::Object& object; };
    const Row rows[] = { { "settings", service->settings }, { "clients", service->clients },
                         { "uiTasks", service->uiTasks }, { "allTasks", service->allTasks } };

    for (auto& row : rows)
        EXPECT_EQ (service->findVariable (row.variable), &row.object) << row.variable;
}

} // namespace
} // namespace launcher
