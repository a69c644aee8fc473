#pragma once

#include "Launcher/ProgramLauncher.h"
#include "Launcher/Tests/LauncherTestFolder.h"
#include "Launcher/native/EngineProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <thread>

namespace launcher::test
{

#if defined (__SANITIZE_THREAD__)
 #define LAUNCHER_TESTS_UNDER_THREAD_SANITIZER 1
#elif defined (__has_feature)
 #if __has_feature (thread_sanitizer)
  #define LAUNCHER_TESTS_UNDER_THREAD_SANITIZER 1
 #endif
#endif

/** How many times longer a wait may last in this build. Under ThreadSanitizer the launcher program
    and the tests run several times slower (decoding a large frame, starting a process), so the time
    a test grants something to happen is multiplied by this there; what the test asserts stays. */
#if defined (LAUNCHER_TESTS_UNDER_THREAD_SANITIZER)
constexpr int waitScale = 5;
#else
constexpr int waitScale = 1;
#endif

/** Polls condition every 5 ms until it holds or timeoutMs (times waitScale) pass; returns whether it
    held. */
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs * (juce::uint32) waitScale;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return true;
}

/** The state letter of a process ('Z' once it has ended and is not collected), 0 once it is gone. */
inline char getProcessState (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const auto after = stat.fromLastOccurrenceOf (")", false, false).trimStart();
    return after.isEmpty() ? 0 : (char) after[0];
}

/** A name of at most 15 characters (the length the system keeps of a process's name), unique to a test. */
inline juce::String makeEngineName()
{
    return "PvStub" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()).paddedLeft ('0', 8).substring (0, 8);
}

//==============================================================================
/**
    An install folder with one stable version whose extracted engine, in "current", is a shell
    script under a name of its own. Each run appends a line to "runs.txt" beside it. The script
    stays up (sleep) until a file "exit-at-once" exists beside it, then it ends at once; with
    "first-run-is-short" it also ends by itself after 0.3 s when nothing ran before.
    Every engine process still running at the end is killed with its process group.
*/
class StubEngine
{
public:
    StubEngine()
        : name (makeEngineName())
    {
        folder.touch ("stable/Palvo-9.1-9.1.8.abcdef.zip");
        auto script = getExecutable();
        script.getParentDirectory().createDirectory();
        script.replaceWithText ("#!/bin/sh\n"
                                "here=\"${0%/*}\"\n"
                                "echo run >> \"$here/runs.txt\"\n"
                                "if [ -e \"$here/exit-at-once\" ]; then exit 3; fi\n"
                                "if [ -e \"$here/first-run-is-short\" ]; then touch \"$here/exit-at-once\"; sleep 0.3; exit 3; fi\n"
                                "sleep 60\n", false, false, "\n");
        script.setExecutePermission (true);

        launcher.settings.folder.setFile (folder.get());
        launcher.settings.executableName.set (name);
    }

    ~StubEngine()
    {
        killAll();
        waitUntil ([this] { reapFinishedEngineProcesses(); return findProcessesByName (name).empty(); });
    }

    juce::File getExecutable() const    { return folder.get().getChildFile ("current").getChildFile (name); }
    juce::File getFolderFile (const juce::String& fileName) const   { return getExecutable().getSiblingFile (fileName); }
    int getNumRuns() const              { juce::StringArray lines; lines.addLines (getFolderFile ("runs.txt").loadFileAsString()); lines.removeEmptyStrings(); return lines.size(); }

    /** Lists the install folder and makes its version the current one. */
    void selectCurrentVersion()
    {
        launcher.update (context);
        ASSERT_EQ (launcher.availableVersions.stableVersions.getNumElements(), 1);
        launcher.currentVersion.set (launcher.availableVersions.stableVersions.getTypedElement (0), true);
    }

    std::vector<int> getRunning() const     { return findProcessesByName (name); }

    /** The engine's process once it is the only one of its name: while the script starts a
        command, the copy of the shell that it forks carries the script's name for a moment. */
    std::vector<int> getSettledRunning() const
    {
        std::vector<int> found;
        waitUntil ([&] { found = getRunning(); return found.size() == 1; });
        return found;
    }

    /** Kills every engine process (with its process group) and waits until each has ended. */
    void killAll()
    {
        for (auto pid : getRunning())
        {
            ::kill (-pid, SIGKILL);
            ::kill (pid, SIGKILL);
            waitUntil ([pid] { const auto state = getProcessState (pid); return state == 0 || state == 'Z'; });
        }
    }

    /** Updates until condition holds (at most timeoutMs), pausing 20 ms between updates. */
    bool updateUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return waitUntil ([&] { launcher.update (context); return condition(); }, timeoutMs);
    }

    TemporaryFolder folder;
    juce::String name;
    ProgramLauncher launcher;
    zek::ExecutionContext context;
};

} // namespace launcher::test
