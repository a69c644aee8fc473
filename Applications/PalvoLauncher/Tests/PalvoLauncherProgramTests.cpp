#include "PalvoLauncherProgram.h"
#include "PalvoLauncherProgramTestSupport.h"

#include "Flox/Core/Tests/LibraryTableTestSupport.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/Tests/EndToEndHarness.h"
#include "Zek/Application/Processes.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkFrameReader.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sys/wait.h>
#include <vector>

namespace launcher
{
namespace
{

using test::ProgramWithLibrarySteps;

/** A sub-library that notes, as the library holding it goes, that library's name, and whether the
    top-level library still lived then (removed by the program, not swept away at shutdown). */
class RemovalSpy : public zek::Library
{
public:
    struct Removal { juce::String library; bool byTheProgram; };

    /** The list is shared: a spy that outlives the test (a library left behind) still has it. */
    RemovalSpy (std::shared_ptr<std::vector<Removal>> removalsToNote, const juce::String& holderName)
        : removals (std::move (removalsToNote)), holder (holderName) {}

    ~RemovalSpy() override
    {
        removals->push_back ({ holder, zek::TopLevelLibrary::getInstanceWithoutCreating() != nullptr });
    }

    juce::String getLibraryName() const override    { return "RemovalSpy"; }

private:
    std::shared_ptr<std::vector<Removal>> removals;
    juce::String holder;
};

/** The GUI (flox's libraries are loaded) and an object model, with the program made but not started. */
class PalvoLauncherProgramTest : public ::testing::Test
{
protected:
    PalvoLauncherProgramTest()
    {
        auto& topLevel = zek::initializeObjectModel();

        for (int i = 0; i < topLevel.getNumSubLibraries(); ++i)
            zekLibraryNames.add (topLevel.getSubLibrary (i)->getLibraryName());
    }

    ~PalvoLauncherProgramTest() override
    {
        zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
        program.unregisterLibraries (*zek::TopLevelLibrary::getInstance());
        zek::shutdownObjectModel();
    }

    /** The names of the top-level library's sub-libraries that the program added, in order. */
    juce::StringArray programLibraryNames() const
    {
        juce::StringArray names;
        auto& topLevel = *zek::TopLevelLibrary::getInstance();

        for (int i = 0; i < topLevel.getNumSubLibraries(); ++i)
            if (! zekLibraryNames.contains (topLevel.getSubLibrary (i)->getLibraryName()))
                names.add (topLevel.getSubLibrary (i)->getLibraryName());

        return names;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ProgramWithLibrarySteps program;
    /** The object model's own libraries, there before the program adds any. */
    juce::StringArray zekLibraryNames;
};

TEST_F (PalvoLauncherProgramTest, AddsTheFiveLibrariesInLayerOrderWithTheirModuleLibraries)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    program.registerLibraries (topLevel);

    EXPECT_EQ (programLibraryNames().joinIntoString (","), "Flox,Launcher,Graphics,PalvoSDK,PalvoLauncher");

    // The libraries that hold others: the console's library handed to "Launcher", the SDK's modules.
    struct Holder { const char* library; const char* subLibraries; };
    const Holder holders[] =
    {
        { "Launcher", "UI" },
        { "PalvoSDK", "Type,Graphics,File,Engine,Element,Tool,Layer,Project" },
        { "Graphics", "Type,Buffer,Context,Output,OpenGL" },
        { "PalvoLauncher", "" },
    };

    for (auto& holder : holders)
    {
        SCOPED_TRACE (holder.library);
        auto* library = topLevel.findLibrary (holder.library);
        ASSERT_NE (library, nullptr);
        EXPECT_TRUE (library->isDeclared());

        juce::StringArray names;
        for (int i = 0; i < library->getNumSubLibraries(); ++i)
            names.add (library->getSubLibrary (i)->getLibraryName());

        EXPECT_EQ (names.joinIntoString (","), holder.subLibraries);
    }

    // Every layer's classes are known: flox's and the launcher's.
    EXPECT_NE (zek::findClass ("ProgramLauncher"), nullptr);
    EXPECT_NE (zek::findClass ("Toolbar"), nullptr);
}

TEST_F (PalvoLauncherProgramTest, RemovesTheLibrariesByNameInTheReverseOrder)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    program.registerLibraries (topLevel);

