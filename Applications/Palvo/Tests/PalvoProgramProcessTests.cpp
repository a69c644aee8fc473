// The engine program as a process, the way the launcher starts it: its command line, its exit codes,
// its signals, its configuration, its plug-ins and its window. Every run has a home folder of its own.

#include "EngineProcessRun.h"

#include <string_view>

namespace
{

using namespace palvoprogramtest;

//==============================================================================
TEST (PalvoProgram, ACommandLineThatCannotRunExitsWith2AndWritesNothing)
{
    const std::vector<juce::StringArray> cases {
        { "--bogus" }, { "--address" }, { "--address", "300.1.1.1" }, { "--address", "127.0.0" },
        { "--address", "localhost" }, { "--port", "0" }, { "--port", "65536" }, { "--port", "12ab" },
        { "--port", "-5" }, { "--port" }, { "project.palvo", "other.palvo" }, { "--port", "5186", "stray" },
        { "-h" },
    };

    for (auto& arguments : cases)
    {
        SCOPED_TRACE (arguments.joinIntoString (" ").toStdString());
        EngineRun run;
        ASSERT_TRUE (run.start (arguments, false));
        ASSERT_TRUE (run.waitForExit (20000));
        EXPECT_EQ (run.getExitCode(), 2) << run.getOutput();
        EXPECT_TRUE (run.getError().contains ("usage")) << run.getOutput();
        EXPECT_EQ (run.getFilesBelowHome().joinIntoString (", "), "");
    }
}

TEST (PalvoProgram, SigtermSavesTheEngineConfigurationAndExitsWith0WithoutKeepingTheCommandLinesAddress)
{
    EngineRun run;
    const auto file = run.getEngineConfiguration();
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText ("'EngineConfiguration \n{\n  network = {address = {localIp = \"0.0.0.0\", localPort = 6000}}\n}\n"));

    ASSERT_TRUE (run.start ({ "--address", "127.0.0.1", "--port", "23456" }, false));
    expectCleanStop (run);

    // Saved at the stop, with what the file said: the command line's address was for this run only.
    const auto saved = file.loadFileAsString();
    EXPECT_TRUE (saved.contains ("localPort = 6000")) << saved;
    EXPECT_FALSE (saved.contains ("23456")) << saved;
    EXPECT_FALSE (saved.contains ("127.0.0.1")) << saved;
    EXPECT_TRUE (run.getLogs().contains ("Engine configuration saved")) << run.getLogs();

    // Its data: the configurations and the logs, in ~/.config/Palvo.
    EXPECT_TRUE (run.getLogs().contains ("version: 9.1.8.")) << run.getLogs();
}

