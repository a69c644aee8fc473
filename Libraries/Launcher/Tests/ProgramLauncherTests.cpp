#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/StartCommandLineTask.h"
#include "Launcher/Tests/LauncherTestSupport.h"
#include "Launcher/Tests/StubEngine.h"
#include "Zek/Application/Program.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/StoreMessageProcessor.h"

namespace launcher
{
namespace
{
using test::StubEngine;

class ProgramLauncherTest : public test::LauncherModelTest
{
protected:
    /** Starts the current version and updates until the launcher sees it running and the engine has
        recorded its run (the launcher sees the engine's session as soon as it is spawned, before the
        engine itself has done anything).
    */
    void startAndSeeRunning()
    {
        const auto runsBefore = engine.getNumRuns();
        zek::SuccessStatus result;
        engine.launcher.startCurrentVersion ({}, result);
        ASSERT_TRUE (result.isSuccess()) << result.getMessage() << " " << (int) engine.getExecutable().existsAsFile();
        ASSERT_TRUE (engine.updateUntil ([this, runsBefore]
        {
            return engine.launcher.applicationRunning.getValue() && (! engineRecordsRuns || engine.getNumRuns() > runsBefore);
        }));
        EXPECT_FALSE (engine.launcher.isAutomaticRestartSuspended());
    }

    StubEngine engine;
    bool engineRecordsRuns = true;      // false once a test replaces the stub with a wrapper of its own
};

TEST_F (ProgramLauncherTest, TheStartedEngineShowsRunningAndAKilledOneIsRestarted)
{
    engine.selectCurrentVersion();
    engine.launcher.settings.autoRestartCurrentVersion.setValue (true);
    EXPECT_FALSE (engine.launcher.applicationRunning.getValue());

    startAndSeeRunning();
    const auto first = engine.getSettledRunning();
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (engine.getNumRuns(), 1);

    engine.killAll();
    ASSERT_TRUE (engine.updateUntil ([this, &first]
    {
        const auto now = engine.getRunning();
        return engine.launcher.applicationRunning.getValue() && now.size() == 1 && now != first
                && engine.getNumRuns() == 2;
    }));

    EXPECT_TRUE (engine.launcher.status.isSuccess());
    EXPECT_EQ (engine.launcher.getQuickStopCount(), 1);
}

TEST_F (ProgramLauncherTest, ElevenShortRunsInARowSwitchAutomaticRestartOff)
{
    engine.selectCurrentVersion();
    engine.launcher.settings.autoRestartCurrentVersion.setValue (true);
    engine.getFolderFile ("first-run-is-short").create();

    // The first run is seen running and ends by itself after 0.3 s; every restart ends at once,
    // usually before an update can see it.
    startAndSeeRunning();
    ASSERT_TRUE (engine.updateUntil ([this] { return ! engine.launcher.settings.autoRestartCurrentVersion.getValue(); }, 20000));

    EXPECT_EQ (engine.getNumRuns(), 11);   // the 10th short run is still followed by a restart
    EXPECT_TRUE (engine.launcher.status.isError());
    EXPECT_EQ (engine.launcher.status.getMessage(),
               "The application has been restarted 10 times in less than 5 minutes, please do a manual check on "
               "this machine, auto restart has been deactivated");

    // Off until an operator switches it on again.
    for (int i = 0; i < 10; ++i)
        engine.launcher.update (engine.context);

    EXPECT_EQ (engine.getNumRuns(), 11);
    EXPECT_TRUE (engine.getRunning().empty());
}

TEST_F (ProgramLauncherTest, ARunOfThirtySecondsOrMoreResetsTheCountOfShortRuns)
{
    struct Row { juce::int64 runMilliseconds; int expectedCount; };
    const Row rows[] = { { 29999, 1 }, { 30000, 0 }, { 45000, 0 } };

    engine.selectCurrentVersion();
    juce::int64 now = 1000000;
    engine.launcher.setClock ([&now] { return now; });

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.runMilliseconds);
        startAndSeeRunning();
        now += row.runMilliseconds;
        engine.killAll();
        ASSERT_TRUE (engine.updateUntil ([this] { return ! engine.launcher.applicationRunning.getValue(); }));
        EXPECT_EQ (engine.launcher.getQuickStopCount(), row.expectedCount);
    }
}

