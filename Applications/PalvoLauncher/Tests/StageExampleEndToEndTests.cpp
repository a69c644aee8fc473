// The example stage project end to end, the way an operator shows it on a machine: a launcher (a
// machine of its own: host name, processes, home) and the operators' tool install the real engine,
// push the example's configurations and start it with the project; the engine announces the project
// and draws its content map on its window, read back from the X server's screen. A project of
// random bytes after it: named in the log, left as it was, and the engine keeps running.

#include "PalvoLauncherProgramTestSupport.h"
#include "RealEngineTestSupport.h"
#include "ScreenPixels.h"

#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "Zek/Core/MemoryChecks.h"
#include "Zek/Network/NetworkDiscoverer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <unistd.h>

#ifndef PALVO_STAGE_EXAMPLE_FOLDER
 #error "the test needs the folder of the example stage project in the source tree"
#endif

namespace launcher
{
namespace
{

using endtoend::LauncherProcess;

/** A point of the screen and the colour the example shows there. */
struct ExpectedScreenColour
{
    int x, y;
    std::array<int, 3> colour;
};

constexpr std::array<int, 3> stageOrange { 255, 128, 0 }, stageBlue { 0, 0, 128 }, rootBlack { 0, 0, 0 };

/** The example's window at (0, 0), 1280 x 720: the orange quarter, the blue rest, and the screen's
    black root beside and below it. */
const std::vector<ExpectedScreenColour> stageScreen { { 320, 180, stageOrange }, { 960, 540, stageBlue },
                                                      { 320, 540, stageBlue }, { 960, 180, stageBlue },
                                                      { 1600, 900, rootBlack } };

/** The screen at the points of expected, "(x, y) r g b" each on a line, and whether every channel
    lies within 2 of what is expected there. */
bool readStageScreen (const std::vector<ExpectedScreenColour>& expected, juce::String& shown)
{
    std::vector<test::ScreenPixel> pixels;

    for (auto& point : expected)
        pixels.push_back ({ point.x, point.y });

    std::string error;

    if (! test::readScreenPixels (pixels, error))
    {
        shown = error;
        return false;
    }

    shown.clear();
    bool right = true;

    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const auto& pixel = pixels[i];
        const std::array<int, 3> read { pixel.red, pixel.green, pixel.blue };
        shown << "(" << pixel.x << ", " << pixel.y << ") " << pixel.red << " " << pixel.green << " " << pixel.blue << "\n";

        for (size_t c = 0; c < 3; ++c)
            right = right && std::abs (read[c] - expected[i].colour[c]) <= 2;
    }

    return right;
}

/** The engines' announcements to consoles, on UDP 1993 of 127.0.0.1. */
struct ConsoleAnnouncements
{
    ConsoleAnnouncements()      { bound = discoverer.bind (context, "127.0.0.1", 1993); }

    /** Waits up to timeoutMs for an engine's announcement that accepted holds; true when one came. */
    bool waitFor (const std::function<bool (const palvo::PalvoServerInformation&)>& accepted, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            bool read = false;
            const auto record = discoverer.receive (nullptr, read);

            if (auto* engine = dynamic_cast<palvo::PalvoServerInformation*> (record.get()))
            {
                lastProjectPath = engine->currentProjectPath.get();

                if (accepted (*engine))
                    return true;
            }

            if (! read)
                juce::Thread::sleep (20);
        }

        return false;
    }

    /** Drops what waits on the socket: what comes after was sent after this. */
    void drain()
    {
        for (bool read = true; read;)
            discoverer.receive (nullptr, read);
    }

    zek::ExecutionContext context;
    zek::NetworkDiscoverer discoverer;
    bool bound = false;
    /** The project the last announcement named. */
    juce::String lastProjectPath;
};

/** Lets the programs of a machine of its own (its own host name) use this process's display: the X
    server's cookie, which xvfb-run files under this host's name, is filed again for every host name.
    True when that went through, or when no cookie file is named (a display without one). */
bool shareDisplayWithEveryHostName()
{
    if (juce::SystemStats::getEnvironmentVariable ("XAUTHORITY", {}).isEmpty())
        return true;

    // Read first, then merged: xauth locks the file, so the two cannot run at once in a pipe.
    return std::system ("entries=\"$(xauth nlist \"$DISPLAY\")\" && printf '%s\\n' \"$entries\" | sed -e 's/^..../ffff/' | xauth nmerge -") == 0;
}

/** The bytes of a file. */
juce::MemoryBlock readBytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

//==============================================================================
/** The object model with the program's libraries (the engine's announcement record among them). */
class StageExampleEndToEndTest : public test::ProgramConsoleTest
{
};

