// The launcher program as a console meets it: PalvoLauncher started as scripts/run starts it (its
// own process, 127.0.0.1, presence sent to 127.0.0.1), with a home folder of its own.
//
// - launcherRemoteCall/16: a remote call from a client to the launcher and its answer back, beside a
//   raw TCP ping-pong of 16 bytes in the same run, alternating; "ratio" = call time / ping-pong time
//   (goal: within 2).
// - launcherIdleConnections/200: the launcher's processor time while 200 connections stay open and
//   quiet, per connection, beside its time with none; "cpu_per_connection_percent" and "ratio"
//   (load with the connections / load without: goal about 1).
// - launcherMemoryAfterFailingCalls/20000: the launcher's resident memory after 20,000 calls for a
//   custom command that is not configured (each leaves a failed task), beside its memory after the
//   first 100 such calls in the same run; "growth_mb" and "ratio" = after / reference (goal: within a
//   few MB, a ratio about 1).
// - launcherStopDuringExtraction/150000: SIGTERM to the end of the process while the launcher
//   extracts an install of 150,000 files, beside SIGTERM to the end of an idle launcher in the same
//   run; "stop_ms", "idle_stop_ms" and "ratio" (goal: the stop within one second).
// - launcherEngineRestart: an engine killed with SIGKILL, to the restarted engine seen in /proc,
//   beside the same stub started directly and seen the same way; "ratio" = restart / direct start
//   (goal: within 200 ms of the exit).
// - consoleSpoofedPresence/20: the program with its console (on the display of DISPLAY, else on an
//   Xvfb of its own) while 20 senders that are no launcher announce one each, every 250 ms, from
//   addresses of the console's allowed networks (127.0.0.2 and up), beside its load while only its
//   own launcher announces itself; "idle_load_percent", "spoofed_load_percent", "threads" and
//   "ratio" = spoofed / idle (goal: within 2).
// - consoleRefusedSenders/20: the same console, whose allowedNetworks is 127.0.0.0/24, while 20
//   senders from 127.0.1.x announce launchers every 250 ms, beside its load while only its own
//   launcher announces itself; "idle_load_percent", "refused_load_percent", "boxes" (windows of the
//   console's besides its main window at the end; a box is a failure) and "ratio" = refused / idle
//   (goal: at most 1.5, and no box).
// - consoleWithOneLauncherGone/2: a console's processor time (this process: one launcher client per
//   launcher, stepped every 20 ms as the console steps them) over two seconds with two launchers
//   up, beside two seconds once one launcher process was killed (its host, 127.0.0.1, still up) and
//   the console has been trying to reach it for four seconds; "gone_median_ms", "up_median_ms" and
//   "ratio" = gone / up (goal: within 2).

#include "BenchmarkRemoteCalls.h"
#include "BenchmarkStatistics.h"
#include "BenchmarkStubEngine.h"

#include "Flox/Application/Tests/XServerAtoms.h"

#include "Launcher/LauncherClient.h"
#include "Launcher/LauncherLibrary.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/Tests/LauncherProgramSpawn.h"
#include "Launcher/native/EngineProcess.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/NetworkServerInformation.h"
#include "Zek/Network/RemoteCallReturnCallback.h"
#include "Zek/Network/Service.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef PALVO_LAUNCHER_EXECUTABLE
 #error "the benchmark needs the path of the PalvoLauncher executable"
#endif

namespace
{
using zek::benchmarks::Decoding;
using zek::benchmarks::findFreePort;
using zek::benchmarks::median;
using zek::benchmarks::RawPingPong;
using zek::benchmarks::ResultWaiter;
using zek::benchmarks::ServiceWithoutWork;
using Clock = std::chrono::steady_clock;

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds (timeoutMs);

    while (! condition())
    {
        if (Clock::now() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return true;
}

//==============================================================================
/** One run of PalvoLauncher in a home folder of its own, killed when this goes. */
class LauncherRun
{
public:
    LauncherRun()
        : home (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("LauncherServiceBenchmark", {}, false)),
          tcpPort (findFreePort()), presencePort (findFreePort())
    {
        home.createDirectory();
    }

    ~LauncherRun()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }

        home.deleteRecursively();
    }