    auto removals = std::make_shared<std::vector<RemovalSpy::Removal>>();
    for (auto* name : { "Flox", "Launcher", "Graphics", "PalvoSDK", "PalvoLauncher" })
        topLevel.findLibrary (name)->addLibrary (std::make_unique<RemovalSpy> (removals, name));

    program.unregisterLibraries (topLevel);

    EXPECT_TRUE (programLibraryNames().isEmpty()) << programLibraryNames().joinIntoString (",");
    EXPECT_EQ (zek::findClass ("ProgramLauncher"), nullptr);
    EXPECT_EQ (zek::findClass ("Toolbar"), nullptr);

    juce::StringArray order;
    for (auto& removal : *removals)
    {
        EXPECT_TRUE (removal.byTheProgram) << removal.library;
        order.add (removal.library);
    }

    EXPECT_EQ (order.joinIntoString (","), "PalvoLauncher,PalvoSDK,Graphics,Launcher,Flox");

    // Zek's own libraries stay: they are the object model's, not the program's.
    EXPECT_EQ (topLevel.getNumSubLibraries(), zekLibraryNames.size());
}

TEST_F (PalvoLauncherProgramTest, OptionsTakeTheirValuesAndFlagsTakeNone)
{
    struct Case { const char* commandLine; const char* option; bool present; const char* value; };
    const Case cases[] =
    {
        { "--headless --port 1911",                 "headless", true,  "" },
        { "--headless --port 1911",                 "port",     true,  "1911" },
        { "--port 1911 --headless",                 "headless", true,  "" },
        { "--address 127.0.0.1 --headless --port 7", "address", true,  "127.0.0.1" },
        { "--address 127.0.0.1 --headless --port 7", "port",    true,  "7" },
        { "--broadcast-host \"10.0.0.255\"",        "broadcast-host", true, "10.0.0.255" },
        { "--port --headless",                      "port",     true,  "" },
        { "--port 1911",                            "headless", false, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.commandLine) + " / " + c.option);
        const auto options = PalvoLauncherProgram::parseOptions (c.commandLine);
        EXPECT_EQ (options.containsKey (c.option), c.present);
        EXPECT_EQ (options[c.option], juce::String (c.value));
    }
}

TEST_F (PalvoLauncherProgramTest, NamesItsVersionWithTheCommitOfTheBuild)
{
    auto& version = program.softwareVersion;
    EXPECT_EQ (version.programName.get(), "Palvo Launcher");
    EXPECT_EQ (program.getProgramName(), "Palvo Launcher");
    EXPECT_EQ (version.branchName.get(), "9.1");
    EXPECT_EQ (version.getNumbersText ("."), "9.1.8");
    EXPECT_TRUE (version.targetPlatform.get().isEmpty());

    const auto commit = version.commitHash.get();
    EXPECT_EQ (commit, PalvoLauncherProgram::getBuildCommit());
    EXPECT_EQ (commit.length(), 10);
    EXPECT_TRUE (commit.containsOnly ("0123456789abcdef")) << commit;
}

/** Collects the errors reported to a context while it is attached to it. */
class ErrorCollector
{
public:
    ErrorCollector (zek::ExecutionContext& contextToWatch, juce::StringArray& target)
        : context (contextToWatch), errors (target)
    {
        auto view = std::make_unique<View> (errors);
        attached = view.get();
        context.addView (std::move (view));
    }

    ~ErrorCollector()    { context.removeView (attached); }

private:
    struct View : public zek::ExecutionContextView
    {
        explicit View (juce::StringArray& target) : errors (target) {}
        void error (const juce::String& text) override    { errors.add (text); }
        juce::StringArray& errors;
    };

    zek::ExecutionContext& context;
    juce::StringArray& errors;
    zek::ExecutionContextView* attached = nullptr;
};

/** The start's instance handling with a finder, a box answered by the test and a terminator that
    ends ids in ascending order as zek's does, failing at one of them. */
struct InstanceScenario
{
    std::set<uint32_t> others;
    bool kill = true;
    uint32_t failingId = 0;

    int boxesShown = 0;
    std::vector<uint32_t> terminated;
    std::set<uint32_t> left;