TEST (PalvoProgram, SigtermAtAnyMomentOfItsStartEndsItWith0AndLeavesItsConfigurationsWhole)
{
    // In a sanitized build, 0.2 s after the start it is still making its static objects and loading its libraries; about
    // 1 s it makes its graphics context and compiles its shaders; by 3 s it runs, on its own thread
    // with its window or off-screen on the main thread. Before its first static object the loader
    // is at work (a tenth of a second in a sanitized build, more on a busy machine): the signal
    // waits until the process catches it, for at most a second. A stop asked once the service has
    // begun its start (its log says so) ends that start at its next step.
    const struct { int delayMs; const char* startedMark; const char* expectedLog; } cases[] =
    {
        { 200,  nullptr,            nullptr },
        { 0,    "Starting service", "Start-up ended early" },
        { 1000, nullptr,            nullptr },
        { 3000, nullptr,            nullptr },
    };

    for (const bool withDisplay : { false, true })
    {
        for (auto& row : cases)
        {
            SCOPED_TRACE ((withDisplay ? "on the display, " : "without a display, ") + std::to_string (row.delayMs) + " ms"
                          + (row.startedMark != nullptr ? juce::String (" once the log says ") + row.startedMark : juce::String()).toStdString());
            EngineRun run;
            const auto file = run.getEngineConfiguration();
            ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (file.replaceWithText ("'EngineConfiguration \n{\n  network = {address = {localIp = \"127.0.0.1\", localPort = 6000}}\n}\n"));

            const auto started = juce::Time::getMillisecondCounterHiRes();
            ASSERT_TRUE (run.start ({ "--port", juce::String (findFreeTcpPort()) }, withDisplay));
            EXPECT_TRUE (run.waitUntilCatching (SIGTERM, 1000));
            juce::Thread::sleep (juce::jmax (0, row.delayMs - (int) (juce::Time::getMillisecondCounterHiRes() - started)));

            if (row.startedMark != nullptr)
                ASSERT_TRUE (run.waitForLog (row.startedMark, 60000)) << run.getOutput() << run.getLogs();

            ASSERT_TRUE (run.isRunning()) << run.getOutput();
            run.signal (SIGTERM);

            ASSERT_TRUE (run.waitForExit (30000)) << run.getOutput();
            EXPECT_FALSE (WIFSIGNALED (run.status)) << "killed by signal " << WTERMSIG (run.status);
            EXPECT_EQ (run.getExitCode(), 0) << run.getOutput() << run.getLogs();

            if (row.expectedLog != nullptr)
                EXPECT_TRUE (run.getLogs().contains (row.expectedLog)) << run.getLogs();

            // Whether the service had begun by then depends on the build and the machine (a release
            // build runs within 200 ms): what holds at every moment is the clean end below.
            // Untouched, or saved whole with what it held; nothing else left in the folder but
            // configurations, each a whole State (its class first).
            const auto saved = file.loadFileAsString();
            EXPECT_TRUE (saved.contains ("localPort = 6000")) << saved;
            EXPECT_TRUE (saved.trimEnd().endsWithChar ('}')) << saved;

            for (auto& other : file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false))
            {
                EXPECT_EQ (other.getFileExtension(), ".configuration") << other.getFileName();
                EXPECT_TRUE (other.loadFileAsString().startsWithChar ('\'')) << other.getFileName();
            }
        }
    }
}

TEST (PalvoProgram, AMalformedEngineConfigurationExitsWith1NamingTheFileAndLeavesItUnchanged)
{
    // Off-screen the service starts on the main thread; on the display its own thread fails alone.
    for (const bool withDisplay : { false, true })
    {
        SCOPED_TRACE (withDisplay ? "on the display" : "without a display");
        EngineRun run;
        const auto file = run.getEngineConfiguration();
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        const juce::String text ("{ this is = not [ a configuration");
        ASSERT_TRUE (file.replaceWithText (text));

        ASSERT_TRUE (run.start ({}, withDisplay));
        ASSERT_TRUE (run.waitForExit (60000)) << run.getOutput();
        EXPECT_EQ (run.getExitCode(), 1) << run.getOutput();
        EXPECT_TRUE (run.getError().contains (file.getFullPathName())) << run.getOutput();
        EXPECT_TRUE (run.getLogs().contains (file.getFullPathName())) << run.getLogs();
        EXPECT_EQ (file.loadFileAsString(), text);
    }
}

TEST (PalvoProgram, ABrokenPluginIsLoggedAndTheTestPluginLoadsIntoTheProgram)
{
    EngineRun run;
    ASSERT_TRUE (run.getPluginsFolder().createDirectory().wasOk());
    ASSERT_TRUE (run.getPluginsFolder().getChildFile ("bad.so").replaceWithText ("not a module"));
    ASSERT_TRUE (juce::File (PALVO_TEST_PLUGIN).copyFileTo (run.getPluginsFolder().getChildFile ("effects.so")));
    ASSERT_TRUE (juce::File (PALVO_TEST_PLUGIN).copyFileTo (run.getPluginsFolder().getChildFile ("effects-debug.so")));

    ASSERT_TRUE (run.start ({}, false));
    expectCleanStop (run);

    const auto logs = run.getLogs();
    EXPECT_TRUE (logs.contains ("Could not load dynamic library " + run.getPluginsFolder().getChildFile ("bad.so").getFullPathName())) << logs;
    EXPECT_TRUE (logs.contains ("Loading " + run.getPluginsFolder().getChildFile ("effects.so").getFullPathName())) << logs;
    // The plug-in uses the program's own classes: it opens only when the program exports them.
    EXPECT_FALSE (logs.contains ("effects.so:")) << logs;
    EXPECT_FALSE (logs.contains ("effects-debug.so")) << logs;
}