TEST_F (ProgramLauncherTest, NoRestartAfterAStopCallOrWithoutACurrentVersion)
{
    engine.selectCurrentVersion();
    engine.launcher.settings.autoRestartCurrentVersion.setValue (true);
    startAndSeeRunning();

    // A stop call suspends automatic restart, then ends the engine.
    engine.launcher.suspendAutomaticRestart();
    engine.killAll();

    for (int i = 0; i < 5; ++i)
        engine.launcher.update (engine.context);

    EXPECT_FALSE (engine.launcher.applicationRunning.getValue());
    EXPECT_EQ (engine.getNumRuns(), 1);

    // Seen running again (a start call), then without a current version: no attempt, no message.
    startAndSeeRunning();
    engine.launcher.currentVersion.set (nullptr, true);
    engine.killAll();

    for (int i = 0; i < 5; ++i)
        engine.launcher.update (engine.context);

    EXPECT_EQ (engine.getNumRuns(), 2);
    EXPECT_TRUE (engine.launcher.status.isSuccess());
    EXPECT_TRUE (engine.launcher.status.getMessage().isEmpty());

    zek::SuccessStatus result;
    engine.launcher.startCurrentVersion ({}, result);
    EXPECT_EQ (result.getMessage(), "no current version selected !");
    EXPECT_TRUE (result.isError());
}

TEST_F (ProgramLauncherTest, AnEngineStartedAfterAStopIsRestartedWheneverItEnds)
{
    engine.selectCurrentVersion();
    engine.launcher.settings.autoRestartCurrentVersion.setValue (true);
    startAndSeeRunning();

    // The launcher's updates between the start and the crash: none (it never sees the new engine
    // running), one, several.
    const int updatesBeforeCrash[] = { 0, 1, 5 };

    for (const auto updates : updatesBeforeCrash)
    {
        SCOPED_TRACE (updates);

        // A console's restart: a stop call and a start call before the next update.
        engine.launcher.suspendAutomaticRestart();
        ASSERT_TRUE (engine.launcher.stopEngine());
        zek::SuccessStatus result;
        engine.launcher.startCurrentVersion ({}, result);
        ASSERT_TRUE (result.isSuccess()) << result.getMessage();
        const auto started = engine.getSettledRunning();
        ASSERT_EQ (started.size(), 1u);

        for (int i = 0; i < updates; ++i)
            engine.launcher.update (engine.context);

        engine.killAll();
        ASSERT_TRUE (engine.updateUntil ([&]
        {
            const auto now = engine.getRunning();
            return engine.launcher.applicationRunning.getValue() && now.size() == 1 && now != started;
        }));
        EXPECT_FALSE (engine.launcher.isAutomaticRestartSuspended());
    }

    // Each crash was a short run; the stops asked for were not.
    EXPECT_EQ (engine.launcher.getQuickStopCount(), 3);
    EXPECT_TRUE (engine.launcher.status.isSuccess()) << engine.launcher.status.getMessage();
}

