// How fast the program launcher brings an engine back: the time from an engine's exit to its
// restarted process being there, with the launcher's update called in a tight loop (in service the
// update runs about every 100 ms, which then dominates), against the time to start the same stub
// engine directly and see it there, in the same run. Each iteration kills the running stub, waits
// until it has ended (untimed), then times the updates until a new engine process is found; then
// it times one direct start of the stub. Counters: "restart_median_us", "spawn_median_us" and
// "ratio" (restart median / spawn median).

#include "BenchmarkStatistics.h"
#include "BenchmarkStubEngine.h"

#include "Launcher/LauncherLibrary.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/native/EngineProcess.h"
#include "Zek/Application/ZekLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    char getProcessState (int pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        const auto after = stat.fromLastOccurrenceOf (")", false, false).trimStart();
        return after.isEmpty() ? 0 : (char) after[0];
    }

    /** Kills the processes with their groups and waits until each has ended (not collected). */
    void killAndWait (const std::vector<int>& pids)
    {
        for (auto pid : pids)
        {
            ::kill (-pid, SIGKILL);
            ::kill (pid, SIGKILL);

            for (int i = 0; i < 2000; ++i)
            {
                const auto state = getProcessState (pid);

                if (state == 0 || state == 'Z')
                    break;

                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        }
    }

    /** Polls until a process of that name other than previous is found; false after 5 s. */
    bool waitForNewProcess (const juce::String& name, const std::vector<int>& previous, const std::function<void()>& step)
    {
        const auto end = Clock::now() + std::chrono::seconds (5);

        while (Clock::now() < end)
        {
            step();
            const auto found = launcher::findProcessesByName (name);

            if (! found.empty() && found != previous)
                return true;
        }

        return false;
    }
}

void engineRestart (benchmark::State& state)
{
    zek::initializeObjectModel().addLibrary (std::make_unique<launcher::LauncherLibrary>());

    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("ProgramRestartBenchmark", {}, true);
        const juce::String name ("PvRestartBench");
        const auto stub = zek::benchmarks::makeStubEngineInstall (folder, name);

        launcher::ProgramLauncher programLauncher;

        // Every run counts as a long one: the restart limit never switches restarting off here.
        juce::int64 now = 0;
        programLauncher.setClock ([&now] { return now += 60000; });
        zek::benchmarks::makeStubEngineCurrent (programLauncher, folder, name);

        zek::ExecutionContext context;
        zek::SuccessStatus result;
        programLauncher.startCurrentVersion ({}, result);

        auto update = [&] { programLauncher.update (context); };

        if (! result.isSuccess() || ! waitForNewProcess (name, {}, update))
        {
            state.SkipWithError ("the stub engine did not start");
        }
        else
        {
            std::vector<double> restartSamples, spawnSamples;

            for (auto _ : state)
            {
                const auto running = launcher::findProcessesByName (name);
                killAndWait (running);

                const auto restartStart = Clock::now();

                if (! waitForNewProcess (name, running, update))
                {
                    state.SkipWithError ("the engine was not restarted");
                    break;
                }

                const std::chrono::duration<double> restartTime = Clock::now() - restartStart;
                state.SetIterationTime (restartTime.count());
                restartSamples.push_back (restartTime.count());

                // The same stub started directly, seen the same way.
                const auto restarted = launcher::findProcessesByName (name);
                const auto spawnStart = Clock::now();
                int pid = 0;

                if (launcher::startEngineProcess (stub, {}, pid).isNotEmpty()
                    || ! waitForNewProcess (name, restarted, [] {}))
                {
                    state.SkipWithError ("the stub engine could not be started directly");
                    break;
                }

                const std::chrono::duration<double> spawnTime = Clock::now() - spawnStart;
                spawnSamples.push_back (spawnTime.count());

                // Back to one engine: the one started directly goes.
                killAndWait ({ pid });
                launcher::reapFinishedEngineProcesses();
            }

            zek::benchmarks::reportMedianRatio (state, "restart", restartSamples, "spawn", spawnSamples,
                                                zek::benchmarks::microseconds);
        }

        killAndWait (launcher::findProcessesByName (name));
        launcher::reapFinishedEngineProcesses();
        folder.deleteRecursively();
    }

    if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
    {
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("Launcher");
    }

    zek::shutdownObjectModel();
}

BENCHMARK (engineRestart)->Unit (benchmark::kMicrosecond)->UseManualTime()->MinTime (zek::benchmarks::minTime (2.0));