    PalvoLauncherProgram::InstanceHandling makeHandling()
    {
        PalvoLauncherProgram::InstanceHandling handling;
        handling.findOthers = [this] { return others; };
        handling.askToKill = [this] { ++boxesShown; return kill; };
        handling.terminate = [this] (std::set<uint32_t>& ids)
        {
            while (! ids.empty() && *ids.begin() != failingId)
            {
                terminated.push_back (*ids.begin());
                ids.erase (ids.begin());
            }

            left = ids;
            return ids.empty();
        };
        return handling;
    }
};

TEST_F (PalvoLauncherProgramTest, OtherInstancesAreKilledOnlyWhenTheOperatorSaysSo)
{
    const juce::String failed = "Some of the other processes couldn't be closed please kill them manually and try to restart launcher after that...";

    struct Case
    {
        const char* what;
        std::set<uint32_t> others;
        bool kill;
        uint32_t failingId;
        bool started;
        int boxes;
        std::vector<uint32_t> terminated;
        const char* error;
    };

    const Case cases[] =
    {
        { "none running",               {},            true,  0,   true,  0, {},         "" },
        { "two, killed",                { 912, 311 },  true,  0,   true,  1, { 311, 912 }, "" },
        { "two, start aborted",         { 912, 311 },  false, 0,   false, 1, {},         "" },
        { "two, the second resists",    { 912, 311 },  true,  912, false, 1, { 311 },    "failed" },
        { "two, the first resists",     { 912, 311 },  true,  311, false, 1, {},         "failed" },
    };

    // One program per process: the fixture's, its instance handling replaced for each case.
    auto& tested = program;
    juce::StringArray errors;
    ErrorCollector collector (tested.getExecutionContext(), errors);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        errors.clear();

        InstanceScenario scenario;
        scenario.others = c.others;
        scenario.kill = c.kill;
        scenario.failingId = c.failingId;
        tested.setInstanceHandling (scenario.makeHandling());

        EXPECT_EQ (tested.takeOverFromOtherInstances(), c.started);
        EXPECT_EQ (scenario.boxesShown, c.boxes);
        EXPECT_EQ (scenario.terminated, c.terminated);
        EXPECT_EQ (errors.joinIntoString ("|"), juce::String (c.error) == "failed" ? failed : juce::String());

        // The one that resisted and those after it are neither dropped nor counted as ended.
        if (c.failingId != 0)
            EXPECT_EQ (scenario.left.count (c.failingId), 1u);
    }
}

TEST_F (PalvoLauncherProgramTest, HeadlessAStartThatFindsAnotherInstanceAbortsWithoutABox)
{
    juce::StringArray errors;
    ErrorCollector collector (program.getExecutionContext(), errors);

    InstanceScenario scenario;
    scenario.others = { 4242 };
    program.setInstanceHandling (scenario.makeHandling());

    // Steps that need no answer come first: the service is never started.
    EXPECT_FALSE (program.startForTest ("--headless --port 1"));
    EXPECT_EQ (scenario.boxesShown, 0);
    EXPECT_TRUE (scenario.terminated.empty());
    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains ("already running")) << errors[0];
    EXPECT_EQ (program.findService ("launcher")->getServiceThreadId(), nullptr);

    // With a box, abort keeps the instance and starts nothing either.
    scenario.kill = false;
    EXPECT_FALSE (program.startForTest ("--port 1"));
    EXPECT_EQ (scenario.boxesShown, 1);
    EXPECT_EQ (program.findService ("launcher")->getServiceThreadId(), nullptr);
}

TEST_F (PalvoLauncherProgramTest, ServicesAreFoundByTheirExactNameAndThread)
{
    EXPECT_EQ (program.findService ("userinterface"), &program.uiService);
    EXPECT_EQ (program.findService ("launcher"), &program.launcherService);

    // Both are the program's own, and names are compared exactly.
    EXPECT_EQ (program.uiService.getParent(), &program);
    EXPECT_EQ (program.launcherService.getParent(), &program);

    for (auto* name : { "UserInterface", "userinterface ", "Launcher", "LAUNCHER", "launcher ", "" })
        EXPECT_EQ (program.findService (name), nullptr) << name;

    // No thread maps to a service that has not recorded one, not even the null id.
    EXPECT_EQ (program.getServiceForThread (juce::Thread::getCurrentThreadId()), nullptr);
    EXPECT_EQ (program.getServiceForThread (nullptr), nullptr);
}

