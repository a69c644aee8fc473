#pragma once

// The engine program run as a process for the tests, the way the launcher starts it: a copy of it in
// a folder of its own with a home folder of its own, its output and logs, and the windows it opens
// on the X server the tests run under.

#include "Zek/Core/Tests/SpawnedTestProgram.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace palvoprogramtest
{

/** One run of the program: a copy of it (hard-linked) in a folder of its own beside its "Plugins", a
    home folder of its own, its standard output and error kept apart. */
class EngineRun
{
public:
    EngineRun()
    {
        folder.createDirectory();
        home.createDirectory();
        executable = folder.getChildFile ("Palvo");
        const juce::File built (PALVO_EXECUTABLE);

        if (::link (built.getFullPathName().toRawUTF8(), executable.getFullPathName().toRawUTF8()) != 0)
            built.copyFileTo (executable);
    }

    ~EngineRun()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }

        folder.deleteRecursively();
    }

    juce::File getPluginsFolder() const     { return folder.getChildFile ("Plugins"); }
    juce::File getDataFolder() const        { return home.getChildFile (".config/Palvo"); }
    juce::File getEngineConfiguration() const { return getDataFolder().getChildFile ("configs/Engine_9_1_8.configuration"); }

    /** Starts it with arguments; without withDisplay it gets no DISPLAY. */
    bool start (const juce::StringArray& arguments, bool withDisplay)
    {
        std::vector<std::string> args { executable.getFullPathName().toStdString() };

        for (auto& a : arguments)
            args.push_back (a.toStdString());

        const auto outPath = folder.getChildFile ("out.txt").getFullPathName().toStdString();
        const auto errPath = folder.getChildFile ("err.txt").getFullPathName().toStdString();
        const auto dropped = withDisplay ? std::vector<std::string>() : std::vector<std::string> { "DISPLAY=" };
        pid = zek::test::spawnTestProgram (std::move (args), zek::test::makeHomeEnvironment (home, dropped), outPath, errPath);
        return pid > 0;
    }

    /** Waits up to timeOutMs for the end; false when it still runs. */
    bool waitForExit (int timeOutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeOutMs;

        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                pid = 0;
                return true;
            }

            juce::Thread::sleep (5);
        }

        return false;
    }

    /** The exit code, -1 when it did not exit normally. */
    int getExitCode() const     { return WIFEXITED (status) ? WEXITSTATUS (status) : -1; }

    /** Waits up to timeOutMs until the process catches the signal (its mask of caught signals in
        /proc); false when it does not by then. */
    bool waitUntilCatching (int signalNumber, int timeOutMs) const
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeOutMs;
        const auto status = juce::File ("/proc/" + juce::String (pid) + "/status");

        do
        {
            for (auto& line : juce::StringArray::fromLines (status.loadFileAsString()))
                if (line.startsWith ("SigCgt:")
                     && ((line.fromFirstOccurrenceOf (":", false, false).trim().getHexValue64() >> (signalNumber - 1)) & 1) != 0)
                    return true;

            juce::Thread::sleep (2);
        }
        while (juce::Time::getMillisecondCounterHiRes() < deadline);

        return false;
    }
    bool isRunning() const      { return pid > 0 && ::kill (pid, 0) == 0; }
    void signal (int number)    { ::kill (pid, number); }

    juce::String getError() const       { return folder.getChildFile ("err.txt").loadFileAsString(); }
    juce::String getOutput() const      { return folder.getChildFile ("out.txt").loadFileAsString() + getError(); }

    /** Everything in the data folder's logs. */
    juce::String getLogs() const
    {
        juce::String text;

        for (auto& file : getDataFolder().getChildFile ("logs").findChildFiles (juce::File::findFiles, false))
            text << file.loadFileAsString();

        return text;
    }

    /** Waits up to timeOutMs for the logs to contain text. */
    bool waitForLog (const juce::String& text, int timeOutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeOutMs;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            if (getLogs().contains (text))
                return true;

            if (! isRunning())
                return false;

            juce::Thread::sleep (20);
        }

        return false;
    }

    /** Every file below home. */
    juce::StringArray getFilesBelowHome() const
    {
        juce::StringArray names;

        for (auto& file : home.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            names.add (file.getRelativePathFrom (home));

        return names;
    }

    pid_t pid = 0;
    int status = 0;

private:
    const juce::File folder { juce::File::getCurrentWorkingDirectory().getNonexistentChildFile ("PalvoRun", {}) };
    const juce::File home { folder.getChildFile ("home") };
    juce::File executable;
};

/** A TCP port of 127.0.0.1 that was free a moment ago. */
inline int findFreeTcpPort()
{
    juce::StreamingSocket listener;
    return listener.createListener (0, "127.0.0.1") ? listener.getBoundPort() : 0;
}

/** The text the service's log shows once its initialise went through. */
inline constexpr const char* runningMark = "Done Starting service";

/** Runs until its service started, then SIGTERM: it must be gone with 0 within 2 s. */
inline void expectCleanStop (EngineRun& run)
{
    ASSERT_TRUE (run.waitForLog (runningMark, 60000)) << run.getOutput() << run.getLogs();
    // The first frames run: a stop mid-frame is part of the test.
    juce::Thread::sleep (300);
    ASSERT_TRUE (run.isRunning()) << run.getOutput();

    const auto before = juce::Time::getMillisecondCounterHiRes();
    run.signal (SIGTERM);
    ASSERT_TRUE (run.waitForExit (10000)) << run.getOutput();
    const auto took = juce::Time::getMillisecondCounterHiRes() - before;

    EXPECT_EQ (run.getExitCode(), 0) << run.getOutput();
    EXPECT_LT (took, 2000.0) << run.getOutput();
}

//==============================================================================
/** Each top-level window named name, as describe gives it. */
template <typename Describe>
juce::StringArray describeWindows (Display* display, const char* name, Describe&& describe)
{
    juce::StringArray found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return found;

    for (unsigned int i = 0; i < count; ++i)
    {
        char* windowName = nullptr;
        XWindowAttributes attributes {};

        if (XFetchName (display, children[i], &windowName) != 0 && windowName != nullptr)
        {
            if (std::strcmp (windowName, name) == 0 && XGetWindowAttributes (display, children[i], &attributes) != 0)
                found.add (describe (attributes));

            XFree (windowName);
        }
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

/** The top-level windows named name, with their sizes ("1280 x 720"). */
inline juce::StringArray findWindows (Display* display, const char* name)
{
    return describeWindows (display, name, [] (const XWindowAttributes& a)
    {
        return juce::String (a.width) + " x " + juce::String (a.height);
    });
}

/** The top-level windows named name, with their areas on the screen ("40 30 320 200": x, y, width,
    height; without a window manager a top-level window lies where it asked to). */
inline juce::StringArray findWindowAreas (Display* display, const char* name)
{
    return describeWindows (display, name, [] (const XWindowAttributes& a)
    {
        return juce::String (a.x) + " " + juce::String (a.y) + " " + juce::String (a.width) + " " + juce::String (a.height);
    });
}

} // namespace palvoprogramtest
