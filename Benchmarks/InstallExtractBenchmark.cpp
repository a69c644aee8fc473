// How fast an install archive is extracted by the launcher's extraction task (worker thread,
// staging folder, checks on every entry, the task polled every millisecond) beside the `unzip` tool
// on the same archive in the same run. The archive holds 200 files of 256 KiB each, half of them
// compressible text and half random bytes, under a root folder that the task strips. Each
// iteration times one extraction by the task, then one by `unzip` (skipped when the tool is
// missing). Counters: "task_MBps", "unzip_MBps", "ratio" (task time / unzip time; below 1 means
// the task is faster) and "speed_vs_unzip" (the task's speed as a share of the tool's: the goal is
// at least 0.8). The task checks what the tool does not: every link resolved on disk, every entry
// held to its declared size, the total against the free space.

#include "BenchmarkStatistics.h"
#include "Launcher/ExtractZipTask.h"
#include "Launcher/LauncherLibrary.h"
#include "Zek/Application/ZekLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr int numFiles = 200;
    constexpr size_t fileSize = 256 * 1024;

    juce::File makeArchive (const juce::File& folder)
    {
        juce::ZipFile::Builder builder;
        juce::Random random (42);

        for (int i = 0; i < numFiles; ++i)
        {
            juce::MemoryBlock content (fileSize);

            for (size_t b = 0; b < fileSize; ++b)
                content[b] = (i % 2 == 0) ? (char) ('a' + (b * 31 + (b >> 7)) % 26) : (char) random.nextInt (256);

            builder.addEntry (new juce::MemoryInputStream (content, true), 6,
                              "Palvo-1.0-1.0.1/data/file" + juce::String (i) + ".bin", juce::Time::getCurrentTime());
        }

        const auto zip = folder.getChildFile ("Palvo-1.0-1.0.1.zip");
        juce::FileOutputStream out (zip);
        builder.writeToStream (out, nullptr);
        out.flush();
        return zip;
    }

    bool haveUnzipTool()
    {
        return std::system ("command -v unzip > /dev/null 2>&1") == 0;
    }
}

void installExtract (benchmark::State& state)
{
    zek::initializeObjectModel().addLibrary (std::make_unique<launcher::LauncherLibrary>());

    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("InstallExtractBenchmark", {}, true);
        folder.createDirectory();
        const auto zip = makeArchive (folder);
        const auto taskDestination = folder.getChildFile ("current");
        const auto toolDestination = folder.getChildFile ("unzipped");
        const auto useTool = haveUnzipTool();
        const auto toolCommand = "unzip -qo '" + zip.getFullPathName() + "' -d '" + toolDestination.getFullPathName() + "'";

        double taskSeconds = 0.0, toolSeconds = 0.0;
        bool failed = false;

        for (auto _ : state)
        {
            // Both sides start from a missing destination: the removal of the last one is not timed.
            taskDestination.deleteRecursively();
            auto start = Clock::now();
            {
                launcher::ExtractZipTask task (zip, taskDestination, "Palvo-1.0-1.0.1/data/file0.bin", false, true);

                // Polled every millisecond: often enough to see the end at once, without taking
                // a core from the worker thread as a spinning loop would.
                while (task.state.getValue() != zek::TaskState::terminated)
                {
                    task.update();
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }

                failed = failed || ! task.status.isSuccess();
            }
            const auto taskTime = std::chrono::duration<double> (Clock::now() - start).count();
            taskSeconds += taskTime;
            state.SetIterationTime (taskTime);

            if (useTool)
            {
                toolDestination.deleteRecursively();
                start = Clock::now();
                failed = failed || std::system (toolCommand.toRawUTF8()) != 0;
                toolSeconds += std::chrono::duration<double> (Clock::now() - start).count();
            }
        }

        const auto megabytes = (double) numFiles * (double) fileSize / 1e6 * (double) state.iterations();
        state.counters["task_MBps"] = taskSeconds > 0.0 ? megabytes / taskSeconds : 0.0;

        if (useTool)
        {
            state.counters["unzip_MBps"] = toolSeconds > 0.0 ? megabytes / toolSeconds : 0.0;
            state.counters["ratio"] = toolSeconds > 0.0 ? taskSeconds / toolSeconds : 0.0;
            state.counters["speed_vs_unzip"] = taskSeconds > 0.0 ? toolSeconds / taskSeconds : 0.0;
        }
        else
        {
            state.SetLabel ("unzip tool missing: task side only");
        }

        if (failed)
            state.SkipWithError ("an extraction failed");

        folder.deleteRecursively();
    }

    if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
    {
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("Launcher");
    }

    zek::shutdownObjectModel();
}

BENCHMARK (installExtract)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (zek::benchmarks::minTime (2.0));
