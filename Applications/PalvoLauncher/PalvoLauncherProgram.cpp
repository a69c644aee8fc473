#include "PalvoLauncherProgram.h"

#include "PalvoLauncherLibrary.h"
#include "PalvoLauncherSystemTrayIconComponent.h"

#include "Flox/Application/FloxLibrary.h"
#include "Flox/Application/native/XServer.h"
#include "Graphics/GraphicsLibrary.h"
#include "Launcher/LauncherLibrary.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/LauncherUILibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Core/Library.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "Zek/Application/Processes.h"

#include <csignal>
#include <cstdlib>

#if defined (__GLIBC__)
 #include <malloc.h>
#endif

#include "PalvoLauncherCommit.h"

namespace launcher
{

namespace
{
    std::atomic<bool> quitRequested { false };

    extern "C" void requestQuit (int)
    {
        quitRequested.store (true);
    }
}

//==============================================================================
/** Turns a quit signal into a quit of the application, on the message thread. */
class PalvoLauncherProgram::QuitSignalTimer : public juce::Timer
{
public:
    QuitSignalTimer()
    {
        std::signal (SIGINT, requestQuit);
        std::signal (SIGTERM, requestQuit);
        startTimer (100);
    }

    ~QuitSignalTimer() override
    {
        std::signal (SIGINT, SIG_DFL);
        std::signal (SIGTERM, SIG_DFL);
    }

    void timerCallback() override
    {
        if (quitRequested.exchange (false))
            juce::JUCEApplicationBase::quit();
    }
};

//==============================================================================
PalvoLauncherProgram::PalvoLauncherProgram()
    : Program (programName, branchName)
{
    setUpServices();
}

PalvoLauncherProgram::PalvoLauncherProgram (MadeByItsClass madeByItsClass)
    : Program (madeByItsClass)
{
    setUpServices();
}

void PalvoLauncherProgram::setUpServices()
{
    softwareVersion.set (programName, branchName, 9, 1, 8, getBuildCommit());

    launcherService.setParent (this);
    uiService.setParent (this);

    instanceHandling.findOthers = [] { return zek::getOtherInstanceProcessIds(); };
    instanceHandling.terminate = [] (std::set<uint32_t>& ids) { return zek::terminateProcesses (ids); };
    instanceHandling.askToKill = []
    {
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon,
                                                   "Launcher is already running",
                                                   "An instance of Launcher is already running do you want to kill it ?",
                                                   "Kill previous instance", "Abort startup", nullptr, nullptr);
    };
}

void PalvoLauncherProgram::limitAllocationArenas()
{
   #if defined (__GLIBC__)
    // An operator's own setting stands.
    if (std::getenv ("MALLOC_ARENA_MAX") == nullptr)
        mallopt (M_ARENA_MAX, maxAllocationArenas);
   #endif
}

juce::String PalvoLauncherProgram::getBuildCommit()
{
    return PALVO_LAUNCHER_COMMIT;
}

PalvoLauncherProgram::~PalvoLauncherProgram()
{
    // In the order of stop, before the members go (the console first, then the launcher service).
    stopServices();
}

zek::Service* PalvoLauncherProgram::findService (const juce::String& name)
{
    if (name == uiService.getServiceName())
        return &uiService;

    return name == launcherService.getServiceName() ? &launcherService : nullptr;
}

zek::Service* PalvoLauncherProgram::getServiceForThread (juce::Thread::ThreadID threadId)
{
    // Until a service has recorded its thread, no thread maps to it; the console is asked first.
    if (threadId == nullptr)
        return nullptr;

    if (uiService.getServiceThreadId() == threadId)
        return &uiService;

    return launcherService.getServiceThreadId() == threadId ? &launcherService : nullptr;
}

bool PalvoLauncherProgram::takeOverFromOtherInstances()
{
    auto others = instanceHandling.findOthers();

    if (others.empty())
        return true;

    const auto abort = []
    {
        if (juce::JUCEApplicationBase::getInstance() != nullptr)
            juce::JUCEApplicationBase::quit();

        return false;
    };

    if (headless)
    {
        // No one can answer a box: the running instance is kept.
        zek::getCurrentExecutionContext().error ("An instance of Launcher is already running: startup aborted (headless, previous instance kept)");
        return abort();
    }

    if (! instanceHandling.askToKill())
        return abort();

    if (! instanceHandling.terminate (others))
    {
        zek::getCurrentExecutionContext().error ("Some of the other processes couldn't be closed please kill them manually and try to restart launcher after that...");
        return abort();
    }

    return true;
}

juce::StringPairArray PalvoLauncherProgram::parseOptions (const juce::String& commandLine)
{
    juce::StringArray tokens;
    tokens.addTokens (commandLine, true);
    tokens.removeEmptyStrings();

    juce::StringPairArray options;

    for (int i = 0; i < tokens.size(); ++i)
    {
        if (! tokens[i].startsWith ("--"))
            continue;

        // A flag (--headless) has no value: the option after it is never taken for one.
        const auto hasValue = i + 1 < tokens.size() && ! tokens[i + 1].startsWith ("--");
        options.set (tokens[i].substring (2), hasValue ? tokens[i + 1].unquoted() : juce::String());
    }

    return options;
}

