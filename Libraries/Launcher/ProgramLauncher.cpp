#include "Launcher/ProgramLauncher.h"

#include "Launcher/ExtractZipThread.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/ZipEntryExtraction.h"
#include "Launcher/native/EngineProcess.h"
#include "Zek/Application/Processes.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/Service.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace launcher
{

namespace
{
    juce::int64 getWallClockMilliseconds()
    {
        return juce::Time::currentTimeMillis();
    }

    /** A configuration's current version is a version value when it names the version's fields. */
    bool isVersionValue (const zek::State& state)
    {
        return state.findVariableValuePointer ("majorVersion") != nullptr
            || state.findVariableValuePointer ("programName") != nullptr;
    }
}

//==============================================================================
ProgramLauncher::ProgramLauncher()
    : clock (getWallClockMilliseconds)
{
    setVariableParents();
}

ProgramLauncher::~ProgramLauncher() = default;

zek::MessageProcessor* ProgramLauncher::getMessageProcessor()
{
    if (auto* processor = messageProcessor.get())
        return processor;

    for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
        if (auto* service = dynamic_cast<ProgramLauncherService*> (owner))
            return service;

    return nullptr;
}

void ProgramLauncher::setMessageProcessor (zek::MessageProcessor* processor)
{
    messageProcessor.set (processor, false);
}

void ProgramLauncher::setVariableParents()
{
    for (auto* variable : std::initializer_list<Object*> { &hostName, &applicationRunning, &availableVersions,
                                                           &currentVersion, &tasks, &settings, &status })
        variable->setParent (this);
}

void ProgramLauncher::setClock (std::function<juce::int64()> newClock)
{
    clock = newClock != nullptr ? std::move (newClock) : std::function<juce::int64()> (getWallClockMilliseconds);
}

//==============================================================================
void ProgramLauncher::update (zek::ExecutionContext& context)
{
    // Loading the configuration is not a change to save.
    if (savedChangeCount == -1)
    {
        savedChangeCount = getNumChanges();
        changeHeard = false;
    }

    hostName.setValue (juce::SystemStats::getComputerName());

    const auto running = refreshEngineState();

    {
        const juce::ScopedValueSetter<bool> refreshing (refreshingApplicationState, true);
        applicationRunning.setValue (running);
    }

    // An engine the launcher started since the last update (a start call, a task, the start at boot
    // or an automatic restart), after any stop call: automatic restart follows this run, whether the
    // engine still runs or has already ended. One that ended before this update could see it running
    // made a run all the same, and a short one: left uncounted, an engine that dies at once would be
    // restarted at every update for ever; left aside, it would never be restarted.
    if (startPending)
    {
        startPending = false;
        autoRestartSuspended = false;
        lastStartTime = pendingStartTime;

        if (! running)
            engineStopped (clock());
    }

    const auto folder = settings.folder.getFile();
    SoftwareVersionDatabase::scanInstallFolder (availableVersions.stableVersions, folder.getChildFile ("stable"));
    SoftwareVersionDatabase::scanInstallFolder (availableVersions.betaVersions, folder.getChildFile ("beta"));

    saveConfigurationIfChanged (context);

    for (int i = 0; i < tasks.getNumElements(); ++i)
    {
        if (auto* task = tasks.getTypedElement (i))
        {
            task->update();

            if (task->state.getValue() == zek::TaskState::running)
                task->status.copyTo (status);
        }
    }

    removeOldFinishedTasks (clock());

    if (settings.autoRestartCurrentVersion.getValue() && currentVersion.get() != nullptr
        && ! autoRestartSuspended && ! applicationRunning.getValue())
    {
        // A start that fails is no run of the engine: it is tried again at the next update, and only
        // runs count towards the restart limit.
        zek::SuccessStatus result;
        startCurrentVersion ({}, result);

        if (result.isError())
            result.copyTo (status);
    }
}

void ProgramLauncher::removeOldFinishedTasks (juce::int64 now)
{
    std::map<const zek::Task*, juce::int64> stillHere;
    std::vector<std::pair<juce::int64, int>> finished;    // (finished since, index), oldest first below

    for (int i = 0; i < tasks.getNumElements(); ++i)
    {
        auto* task = tasks.getTypedElement (i);

        if (task == nullptr)
            continue;

        // A canceled task is still to perform its cancel: it ends terminated like the others.
        if (task->state.getValue() != zek::TaskState::terminated)
            continue;

        const auto known = finishedSince.find (task);
        const auto since = known != finishedSince.end() ? known->second : now;
        stillHere[task] = since;
        finished.emplace_back (since, i);
    }

    finishedSince = std::move (stillHere);

    // Oldest first; among tasks seen finished at once, the earlier in the list first.
    std::stable_sort (finished.begin(), finished.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    const auto beyondCount = (int) finished.size() - maximumFinishedTasks;
    std::vector<int> toRemove;

    for (int i = 0; i < (int) finished.size(); ++i)
        if (i < beyondCount || now - finished[(size_t) i].first >= finishedTaskLifetimeMilliseconds)
            toRemove.push_back (finished[(size_t) i].second);

    if (toRemove.empty())
        return;

    // From the last index down, so that each removal leaves the indices still to remove in place.
    std::sort (toRemove.begin(), toRemove.end(), std::greater<int>());

    for (auto index : toRemove)
    {
        finishedSince.erase (tasks.getTypedElement (index));
        tasks.removeAt (index, true);
    }
}

bool ProgramLauncher::refreshEngineState()
{
    // Ended engines are collected first, so that one that has just ended is not counted as running.
    reapFinishedEngineProcesses();
    const auto name = settings.executableName.get();

    if (engineSession != 0)
    {
        // Another executable name is another engine.
        if (engineSessionName == name && isEngineSessionRunning (engineSession))
            return true;

        engineSession = 0;
        getEngineSessionFile().deleteFile();
    }

    if (adoptRecordedEngineSession (name))
        return true;

    const auto found = findProcessesByName (name);

    // An engine left running by an earlier launcher leads its own session: it is tracked from now on.
    for (auto pid : found)
    {
        if (const auto session = getLedEngineSession (pid); session != 0)
        {
            trackEngineSession (session, name);
            break;
        }
    }

    return ! found.empty();
}

juce::File ProgramLauncher::getEngineSessionFile() const
{
    return settings.folder.getFile().getChildFile ("engine.session");
}

bool ProgramLauncher::adoptRecordedEngineSession (const juce::String& name)
{
    const auto file = getEngineSessionFile();

    if (! file.existsAsFile() || file.getSize() > 1024)
        return false;

    // "<identity>\n<executable name>": the same process, still leading its session, for this engine.
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    const auto session = lines[0].upToFirstOccurrenceOf (":", false, false).getIntValue();

    if (lines.size() < 2 || lines[1] != name || session <= 1 || getProcessIdentity (session) != lines[0]
        || getLedEngineSession (session) != session)
        return false;

    engineSession = session;
    engineSessionName = name;
    return true;
}

void ProgramLauncher::trackEngineSession (int session, const juce::String& name)
{
    engineSession = session;
    engineSessionName = name;

    // Kept for a launcher started later; a folder that cannot hold it only loses that.
    if (const auto identity = getProcessIdentity (session); identity.isNotEmpty())
        getEngineSessionFile().replaceWithText (identity + "\n" + name + "\n");
}

bool ProgramLauncher::isEngineRunning()
{
    return refreshEngineState();
}

bool ProgramLauncher::stopEngine()
{
    reapFinishedEngineProcesses();
    std::set<int> sessions;

    if (engineSession != 0)
        sessions.insert (engineSession);

    std::set<uint32_t> others;

    for (auto pid : findProcessesByName (settings.executableName.get()))
    {
        if (const auto session = getLedEngineSession (pid); session != 0)
            sessions.insert (session);
        else
            others.insert ((uint32_t) pid);
    }

    bool stopped = true;

    for (auto session : sessions)
        stopped = endEngineSession (session, 2000) && stopped;

    return zek::terminateProcesses (others) && stopped;
}

void ProgramLauncher::saveConfigurationIfChanged (zek::ExecutionContext& context)
{
    const auto changeCount = getNumChanges();

    if (changeCount == savedChangeCount && ! changeHeard)
        return;

    savedChangeCount = changeCount;
    changeHeard = false;

    auto* program = zek::Program::getInstance();

    if (configurationFile == juce::File() && program == nullptr)
        return;

    // What changed may be what the configuration leaves out (the engine's state, the tasks): the
    // file is written only when its content differs.
    auto configuration = createConfigurationState();

    if (savedConfiguration && savedConfiguration->equals (*configuration))
        return;

    bool saved = false;

    if (configurationFile != juce::File())
    {
        if (! configurationFile.getParentDirectory().createDirectory())
        {
            context.error ("Could not create the folder " + configurationFile.getParentDirectory().getFullPathName());
            return;
        }

        saved = configuration->writeToFile (context, configurationFile);
    }
    else
    {
        saved = program->saveConfigurationState (context, configurationName, *configuration);
    }

    if (saved)
        savedConfiguration = configuration;
}

//==============================================================================
zek::StatePtr ProgramLauncher::createConfigurationState() const
{
    // Only what the operator set and what is installed: nothing that the next update refreshes or
    // that belongs to this run (the engine's state, the tasks, the status).
    auto configuration = zek::makeState();

    if (auto* cls = const_cast<ProgramLauncher&> (*this).getClass())
        configuration->setClass (*cls);

    auto add = [&configuration] (const char* name, const zek::StatePtr& value)
    {
        if (value && ! value->isVoid())
            configuration->addVariable (name, value);
    };

    add ("availableVersions", zek::Object::exportState (availableVersions, true, false));

    if (auto* current = const_cast<ProgramLauncher&> (*this).currentVersion.get())
        add ("currentVersion", zek::StateObjectExporter::objectToState (*current, 0, true));

    add ("settings", zek::Object::exportState (settings, true, false));
    return configuration;
}

bool ProgramLauncher::loadConfiguration (zek::ExecutionContext& context, const zek::StatePtr& configuration)
{
    if (! configuration)
        return false;

    auto state = zek::makeState();
    configuration->copyTo (*state);

    zek::StatePtr current;

    if (auto index = state->indexOfVariable ("currentVersion"); index >= 0 && isVersionValue (*state->getVariableValue (index)))
        current = state->takeVariable ("currentVersion");

    if (! zek::loadObjectFromState (*this, context, state, false))
        return false;

    if (current)
    {
        zek::SoftwareVersion version;

        if (zek::loadObjectFromState (version, context, current, false))
            currentVersion.set (availableVersions.findVersion (version), true);
    }

    savedConfiguration = createConfigurationState();
    savedChangeCount = -1;
    changeHeard = false;
    return true;
}

bool ProgramLauncher::loadConfigurationFile (zek::ExecutionContext& context)
{
    auto file = configurationFile;
    std::unique_ptr<zek::ScopedExecutionSection> section;

    if (file == juce::File())
    {
        auto* program = zek::Program::getInstance();

        if (program == nullptr)
            return false;

        // As the program loads each of its configurations: this version's file, or the newest
        // older one; none leaves the defaults.
        section = std::make_unique<zek::ScopedExecutionSection> (context, "Loading " + juce::String (configurationName) + " Configuration");
        file = program->findConfigurationFile (context, configurationName);

        if (file == juce::File())
        {
            context.information ("No existing " + program->getConfigurationFile (configurationName).getFileName() + " file");
            return true;
        }
    }

    if (! file.existsAsFile())
        return false;

    auto state = zek::State::readFromFile (context, file);

    if (state == nullptr)
        return false;

    return loadConfiguration (context, zek::StatePtr (state.release()));
}

//==============================================================================
void ProgramLauncher::startCurrentVersion (const juce::String& arguments, zek::SuccessStatus& result)
{
    if (currentVersion.get() == nullptr)
    {
        result.setError ("no current version selected !");
        return;
    }

    executeProgram (getCurrentVersionFolder().getChildFile (settings.executableName.get()), arguments, result);
}

void ProgramLauncher::executeProgram (const juce::File& executable, const juce::String& arguments, zek::SuccessStatus& result)
{
    int processId = 0;
    const auto error = startEngineProcess (executable, arguments, processId);

    if (error.isNotEmpty())
    {
        result.setError ("could not execute " + executable.getFullPathName() + ", " + error);
        return;
    }

    // The engine leads a session of its own.
    trackEngineSession (processId, settings.executableName.get());

    // A start follows whatever stop came before it (when both come in one pass, as a console's
    // restart sends them, the engine may never be seen stopped, nor the new one running): the next
    // update takes this run into account.
    startPending = true;
    pendingStartTime = clock();
}

juce::String ProgramLauncher::getCommandLine (const juce::File& executable, const juce::String& arguments)
{
    auto commandLine = "\"" + executable.getFullPathName() + "\"";

    if (arguments.isNotEmpty())
        commandLine << " " << arguments;

    return commandLine;
}

juce::File ProgramLauncher::getCurrentVersionFolder() const
{
    return settings.folder.getFile().getChildFile ("current");
}

void ProgramLauncher::removePartialExtractions (zek::ExecutionContext& context)
{
    const auto partial = ExtractZipThread::findStagingFolders (getCurrentVersionFolder());

    // An extraction given up on by an earlier run of the service in this process still writes.
    if (partial.isEmpty() || TaskThread::reapAbandonedThreads() != 0)
        return;

    for (const auto& folder : partial)
    {
        if (folder.deleteRecursively())
            context.information ("Removed " + folder.getFullPathName() + ", left by an extraction that did not end");
        else
            context.warning ("Could not remove " + folder.getFullPathName() + ", left by an extraction that did not end");
    }
}

bool ProgramLauncher::isLaunchersOwnDataFolder (const juce::File& folder)
{
    auto* program = zek::Program::getInstance();

    if (program == nullptr)
        return false;

    const auto own = zek::Program::getDataRoot (true).getChildFile (program->getProgramName());

    if (folder == own || folder.getFileName().equalsIgnoreCase (own.getFileName()))
        return true;

    // The same folder under another name (a link).
    std::error_code error;
    return std::filesystem::equivalent (folder.getFullPathName().toStdString(), own.getFullPathName().toStdString(), error);
}

juce::File ProgramLauncher::getConfigurationsFolder (zek::SoftwareVersion& version, zek::SuccessStatus& result)
{
    if (version.majorVersion.getValue() == 0 && version.minorVersion.getValue() == 0 && version.buildRevision.getValue() == 0)
        if (auto* current = currentVersion.get())
            current->copyTo (version);

    if (auto* found = availableVersions.findVersion (version))
    {
        const auto name = found->programName.get();
        const auto programFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (name);

        // The launcher's own configuration (its allowed networks among it) is never an engine's:
        // files pushed or cleared for a version of that name would replace the launcher's.
        if (! isSafePathComponent (name) || isLaunchersOwnDataFolder (programFolder))
        {
            result.setError ("the configurations of " + getVersionText (*found).substring (0, 200)
                               + " would be the launcher's own, refused");
            return {};
        }

        result.setSuccess ({});
        return programFolder.getChildFile ("configs");
    }

    result.setError ("No program local version (" + getVersionText (version) + ") is available in local");
    return {};
}

//==============================================================================
void ProgramLauncher::variableChanged (Object& variable, Object& changedObject)
{
    // A change inside a list that propagates its elements' changes (the custom commands) reaches
    // here without counting as a change of the launcher: it is remembered for the next save.
    changeHeard = true;

    if (&variable == &applicationRunning && &changedObject == &applicationRunning && refreshingApplicationState)
        applicationRunningChanged();
}

void ProgramLauncher::applicationRunningChanged()
{
    const auto now = clock();

    if (applicationRunning.getValue())
    {
        autoRestartSuspended = false;
        status.setSuccess ({});
        lastStartTime = now;
        return;
    }

    // An end asked for by an operator (a stop call) is no crash: only ends the launcher did not ask
    // for count towards the restart limit.
    if (! autoRestartSuspended)
        engineStopped (now);
}

void ProgramLauncher::engineStopped (juce::int64 now)
{
    if (now - lastStartTime >= quickStopMilliseconds)
    {
        quickStopCount = 0;
        return;
    }

    ++quickStopCount;

    if (settings.autoRestartCurrentVersion.getValue() && quickStopCount > maximumQuickStops)
    {
        settings.autoRestartCurrentVersion.setValue (false);
        status.setError (restartLimitMessage);
    }
}

bool ProgramLauncher::isVariableEditable (const Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &currentVersion)
        return false;

    return Object::isVariableEditable (variable, declarator);
}

//==============================================================================
ProgramLauncherClass::ProgramLauncherClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ProgramLauncher, hostName, "String", true),
                      ZEK_VARIABLE (ProgramLauncher, applicationRunning, "Boolean", true),
                      ZEK_VARIABLE (ProgramLauncher, availableVersions, "SoftwareVersionDatabase", false),
                      ZEK_VARIABLE (ProgramLauncher, currentVersion, "WeakPointer(SoftwareVersion)", false),
                      ZEK_VARIABLE (ProgramLauncher, tasks, "OwnedVector(Task)", true),
                      ZEK_VARIABLE (ProgramLauncher, settings, "ProgramLauncherSettings", false),
                      ZEK_VARIABLE (ProgramLauncher, status, "SuccessStatus", true) } })
{
}

} // namespace launcher