    juce::File getInstallFolder() const     { return home.getChildFile ("Palvo"); }

    /** Writes the configuration the program reads at start-up. */
    bool writeSettings (launcher::ProgramLauncher& programLauncher)
    {
        auto& settings = programLauncher.settings;
        settings.serverAddress.localIp.setValue ("127.0.0.1", zek::Notify::no);
        settings.serverAddress.localPort.setValue (tcpPort, zek::Notify::no);
        settings.broadcastPort.setValue (presencePort, zek::Notify::no);
        zek::ExecutionContext context;
        const auto file = home.getChildFile (".config/Palvo Launcher/configs/launcher_9_1_8.configuration");
        return file.getParentDirectory().createDirectory()
            && programLauncher.createConfigurationState()->writeToFile (context, file);
    }

    /** Starts the program with the options scripts/run gives it (headless unless withConsole);
        true once it accepts connections. */
    bool start()
    {
        launcher::test::LauncherSpawnOptions options;
        options.headless = ! withConsole;
        pid = launcher::test::spawnLauncherProgram (PALVO_LAUNCHER_EXECUTABLE, tcpPort, presencePort, home, "/dev/null", options);

        if (pid == 0)
            return false;

        return waitUntil ([this] { juce::StreamingSocket probe; return probe.connect ("127.0.0.1", tcpPort, 100); }, 15000);
    }

    /** Writes the settings and starts the program; false, with the benchmark skipped, when it does not
        start. */
    bool startOrSkip (launcher::ProgramLauncher& programLauncher, benchmark::State& state)
    {
        if (writeSettings (programLauncher) && start())
            return true;

        state.SkipWithError ("the launcher did not start");
        return false;
    }

    /** The same with the settings a new install starts with. */
    bool startOrSkip (benchmark::State& state)
    {
        launcher::ProgramLauncher defaults;
        return startOrSkip (defaults, state);
    }

    /** The processor time of the process in seconds (user and system). */
    double readCpuSeconds() const
    {
        return (double) juce::jmax ((juce::int64) 0, launcher::test::readProcessCpuTicks (pid)) / (double) sysconf (_SC_CLK_TCK);
    }

    /** The load of the process over seconds, as a fraction of one core. */
    double measureLoad (double seconds) const
    {
        const auto before = readCpuSeconds();
        std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
        return (readCpuSeconds() - before) / seconds;
    }

    juce::File home;
    int tcpPort, presencePort;
    pid_t pid = 0;
    bool withConsole = false;
};

/** A program with a service "caller" connected to the launcher on port: toLauncher reaches its
    service "launcher". Disconnected when it goes. */
struct LauncherCaller
{
    explicit LauncherCaller (int port)
    {
        program.addService (caller);
        caller.start();
        client.connection.setListener (&decoding);
        client.connect (zek::HostIdentifier ("127.0.0.1"), zek::NetworkAddress ("127.0.0.1", port));
        client.waitUntilConnected (5000);
        toLauncher = client.connection.getMessageProcessor ("caller", "launcher");
    }

    ~LauncherCaller()
    {
        client.stop (4000);
        client.connection.setListener (nullptr);
        caller.stop (4000);
    }

    zek::Program program { "launcher benchmark" };
    ServiceWithoutWork caller { "caller" };
    zek::NetworkClient client;
    Decoding decoding;
    zek::MessageProcessor* toLauncher = nullptr;
};

/** The object model with the launcher's classes, for the length of a benchmark. */
struct LauncherModel
{
    LauncherModel()     { zek::initializeObjectModel().addLibrary (std::make_unique<launcher::LauncherLibrary>()); }

    ~LauncherModel()
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Launcher");
        }

        zek::shutdownObjectModel();
    }
};

