#pragma once

#include "Launcher/ProgramLauncherService.h"
#include "Zek/Application/Program.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>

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

    Only one launcher runs per machine (per user and data folder): at start the other instances are
    looked for and, when there are some, the operator chooses in a box to kill them or to abort the
    start. Headless, no box can be shown: the start is aborted with an error. An aborted start
    returns false (the application then ends with exit code 255).

    Libraries: "Flox", "Launcher" (with the console's "UI", made here and handed over), "Graphics",
    "PalvoSDK" and "PalvoLauncher" are added in this order and removed by name in the reverse one.
*/
class PalvoLauncherProgram : public zek::Program
{
public:
    PalvoLauncherProgram();
    ~PalvoLauncherProgram() override;

    /** "Palvo Launcher", branch "9.1", 9.1.8, and the commit the program was built from. */
    static constexpr const char* programName = "Palvo Launcher";
    static constexpr const char* branchName = "9.1";

    /** The ten lower-case hexadecimal characters of the commit the build was made from (a fixed
        stamp when the build had no git). */
    static juce::String getBuildCommit();

    /** "launcher" gives the launcher service; any other name, "userinterface" included (the console
        does not exist yet), gives null. Names are compared exactly. */
    zek::Service* findService (const juce::String& name) override;
    /** The launcher service when threadId is the thread it recorded, else null. */
    zek::Service* getServiceForThread (juce::Thread::ThreadID threadId) override;

    //==============================================================================
    /** How the start finds and ends the other instances, and asks whether to: by default zek's
        process search and termination and a modal OK/Cancel box (true for "Kill previous instance").
        A test replaces them; set before start. */
    struct InstanceHandling
    {
        std::function<std::set<uint32_t>()> findOthers;
        std::function<bool (std::set<uint32_t>&)> terminate;
        std::function<bool()> askToKill;
    };

    void setInstanceHandling (InstanceHandling handling)   { instanceHandling = std::move (handling); }

    /** Steps 1 to 3 of the start: true when no other instance runs (any more). Otherwise (start
        aborted, or an instance that could not be ended, which is reported) asks the application to
        quit and returns false. Message thread. */
    bool takeOverFromOtherInstances();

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
    InstanceHandling instanceHandling;
};

} // namespace launcher
