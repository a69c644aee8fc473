#pragma once

#include "Launcher/ProgramLauncherService.h"
#include "PalvoLauncherUIService.h"
#include "Zek/Application/Program.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>

namespace launcher
{

//==============================================================================
/**
    The launcher program: it owns the machine's two services, the launcher service "launcher"
    (launcherService, on its own thread) and the console "userinterface" (uiService, on the message
    thread), built in that order with the program as their owner and destroyed in the reverse one.
    It quits on SIGINT or SIGTERM.

    Start: the other instances first (below), then the console (its log view attached; its window
    stays hidden); when the console's setting launchLocalServerAtStartup is set, the launcher service
    (its log view attached). A console that fails to start fails the start and the launcher service is
    left alone; a launcher service that fails to start stops the console and fails the start. Stop:
    the console, then the launcher service, each with 5000 ms, and 0.

    Command-line options (each followed by its value) set these settings, which the launcher then keeps:
    --address (the adapter the server listens on), --port (its TCP port), --broadcast-port (the UDP
    port of the presence broadcast, and the console's listeningBroadcastPort: the console listens where
    its launcher sends) and --broadcast-host (where presence records go instead of the adapter's
    broadcast address). --update-address and --update-wildcard give where the tray menu's "Check for
    update" looks (see PalvoLauncherSystemTrayIconComponent). --max-connections caps the connections open at once (256 by
    default); it is the machine's own and never a setting a peer can change. --max-extracted-size
    sets the setting maxExtractedSize (bytes), which no peer can change either. --headless (no value)
    runs the launcher service only and never the console, whatever the console's settings say.
    Otherwise the window-manager atoms JUCE expects are made before the console's first window (a
    bare X server has none) and kept until stop.

    Only one launcher runs per machine (per user and data folder): at start the other instances are
    looked for and, when there are some, the operator chooses in a box to kill them or to abort the
    start. Headless, no box can be shown: the start is aborted with an error. An aborted start
    returns false (the application then ends with exit code 255).

    Libraries: "Flox", "Launcher" (with the console's "UI", made here and handed over), "Graphics",
    "PalvoSDK" and "PalvoLauncher" are added in this order and removed by name in the reverse one.

    Made by its class ("PalvoLauncherProgram"), a program is complete, with both services, but only
    describes a program: it never becomes the process's program and starts nothing.
*/
class PalvoLauncherProgram : public zek::Program
{
public:
    PalvoLauncherProgram();
    ~PalvoLauncherProgram() override;

    ProgramLauncherService launcherService;
    PalvoLauncherUIService uiService;

    /** "Palvo Launcher", branch "9.1", 9.1.8, and the commit the program was built from. */
    static constexpr const char* programName = "Palvo Launcher";
    static constexpr const char* branchName = "9.1";

    /** The ten lower-case hexadecimal characters of the commit the build was made from (a fixed
        stamp when the build had no git). */
    static juce::String getBuildCommit();

    /** The most allocation arenas of the C library the program uses (see limitAllocationArenas). */
    static constexpr int maxAllocationArenas = 4;

    /** Caps the C library's allocation arenas at maxAllocationArenas, unless the environment sets
        them (MALLOC_ARENA_MAX). Each connection has a thread of its own, and left alone the C library
        gives every thread that allocates while the others still live an arena of its own, up to
        eight per core, each keeping what its connections left behind: callers that come together
        would make the launcher grow with every burst of them. The main function calls it first,
        before any thread starts (arenas made before stay). Nothing where the C library has no such
        arenas, or the program allocates through a sanitizer. */
    static void limitAllocationArenas();

    /** "userinterface" gives the console, "launcher" the launcher service (started or not); any
        other name gives null. Names are compared exactly. */
    zek::Service* findService (const juce::String& name) override;
    /** The console when threadId is the thread it recorded, else the launcher service when it is the
        one that service recorded, else null. Until a service has recorded a thread, none maps to it. */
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

    /** What the command line's options set in the console's settings: --broadcast-port its
        listeningBroadcastPort (with notification: the console saves it). */
    static void applyOptionsToConsoleSettings (const juce::StringPairArray& options, PalvoLauncherUIServiceSettings& settings);

    /** True after a start whose command line held --headless. Message thread. */
    bool isHeadless() const noexcept    { return headless; }

    /** Adds the program's libraries to topLevel in their order ("Flox", "Launcher" with its "UI",
        "Graphics", "PalvoSDK", "PalvoLauncher"); removeLibraries takes them away by name in the
        reverse order. The program's own registration steps are these; tests that need the
        program's classes without a program call them too. */
    static void addLibraries (zek::TopLevelLibrary& topLevel);
    static void removeLibraries (zek::TopLevelLibrary& topLevel);

protected:
    void registerLibraries (zek::TopLevelLibrary& topLevel) override;
    void unregisterLibraries (zek::TopLevelLibrary& topLevel) override;
    bool start (const juce::String& commandLine) override;
    int stop() override;

private:
    friend class PalvoLauncherProgramClass;
    class QuitSignalTimer;

    /** A program made by its class: complete, never the process's program. */
    explicit PalvoLauncherProgram (MadeByItsClass);
    void setUpServices();
    /** The console, then the launcher service, each with 5000 ms; those not running are left alone. */
    void stopServices();

    std::unique_ptr<QuitSignalTimer> quitTimer;
    bool headless = false;
    InstanceHandling instanceHandling;
    // The window-manager atoms' X connection, while the console may make windows.
    void* windowManagerAtoms = nullptr;
};

//==============================================================================
/**
    The meta-class "PalvoLauncherProgram": base-class expression "PalvoProgram" (the engine's program),
    no variables of its own, not abstract.

    The program is a zek::Program, not an engine program: a reflected variable access reads only
    what it really has. An index below the variables of "Program" (startTime, softwareVersion) gives
    the program's own variable; an index of a variable that "PalvoProgram" declares for the engine's
    program, or any other index, gives null. Engine-program members are never read from it.

    createInstance gives a complete program (both services) that never registers as the process's
    program.
*/
class PalvoLauncherProgramClass : public zek::CppClassOf<PalvoLauncherProgram, PalvoLauncherProgramClass>
{
public:
    PalvoLauncherProgramClass();

    zek::Object* createInstance() override;
    zek::Object* getVariable (zek::Object& object, int index) override;
};

} // namespace launcher