//==============================================================================
void launcherRemoteCall (benchmark::State& state)
{
    LauncherModel model;

    {
        LauncherRun run;

        if (! run.startOrSkip (state))
            return;

        LauncherCaller launcherCaller (run.tcpPort);
        auto* toLauncher = launcherCaller.toLauncher;

        // Answered at once, without touching the disk.
        launcher::InstallNewVersionRemoteCall call;
        launcher::parseVersionText ("Palvo-9.1-9.3.0", call.version);
        RawPingPong raw ((int) state.range (0));
        ResultWaiter waiter;
        std::vector<double> callSamples, rawSamples;

        for (auto _ : state)
        {
            const auto t0 = Clock::now();
            toLauncher->callRemote (call, &waiter);

            if (! waiter.arrived.wait (5000))
            {
                state.SkipWithError ("a remote call got no answer");
                break;
            }

            const auto t1 = Clock::now();

            if (! raw.roundTrip())
            {
                state.SkipWithError ("the raw ping-pong failed");
                break;
            }

            const auto t2 = Clock::now();
            callSamples.push_back (std::chrono::duration<double> (t1 - t0).count());
            rawSamples.push_back (std::chrono::duration<double> (t2 - t1).count());
        }

        zek::benchmarks::reportMedianRatio (state, "call", callSamples, "raw", rawSamples, zek::benchmarks::microseconds);
    }
}

BENCHMARK (launcherRemoteCall)->Arg (16)->Unit (benchmark::kMicrosecond)->UseRealTime()->MinTime (zek::benchmarks::minTime (2.0));

//==============================================================================
void launcherIdleConnections (benchmark::State& state)
{
    LauncherModel model;
    LauncherRun run;

    if (! run.startOrSkip (state))
        return;

    const auto numConnections = (int) state.range (0);
    const double holdSeconds = zek::benchmarks::holdTime (2.0);

    std::vector<double> idleLoads, connectedLoads;

    for (auto _ : state)
    {
        idleLoads.push_back (run.measureLoad (holdSeconds));

        std::vector<std::unique_ptr<juce::StreamingSocket>> sockets;

        for (int i = 0; i < numConnections; ++i)
        {
            sockets.push_back (std::make_unique<juce::StreamingSocket>());
            sockets.back()->connect ("127.0.0.1", run.tcpPort, 1000);
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        connectedLoads.push_back (run.measureLoad (holdSeconds));
        state.SetIterationTime (2 * holdSeconds);
    }

    const auto idle = median (idleLoads);
    const auto connected = median (connectedLoads);
    state.counters["idle_load_percent"] = 100.0 * idle;
    state.counters["connected_load_percent"] = 100.0 * connected;
    state.counters["cpu_per_connection_percent"] = 100.0 * juce::jmax (0.0, connected - idle) / numConnections;
    state.counters["ratio"] = idle > 0.0 ? connected / idle : 0.0;
}

BENCHMARK (launcherIdleConnections)->Arg (200)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (3));

//==============================================================================
/** What a console runs for its launchers, without its window: one client per launcher, stepped on
    the console's thread every 20 ms with the console's time-outs. */
class ConsoleClients : public zek::Service
{
public:
    ConsoleClients() : zek::Service ("console") {}

    ~ConsoleClients() override
    {
        stop (4000);

        for (auto* client : clients)
            client->destroy();
    }

    /** A client of the launcher on port (before start). */
    void add (int port)
    {
        auto* client = new launcher::LauncherClient();
        client->connect (juce::SystemStats::getComputerName(), zek::NetworkAddress ("127.0.0.1", 0), port);
        clients.push_back (client);
    }

    std::atomic<int> connected { 0 };

protected:
    bool update (bool fromServiceLoop) override
    {
        if (! zek::Service::update (fromServiceLoop))
            return false;

        int count = 0;

        for (auto* client : clients)
        {
            client->update (getExecutionContext(), 2.0, 2.0);
            count += client->isConnected() ? 1 : 0;
        }

        connected = count;
        return true;
    }

    void idle() override    { waitForWork (20); }

private:
    std::vector<launcher::LauncherClient*> clients;
};

