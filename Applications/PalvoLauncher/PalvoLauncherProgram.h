#pragma once

#include "Launcher/ProgramLauncherService.h"
#include "Zek/Application/Program.h"

#include <atomic>

namespace launcher
{

//==============================================================================
/**
    The launcher program run headless: it owns the machine's "launcher" service, starts it at
    start-up and stops it at shutdown, and quits on SIGINT or SIGTERM.

    Command-line options (each followed by its value) set these settings, which the launcher then keeps:
    --address (the adapter the server listens on), --port (its TCP port), --broadcast-port (the UDP
    port of the presence broadcast) and --broadcast-host (where presence records go instead of the
    adapter's broadcast address). --max-connections caps the connections open at once (256 by
    default); it is the machine's own and never a setting a peer can change. --headless (no value)
    runs the launcher service only and never the console, whatever the console's settings say; the
    console does not exist yet, so today every run is headless.

    Libraries: "Flox", "Launcher" (with the console's "UI", made here and handed over), "Graphics",
    "PalvoSDK" and "PalvoLauncher" are added in this order and removed by name in the reverse one.
*/
class PalvoLauncherProgram : public zek::Program
{
public:
    PalvoLauncherProgram();
    ~PalvoLauncherProgram() override;

    zek::Service* findService (const juce::String& name) override;

    /** The options of a command line: name (without "--") to value; unknown names are kept too. An
        option followed by another option, or by nothing, is a flag with an empty value. */
    static juce::StringPairArray parseOptions (const juce::String& commandLine);

    /** True after a start whose command line held --headless. Message thread. */
    bool isHeadless() const noexcept    { return headless; }

protected:
    void registerLibraries (zek::TopLevelLibrary& topLevel) override;
    void unregisterLibraries (zek::TopLevelLibrary& topLevel) override;
    bool start (const juce::String& commandLine) override;
    int stop() override;

private:
    class QuitSignalTimer;

    ProgramLauncherService service;
    std::unique_ptr<QuitSignalTimer> quitTimer;
    bool headless = false;
};

} // namespace launcher