/** Whether the bytes hold the text (binary States write class names as their text). */
bool holdsText (const juce::MemoryBlock& bytes, const char* text)
{
    const std::string_view data (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return data.find (text) != std::string_view::npos;
}

/** A UDP socket of 127.0.0.1 at a port of the engine's announcements. */
struct AnnouncementListener
{
    explicit AnnouncementListener (int p) : port (p)     { bound = socket.bindToPort (port, "127.0.0.1"); }

    /** Waits up to timeOutMs for the next datagram: its bytes, and the port it came from. */
    bool receive (int timeOutMs, juce::MemoryBlock& bytes, int& senderPort)
    {
        if (socket.waitUntilReady (true, timeOutMs) != 1)
            return false;

        char buffer[65536];
        juce::String sender;
        const auto size = socket.read (buffer, (int) sizeof (buffer), false, sender, senderPort);

        if (size <= 0 || sender != "127.0.0.1")
            return false;

        bytes.replaceAll (buffer, (size_t) size);
        return true;
    }

    const int port;
    juce::DatagramSocket socket;
    bool bound = false;
};

TEST (PalvoProgram, WithoutADisplayItAnnouncesItselfOnBothPortsAboutOnceASecond)
{
    // With --address 127.0.0.1 the announcements stay on the loopback adapter: to 1664 from the
    // server's own port, so that a receiver learns where to connect, and to 1993 from any port.
    AnnouncementListener toServers (1664), toConsoles (1993);
    ASSERT_TRUE (toServers.bound) << "UDP 127.0.0.1:1664 is taken (the tests run in a network namespace of their own)";
    ASSERT_TRUE (toConsoles.bound) << "UDP 127.0.0.1:1993 is taken (the tests run in a network namespace of their own)";
    const auto serverPort = findFreeTcpPort();
    ASSERT_GT (serverPort, 0);

    EngineRun run;
    ASSERT_TRUE (run.start ({ "--address", "127.0.0.1", "--port", juce::String (serverPort) }, false));
    ASSERT_TRUE (run.waitForLog (runningMark, 60000)) << run.getOutput() << run.getLogs();

    // Each a whole record of the engine, in binary State; two in a row on 1664 from the server's
    // port, a second apart (an engine of another test program may announce there too).
    std::vector<double> arrivals;
    juce::MemoryBlock bytes;
    int senderPort = 0;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 20000.0;

    while (arrivals.size() < 2 && juce::Time::getMillisecondCounterHiRes() < deadline
           && toServers.receive (10000, bytes, senderPort))
    {
        if (senderPort != serverPort)
            continue;

        arrivals.push_back (juce::Time::getMillisecondCounterHiRes());
        EXPECT_TRUE (holdsText (bytes, "PalvoServerInformation")) << bytes.getSize() << " bytes";
    }

    ASSERT_EQ (arrivals.size(), 2u) << run.getOutput() << run.getLogs();
    EXPECT_GT (arrivals[1] - arrivals[0], 500.0);
    EXPECT_LT (arrivals[1] - arrivals[0], 2000.0);

    ASSERT_TRUE (toConsoles.receive (5000, bytes, senderPort)) << run.getOutput() << run.getLogs();
    EXPECT_NE (senderPort, serverPort);
    EXPECT_TRUE (holdsText (bytes, "PalvoServerInformation")) << bytes.getSize() << " bytes";

    expectCleanStop (run);
}

TEST (PalvoProgram, AProjectOfEveryKindOfLayerLoadsWithEachClassKnownAndTheEngineAnnouncesAndStopsCleanly)
{
    // A master scene with a layer of each kind, their generators and renderers, a composition inside
    // a texture layer and a 3D group with a camera; one texture layer without a generator reports
    // so, which shows that the tree was read and checked.
    AnnouncementListener toConsoles (1993);
    ASSERT_TRUE (toConsoles.bound) << "UDP 127.0.0.1:1993 is taken (the tests run in a network namespace of their own)";
    const auto serverPort = findFreeTcpPort();
    ASSERT_GT (serverPort, 0);

    EngineRun run;
    const auto project = run.getDataFolder().getSiblingFile ("Show.project");
    ASSERT_TRUE (project.getParentDirectory().createDirectory().wasOk());
    // The show in the owned form earlier versions wrote; the status names it by its label, "Show".
    ASSERT_TRUE (project.replaceWithText (R"({content = => 'Project {masterScene = => 'Scene {layers = {
  shapes = => 'ShapeLayer {generator = => 'GroupShapeGenerator {}, renderer = => 'GroupShapeRenderer {}},
  group = => 'GroupLayer {layers = {vector = => 'LayerVectorScene {}, reference = => 'ReferenceLayer {}}},
  picture = => 'TextureLayer {generator = => 'Compo {layers = {inner = => 'ShapeLayer {}}}, renderer = => 'Single3dTextureRenderer {}},
  unfed = => 'TextureLayer {},
  space = => 'Group3dLayer {cameras = {camera = => 'AffineCamera {}}, layers = {mark = => 'NullLayer {}, geometry = => 'GeometryLayer {}}},
  referenced = => 'ReferenceScene {},
  scene = => 'Scene {}
}}}})"));

    ASSERT_TRUE (run.start ({ project.getFullPathName(), "--address", "127.0.0.1", "--port", juce::String (serverPort) }, false));
    ASSERT_TRUE (run.waitForLog (runningMark, 60000)) << run.getOutput() << run.getLogs();

    juce::MemoryBlock bytes;
    int senderPort = 0;
    ASSERT_TRUE (toConsoles.receive (5000, bytes, senderPort)) << run.getOutput() << run.getLogs();
    EXPECT_TRUE (holdsText (bytes, "PalvoServerInformation")) << bytes.getSize() << " bytes";

    expectCleanStop (run);
    const auto everything = run.getOutput() + run.getLogs();
    EXPECT_TRUE (everything.contains ("Show.project -> Show -> 2D Layer No generator")) << everything;
    EXPECT_FALSE (everything.contains ("Could not find class")) << everything;
}

