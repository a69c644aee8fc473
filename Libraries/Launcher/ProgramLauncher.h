#pragma once

#include "Launcher/ProgramLauncherSettings.h"
#include "Launcher/SoftwareVersionDatabase.h"
#include "Zek/Core/State.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Network/Task.h"

#include <map>
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <functional>

namespace launcher
{

//==============================================================================
/**
    The state of one machine's launcher and the supervisor of the engine on that machine: the root
    object of the launcher's object space, which every console mirrors. Its variables, in order:
    hostName (String, read-only), applicationRunning (Boolean, read-only), availableVersions
    (SoftwareVersionDatabase), currentVersion (WeakPointer(SoftwareVersion), not editable from a
    console), tasks (OwnedVector(Task), read-only), settings (ProgramLauncherSettings), status
    (SuccessStatus, read-only).

    Folders, under the setting folder: "stable" and "beta" hold the install files, "current" the
    extracted current version, whose executable (the setting executableName) is the engine.

    The launcher's service calls update about every 100 ms on its thread; everything here runs on
    that thread.
*/
class ProgramLauncher : public zek::Object
{
public:
    ProgramLauncher();
    ~ProgramLauncher() override;

    zek::StringObject hostName;
    zek::Boolean applicationRunning;
    SoftwareVersionDatabase availableVersions;
    zek::WeakPointer<zek::SoftwareVersion> currentVersion;
    zek::OwnedVector<zek::Task> tasks;
    ProgramLauncherSettings settings;
    zek::SuccessStatus status;

    //==============================================================================
    /** One supervision step: refreshes the host name, whether the engine runs and the versions of
        the install folders; saves the configuration when the launcher changed since the last save;
        advances each task by one step (a task still running afterwards gives its status to status);
        and restarts the current version when automatic restart is on and the engine has stopped. */
    void update (zek::ExecutionContext& context);

    /** Starts "current"/executableName with arguments when a current version is set; else
        result becomes the error "no current version selected !". */
    void startCurrentVersion (const juce::String& arguments, zek::SuccessStatus& result);

    /** Starts executable with arguments as a process that is not waited for. On failure result
        becomes the error "could not execute " + path + ", " + the system's message; on success
        result is left as it is, and from the next update on automatic restart is no longer held
        back, whether that update sees the engine running or already ended (a stop just before, as
        a restart sends, would otherwise hold it back for good); a run that ended unseen counts as
        a short one. */
    void executeProgram (const juce::File& executable, const juce::String& arguments, zek::SuccessStatus& result);

    /** The command line of executable with arguments: the path in double quotes, then one space and
        the arguments unchanged when there are any. */
    static juce::String getCommandLine (const juce::File& executable, const juce::String& arguments);

    /** The setting folder / "current". */
    juce::File getCurrentVersionFolder() const;

    /** Deletes the staging folders that extractions into "current" left behind ("current.partial":
        an extraction stopped with the launcher keeps its cleanup short and may leave part of it),
        telling each in context; one that a thread of this process may still write into is left to
        that thread. The service calls it at its start, before anything is extracted. */
    void removePartialExtractions (zek::ExecutionContext& context);

    /** The configurations folder of an engine version: the user's application-data folder / its
        program name / "configs". A version 0.0.0 means the current version (copied into it). An
        unknown version gives an empty path and the error "No program local version (" + its text +
        ") is available in local"; a known one gives success with no message. A program name that is
        not a plain folder name, or names the launcher's own data folder (in any case, or through a
        link), gives an empty path and an error: nothing pushed or cleared reaches the launcher's
        own configuration. */
    juce::File getConfigurationsFolder (zek::SoftwareVersion& version, zek::SuccessStatus& result);
    /** True when folder is the running program's own data folder (the data root / its name). */
    static bool isLaunchersOwnDataFolder (const juce::File& folder);

    /** The processor through which remote calls reach the real launcher: the one set by
        setMessageProcessor (a console's mirrored copy), else the nearest ProgramLauncherService among
        the launcher's owners (on the launcher itself, its service); null when there is neither. */
    zek::MessageProcessor* getMessageProcessor();
    /** Sets the processor that getMessageProcessor answers while it lives (the console's client). */
    void setMessageProcessor (zek::MessageProcessor* processor);

    /** Whether the engine runs: a process of the engine's tracked session (the one this launcher
        started, or found leading a session of its own), or a process named executableName. */
    bool isEngineRunning();

    /** Ends the engine: every process of its tracked session (a wrapper and all it started) and
        every process named executableName, each asked to end first and ended by force after two
        seconds. True when none is left. */
    bool stopEngine();

    /** The file that names the engine's session while it runs ("engine.session" in the setting
        folder): a launcher started later finds the engine through it, also when the engine has
        exec'd into a program of another name. */
    juce::File getEngineSessionFile() const;