TEST_F (ProgramLauncherTest, AStopCallAfterAStartBeforeAnyUpdateLeavesTheEngineStopped)
{
    engine.selectCurrentVersion();
    engine.launcher.settings.autoRestartCurrentVersion.setValue (true);
    startAndSeeRunning();
    const auto runs = engine.getNumRuns();

    // A start call and a stop call in one pass: the stop comes last and wins.
    engine.launcher.suspendAutomaticRestart();
    ASSERT_TRUE (engine.launcher.stopEngine());
    zek::SuccessStatus result;
    engine.launcher.startCurrentVersion ({}, result);
    ASSERT_TRUE (result.isSuccess()) << result.getMessage();
    engine.launcher.suspendAutomaticRestart();
    ASSERT_TRUE (engine.launcher.stopEngine());

    for (int i = 0; i < 10; ++i)
        engine.launcher.update (engine.context);

    EXPECT_TRUE (engine.getRunning().empty());
    EXPECT_FALSE (engine.launcher.applicationRunning.getValue());
    EXPECT_TRUE (engine.launcher.isAutomaticRestartSuspended());
    EXPECT_EQ (engine.launcher.getQuickStopCount(), 0);
    EXPECT_LE (engine.getNumRuns(), runs + 1);
}

TEST_F (ProgramLauncherTest, AMissingExecutableIsReportedAndRetriedWithoutCountingAsARun)
{
    engine.selectCurrentVersion();
    engine.launcher.settings.autoRestartCurrentVersion.setValue (true);
    startAndSeeRunning();

    ASSERT_TRUE (engine.getExecutable().deleteFile());
    engine.killAll();

    for (int i = 0; i < 20; ++i)
        engine.launcher.update (engine.context);

    EXPECT_TRUE (engine.launcher.status.isError());
    EXPECT_EQ (engine.launcher.status.getMessage(),
               "could not execute " + engine.getExecutable().getFullPathName() + ", No such file or directory");
    EXPECT_TRUE (engine.launcher.settings.autoRestartCurrentVersion.getValue());
    EXPECT_EQ (engine.launcher.getQuickStopCount(), 1);
}

TEST_F (ProgramLauncherTest, AnEngineThatHasEndedIsNeverCountedAsRunning)
{
    engine.selectCurrentVersion();
    startAndSeeRunning();
    const auto pids = engine.getSettledRunning();
    ASSERT_EQ (pids.size(), 1u);

    // Ended but not collected yet: the system still lists it, as a finished process.
    ::kill (-pids[0], SIGKILL);
    ASSERT_TRUE (test::waitUntil ([&pids] { return test::getProcessState (pids[0]) == 'Z'; }));
    EXPECT_TRUE (findProcessesByName (engine.name).empty());

    // The next update collects it and sees the engine stopped.
    engine.launcher.update (engine.context);
    EXPECT_FALSE (engine.launcher.applicationRunning.getValue());
    EXPECT_EQ (test::getProcessState (pids[0]), 0);
}

//==============================================================================
/** The stub engine replaced by a wrapper script: each run writes its process id to "pid.txt"
    beside it, then runs body. */
class WrappedEngineTest : public ProgramLauncherTest
{
protected:
    void useWrapper (const juce::String& body)
    {
        engineRecordsRuns = false;
        ASSERT_TRUE (engine.getExecutable().replaceWithText ("#!/bin/sh\n"
                                                              "echo $$ > \"${0%/*}/pid.txt\"\n" + body + "\n", false, false, "\n"));
        engine.getExecutable().setExecutePermission (true);
        engine.selectCurrentVersion();
    }

    int readPid (const juce::String& fileName) const
    {
        int pid = 0;
        test::waitUntil ([&] { pid = engine.getFolderFile (fileName).loadFileAsString().trim().getIntValue(); return pid > 0; });
        return pid;
    }

    static bool hasEnded (int pid)
    {
        const auto state = test::getProcessState (pid);
        return state == 0 || state == 'Z';
    }

    /** Kills what a failed test left of a session. */
    void killSession (int session)
    {
        if (session > 1)
            ::kill (-session, SIGKILL);
    }
};

