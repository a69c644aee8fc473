#pragma once

#include "Launcher/LauncherNetworkServer.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <functional>

namespace launcher
{

class ProgramLauncher;

//==============================================================================
/**
    The per-machine service "launcher": it owns the object space "launcher", whose root (uid 1) is
    the machine's ProgramLauncher, mirrors it to every console 20 times a second, accepts the
    consoles on TCP (LauncherNetworkServer), announces itself once a second, and runs the remote
    calls the consoles send, on its own thread.

    The ProgramLauncher exists only between initialise and shutdown: initialise creates it, loads
    the configuration "launcher" into it, removes the staging folders an extraction cut short left
    beside "current", starts the server and, when launchCurrentVersionAtBoot is set, the current
    version; each update dispatches the messages, updates the launcher when its
    period is over and the server, then the service sleeps until the next launcher update is due;
    shutdown stops the server and clears the space.

    A message, a call or a mirroring difference that is due ends the pause early, so that a call is
    answered as soon as it arrives; the launcher's own update (its process and install-folder scans,
    the configuration save, the task steps) keeps its period of idleMilliseconds all the same,
    whatever the number of messages, so that it never sits in front of the calls that follow.
    Its variable: launcherSpace (ObjectSpace).
*/
class ProgramLauncherService : public zek::Service
{
public:
    ProgramLauncherService();
    ~ProgramLauncherService() override;

    zek::ObjectSpace launcherSpace;

    /** The root of launcherSpace, or null outside a run. */
    ProgramLauncher* getProgramLauncher() const;

    LauncherNetworkServer& getServer() noexcept     { return server; }

    /** Called on the service thread once the configuration is loaded, before the server starts (the
        program, or a test, adjusts the launcher there). */
    void setLauncherPreparation (std::function<void (ProgramLauncher&)> preparation);

    /** The pause between two updates, and the period of the launcher's update. */
    static constexpr int idleMilliseconds = 100;
    static constexpr unsigned int mirroringFrequency = 20;

protected:
    bool initialize() override;
    bool update (bool fromServiceLoop) override;
    void idle() override;
    void shutdown() override;

private:
    LauncherNetworkServer server;
    std::function<void (ProgramLauncher&)> launcherPreparation;
    bool serverStarted = false;
    juce::uint32 lastLauncherUpdate = 0;    // millisecond counter at the start of the last one

    void updateLauncher (ProgramLauncher& launcher);
    /** How long until the launcher's next update is due (0 when it is). */
    int getMillisecondsUntilLauncherUpdate() const;
};

/** The meta-class "ProgramLauncherService". */
class ProgramLauncherServiceClass : public zek::CppClassOf<ProgramLauncherService, ProgramLauncherServiceClass>
{
public:
    ProgramLauncherServiceClass();
};

} // namespace launcher