void PalvoLauncherProgram::applyOptionsToConsoleSettings (const juce::StringPairArray& options,
                                                          PalvoLauncherUIServiceSettings& settings)
{
    if (options.containsKey ("broadcast-port"))
        settings.listeningBroadcastPort.setValue (options["broadcast-port"].getIntValue());
}

void PalvoLauncherProgram::addLibraries (zek::TopLevelLibrary& topLevel)
{
    // Each library may name the classes of those before it: this order is the order of the layers.
    topLevel.addLibrary (std::make_unique<flox::FloxLibrary>());
    topLevel.addLibrary (std::make_unique<LauncherLibrary> (std::make_unique<LauncherUILibrary>()));
    topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
    topLevel.addLibrary (std::make_unique<palvo::PalvoSDKLibrary>());
    topLevel.addLibrary (std::make_unique<PalvoLauncherLibrary>());
}

void PalvoLauncherProgram::removeLibraries (zek::TopLevelLibrary& topLevel)
{
    for (auto* name : { "PalvoLauncher", "PalvoSDK", "Graphics", "Launcher", "Flox" })
        topLevel.removeLibrary (name);
}

void PalvoLauncherProgram::registerLibraries (zek::TopLevelLibrary& topLevel)
{
    addLibraries (topLevel);
}

void PalvoLauncherProgram::unregisterLibraries (zek::TopLevelLibrary& topLevel)
{
    removeLibraries (topLevel);
}

bool PalvoLauncherProgram::start (const juce::String& commandLine)
{
    const auto options = parseOptions (commandLine);
    headless = options.containsKey ("headless");

    if (! takeOverFromOtherInstances())
        return false;

    auto& server = launcherService.getServer();
    server.setBroadcastHost (options["broadcast-host"]);

    if (options.containsKey ("max-connections"))
        server.setMaxConnections (options["max-connections"].getIntValue());

    launcherService.setLauncherPreparation ([options] (ProgramLauncher& launcher)
    {
        auto& settings = launcher.settings;

        if (options.containsKey ("address"))
            settings.serverAddress.localIp.setValue (options["address"], zek::Notify::no);

        if (options.containsKey ("port"))
            settings.serverAddress.localPort.setValue (options["port"].getIntValue(), zek::Notify::no);

        if (options.containsKey ("broadcast-port"))
            settings.broadcastPort.setValue (options["broadcast-port"].getIntValue(), zek::Notify::no);

        if (options.containsKey ("max-extracted-size"))
            settings.maxExtractedSize.setValue ((juce::uint64) juce::jmax ((juce::int64) 0, options["max-extracted-size"].getLargeIntValue()),
                                                zek::Notify::no);
    });

    // The console listens where its launcher sends: the presence port is one setting for both (a
    // port below 1024 needs the right to bind it, which a user's console lacks).
    uiService.setSettingsPreparation ([options] (PalvoLauncherUIServiceSettings& settings)
    {
        applyOptionsToConsoleSettings (options, settings);
    });

    if (options.containsKey ("update-address") || options.containsKey ("update-wildcard"))
    {
        auto source = PalvoLauncherSystemTrayIconComponent::getUpdateSource();

        if (options.containsKey ("update-address"))
            source.address = options["update-address"];

        if (options.containsKey ("update-wildcard"))
            source.wildcard = options["update-wildcard"];

        PalvoLauncherSystemTrayIconComponent::setUpdateSource (source);
    }

    // The launcher's own space is found before the console's mirrors of other launchers.
    addService (launcherService);
    addService (uiService);
    quitTimer = std::make_unique<QuitSignalTimer>();

    if (! headless)
    {
        // A bare X server (no window manager) lacks atoms that JUCE uses unchecked: made first.
        if (windowManagerAtoms == nullptr)
            windowManagerAtoms = flox::native::createWindowManagerAtoms();

        // On this (message) thread; its initialise loads its settings, so the stored choice of
        // launching the local launcher service applies below.
        uiService.attachLogView();

        if (! uiService.start())
            return false;

        if (! uiService.settings.launchLocalServerAtStartup.getValue())
            return true;
    }

    launcherService.attachLogView();

    if (! launcherService.start())
    {
        stopServices();
        return false;
    }

    return true;
}

void PalvoLauncherProgram::stopServices()
{
    // A service never started, or already stopped, is left as it is.
    if (uiService.isRunning())
        uiService.stop (5000);

    launcherService.stop (5000);
}

int PalvoLauncherProgram::stop()
{
    quitTimer.reset();
    stopServices();
    removeService (uiService);
    removeService (launcherService);
    flox::native::closeWindowManagerAtoms (std::exchange (windowManagerAtoms, nullptr));
    return 0;
}

//==============================================================================
PalvoLauncherProgramClass::PalvoLauncherProgramClass()
    : CppClassOf ({ "PalvoProgram", false, {}, {} })
{
}

zek::Object* PalvoLauncherProgramClass::createInstance()
{
    return new PalvoLauncherProgram (PalvoLauncherProgram::MadeByItsClass {});
}

zek::Object* PalvoLauncherProgramClass::getVariable (zek::Object& object, int index)
{
    // Only the variables of "Program": the object has no engine-program members to read.
    auto* programClass = zek::ProgramClass::getInstance();

    if (programClass == nullptr || index < 0 || index >= programClass->getNumVariables())
        return nullptr;

    return programClass->getVariable (object, index);
}

} // namespace launcher