void consoleWithOneLauncherGone (benchmark::State& state)
{
    LauncherModel model;
    const auto numLaunchers = (int) state.range (0);
    std::vector<std::unique_ptr<LauncherRun>> runs;

    for (int i = 0; i < numLaunchers; ++i)
    {
        runs.push_back (std::make_unique<LauncherRun>());

        if (! runs.back()->startOrSkip (state))
            return;
    }

    std::vector<double> upSamples, goneSamples;
    const double holdSeconds = zek::benchmarks::holdTime (2.0);

    for (auto _ : state)
    {
        // A fresh console each time: the lost launcher's client starts from its first retry.
        zek::Program program { "console benchmark" };
        ConsoleClients console;

        for (auto& run : runs)
            console.add (run->tcpPort);

        program.addService (console);
        console.start();

        if (! waitUntil ([&] { return console.connected.load() == numLaunchers; }, 10000))
        {
            state.SkipWithError ("the console did not reach every launcher");
            break;
        }

        std::this_thread::sleep_for (std::chrono::seconds (1));     // the mirrors arrived
        upSamples.push_back (zek::benchmarks::cpuSecondsOver (holdSeconds));

        // One launcher process gone while its host stays up, measured once the client has been
        // trying again for a while, as an operator meets it.
        auto& lost = *runs.back();
        ::kill (lost.pid, SIGKILL);
        ::waitpid (lost.pid, nullptr, 0);
        lost.pid = 0;
        std::this_thread::sleep_for (std::chrono::duration<double> (2 * holdSeconds));
        goneSamples.push_back (zek::benchmarks::cpuSecondsOver (holdSeconds));

        console.stop (4000);
        program.removeService (console);
        state.SetIterationTime (2 * holdSeconds);

        if (! lost.start())
        {
            state.SkipWithError ("the lost launcher did not start again");
            break;
        }
    }

    zek::benchmarks::reportMedianRatio (state, "gone", goneSamples, "up", upSamples, zek::benchmarks::milliseconds);
}

BENCHMARK (consoleWithOneLauncherGone)->Arg (2)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (3));

//==============================================================================
/** Counts the answers to remote calls, and releases them. */
struct AnswerCounter : public zek::RemoteCallReturnCallback
{
    ~AnswerCounter() override   { stopReceivingResults(); }

    void resultReceived (juce::uint64, zek::Object* result) override
    {
        if (result != nullptr)
            result->destroy();

        ++answers;
    }

    std::atomic<int> answers { 0 };
};

/** The resident memory of the process in MB, -1 when it cannot be read. */
double readResidentMegabytes (pid_t pid)
{
    const auto kilobytes = launcher::test::readProcessStatusValue (pid, "VmRSS");
    return kilobytes < 0 ? -1.0 : (double) kilobytes / 1024.0;
}

void launcherMemoryAfterFailingCalls (benchmark::State& state)
{
    LauncherModel model;
    LauncherRun run;

    if (! run.startOrSkip (state))
        return;

    LauncherCaller launcherCaller (run.tcpPort);
    auto* toLauncher = launcherCaller.toLauncher;

    const auto numCalls = (int) state.range (0);
    constexpr int referenceCalls = 100;
    constexpr int batch = 250;
    AnswerCounter counter;
    launcher::StartCustomCommandRemoteCall call;
    double reference = 0.0, after = 0.0;

    // Sends calls up to total (in batches, each waited for), then lets the launcher step its tasks.
    auto callUpTo = [&] (int total)
    {
        for (int sent = counter.answers.load(); sent < total;)
        {
            const auto target = juce::jmin (total, sent + batch);

            for (; sent < target; ++sent)
            {
                call.commandName.setValue ("missing " + juce::String (sent), zek::Notify::no);
                toLauncher->callRemote (call, &counter);
            }

            if (! waitUntil ([&] { return counter.answers.load() >= target; }, 20000))
                return false;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (1000));
        return true;
    };

    for (auto _ : state)
    {
        const auto start = Clock::now();

        if (! callUpTo (referenceCalls))
        {
            state.SkipWithError ("the launcher stopped answering");
            break;
        }

        reference = readResidentMegabytes (run.pid);

        if (! callUpTo (numCalls))
        {
            state.SkipWithError ("the launcher stopped answering");
            break;
        }

        after = readResidentMegabytes (run.pid);
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
    }

    state.counters["reference_mb"] = reference;
    state.counters["after_mb"] = after;
    state.counters["growth_mb"] = after - reference;
    state.counters["ratio"] = reference > 0.0 ? after / reference : 0.0;
}