TEST (PalvoProgram, APeersNetworkFaultGoesToTheLogsAsWellAsToStandardError)
{
    const auto serverPort = findFreeTcpPort();
    ASSERT_GT (serverPort, 0);

    EngineRun run;
    ASSERT_TRUE (run.start ({ "--address", "127.0.0.1", "--port", juce::String (serverPort) }, false));
    ASSERT_TRUE (run.waitForLog (runningMark, 60000)) << run.getOutput() << run.getLogs();

    // A peer that speaks no frames: the server ends its connection at the first bytes. The server
    // listens from the engine's first frames on.
    juce::StreamingSocket peer;
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while (! peer.connect ("127.0.0.1", serverPort, 1000) && juce::Time::getMillisecondCounter() < deadline && run.isRunning())
        juce::Thread::sleep (50);

    ASSERT_TRUE (peer.isConnected()) << run.getOutput() << run.getLogs();
    const char garbage[] = "GET / HTTP/1.0\r\n\r\n";
    ASSERT_EQ (peer.write (garbage, (int) sizeof (garbage) - 1), (int) sizeof (garbage) - 1);

    const auto fault = ":" + juce::String (peer.getBoundPort()) + " ended: wrong magic number";
    EXPECT_TRUE (run.waitForLog (fault, 20000)) << run.getOutput() << run.getLogs();
    EXPECT_TRUE (run.getError().contains (fault)) << run.getOutput();

    // In a log of its own among the engine's, as a warning of the debug output's line.
    juce::StringArray holding;

    for (auto& file : run.getDataFolder().getChildFile ("logs").findChildFiles (juce::File::findFiles, false))
        if (file.loadFileAsString().contains (fault))
            holding.add (file.getFileName());

    ASSERT_EQ (holding.size(), 1) << run.getLogs();
    EXPECT_TRUE (holding[0].startsWith ("Palvo 9.1 Diagnostics ")) << holding[0];
    EXPECT_TRUE (run.getLogs().contains ("Warning: == NETWORK == Connection 127.0.0.1" + fault)) << run.getLogs();
    peer.close();

    // A flood of such peers from one address: standard error hears each, the log that address once
    // a minute (the count of the others comes with its next line).
    constexpr int flood = 200;
    const auto occurrences = [] (const juce::String& text, const juce::String& part)
    {
        return part.isEmpty() ? 0 : (text.length() - text.replace (part, {}).length()) / part.length();
    };

    for (int i = 0; i < flood; ++i)
    {
        juce::StreamingSocket flooder;
        ASSERT_TRUE (flooder.connect ("127.0.0.1", serverPort, 5000)) << i;
        ASSERT_EQ (flooder.write (garbage, (int) sizeof (garbage) - 1), (int) sizeof (garbage) - 1);
    }

    const auto floodDeadline = juce::Time::getMillisecondCounter() + 30000;

    while (occurrences (run.getError(), "wrong magic number") < flood + 1 && juce::Time::getMillisecondCounter() < floodDeadline)
        juce::Thread::sleep (20);

    EXPECT_EQ (occurrences (run.getError(), "wrong magic number"), flood + 1);
    expectCleanStop (run);
    EXPECT_EQ (occurrences (run.getLogs(), "wrong magic number"), 1) << run.getLogs().length() << " bytes of logs";
}