//==============================================================================
/** The program started in this process, its libraries loaded, no other instance found: the launcher
    service on 127.0.0.1 and a TCP port of the test's, presence records to a UDP port of the test's,
    the console's listeners on UDP ports of the test's (its configuration written first, removed at
    the end). */
class ProgramStartTest : public PalvoLauncherProgramTest
{
protected:
    ProgramStartTest()
    {
        program.registerLibraries (*zek::TopLevelLibrary::getInstance());
        program.setInstanceHandling (noOthers.makeHandling());
        consoleConfiguration = program.getConfigurationFile ("userinterface");
    }

    ~ProgramStartTest() override
    {
        program.stopForTest();
        consoleConfiguration.deleteFile();
    }

    /** Writes the console's configuration (local launcher as given), then starts with the launcher's
        options and extra ones. */
    bool startWith (const juce::String& extraOptions, bool launchLocalServer = true)
    {
        const auto written = test::writeConsoleSettings (consoleConfiguration, [&] (PalvoLauncherUIServiceSettings& settings)
        {
            settings.launchLocalServerAtStartup.setValue (launchLocalServer, zek::Notify::no);
            settings.listeningAdapter.setValue ("127.0.0.1", zek::Notify::no);
            settings.listeningBroadcastPort.setValue (test::findFreeUdpPort(), zek::Notify::no);
            settings.listeningApplicationServerBroadcastPort.setValue (test::findFreeUdpPort(), zek::Notify::no);
        });
        EXPECT_TRUE (written);

        // The settings as the console's initialise loads them.
        program.uiService.settings.launchLocalServerAtStartup.setValue (launchLocalServer, zek::Notify::no);

        return program.startForTest ("--address 127.0.0.1 --port " + juce::String (tcpPort) + " --broadcast-host 127.0.0.1 --broadcast-port "
                                     + juce::String (test::findFreeUdpPort()) + " " + extraOptions);
    }

    /** Runs the message loop until the launcher service has recorded its thread (false when not within 10 s). */
    bool waitForLauncherThread()
    {
        return test::pumpUntil ([this] { return program.launcherService.getServiceThreadId() != nullptr; }, 10000);
    }

    InstanceScenario noOthers;
    juce::File consoleConfiguration;
    const int tcpPort = [] { juce::StreamingSocket s; return s.createListener (0, "127.0.0.1") ? s.getBoundPort() : 0; }();
};

TEST_F (ProgramStartTest, TheConsoleStartsOnTheMessageThreadThenTheLauncherServiceAndStopEndsBoth)
{
    ASSERT_TRUE (startWith ({}));

    // The console runs on this (message) thread, the launcher service on its own, each found by it.
    EXPECT_TRUE (program.uiService.isRunning());
    EXPECT_EQ (program.getServiceForThread (juce::Thread::getCurrentThreadId()), &program.uiService);
    ASSERT_TRUE (waitForLauncherThread());
    const auto launcherThread = program.launcherService.getServiceThreadId();
    EXPECT_NE (launcherThread, juce::Thread::getCurrentThreadId());
    EXPECT_EQ (program.getServiceForThread (launcherThread), &program.launcherService);
    EXPECT_TRUE (test::waitUntilAccepting ("127.0.0.1", tcpPort, 10000));
    EXPECT_EQ (zek::Program::getInstance(), &program);

    EXPECT_EQ (program.stopForTest(), 0);
    EXPECT_FALSE (program.uiService.isRunning());
    EXPECT_FALSE (program.launcherService.isRunning());
    EXPECT_FALSE (test::waitUntilAccepting ("127.0.0.1", tcpPort, 200));
}

TEST_F (ProgramStartTest, HeadlessTheConsoleIsNeverStarted)
{
    // Whatever the console's settings say.
    ASSERT_TRUE (startWith ("--headless", false));
    EXPECT_TRUE (program.isHeadless());

    ASSERT_TRUE (waitForLauncherThread());
    EXPECT_TRUE (program.launcherService.isRunning());
    EXPECT_TRUE (test::waitUntilAccepting ("127.0.0.1", tcpPort, 10000));
    EXPECT_FALSE (program.uiService.isRunning());
    EXPECT_EQ (program.getServiceForThread (juce::Thread::getCurrentThreadId()), nullptr);
}

