#include "Launcher/ProgramLauncherService.h"

#include "Launcher/ProgramLauncher.h"
#include "Launcher/native/MachinePower.h"
#include "Zek/Core/StandardOutputExecutionContextView.h"

namespace launcher
{

ProgramLauncherService::ProgramLauncherService()
    : zek::Service ("launcher")
{
    launcherSpace.name.setValue ("launcher", zek::Notify::no);
    launcherSpace.setParent (this);
    launcherSpace.setOwnerService (this);
    server.setParent (this);
    getExecutionContext().addView (std::make_unique<zek::StandardOutputExecutionContextView>());
}

ProgramLauncherService::~ProgramLauncherService()
{
    // Before the space and the server go: the loop uses them.
    stop (5000);
}

ProgramLauncher* ProgramLauncherService::getProgramLauncher() const
{
    return dynamic_cast<ProgramLauncher*> (launcherSpace.getRoot());
}

void ProgramLauncherService::setLauncherPreparation (std::function<void (ProgramLauncher&)> preparation)
{
    launcherPreparation = std::move (preparation);
}

//==============================================================================
bool ProgramLauncherService::initialize()
{
    if (! zek::Service::initialize())
        return false;

    auto& context = getExecutionContext();

    if (! getMachinePower().enableShutdownPrivilege())
        context.warning ("Could not get privileges for shutdown the machin, won't be able to shutdown or reboot this machine");

    auto* launcherClass = zek::findClass ("ProgramLauncher");
    auto* launcher = launcherClass != nullptr ? dynamic_cast<ProgramLauncher*> (launcherClass->createObject()) : nullptr;

    if (launcher == nullptr)
    {
        context.error ("Could not create the program launcher");
        return false;
    }

    if (! launcher->loadConfigurationFile (context))
        context.information ("No launcher configuration loaded, the default settings apply");

    if (launcherPreparation)
        launcherPreparation (*launcher);

    launcher->settings.keepOwnersSettings();

    // Before anything can be extracted (a start at boot, a call).
    launcher->removePartialExtractions (context);

    launcherSpace.enableMirroring (true, mirroringFrequency);
    launcherSpace.setRootObject (launcher, true);

    updateLauncher (*launcher);

    serverStarted = server.start (context);

    if (! serverStarted)
    {
        // The thread ends without shutdown: leave nothing behind that only shutdown would release.
        launcherSpace.clear();
        launcherSpace.disableMirroring();
        return false;
    }

    if (launcher->settings.launchCurrentVersionAtBoot.getValue() && ! launcher->applicationRunning.getValue())
    {
        if (launcher->currentVersion.get() != nullptr)
            launcher->startCurrentVersion ({}, launcher->status);
        else
            launcher->status.setWarning ("Could not start application at startup because no current version is selected");
    }

    // The loop's first step updates the launcher at once: it sees an engine just started at boot
    // running, so that automatic restart covers it even when it ends soon after.
    lastLauncherUpdate = juce::Time::getMillisecondCounter() - (juce::uint32) idleMilliseconds;
    return true;
}

bool ProgramLauncherService::update (bool fromServiceLoop)
{
    if (! zek::Service::update (fromServiceLoop))
        return false;

    // A message ends the pause: the launcher's update runs only when its period is over, not once
    // per message, so that a stream of calls neither waits behind its scans nor multiplies them.
    if (auto* launcher = getProgramLauncher(); launcher != nullptr && getMillisecondsUntilLauncherUpdate() == 0)
        updateLauncher (*launcher);

    server.update();
    return true;
}

void ProgramLauncherService::updateLauncher (ProgramLauncher& launcher)
{
    lastLauncherUpdate = juce::Time::getMillisecondCounter();
    launcher.update (getExecutionContext());
}

int ProgramLauncherService::getMillisecondsUntilLauncherUpdate() const
{
    const auto elapsed = juce::Time::getMillisecondCounter() - lastLauncherUpdate;
    return elapsed >= (juce::uint32) idleMilliseconds ? 0 : idleMilliseconds - (int) elapsed;
}

void ProgramLauncherService::idle()
{
    // Until the launcher's next update is due; the pause ends early for a message, a call or a
    // mirroring difference that is due.
    waitForWork (juce::jmax (1, getMillisecondsUntilLauncherUpdate()));
}

void ProgramLauncherService::shutdown()
{
    auto& context = getExecutionContext();

    if (serverStarted)
        server.stop (context);

    serverStarted = false;

    // Cleared while still mirrored, so that the consoles are told.
    launcherSpace.clear();
    launcherSpace.disableMirroring();

    zek::Service::shutdown();
}

//==============================================================================
ProgramLauncherServiceClass::ProgramLauncherServiceClass()
    : CppClassOf ({ "Service", false, {}, { ZEK_VARIABLE (ProgramLauncherService, launcherSpace, "ObjectSpace", false) } })
{
}

} // namespace launcher