TEST_F (WrappedEngineTest, AWrapperThatExecsIntoTheEngineShowsRunningAndStopEndsIt)
{
    // After exec the process carries another program's name: only its session tells it is the engine.
    useWrapper ("exec sleep 60");
    startAndSeeRunning();
    const auto pid = readPid ("pid.txt");
    ASSERT_GT (pid, 1);
    ASSERT_TRUE (test::waitUntil ([this] { return engine.getRunning().empty(); }));

    for (int i = 0; i < 5; ++i)
        engine.launcher.update (engine.context);

    EXPECT_TRUE (engine.launcher.applicationRunning.getValue());
    EXPECT_TRUE (engine.launcher.isEngineRunning());

    // A launcher started later finds it through the session file, unless the file names a process
    // that is not the one it was written for (an id reused since).
    const auto sessionFile = engine.launcher.getEngineSessionFile();
    const auto recorded = sessionFile.loadFileAsString();
    ASSERT_TRUE (recorded.startsWith (juce::String (pid) + ":")) << recorded;

    auto makeLaunchedLater = [this]
    {
        auto later = std::make_unique<ProgramLauncher>();
        later->settings.folder.setFile (engine.folder.get());
        later->settings.executableName.set (engine.name);
        return later;
    };

    ASSERT_TRUE (sessionFile.replaceWithText (juce::String (pid) + ":1\n" + engine.name + "\n"));
    auto stale = makeLaunchedLater();
    stale->update (engine.context);
    EXPECT_FALSE (stale->applicationRunning.getValue());

    ASSERT_TRUE (sessionFile.replaceWithText (recorded));
    auto later = makeLaunchedLater();
    later->update (engine.context);
    EXPECT_TRUE (later->applicationRunning.getValue());

    EXPECT_TRUE (later->stopEngine());
    EXPECT_TRUE (hasEnded (pid));
    ASSERT_TRUE (engine.updateUntil ([this] { return ! engine.launcher.applicationRunning.getValue(); }));
    EXPECT_FALSE (sessionFile.exists());
    killSession (pid);
}

TEST_F (WrappedEngineTest, AWrappersChildrenKeepTheEngineRunningAndStopEndsThemAll)
{
    // The wrapper starts the engine in the background and leaves at once.
    useWrapper ("sleep 60 &\necho $! > \"${0%/*}/child.txt\"\nexit 0");
    zek::SuccessStatus result;
    engine.launcher.startCurrentVersion ({}, result);
    ASSERT_TRUE (result.isSuccess()) << result.getMessage();

    const auto wrapper = readPid ("pid.txt");
    const auto child = readPid ("child.txt");
    ASSERT_GT (child, 1);
    ASSERT_TRUE (engine.updateUntil ([&] { return hasEnded (wrapper) || test::getProcessState (wrapper) == 0; }));

    for (int i = 0; i < 5; ++i)
        engine.launcher.update (engine.context);

    EXPECT_TRUE (engine.launcher.applicationRunning.getValue());
    EXPECT_FALSE (hasEnded (child));

    EXPECT_TRUE (engine.launcher.stopEngine());
    EXPECT_TRUE (test::waitUntil ([child] { return hasEnded (child); }));
    ASSERT_TRUE (engine.updateUntil ([this] { return ! engine.launcher.applicationRunning.getValue(); }));
    killSession (wrapper);
}

TEST_F (ProgramLauncherTest, OnceItsSessionIsTrackedTheEngineIsFoundWithoutReadingTheProcessList)
{
    engine.selectCurrentVersion();

    // Nothing tracked: each update looks the engine up by name.
    auto before = getProcessListReadCount();

    for (int i = 0; i < 5; ++i)
        engine.launcher.update (engine.context);

    EXPECT_EQ (getProcessListReadCount() - before, 5);

    startAndSeeRunning();
    before = getProcessListReadCount();

    for (int i = 0; i < 50; ++i)
        engine.launcher.update (engine.context);

    EXPECT_EQ (getProcessListReadCount(), before);
    EXPECT_TRUE (engine.launcher.applicationRunning.getValue());

    // An engine left running by an earlier launcher is found by name once, then tracked.
    ProgramLauncher next;
    next.settings.folder.setFile (engine.folder.get());
    next.settings.executableName.set (engine.name);
    next.update (engine.context);
    EXPECT_TRUE (next.applicationRunning.getValue());
    before = getProcessListReadCount();

    for (int i = 0; i < 20; ++i)
        next.update (engine.context);

    EXPECT_EQ (getProcessListReadCount(), before);
    EXPECT_TRUE (next.applicationRunning.getValue());
}