TEST_F (ProgramStartTest, WithoutTheLocalLauncherInTheConsoleSettingsOnlyTheConsoleRuns)
{
    ASSERT_TRUE (startWith ({}, false));
    EXPECT_TRUE (program.uiService.isRunning());

    // Still found by name, never started.
    test::pumpUntil ([] { return false; }, 300);
    EXPECT_FALSE (program.launcherService.isRunning());
    EXPECT_EQ (program.launcherService.getServiceThreadId(), nullptr);
    EXPECT_EQ (program.findService ("launcher"), &program.launcherService);
    EXPECT_FALSE (test::waitUntilAccepting ("127.0.0.1", tcpPort, 200));

    EXPECT_EQ (program.stopForTest(), 0);
    EXPECT_FALSE (program.uiService.isRunning());
}

//==============================================================================
TEST_F (PalvoLauncherProgramTest, AProgramMadeByItsClassIsCompleteButNeverTheProcesssProgram)
{
    program.registerLibraries (*zek::TopLevelLibrary::getInstance());
    auto* programClass = zek::findClass ("PalvoLauncherProgram");
    ASSERT_NE (programClass, nullptr);

    std::unique_ptr<zek::Object> made (programClass->createObject());
    auto* described = dynamic_cast<PalvoLauncherProgram*> (made.get());
    ASSERT_NE (described, nullptr);

    // This process's program stays the one that runs, while the other lives and once it is gone.
    EXPECT_EQ (zek::Program::getInstance(), &program);
    EXPECT_EQ (described->softwareVersion.getNumbersText ("."), "9.1.8");
    EXPECT_EQ (described->softwareVersion.branchName.get(), "9.1");
    EXPECT_EQ (described->getProgramName(), "Palvo Launcher");
    EXPECT_EQ (described->findService ("userinterface"), &described->uiService);
    EXPECT_EQ (described->findService ("launcher"), &described->launcherService);
    EXPECT_EQ (described->uiService.getParent(), described);
    EXPECT_EQ (described->launcherService.getParent(), described);

    made.reset();
    EXPECT_EQ (zek::Program::getInstance(), &program);

    // Nor when no program runs yet: it never takes the place of the executable's own.
    program.unregisterAsRunning();
    ASSERT_EQ (zek::Program::getInstance(), nullptr);
    made.reset (programClass->createObject());
    EXPECT_NE (dynamic_cast<PalvoLauncherProgram*> (made.get()), nullptr);
    EXPECT_EQ (zek::Program::getInstance(), nullptr);
    made.reset();
    EXPECT_TRUE (program.registerAsRunning());
}

TEST_F (PalvoLauncherProgramTest, AReflectedVariableOfTheProgramIsOnlyOneOfAProgramsOwn)
{
    program.registerLibraries (*zek::TopLevelLibrary::getInstance());
    auto* programClass = zek::findClass ("PalvoLauncherProgram");
    auto* baseProgramClass = zek::findClass ("Program");
    auto* engineProgramClass = zek::findClass ("PalvoProgram");
    ASSERT_NE (programClass, nullptr);
    ASSERT_NE (baseProgramClass, nullptr);
    ASSERT_NE (engineProgramClass, nullptr);

    // No variable of its own: it declares those of the engine's program, but has those of "Program" only.
    EXPECT_EQ (programClass->getNumVariables(), engineProgramClass->getNumVariables());
    EXPECT_GT (engineProgramClass->getNumVariables(), baseProgramClass->getNumVariables());

    // By index and by name, the program's own members; past them, nothing.
    std::unique_ptr<zek::Object> made (programClass->createObject());
    auto* described = dynamic_cast<PalvoLauncherProgram*> (made.get());
    ASSERT_NE (described, nullptr);
    EXPECT_EQ (described->getClass(), programClass);

    for (auto* tested : { static_cast<PalvoLauncherProgram*> (&program), described })
    {
        EXPECT_EQ (programClass->getVariable (*tested, 0), &tested->startTime);
        EXPECT_EQ (programClass->getVariable (*tested, 1), &tested->softwareVersion);

        for (auto index : { -1, baseProgramClass->getNumVariables(), programClass->getNumVariables(), 99 })
            EXPECT_EQ (programClass->getVariable (*tested, index), nullptr) << index;
    }

    EXPECT_EQ (described->getVariable (1), &described->softwareVersion);
    EXPECT_EQ (described->findVariable ("startTime"), &described->startTime);
}