BENCHMARK (launcherMemoryAfterFailingCalls)->Arg (20000)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);

//==============================================================================
/** Sends SIGTERM and waits for the end: the seconds it took, or -1 after timeoutMs. */
double stopWithSigterm (LauncherRun& run, int timeoutMs)
{
    const auto start = Clock::now();
    ::kill (run.pid, SIGTERM);

    while (::waitpid (run.pid, nullptr, WNOHANG) != run.pid)
    {
        if (Clock::now() - start > std::chrono::milliseconds (timeoutMs))
            return -1.0;

        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }

    run.pid = 0;
    return std::chrono::duration<double> (Clock::now() - start).count();
}

void launcherStopDuringExtraction (benchmark::State& state)
{
    LauncherModel model;
    const auto numFiles = (int) state.range (0);
    const juce::String versionText ("Palvo-9.1-9.1.8.abcdef"), name ("PvExtractBench");
    std::vector<double> stopSamples, idleSamples;

    // The install: the engine and many small files under a root folder named like the zip.
    const auto work = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ExtractStopBench", {}, false);
    const auto zip = work.getChildFile (versionText + ".zip");
    {
        work.createDirectory();
        juce::ZipFile::Builder builder;
        const juce::String script ("#!/bin/sh\nsleep 60\n");
        builder.addEntry (new juce::MemoryInputStream (script.toRawUTF8(), script.getNumBytesAsUTF8(), true), 0,
                          versionText + "/" + name, juce::Time::getCurrentTime());

        for (int i = 0; i < numFiles; ++i)
            builder.addEntry (new juce::MemoryInputStream ("data", 4, true), 0,
                              versionText + "/data/" + juce::String (i / 1000) + "/f" + juce::String (i), juce::Time::getCurrentTime());

        juce::FileOutputStream out (zip);
        builder.writeToStream (out, nullptr);
    }

    for (auto _ : state)
    {
        {
            LauncherRun idle;

            if (! idle.startOrSkip (state))
                break;

            std::this_thread::sleep_for (std::chrono::milliseconds (300));
            idleSamples.push_back (stopWithSigterm (idle, 10000));
        }

        LauncherRun run;
        const auto folder = run.getInstallFolder();
        folder.getChildFile ("stable").createDirectory();
        zip.copyFileTo (folder.getChildFile ("stable/" + versionText + ".zip"));

        {
            launcher::ProgramLauncher settingsHolder;
            settingsHolder.settings.folder.setFile (folder, zek::Notify::no);
            settingsHolder.settings.executableName.set (name);
            settingsHolder.settings.launchCurrentVersionAtBoot.setValue (false, zek::Notify::no);

            if (! run.startOrSkip (settingsHolder, state))
                break;
        }

        bool started = false;

        {
            LauncherCaller launcherCaller (run.tcpPort);
            launcher::StartApplicationRemoteCall start;
            launcher::parseVersionText (versionText, start.version);
            ResultWaiter waiter;
            launcherCaller.toLauncher->callRemote (start, &waiter);
            waiter.arrived.wait (10000);

            // Stopped once a tenth of the files are out.
            const auto staging = folder.getChildFile ("current.partial/data");
            started = waitUntil ([&] { return staging.getChildFile (juce::String (numFiles / 10000)).isDirectory(); }, 60000);
        }

        if (! started)
        {
            state.SkipWithError ("the extraction did not begin");
            break;
        }

        const auto stopTime = stopWithSigterm (run, 20000);
        state.SetIterationTime (juce::jmax (0.0, stopTime));
        stopSamples.push_back (stopTime);
    }

    work.deleteRecursively();

    if (stopSamples.empty() || idleSamples.empty())
        return;

    state.counters["stop_ms"] = 1000.0 * median (stopSamples);
    state.counters["idle_stop_ms"] = 1000.0 * median (idleSamples);
    state.counters["ratio"] = median (idleSamples) > 0.0 ? median (stopSamples) / median (idleSamples) : 0.0;
}

BENCHMARK (launcherStopDuringExtraction)->Arg (150000)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (2));