TEST_F (StageExampleEndToEndTest, TheLauncherAndItsToolShowTheExampleOnTheEnginesWindowAndARandomProjectLeavesTheEngineRunning)
{
    // The launcher runs in UTS and PID namespaces of its own: that takes root, which the tests have
    // in CI. Without it the acceptance cannot be shown, and that is a failure, not a skip.
    ASSERT_EQ (::geteuid(), 0u) << "this test makes namespaces: run it as root (in a private network namespace)";

    const auto installFile = test::findEngineInstallFile();
    ASSERT_TRUE (installFile.existsAsFile()) << "the target PalvoInstallFile makes it in " << PALVO_INSTALL_FILE_FOLDER;
    const juce::File exampleFolder (PALVO_STAGE_EXAMPLE_FOLDER);
    const auto project = exampleFolder.getChildFile ("Stage.project");
    const auto configs = exampleFolder.getChildFile ("configs");
    ASSERT_TRUE (project.existsAsFile()) << project.getFullPathName();
    ASSERT_TRUE (configs.getChildFile ("Engine_9_1_8.configuration").existsAsFile()) << configs.getFullPathName();
    const auto storedProject = readBytesOf (project);
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()) << "the test reads the engine's window from an X display";
    ASSERT_TRUE (shareDisplayWithEveryHostName()) << "xauth could not file the display's cookie for the launcher's host name";

    LauncherProcess machine;
    machine.engineName = "Palvo";
    machine.spawnOptions.hostName = "stage";
    ASSERT_TRUE (machine.start()) << machine.getOutput();
    const auto launcherAddress = "127.0.0.1:" + juce::String (machine.tcpPort);
    const auto details = [&] { return machine.getOutput() + test::readEngineLogs (machine); };

    // The engine's server on a free port: another test's engine may hold its own (5186).
    const auto enginePort = juce::String (test::findFreeTcpPort());
    const int toolTimeoutMs = 90000;
    juce::String output;

    // Installed, started and stopped: its version is the current one, whose configurations are
    // pushed. The pushed ones come after the stopped engine has written its own.
    ASSERT_EQ (test::runLauncherTool ({ "install", launcherAddress, installFile.getFullPathName() }, output, toolTimeoutMs), 0) << output;
    ASSERT_EQ (test::runLauncherTool ({ "start", launcherAddress, installFile.getFileNameWithoutExtension(), "--address", "127.0.0.1",
                                        "--port", enginePort }, output, toolTimeoutMs), 0) << output << details();
    ASSERT_EQ (test::runLauncherTool ({ "stop", launcherAddress }, output, toolTimeoutMs), 0) << output;
    ASSERT_TRUE (test::waitUntil ([&] { return test::getLiveEngines (machine).empty(); }, 10000)) << details();
    ASSERT_EQ (test::runLauncherTool ({ "push-configurations", launcherAddress, configs.getFullPathName() }, output, toolTimeoutMs), 0)
        << output;

    // Started with the project: within 60 s its announcements name it.
    ConsoleAnnouncements announcements;
    ASSERT_TRUE (announcements.bound) << "UDP 127.0.0.1:1993 is taken (the tests run in a network namespace of their own)";
    ASSERT_EQ (test::runLauncherTool ({ "start", launcherAddress, "current", project.getFullPathName(), "--address", "127.0.0.1",
                                        "--port", enginePort }, output, toolTimeoutMs), 0) << output << details();
    const auto projectPath = project.getFullPathName();
    ASSERT_TRUE (announcements.waitFor ([&] (auto& engine) { return engine.currentProjectPath.get() == projectPath; }, 60000 * test::waitScale))
        << "last announced: \"" << announcements.lastProjectPath << "\"\n" << details();

    // Its window shows the content map at the window output's place; its first frames may follow
    // the announcement.
    juce::String shown;
    const auto showing = test::waitUntil ([&] { return readStageScreen (stageScreen, shown); }, 30000 * test::waitScale);
    EXPECT_TRUE (showing) << "expected (320, 180) 255 128 0, (960, 540), (320, 540) and (960, 180) 0 0 128, (1600, 900) 0 0 0 "
                          << "(each within 2); the screen shows:\n" << shown << details();

    // The tool's stop ends it, and the project is as it was.
    ASSERT_EQ (test::runLauncherTool ({ "stop", launcherAddress }, output, toolTimeoutMs), 0) << output;
    EXPECT_TRUE (test::waitUntil ([&] { return test::getLiveEngines (machine).empty(); }, 10000)) << details();
    EXPECT_TRUE (readBytesOf (project) == storedProject) << "the engine changed " << projectPath;
    announcements.drain();

    // 64 KiB of random bytes under a project's name: the log names the file, which stays as it was,
    // and the engine runs on, announcing itself.
    test::TemporaryFolder work;
    const auto noise = work.get().getChildFile ("Noise.project");
    juce::MemoryBlock noiseBytes (64 * 1024);
    juce::Random (154).fillBitsRandomly (noiseBytes.getData(), noiseBytes.getSize());
    ASSERT_TRUE (noise.replaceWithData (noiseBytes.getData(), noiseBytes.getSize()));
    ASSERT_EQ (test::runLauncherTool ({ "start", launcherAddress, "current", noise.getFullPathName(), "--address", "127.0.0.1",
                                        "--port", enginePort }, output, toolTimeoutMs), 0) << output << details();
    // The command line names the file too: the log must say that it could not be loaded.
    const auto refused = "Could not load current project " + noise.getFullPathName();
    EXPECT_TRUE (test::waitUntil ([&] { return test::readEngineLogs (machine, 1 << 20).contains (refused); }, 60000 * test::waitScale))
        << "no \"" << refused << "\" in the logs:" << details();

    // Announcing, and still a few seconds after its start went through the file.
    const auto anyEngine = [] (const palvo::PalvoServerInformation&) { return true; };
    ASSERT_TRUE (announcements.waitFor (anyEngine, 30000 * test::waitScale)) << details();
    juce::Thread::sleep (3000);
    EXPECT_EQ (test::getLiveEngines (machine).size(), 1u) << details();
    announcements.drain();
    EXPECT_TRUE (announcements.waitFor (anyEngine, 5000 * test::waitScale)) << details();

    ASSERT_EQ (test::runLauncherTool ({ "stop", launcherAddress }, output, toolTimeoutMs), 0) << output;
    EXPECT_TRUE (test::waitUntil ([&] { return test::getLiveEngines (machine).empty(); }, 10000)) << details();
    EXPECT_TRUE (readBytesOf (noise) == noiseBytes) << "the engine changed " << noise.getFullPathName();
}

} // namespace
} // namespace launcher