TEST_F (PalvoLauncherProgramTest, TheLibraryDeclaresItsClassesInOrderAndTakesThemAllAway)
{
    using flox::test::LibraryVariable;
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    program.registerLibraries (topLevel);

    auto* library = topLevel.findLibrary ("PalvoLauncher");
    ASSERT_NE (library, nullptr);
    EXPECT_TRUE (library->getDescription().isEmpty());

    struct Row
    {
        const char* name;
        const char* base;
        std::vector<std::pair<const char*, const char*>> attributes;
        std::vector<LibraryVariable> variables;
    };

    const Row rows[] =
    {
        { "PalvoLauncherMainWindow", "MainWindow", {}, {} },
        { "PalvoLauncherProgram", "PalvoProgram", {}, {} },
        { "PalvoLauncherUIServiceSettings", "Object", {},
          { { "launchLocalServerAtStartup", "Boolean", false, "true" },
            { "listeningAdapter", "LocalIp", false, "\"0.0.0.0\"" },
            { "serverConnectionPort", "NetworkPort", false, "1911" },
            { "listeningBroadcastPort", "NetworkPort", false, "777" },
            { "listeningApplicationServerBroadcastPort", "NetworkPort", false, "1993" },
            { "launcherAliveTimeout", "StrictlyPositiveInteger", false, "5" },
            { "applicationServerAliveTimeout", "StrictlyPositiveInteger", false, "5" },
            { "allowedNetworks", "String", false, "\"\"" },
            { "deadLauncherRemovalTimeout", "StrictlyPositiveInteger", false, "600" } } },
        { "PalvoLauncherUIService", "FloxService", { { "mainWindowClass", "PalvoLauncherMainWindow" } },
          { { "settings", "PalvoLauncherUIServiceSettings" },
            { "clients", "OwnedVector(LauncherClient)" },
            { "uiTasks", "OwnedVector(Task)" },
            { "allTasks", "Selection(Task)" } } },
        { "TaskDefaultWidget", "DesignedValueWidget(Task)",
          { { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/TaskDefaultWidget.flox\"" } },
          { { "title", "String", true }, { "barProgression", "Percentage", true } } },
        { "PalvoLauncherToolbar", "DesignedValueWidget(PalvoLauncherMainWindow)",
          { { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/PalvoLauncherToolbar.flox\"" } },
          { { "minimize", "Trigger" }, { "maximize", "Trigger" }, { "close", "Trigger" }, { "softwareVersionString", "String" } } },
        { "PalvoLauncherUIServiceDefaultWidget", "DesignedValueWidget(PalvoLauncherUIService)",
          { { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/PalvoLauncherUIServiceDefaultWidget.flox\"" } }, {} },
    };

    // The console's classes come in the order of the table; those of later work follow them.
    const auto names = flox::test::registeredClassNames (*library);
    ASSERT_GE (names.size(), (int) std::size (rows));

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        SCOPED_TRACE (rows[i].name);
        EXPECT_EQ (names[(int) i], rows[i].name);
        auto* cls = zek::findClass (rows[i].name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getLibrary(), library);

        flox::test::LibraryObjectPtr instance;
        flox::test::expectLibraryClass (*cls, rows[i].base, false, rows[i].attributes, rows[i].variables, instance);

        if (HasFatalFailure())
            return;
    }

    // Once the program takes its libraries away, no class of the console resolves any more.
    const char* consoleClassNames[] =
    {
        "PalvoLauncherMainWindow", "PalvoLauncherProgram", "PalvoLauncherUIServiceSettings", "PalvoLauncherUIService",
        "TaskDefaultWidget", "PalvoLauncherToolbar", "PalvoLauncherUIServiceDefaultWidget",
        "CallRpcOnLauncherClientTask", "RemoteCallCommand", "InstallVersionFromLocalFileCommand",
        "PushConfigurationsFromLocalZipFileCommand", "StartApplicationVersionCommand", "LaunchCustomCommand",
        "SimpleLaunchRPCTaskCommand", "UninstallVersionCommand", "SoftwareVersionDatabaseTableRow",
        "SoftwareVersionOwnedVectorTableRow", "SoftwareVersionTableRow", "SoftwareVersionWeakPointerDefaultWidget",
        "SoftwareVersionDownloadMenu", "SoftwareVersionSelectorMenu", "SoftwareVersionDatabaseTable",
        "SoftwareVersionDownloadsTable", "SoftwareVersionSelectorTable", "SoftwareVersionTableEditor",
        "LauncherTasksWidget", "LauncherTasksSelectionWidget", "ProgramLauncherDefaultWidget",
        "LauncherClientDefaultEditor", "LauncherClientTableRow", "LauncherClientOwnedVectorTableRow",
        "LauncherClientsTable", "LauncherClientsTableEditor", "LauncherClientMenu",
    };

    for (auto* name : consoleClassNames)
        EXPECT_NE (zek::findClass (name), nullptr) << name;

    // The console service is shown by the console widget, found by its name.
    auto* serviceClass = zek::findClass ("PalvoLauncherUIService");
    ASSERT_NE (serviceClass, nullptr);
    EXPECT_EQ (serviceClass->findAssociatedClass ("DefaultWidget"), zek::findClass ("PalvoLauncherUIServiceDefaultWidget"));

    topLevel.resetDefaultObjects();
    program.unregisterLibraries (topLevel);

    for (auto* name : consoleClassNames)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;
}