//==============================================================================
void launcherEngineRestart (benchmark::State& state)
{
    LauncherModel model;
    LauncherRun run;
    const juce::String name ("PvServiceBench");
    const auto folder = run.getInstallFolder();
    const auto stub = zek::benchmarks::makeStubEngineInstall (folder, name);

    {
        // The settings as an operator leaves them: this version current, started at boot, restarted
        // when it crashes.
        launcher::ProgramLauncher settingsHolder;
        settingsHolder.settings.launchCurrentVersionAtBoot.setValue (true);
        zek::benchmarks::makeStubEngineCurrent (settingsHolder, folder, name);

        if (! run.startOrSkip (settingsHolder, state))
            return;
    }

    auto findEngines = [&] { return launcher::findProcessesByName (name); };

    auto waitForNew = [&] (const std::vector<int>& previous)
    {
        return waitUntil ([&] { auto found = findEngines(); return ! found.empty() && found != previous; }, 5000);
    };

    auto killAndWait = [] (const std::vector<int>& pids)
    {
        for (auto p : pids)
        {
            // The whole session, as a crash of the engine leaves it: the stub is a shell whose sleep
            // would otherwise keep the session, and so the engine, alive for the launcher.
            ::kill (-p, SIGKILL);
            ::kill (p, SIGKILL);
            waitUntil ([p] { return ! juce::File ("/proc/" + juce::String (p)).exists()
                                    || juce::File ("/proc/" + juce::String (p) + "/stat").loadFileAsString()
                                           .fromLastOccurrenceOf (")", false, false).trimStart().startsWithChar ('Z'); }, 5000);
        }
    };

    if (! waitForNew ({}))
    {
        state.SkipWithError ("the launcher did not start the engine at boot");
        return;
    }

    std::vector<double> restartSamples, spawnSamples;

    for (auto _ : state)
    {
        const auto running = findEngines();
        killAndWait (running);
        const auto restartStart = Clock::now();

        if (! waitForNew (running))
        {
            state.SkipWithError ("the engine was not restarted");
            break;
        }

        const std::chrono::duration<double> restartTime = Clock::now() - restartStart;
        state.SetIterationTime (restartTime.count());
        restartSamples.push_back (restartTime.count());

        const auto restarted = findEngines();
        const auto spawnStart = Clock::now();
        int directPid = 0;

        if (launcher::startEngineProcess (stub, {}, directPid).isNotEmpty() || ! waitForNew (restarted))
        {
            state.SkipWithError ("the stub engine could not be started directly");
            break;
        }

        spawnSamples.push_back (std::chrono::duration<double> (Clock::now() - spawnStart).count());
        killAndWait ({ directPid });
        launcher::reapFinishedEngineProcesses();
    }

    zek::benchmarks::reportMedianRatio (state, "restart", restartSamples, "spawn", spawnSamples, zek::benchmarks::milliseconds);

    killAndWait (findEngines());
}

// Fewer kills than the launcher's crash-loop guard allows in its window: the tenth quick exit in a row
// would turn automatic restart off, as it should for an engine that keeps crashing.
BENCHMARK (launcherEngineRestart)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (8));

//==============================================================================
/** An X server for the console's window: the one DISPLAY names, else an Xvfb of this benchmark's
    own (on a display number it picks), named by DISPLAY while this lives. */
class ConsoleDisplay
{
public:
    ConsoleDisplay()
    {
        if (const char* display = std::getenv ("DISPLAY"); display != nullptr && *display != 0)
        {
            ready = true;
            return;
        }

        int fds[2];

        if (::pipe (fds) != 0)
            return;

        const auto fdText = std::to_string (fds[1]);
        std::vector<std::string> arguments { "/usr/bin/Xvfb", "-displayfd", fdText, "-screen", "0", "1280x800x24", "-nolisten", "tcp" };
        std::vector<char*> argv;

        for (auto& a : arguments)
            argv.push_back (a.data());

        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addclose (&actions, fds[0]);
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
        const auto spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy (&actions);
        ::close (fds[1]);

        if (! spawned)
        {
            pid = 0;
            ::close (fds[0]);
            return;
        }

        // The server writes its display number, then a new line, once it accepts clients.
        std::string number;
        pollfd p { fds[0], POLLIN, 0 };

        while (::poll (&p, 1, 10000) == 1)
        {
            char c = 0;

            if (::read (fds[0], &c, 1) != 1 || c == '\n')
                break;

            number += c;
        }

        ::close (fds[0]);

        if (number.empty())
            return;

        ::setenv ("DISPLAY", (":" + number).c_str(), 1);
        ownDisplay = ready = true;
    }