TEST_F (ProgramLauncherTest, NameLookUpsSeeOnlyTheLaunchersOwnUsersProcesses)
{
    engine.selectCurrentVersion();
    startAndSeeRunning();
    const auto running = engine.getSettledRunning();
    ASSERT_EQ (running.size(), 1u);

    EXPECT_EQ (findProcessesByName (engine.name, (int) ::geteuid()), running);
    EXPECT_TRUE (findProcessesByName (engine.name, (int) ::geteuid() + 1).empty());
}

TEST_F (ProgramLauncherTest, OperatorStopsDoNotCountTowardsTheRestartLimit)
{
    engine.selectCurrentVersion();
    engine.launcher.settings.autoRestartCurrentVersion.setValue (true);
    juce::int64 now = 1000000;
    engine.launcher.setClock ([&now] { return now; });

    // More stop and start rounds than the limit allows quick stops, each run short.
    for (int round = 0; round < ProgramLauncher::maximumQuickStops + 2; ++round)
    {
        SCOPED_TRACE (round);
        startAndSeeRunning();
        now += 1000;
        engine.launcher.suspendAutomaticRestart();
        ASSERT_TRUE (engine.launcher.stopEngine());
        ASSERT_TRUE (engine.updateUntil ([this] { return ! engine.launcher.applicationRunning.getValue(); }));
        EXPECT_EQ (engine.launcher.getQuickStopCount(), 0);
    }

    EXPECT_TRUE (engine.launcher.settings.autoRestartCurrentVersion.getValue());
    EXPECT_TRUE (engine.launcher.status.isSuccess());

    // An end the launcher did not ask for counts, and is followed by a restart.
    startAndSeeRunning();
    const auto runs = engine.getNumRuns();
    now += 1000;
    engine.killAll();
    ASSERT_TRUE (engine.updateUntil ([&] { return engine.getNumRuns() == runs + 1; }));
    EXPECT_EQ (engine.launcher.getQuickStopCount(), 1);
}

TEST_F (ProgramLauncherTest, TheCommandLineQuotesThePathAndAddsArgumentsOnlyWhenThereAreSome)
{
    const juce::File path ("/opt/Palvo Engine/current/Palvo");

    EXPECT_EQ (ProgramLauncher::getCommandLine (path, {}), "\"/opt/Palvo Engine/current/Palvo\"");
    EXPECT_EQ (ProgramLauncher::getCommandLine (path, "-fullscreen \"a b\""), "\"/opt/Palvo Engine/current/Palvo\" -fullscreen \"a b\"");
}

TEST_F (ProgramLauncherTest, TheConfigurationsFolderOfAVersionOrOfTheCurrentOne)
{
    engine.selectCurrentVersion();
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    struct Row { const char* version; bool found; };
    const Row rows[] = { { "Palvo-9.1-9.1.8.abcdef", true }, { "Palvo-9.1-9.1.9.abcdef", false }, { "Palvo-x-0.0.0", true } };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.version);
        zek::SoftwareVersion version;
        ASSERT_TRUE (parseVersionText (row.version, version));

        zek::SuccessStatus result;
        const auto folder = engine.launcher.getConfigurationsFolder (version, result);
        EXPECT_EQ (result.isSuccess(), row.found);

        if (row.found)
        {
            EXPECT_EQ (folder, appData.getChildFile ("Palvo").getChildFile ("configs"));
            EXPECT_TRUE (result.getMessage().isEmpty());
        }
        else
        {
            EXPECT_EQ (folder, juce::File());
            EXPECT_EQ (result.getMessage(), "No program local version (Palvo-9.1-9.1.9.abcdef) is available in local");
        }
    }

    // Without a current version, 0.0.0 is looked up as it is.
    engine.launcher.currentVersion.set (nullptr, true);
    zek::SoftwareVersion zero;
    zek::SuccessStatus result;
    engine.launcher.getConfigurationsFolder (zero, result);
    EXPECT_EQ (result.getMessage(), "No program local version (0.0.0) is available in local");
}