//==============================================================================
/** The heaps the C library made for the threads of process pid, beside its main heap. With glibc on
    64-bit Linux each arena's heap is a region of 64 MiB aligned on its size: writable from its start,
    reserved (no access) beyond what it uses. None where the program allocates otherwise (under the
    address sanitizer, whose allocator has no arenas). */
int countProgramThreadHeaps (int pid)
{
    constexpr juce::int64 heapSize = 64 * 1024 * 1024;
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/" + juce::String (pid) + "/maps").loadFileAsString());

    struct Region { juce::int64 start, end; juce::String access; bool anonymous; };
    std::vector<Region> regions;

    for (auto& line : lines)
    {
        auto fields = juce::StringArray::fromTokens (line, " ", {});
        fields.removeEmptyStrings();

        if (fields.size() < 5)
            continue;

        regions.push_back ({ fields[0].upToFirstOccurrenceOf ("-", false, false).getHexValue64(),
                             fields[0].fromFirstOccurrenceOf ("-", false, false).getHexValue64(), fields[1], fields.size() == 5 });
    }

    int heaps = 0;

    for (size_t i = 0; i < regions.size(); ++i)
    {
        const auto& region = regions[i];

        if (! region.anonymous || region.access != "rw-p" || region.start % heapSize != 0)
            continue;

        auto end = region.end;

        if (i + 1 < regions.size() && regions[i + 1].anonymous && regions[i + 1].access == "---p" && regions[i + 1].start == end)
            end = regions[i + 1].end;

        heaps += end - region.start == heapSize ? 1 : 0;
    }

    return heaps;
}

