#pragma once

#include "PalvoSDK/Engine/PalvoProgram.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ThrottledLog.h"

namespace palvo
{

//==============================================================================
/**
    The engine program "Palvo", branch "9.1", 9.1.8 and the commit it was built from. It adds the
    graphics library and "PalvoSDK", loads the plug-ins and runs one logged rendering service:
    caller-driven on the main thread (an off-screen context) when no X display can be opened, else on
    its own thread with its windows. Its data lives in "~/.config/Palvo" ("configs", "logs"), where the
    launcher pushes and clears configurations.

    The command line (see parseCommandLine) may name a project and give the engine server's address
    and port: they replace the loaded "Engine" configuration's network.address for this run only, and
    the file keeps what it said unless the address was changed while running.

    SIGINT and SIGTERM stop it at any moment once the loader has placed it (see catchStopSignals):
    its shutdown saves the configurations it read, whole, and it ends with 0. A stop asked while it
    starts ends the start-up at its next step: before the rendering service is made, or between two
    steps of the service's start (see RenderingService::shouldEndStartUp). A rendering service that
    fails to initialise ends it with 1, the reason on standard error and in the log.

    What the process writes to the debug output, its peers' network faults among them (a frame with
    a wrong magic number, a refused connection), goes to standard error and, as warnings, to the log
    "Diagnostics" beside the others, from its start to its end. A line that names an IPv4 address
    (a peer's fault) reaches that log at most once per address and minute (see zek::ThrottledLog),
    so that no peer can fill the disk through it; and every log file goes on in a new one past its
    size cap, the logs folder being pruned again then (see zek::LoggerThread).
*/
class PalvoEngineProgram : public PalvoProgram
{
public:
    /** What the command line asks for. */
    struct Options
    {
        juce::File project;
        juce::String address;   // empty: the configuration's
        int port = 0;           // 0: the configuration's
    };

    /** Reads the arguments (without the program's own name): a first argument that is no option
        names the project (relative to the working folder), then "--address" followed by an IPv4
        address and "--port" followed by a port from 1 to 65535. False, with error, for anything else:
        an unknown option, a missing or bad value, a second project. */
    static bool parseCommandLine (const juce::StringArray& arguments, Options& options, juce::String& error);

    explicit PalvoEngineProgram (Options options);
    ~PalvoEngineProgram() override;

    static constexpr const char* programName = "Palvo";
    static constexpr const char* branchName = "9.1";

    /** The ten lower-case hexadecimal characters of the commit the build was made from. */
    static juce::String getBuildCommit();

    /** True when an X display can be opened (the service then runs on its own thread). */
    static bool isDisplayReachable();

    /** Makes SIGINT and SIGTERM ask the program to stop, for the rest of the process. The executable
        calls it before anything else of it runs (native/EarlyStopSignals), and the program again
        once JUCE has set its own SIGINT handler. */
    static void catchStopSignals();
    /** True once SIGINT or SIGTERM came. Any thread. */
    static bool isStopRequested() noexcept;

protected:
    bool start (const juce::String& commandLine) override;
    /** Stops the service; 1 when its initialise failed, else 0. */
    int stop() override;

    std::unique_ptr<RenderingService> makeRenderingService (const juce::String& name, const RenderingService::Options& options) override;
    void engineConfigurationLoaded (RenderingService& service, RenderingEngine& engine) override;

private:
    class EngineService;
    class Driver;

    Options options;
    std::unique_ptr<Driver> driver;
    std::unique_ptr<zek::ExecutionContext> diagnosticsLog;
    zek::ThrottledLog peerFaultsLog;
    std::unique_ptr<zek::ScopedDebugOutputCopy> diagnosticsCopy;
    bool initialiseFailed = false;

    // The file's address while the command line's is used, to put it back before the save.
    juce::String storedAddress;
    int storedPort = 0;
    bool addressReplaced = false;

    void putStoredAddressBack (RenderingEngine& engine);
    void serviceEnded();

    JUCE_DECLARE_NON_COPYABLE (PalvoEngineProgram)
};

} // namespace palvo