    /** Holds automatic restart back until the engine is seen running again or the launcher starts
        it (a stop call): a start made before it is forgotten. The end of the engine that follows
        was asked for: it does not count towards the restart limit. */
    void suspendAutomaticRestart()                      { autoRestartSuspended = true; startPending = false; }
    bool isAutomaticRestartSuspended() const noexcept   { return autoRestartSuspended; }
    /** Engine runs shorter than 30 s in a row. */
    int getQuickStopCount() const noexcept              { return quickStopCount; }

    //==============================================================================
    /** The file update saves the configuration to. Without one, the configuration is the running
        program's configuration "launcher" (its file for the running version, read from the newest
        older version's file while there is none); without a program either, nothing is saved. */
    void setConfigurationFile (const juce::File& file)  { configurationFile = file; }
    juce::File getConfigurationFile() const             { return configurationFile; }

    /** The name of the launcher's configuration among the program's. */
    static constexpr const char* configurationName = "launcher";

    /** What the configuration holds: the settings, the available versions and the current version
        (as a version value, so that it is found again among the versions however the launcher's
        objects are numbered). Not the tasks, the status or what update refreshes. */
    zek::StatePtr createConfigurationState() const;

    /** Loads a configuration made by createConfigurationState (or one whose current version is a
        reference, as older files hold it). The loaded configuration counts as saved. */
    bool loadConfiguration (zek::ExecutionContext& context, const zek::StatePtr& configuration);

    /** Reads and loads the configuration file (see setConfigurationFile). Without a file set, the
        program's configuration "launcher" is loaded as the program loads its configurations, in the
        section "Loading launcher Configuration": a missing file is told as "No existing " + its
        name + " file" and leaves the defaults (true). False when the file does not load, or with
        neither a file nor a program. */
    bool loadConfigurationFile (zek::ExecutionContext& context);

    /** The clock of the restart guard (wall-clock milliseconds); tests replace it. */
    void setClock (std::function<juce::int64()> newClock);

    //==============================================================================
    void variableChanged (Object& variable, Object& changedObject) override;
    bool isVariableEditable (const Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** The message set when automatic restart is switched off after too many quick stops. */
    static constexpr const char* restartLimitMessage =
        "The application has been restarted 10 times in less than 5 minutes, please do a manual check on this "
        "machine, auto restart has been deactivated";
    static constexpr juce::int64 quickStopMilliseconds = 30000;
    static constexpr int maximumQuickStops = 10;

    /** Finished tasks (terminated, also after a cancel) stay in tasks, with their last status, for at most
        this long after update first saw them finished, and only the newest maximumFinishedTasks of
        them: a stream of calls never fills the launcher, nor every console's mirror, with tasks. */
    static constexpr juce::int64 finishedTaskLifetimeMilliseconds = 60 * 60 * 1000;
    static constexpr int maximumFinishedTasks = 100;

private:
    void setVariableParents();
    void saveConfigurationIfChanged (zek::ExecutionContext& context);
    void applicationRunningChanged();
    /** Refreshes the tracked session and tells whether the engine runs. */
    bool refreshEngineState();
    /** Tracks the session that the engine-session file names, when it still runs. */
    bool adoptRecordedEngineSession (const juce::String& name);
    void trackEngineSession (int session, const juce::String& name);
    /** The restart guard for an engine run that ended by now. */
    void engineStopped (juce::int64 now);
    /** Removes the finished tasks past their lifetime or beyond the count kept. */
    void removeOldFinishedTasks (juce::int64 now);

    bool autoRestartSuspended = true;
    // executeProgram started the engine since the last update (and after the last stop call), when.
    bool startPending = false;
    juce::int64 pendingStartTime = 0;
    juce::int64 lastStartTime = 0;
    int quickStopCount = 0;
    juce::int64 savedChangeCount = -1;
    // The session of the engine (0 while none is tracked): while it runs, the engine is known to run
    // without reading the process list.
    int engineSession = 0;
    juce::String engineSessionName;   // the executable name it was tracked for
    bool changeHeard = false;
    // Set while update refreshes the engine's state: only the launcher's own update drives the
    // restart guard, never a change that mirroring makes on a console's copy.
    bool refreshingApplicationState = false;
    // When update first saw each finished task finished.
    std::map<const zek::Task*, juce::int64> finishedSince;

    juce::File configurationFile;
    zek::StatePtr savedConfiguration;
    zek::WeakPointer<zek::MessageProcessor> messageProcessor;
    std::function<juce::int64()> clock;
};

/** The meta-class "ProgramLauncher". */
class ProgramLauncherClass : public zek::CppClassOf<ProgramLauncher, ProgramLauncherClass>
{
public:
    ProgramLauncherClass();
};

} // namespace launcher