TEST_F (ProgramLauncherTest, FinishedTasksGoAfterTheirLifetimeOrBeyondTheCountKept)
{
    juce::int64 now = 1000000;
    auto& launcher = engine.launcher;
    launcher.setClock ([&now] { return now; });

    // One that runs, then more failing ones (commands that are not configured) than are kept.
    launcher.tasks.append (new StartCommandLineTask (&launcher, "/bin/sleep", "3"), true);
    const int numFailing = ProgramLauncher::maximumFinishedTasks + 20;

    for (int i = 0; i < numFailing; ++i)
        launcher.tasks.append (new StartCommandLineTask (&launcher, StartCommandLineTask::getMissingCommand ("c" + juce::String (i)), {}), true);

    launcher.update (engine.context);

    // The oldest finished ones went; the newest stay, with the running one.
    ASSERT_EQ (launcher.tasks.getNumElements(), ProgramLauncher::maximumFinishedTasks + 1);
    EXPECT_EQ (launcher.tasks.getTypedElement (0)->state.getValue(), zek::TaskState::running);
    EXPECT_TRUE (launcher.tasks.getTypedElement (1)->name.get().contains ("\"c20\"")) << launcher.tasks.getTypedElement (1)->name.get();
    EXPECT_TRUE (launcher.tasks.getTypedElement (ProgramLauncher::maximumFinishedTasks)->name.get()
                     .contains ("\"c" + juce::String (numFailing - 1) + "\""));

    // Kept until their lifetime is over, measured from when an update first saw them finished.
    now += ProgramLauncher::finishedTaskLifetimeMilliseconds / 2;
    launcher.tasks.append (new StartCommandLineTask (&launcher, StartCommandLineTask::getMissingCommand ("late"), {}), true);
    launcher.update (engine.context);
    EXPECT_EQ (launcher.tasks.getNumElements(), ProgramLauncher::maximumFinishedTasks + 1);

    now += ProgramLauncher::finishedTaskLifetimeMilliseconds / 2;
    launcher.update (engine.context);
    ASSERT_EQ (launcher.tasks.getNumElements(), 2);
    EXPECT_EQ (launcher.tasks.getTypedElement (0)->state.getValue(), zek::TaskState::running);
    EXPECT_TRUE (launcher.tasks.getTypedElement (1)->name.get().contains ("late"));

    now += ProgramLauncher::finishedTaskLifetimeMilliseconds;
    launcher.update (engine.context);
    EXPECT_EQ (launcher.tasks.getNumElements(), 1) << "a running task stays, however old";
}

TEST_F (ProgramLauncherTest, APeersCommandNameIsCutInTheTasksTexts)
{
    const auto longName = juce::String::repeatedString ("n", 100000);
    auto& launcher = engine.launcher;
    launcher.tasks.append (new StartCommandLineTask (&launcher, StartCommandLineTask::getMissingCommand (longName), {}), true);
    launcher.update (engine.context);

    auto* task = launcher.tasks.getTypedElement (0);
    ASSERT_NE (task, nullptr);
    EXPECT_LT (task->name.get().length(), 400);
    EXPECT_LT (task->status.getMessage().length(), 400);
    EXPECT_LT (task->progressionString.get().length(), 400);
    EXPECT_TRUE (task->status.getMessage().contains ("/!\\ Command \"nnnn")) << task->status.getMessage().substring (0, 100);
    EXPECT_TRUE (task->status.getMessage().contains ("...\"")) << task->status.getMessage().substring (0, 400);
}

//==============================================================================
class ProgramLauncherConfigurationTest : public ProgramLauncherTest
{
protected:
    juce::File getFile() const  { return engine.folder.get().getChildFile ("configs/launcher.configuration"); }
};