TEST_F (PalvoLauncherProgramTest, CallersThatComeTogetherShareAFewAllocationArenas)
{
    program.registerLibraries (*zek::TopLevelLibrary::getInstance());
    endtoend::LauncherProcess launcher;
    ASSERT_TRUE (launcher.start()) << launcher.getOutput();

    // One call, answered at once without touching the disk, as a frame.
    InstallNewVersionRemoteCall probe;
    ASSERT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", probe.version));
    juce::MemoryBlock envelope;
    ASSERT_TRUE (zek::writeMessageEnvelope ({ zek::Object::exportState (probe, false, true) }, "console", "launcher", envelope));
    juce::MemoryBlock frame (zek::NetworkFrameReader::headerSize);
    zek::NetworkFrameReader::writeHeader (zek::FramedSocketConnection::defaultMagicNumber, (juce::uint32) envelope.getSize(),
                                          frame.getData());
    frame.append (envelope.getData(), envelope.getSize());

    // 32 callers at once, each on a connection of its own that stays open until every one has its
    // answer: 32 connection threads of the launcher that allocate while the others live, each of
    // which the C library would give an arena of its own, up to eight per core.
    constexpr int numCallers = 32;
    std::vector<std::unique_ptr<juce::StreamingSocket>> callers;

    for (int i = 0; i < numCallers; ++i)
    {
        callers.push_back (std::make_unique<juce::StreamingSocket>());
        ASSERT_TRUE (callers.back()->connect ("127.0.0.1", launcher.tcpPort, 2000));
    }

    for (auto& caller : callers)
        ASSERT_EQ (caller->write (frame.getData(), (int) frame.getSize()), (int) frame.getSize());

    const std::string expected ("install file content is empty.");

    for (auto& caller : callers)
    {
        std::string answer;

        while (answer.find (expected) == std::string::npos && caller->waitUntilReady (true, 10000) == 1)
        {
            char buffer[4096];
            const auto n = caller->read (buffer, (int) sizeof (buffer), false);

            if (n <= 0)
                break;

            answer.append (buffer, (size_t) n);
        }

        ASSERT_NE (answer.find (expected), std::string::npos) << launcher.getOutput().getLastCharacters (3000);
    }

    EXPECT_LE (countProgramThreadHeaps (launcher.getPid()), PalvoLauncherProgram::maxAllocationArenas - 1);
}

/** The program's command line, headless on 127.0.0.1, the launcher's TCP server on port. */
juce::StringArray makeLauncherCommandLine (const juce::String& port)
{
    return { PALVO_LAUNCHER_EXECUTABLE, "--headless", "--address", "127.0.0.1", "--port", port,
             "--broadcast-host", "127.0.0.1", "--broadcast-port", port };
}

/** True once something accepts connections on 127.0.0.1:port (within about 30 s). */
bool waitUntilListening (int port)
{
    for (int i = 0; i < 300; ++i)
    {
        juce::StreamingSocket socket;

        if (socket.connect ("127.0.0.1", port, 100))
            return true;

        juce::Thread::sleep (100);
    }

    return false;
}

TEST (PalvoLauncherInstances, ASecondLauncherWithTheSameFoldersEndsWith255AndOneWithItsOwnFoldersRuns)
{
    // The first two runs share this test's home; launchers of other tests have homes of their own.
    const auto port = 20000 + juce::Random::getSystemRandom().nextInt (20000);

    juce::ChildProcess first;
    ASSERT_TRUE (first.start (makeLauncherCommandLine (juce::String (port)), 0));
    ASSERT_TRUE (waitUntilListening (port));

    // Headless, no box can be shown: the second run keeps the first and ends at once.
    juce::ChildProcess second;
    ASSERT_TRUE (second.start (makeLauncherCommandLine (juce::String (port + 1)), 0));
    ASSERT_TRUE (second.waitForProcessToFinish (60000));
    EXPECT_EQ (second.getExitCode(), 255u);
    EXPECT_TRUE (first.isRunning());

    // The same program with its own folders is no instance of the first: both run.
    const auto otherHome = juce::File::createTempFile ("").getParentDirectory()
                               .getNonexistentChildFile ("PalvoLauncherOtherHome", "", false);
    ASSERT_TRUE (otherHome.createDirectory());
    juce::StringArray arguments { "/usr/bin/env", "HOME=" + otherHome.getFullPathName(),
                                "XDG_CONFIG_HOME=" + otherHome.getChildFile (".config").getFullPathName(),
                                "XDG_DATA_HOME=" + otherHome.getChildFile (".local/share").getFullPathName(),
                                "XDG_CACHE_HOME=" + otherHome.getChildFile (".cache").getFullPathName() };
    arguments.addArray (makeLauncherCommandLine (juce::String (port + 2)));
    juce::ChildProcess third;
    ASSERT_TRUE (third.start (arguments, 0));
    EXPECT_TRUE (waitUntilListening (port + 2));
    EXPECT_TRUE (first.isRunning());
    EXPECT_TRUE (third.isRunning());

    third.kill();
    first.kill();
    third.waitForProcessToFinish (10000);
    first.waitForProcessToFinish (10000);
    otherHome.deleteRecursively();
}

} // namespace
} // namespace launcher