TEST (PalvoProgram, OnADisplayItOpensOneWindowAndWithoutOneNone)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "the test runs under a virtual X server";

    // Without DISPLAY, on the same server, it renders off-screen: no window comes.
    {
        EngineRun offScreen;
        ASSERT_TRUE (offScreen.start ({}, false));
        ASSERT_TRUE (offScreen.waitForLog (runningMark, 60000)) << offScreen.getOutput() << offScreen.getLogs();
        EXPECT_TRUE (offScreen.getLogs().contains ("No X display: the engine renders off-screen on the main thread")) << offScreen.getLogs();
        juce::Thread::sleep (500);
        EXPECT_TRUE (findWindows (display, "Window").isEmpty());
        expectCleanStop (offScreen);
    }

    EngineRun run;
    ASSERT_TRUE (run.start ({}, true));
    ASSERT_TRUE (run.waitForLog (runningMark, 60000)) << run.getOutput() << run.getLogs();
    EXPECT_TRUE (run.getLogs().contains ("The engine runs on its own thread with its windows")) << run.getLogs();

    juce::StringArray windows;
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while (juce::Time::getMillisecondCounter() < deadline && windows.isEmpty())
    {
        windows = findWindows (display, "Window");
        juce::Thread::sleep (20);
    }

    // Made 1280 x 720 for want of a configured window, then sized over the video outputs each frame:
    // with none here, it keeps no area (X gives it the smallest, 1 x 1) until an output exists. A
    // look in the middle of that resize may see one side done and not the other: it settles.
    ASSERT_EQ (windows.size(), 1) << windows.joinIntoString (", ") << run.getOutput();
    const auto settled = [] (const juce::String& size) { return size == "1280 x 720" || size == "1 x 1"; };

    for (int i = 0; i < 100 && windows.size() == 1 && ! settled (windows[0]); ++i)
    {
        juce::Thread::sleep (20);
        windows = findWindows (display, "Window");
    }

    ASSERT_EQ (windows.size(), 1) << windows.joinIntoString (", ");
    EXPECT_TRUE (settled (windows[0])) << windows[0];
    expectCleanStop (run);
    XCloseDisplay (display);
}

} // namespace