TEST_F (ProgramLauncherConfigurationTest, AChangedSettingIsSavedAtTheNextUpdateAndAnUnchangedOneIsNotRewritten)
{
    auto& launcher = engine.launcher;
    launcher.setConfigurationFile (getFile());
    engine.selectCurrentVersion();
    launcher.update (engine.context);
    ASSERT_TRUE (getFile().existsAsFile());

    // Updates without a change do not write it again.
    ASSERT_TRUE (getFile().deleteFile());

    for (int i = 0; i < 3; ++i)
        launcher.update (engine.context);

    EXPECT_FALSE (getFile().existsAsFile());

    // Nor does a change of what the configuration leaves out.
    launcher.status.setError ("transient");
    launcher.update (engine.context);
    EXPECT_FALSE (getFile().existsAsFile());

    // A setting changed (from a console) is there after the next update.
    launcher.settings.broadcastPort.setValue (7777);
    launcher.update (engine.context);
    ASSERT_TRUE (getFile().existsAsFile());
    EXPECT_TRUE (getFile().loadFileAsString().contains ("7777"));

    // So is a change inside a custom command.
    auto* command = new CustomCommand();
    command->name.set ("restart-audio");
    launcher.settings.customCommands.append (command, true);
    launcher.update (engine.context);
    command->command.set ("/usr/bin/restart-audio");
    launcher.update (engine.context);
    EXPECT_TRUE (getFile().loadFileAsString().contains ("/usr/bin/restart-audio")) << getFile().loadFileAsString();
}

TEST_F (ProgramLauncherConfigurationTest, TheConfigurationHoldsSettingsVersionsAndCurrentVersionOnly)
{
    auto& launcher = engine.launcher;
    engine.selectCurrentVersion();
    launcher.settings.autoRestartCurrentVersion.setValue (true);
    launcher.status.setError ("a failure of this run");

    const auto state = launcher.createConfigurationState();
    juce::StringArray names;

    for (int i = 0; i < state->getNumVariables(); ++i)
        names.add (state->getVariableName (i));

    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "availableVersions,currentVersion,settings");

    // Loaded into a new launcher: the same settings, versions and current version, pointing into
    // its own list, and the loaded file counts as saved.
    launcher.setConfigurationFile (getFile());
    launcher.update (engine.context);
    ASSERT_TRUE (getFile().existsAsFile());

    ProgramLauncher restored;
    restored.setConfigurationFile (getFile());
    ASSERT_TRUE (restored.loadConfigurationFile (engine.context));

    EXPECT_EQ (restored.settings.executableName.get(), engine.name);
    EXPECT_TRUE (restored.settings.autoRestartCurrentVersion.getValue());
    EXPECT_TRUE (restored.tasks.isEmpty());
    EXPECT_TRUE (restored.status.isSuccess());
    ASSERT_EQ (restored.availableVersions.stableVersions.getNumElements(), 1);
    EXPECT_EQ (restored.currentVersion.get(), restored.availableVersions.stableVersions.getTypedElement (0));

    ASSERT_TRUE (getFile().deleteFile());
    restored.update (engine.context);
    restored.update (engine.context);
    EXPECT_FALSE (getFile().existsAsFile());
    EXPECT_EQ (restored.currentVersion.get(), restored.availableVersions.stableVersions.getTypedElement (0));
}

TEST_F (ProgramLauncherConfigurationTest, AConfigurationWrittenUnderTheFormerSettingNameLoads)
{
    zek::ExecutionContext context;
    auto state = zek::State::readFromText (context, "'ProgramLauncher {settings = {restartCurrentVersionAtCrash = true}}", "old");
    ASSERT_TRUE (state);

    ProgramLauncher launcher;
    ASSERT_TRUE (launcher.loadConfiguration (context, state));
    EXPECT_TRUE (launcher.settings.autoRestartCurrentVersion.getValue());
    EXPECT_EQ (launcher.currentVersion.get(), nullptr);
}