    ~ConsoleDisplay()
    {
        if (ownDisplay)
            ::unsetenv ("DISPLAY");

        if (pid > 0)
        {
            ::kill (pid, SIGTERM);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool ready = false;

private:
    pid_t pid = 0;
    bool ownDisplay = false;
};

/** Senders that announce launchers that do not exist: each from an address of the loopback of its
    own (firstAddress + "." + 2 + i), under a host name of its own. */
class SpoofedPresence
{
public:
    SpoofedPresence (int count, int toPort, const juce::String& network = "127.0.0")
        : port (toPort)
    {
        for (int i = 0; i < count; ++i)
        {
            zek::NetworkServerInformation record;
            record.fill();
            record.hostName.setValue ("spoofed-" + juce::String (i));
            dynamic_cast<zek::SoftwareVersion&> (record.getSoftwareVersion()).set ("Palvo Launcher", "9.1", 9, 1, 8, "0123456789");
            const auto state = zek::Object::exportState (record, false, true);
            juce::MemoryOutputStream block;

            auto sender = std::make_unique<Sender>();

            if (state == nullptr || ! state->writeBinary (block)
                || ! sender->socket.bindToPort (0, network + "." + juce::String (2 + i)))
                continue;

            sender->datagram = block.getMemoryBlock();
            senders.push_back (std::move (sender));
        }
    }

    int getNumSenders() const noexcept      { return (int) senders.size(); }

    /** One datagram from each sender. */
    void announce()
    {
        for (auto& sender : senders)
            sender->socket.write ("127.0.0.1", port, sender->datagram.getData(), (int) sender->datagram.getSize());
    }

private:
    struct Sender
    {
        juce::DatagramSocket socket;
        juce::MemoryBlock datagram;
    };

    int port;
    std::vector<std::unique_ptr<Sender>> senders;
};

void consoleSpoofedPresence (benchmark::State& state)
{
    ConsoleDisplay display;

    if (! display.ready)
    {
        state.SkipWithError ("no X server for the console (neither DISPLAY nor /usr/bin/Xvfb)");
        return;
    }

    LauncherModel model;
    LauncherRun run;
    run.withConsole = true;

    if (! run.startOrSkip (state))
        return;

    // The console finds its own launcher, connects and mirrors it before anything is measured.
    std::this_thread::sleep_for (std::chrono::seconds (3));

    const double holdSeconds = zek::benchmarks::holdTime (3.0);
    constexpr int announcePeriodMs = 250;
    std::vector<double> idleLoads, spoofedLoads;
    juce::int64 threads = 0;

    // The load over holdSeconds while the senders announce every announcePeriodMs.
    auto loadWhileAnnouncing = [&] (SpoofedPresence& spoofed)
    {
        const auto before = run.readCpuSeconds();
        const auto start = Clock::now();

        while (Clock::now() - start < std::chrono::duration<double> (holdSeconds))
        {
            spoofed.announce();
            std::this_thread::sleep_for (std::chrono::milliseconds (announcePeriodMs));
        }

        return (run.readCpuSeconds() - before) / std::chrono::duration<double> (Clock::now() - start).count();
    };

    SpoofedPresence spoofed ((int) state.range (0), run.presencePort);

    if (spoofed.getNumSenders() != (int) state.range (0))
    {
        state.SkipWithError ("the senders could not bind their loopback addresses");
        return;
    }

    for (auto _ : state)
    {
        idleLoads.push_back (run.measureLoad (holdSeconds));

        // The first announcements make the clients; their connections fail and are tried again.
        spoofed.announce();
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        spoofedLoads.push_back (loadWhileAnnouncing (spoofed));
        threads = juce::jmax (threads, launcher::test::readProcessStatusValue (run.pid, "Threads"));
        state.SetIterationTime (2 * holdSeconds);
    }

    if (::waitpid (run.pid, nullptr, WNOHANG) == run.pid)
    {
        run.pid = 0;
        state.SkipWithError ("the console ended during the run");
        return;
    }

    const auto idle = median (idleLoads);
    const auto spoofedLoad = median (spoofedLoads);
    state.counters["idle_load_percent"] = 100.0 * idle;
    state.counters["spoofed_load_percent"] = 100.0 * spoofedLoad;
    state.counters["threads"] = (double) threads;
    state.counters["ratio"] = idle > 0.0 ? spoofedLoad / idle : 0.0;
}

BENCHMARK (consoleSpoofedPresence)->Arg (20)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (3));

void consoleRefusedSenders (benchmark::State& state)
{
    ConsoleDisplay display;

    if (! display.ready)
    {
        state.SkipWithError ("no X server for the console (neither DISPLAY nor /usr/bin/Xvfb)");
        return;
    }

    LauncherModel model;
    LauncherRun run;
    run.withConsole = true;

    // The console takes 127.0.0.0/24 only, and hears engines on a port of its own.
    const auto consoleSettings = run.home.getChildFile (".config/Palvo Launcher/configs/userinterface_9_1_8.configuration");

    if (! consoleSettings.getParentDirectory().createDirectory()
        || ! consoleSettings.replaceWithText ("'PalvoLauncherUIServiceSettings \n{\n  allowedNetworks = \"127.0.0.0/24\",\n"
                                              "  listeningApplicationServerBroadcastPort = " + juce::String (findFreePort()) + "\n}\n"))
    {
        state.SkipWithError ("the console's settings could not be written");
        return;
    }

    if (! run.startOrSkip (state))
        return;

    // Its own launcher found, connected and mirrored, its window shown (no tray here).
    std::this_thread::sleep_for (std::chrono::seconds (3));
    const auto windowsBefore = flox::test::countViewableTopLevelWindowsOfProcess (run.pid);

    const double holdSeconds = zek::benchmarks::holdTime (3.0);
    constexpr int announcePeriodMs = 250;
    std::vector<double> idleLoads, refusedLoads;
    SpoofedPresence refused ((int) state.range (0), run.presencePort, "127.0.1");

    if (refused.getNumSenders() != (int) state.range (0))
    {
        state.SkipWithError ("the senders could not bind their loopback addresses");
        return;
    }

    for (auto _ : state)
    {
        idleLoads.push_back (run.measureLoad (holdSeconds));

        const auto before = run.readCpuSeconds();
        const auto start = Clock::now();

        while (Clock::now() - start < std::chrono::duration<double> (holdSeconds))
        {
            refused.announce();
            std::this_thread::sleep_for (std::chrono::milliseconds (announcePeriodMs));
        }

        refusedLoads.push_back ((run.readCpuSeconds() - before) / std::chrono::duration<double> (Clock::now() - start).count());
        state.SetIterationTime (2 * holdSeconds);
    }

    if (::waitpid (run.pid, nullptr, WNOHANG) == run.pid)
    {
        run.pid = 0;
        state.SkipWithError ("the console ended during the run");
        return;
    }

    const auto boxes = flox::test::countViewableTopLevelWindowsOfProcess (run.pid) - windowsBefore;
    const auto idle = median (idleLoads);
    const auto refusedLoad = median (refusedLoads);
    state.counters["idle_load_percent"] = 100.0 * idle;
    state.counters["refused_load_percent"] = 100.0 * refusedLoad;
    state.counters["boxes"] = (double) boxes;
    state.counters["ratio"] = idle > 0.0 ? refusedLoad / idle : 0.0;

    if (boxes != 0 || windowsBefore != 1)
    {
        const auto error = "the console showed " + std::to_string (windowsBefore) + " window(s), then "
                         + std::to_string (boxes) + " more: it must show its main window and no box";
        state.SkipWithError (error.c_str());
    }
}

BENCHMARK (consoleRefusedSenders)->Arg (20)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (3));

} // namespace

int main (int argc, char** argv)
{
    return zek::benchmarks::runNetworkBenchmarks (argc, argv);
}