/** A service that owns a launcher, as the launcher's own service does. */
template <typename ServiceType>
class ServiceWithALauncher : public ServiceType
{
public:
    ServiceWithALauncher()              { launcher.setParent (this); }
    ProgramLauncher launcher;
};

TEST_F (ProgramLauncherTest, RemoteCallsGoThroughTheSetProcessorElseTheOwningService)
{
    ServiceWithALauncher<ProgramLauncherService> owner;
    EXPECT_EQ (owner.launcher.getMessageProcessor(), &owner);

    // Only the launcher service executes the launcher's calls: another owning service is no processor.
    ServiceWithALauncher<zek::Service> otherService;
    EXPECT_EQ (otherService.launcher.getMessageProcessor(), nullptr);

    ProgramLauncher alone;
    EXPECT_EQ (alone.getMessageProcessor(), nullptr);

    {
        zek::StoreMessageProcessor proxy;
        owner.launcher.setMessageProcessor (&proxy);
        alone.setMessageProcessor (&proxy);
        EXPECT_EQ (owner.launcher.getMessageProcessor(), &proxy);
        EXPECT_EQ (alone.getMessageProcessor(), &proxy);
    }

    // The processor is gone: the launcher falls back, and never answers a dead processor.
    EXPECT_EQ (owner.launcher.getMessageProcessor(), &owner);
    EXPECT_EQ (alone.getMessageProcessor(), nullptr);
}

} // namespace
} // namespace launcher

namespace launcher
{
namespace
{
/** Records what a context reports, sections as "[name]". */
class SectionLinesView : public zek::ExecutionContextView
{
public:
    explicit SectionLinesView (juce::StringArray& l) : lines (l) {}
    void enterSection (const juce::String& name) override   { lines.add ("[" + name + "]"); }
    void leaveSection() override                            { lines.add ("[end]"); }
    void warning (const juce::String& text) override        { lines.add ("warning " + text); }
    void error (const juce::String& text) override          { lines.add ("error " + text); }
    void information (const juce::String& text) override    { lines.add ("info " + text); }

private:
    juce::StringArray& lines;
};

TEST_F (ProgramLauncherConfigurationTest, WithoutAFileTheConfigurationIsTheProgramsConfigurationLauncher)
{
    auto& launcher = engine.launcher;
    engine.selectCurrentVersion();

    {
        zek::Program program ("LauncherConfigurationTest");
        program.softwareVersion.set ("LauncherConfigurationTest", "main", 1, 0, 0, {});
        const auto file = program.getConfigurationFile ("launcher");
        file.deleteFile();

        // No file yet: told as the program tells it of each configuration, and the defaults stay.
        {
            juce::StringArray lines;
            zek::ExecutionContext context;
            context.addView (std::make_unique<SectionLinesView> (lines));
            ProgramLauncher fresh;
            EXPECT_TRUE (fresh.loadConfigurationFile (context));
            EXPECT_EQ (lines.joinIntoString ("|"), "[Loading launcher Configuration]|info No existing launcher_1_0_0.configuration file|[end]");
        }

        launcher.settings.broadcastPort.setValue (7001);
        launcher.update (engine.context);
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_TRUE (file.loadFileAsString().contains ("7001"));

        ProgramLauncher restored;
        ASSERT_TRUE (restored.loadConfigurationFile (engine.context));
        EXPECT_EQ (restored.settings.broadcastPort.getValue(), 7001);
        EXPECT_EQ (restored.currentVersion.get(), restored.availableVersions.stableVersions.getTypedElement (0));

        program.getDataDirectory().deleteRecursively();
    }

    // Without a program and a file, nothing is saved or read.
    launcher.settings.broadcastPort.setValue (7002);
    launcher.update (engine.context);
    ProgramLauncher other;
    EXPECT_FALSE (other.loadConfigurationFile (engine.context));
}

} // namespace
} // namespace launcher
