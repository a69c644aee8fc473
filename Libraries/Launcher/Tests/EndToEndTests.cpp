// The launcher program as a real process, driven over TCP on 127.0.0.1 the way a console drives it.

#include "Launcher/SoftwareVersionText.h"
#include "Launcher/Tests/EndToEndHarness.h"

#include "Zek/Core/Tests/StallMeter.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"

#include <unistd.h>

namespace launcher::endtoend
{
namespace
{

/** Every file and folder below folder, as relative paths with their sizes. */
juce::StringArray listTree (const juce::File& folder)
{
    juce::StringArray list;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        list.add (entry.getFile().getRelativePathFrom (folder) + " " + juce::String (entry.getFile().getSize()));

    list.sort (false);
    return list;
}

/** The mirrored tasks with their state texts, for failure messages. */
juce::String describeTasks (ConsoleSide& console)
{
    juce::String text;

    if (auto* launcher = console.getMirror())
        for (int i = 0; i < launcher->tasks.getNumElements(); ++i)
            if (auto* task = launcher->tasks.getTypedElement (i))
                text << task->name.get() << ": " << task->status.toString() << "\n";

    return text;
}

int countLines (const juce::File& file)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    return lines.size();
}


//==============================================================================
TEST_F (EndToEndTest, AVersionIsInstalledStartedAndStoppedOverTheNetwork)
{
    LauncherProcess process;
    process.autoRestart = true;
    ConsoleSide console;
    ASSERT_NO_FATAL_FAILURE (startAndMirror (process, console));
    ASSERT_NE (console.getMirror(), nullptr);
    EXPECT_EQ (console.getMirror()->availableVersions.stableVersions.getNumElements(), 0);

    // The configuration written for this run came through the program's configuration path.
    EXPECT_TRUE (process.getOutput().contains ("Loading launcher Configuration")) << process.getOutput();

    const juce::String versionText = "Palvo-9.1-9.1.8.abcdef";
    test::TemporaryFolder work;
    const auto zip = makeInstallZip (work.get(), versionText, process.engineName);
    ASSERT_TRUE (zip.existsAsFile()) << "the zip tool is needed";

    InstallNewVersionRemoteCall install;
    juce::String error;
    ASSERT_TRUE (install.loadInstallFile (zip, error)) << error;
    EXPECT_EQ (console.call (install), "success: ");

    // The write task ends with its "Written" text, and the next scan lists the version.
    EXPECT_TRUE (console.waitUntil ([&]
    {
        auto* task = console.findTask ("Write received " + versionText + ".zip");
        return task != nullptr && task->state.getValue() == zek::TaskState::terminated;
    })) << process.getOutput();

    if (auto* task = console.findTask ("Write received "))
    {
        EXPECT_TRUE (task->status.isSuccess());
        EXPECT_TRUE (task->status.getMessage().startsWith ("Written 0/0MB to ")) << task->status.getMessage();
        EXPECT_TRUE (task->status.getMessage().endsWith ("stable/" + versionText + ".zip"));
    }

    EXPECT_TRUE (console.waitUntil ([&] { return console.getMirror()->availableVersions.stableVersions.getNumElements() == 1; }));
    EXPECT_EQ (process.getInstallFolder().getChildFile ("stable/" + versionText + ".zip").getSize(), zip.getSize());

    // Installed: a second install is refused.
    EXPECT_EQ (console.call (install), "error: " + answerPrefix() + versionText
                                         + " seems already installed, please remove it and try to install it again");

    // Start extracts it into "current", makes it current and runs it.
    StartApplicationRemoteCall start;
    ASSERT_TRUE (parseVersionText (versionText, start.version));
    EXPECT_EQ (console.call (start), "success: ");
    EXPECT_TRUE (test::waitUntil ([&] { return ! process.getEngines().empty(); }, 10000)) << process.getOutput();
    EXPECT_TRUE (console.waitUntil ([&]
    {
        auto* current = console.getMirror()->currentVersion.get();
        return current != nullptr && getVersionText (*current) == versionText && console.getMirror()->applicationRunning.getValue();
    })) << process.getOutput();
    const auto runs = process.getInstallFolder().getChildFile ("current/runs.txt");
    EXPECT_EQ (countLines (runs), 1);

    // While it runs (a script, found by its name as the launcher finds it), a start is refused.
    EXPECT_EQ (console.call (start), "error: " + answerPrefix() + "could not launch " + process.engineName
                                       + ", a process is already running !");

    // Stop ends it, and it is not started again although the launcher restarts a crashed engine.
    stopEngineAndWait (console, process);
    juce::Thread::sleep (1500);
    EXPECT_TRUE (process.getEngines().empty());
    EXPECT_EQ (countLines (runs), 1);

    // SIGTERM ends the program cleanly.
    console.client.stop (4000);
    ASSERT_TRUE (process.kill (SIGTERM));
    EXPECT_TRUE (WIFEXITED (process.exitStatus) && WEXITSTATUS (process.exitStatus) == 0)
        << "status " << process.exitStatus << "\n" << process.getOutput();
}

/** A number of this process's /proc status ("VmHWM", "VmRSS") in bytes, -1 when not found. */
juce::int64 readOwnStatusBytes (const juce::String& key)
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/status").loadFileAsString());

    for (auto& line : lines)
        if (line.startsWith (key + ":"))
            return 1024 * line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

    return -1;
}

TEST_F (EndToEndTest, AnUploadCostsTheSenderAboutOneCopyOfItsFile)
{
    LauncherProcess process;
    ASSERT_TRUE (process.start()) << process.getOutput();
    ConsoleSide console;
    ASSERT_TRUE (console.connect (process.tcpPort));
    ASSERT_TRUE (console.mirror()) << process.getOutput();

    // 64 MiB that do not compress, under an install file's name.
    constexpr juce::int64 fileSize = 64 * 1024 * 1024;
    const juce::String versionText = "Palvo-9.1-9.1.9.abcdef";
    test::TemporaryFolder work;
    const auto file = work.get().getChildFile (versionText + ".zip");
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::Random random (64);
        juce::HeapBlock<juce::int64> block (8192);

        for (juce::int64 written = 0; written < fileSize; written += 8192 * 8)
        {
            for (int i = 0; i < 8192; ++i)
                block[i] = random.nextInt64();

            ASSERT_TRUE (out.write (block.get(), 8192 * 8));
        }
    }

    // The peak is counted from here (writing "5" to clear_refs starts it again at the present size):
    // the file read into the call, and the call sent whole and answered.
    {
        juce::FileOutputStream clearRefs (juce::File ("/proc/self/clear_refs"));
        ASSERT_TRUE (clearRefs.openedOk() && clearRefs.writeText ("5", false, false, nullptr));
    }

    const auto before = readOwnStatusBytes ("VmRSS");
    juce::int64 peak = 0;

    {
        InstallNewVersionRemoteCall install;
        juce::String error;
        ASSERT_TRUE (install.loadInstallFile (file, error)) << error;
        EXPECT_EQ (console.call (install, 60000), "success: ");
        peak = readOwnStatusBytes ("VmHWM");
    }

    ASSERT_GT (before, 0);
    const auto growth = peak - before;
    RecordProperty ("peak_growth_mb", (int) (growth / (1024 * 1024)));
    EXPECT_LT ((double) growth, 1.6 * (double) fileSize)
        << "the peak grew by " << growth / (1024 * 1024) << " MiB for a file of " << fileSize / (1024 * 1024) << " MiB";

    // What the launcher wrote is the file, byte for byte.
    EXPECT_TRUE (console.waitUntil ([&]
    {
        auto* task = console.findTask ("Write received " + versionText + ".zip");
        return task != nullptr && task->state.getValue() == zek::TaskState::terminated;
    }, 30000)) << process.getOutput();
    const auto received = process.getInstallFolder().getChildFile ("stable/" + versionText + ".zip");
    EXPECT_TRUE (received.hasIdenticalContentTo (file)) << received.getSize() << " bytes received";
}

TEST_F (EndToEndTest, PresenceRecordsArriveAboutOnceASecond)
{
    LauncherProcess process;
    ASSERT_TRUE (process.start()) << process.getOutput();
    ASSERT_TRUE (process.receivePresence (3000)) << process.getOutput();

    // A loaded machine stalls every thread now and then, the launcher's announcer as well as this
    // one: the count over 3 s allows what the machine itself stalled meanwhile.
    zek::test::StallMeter machine;
    int count = 0;
    const auto end = juce::Time::getMillisecondCounter() + 3000;

    while (juce::Time::getMillisecondCounter() < end)
        if (process.receivePresence ((int) (end - juce::Time::getMillisecondCounter())))
            ++count;

    // Announcements held up by the machine are waited for, a second and the longest stall at most
    // each: a launcher announcing every few seconds still misses them.
    const auto stallMs = machine.stop();

    while (count < 2 && process.receivePresence ((int) (1000.0 + stallMs)))
        ++count;

    EXPECT_GE (count, 2) << "the machine stalled up to " << stallMs << " ms";
    EXPECT_LE (count, 4);
}

TEST_F (EndToEndTest, HostileArchivesAndVersionNamesWriteNothingOutsideTheInstallFolder)
{
    LauncherProcess process;
    ASSERT_TRUE (process.start()) << process.getOutput();
    ConsoleSide console;
    ASSERT_TRUE (console.connect (process.tcpPort));
    ASSERT_TRUE (console.mirror());

    // Entries that climb out of "current", beside a well-formed engine.
    const juce::String versionText = "Palvo-9.2-9.2.0.abc";
    InstallNewVersionRemoteCall install;
    ASSERT_TRUE (parseVersionText (versionText, install.version));
    const auto archive = makeZipInMemory ({ { versionText + "/" + process.engineName, "#!/bin/sh\nexit 0\n" },
                                            { "../evil", "evil" },
                                            { versionText + "/../../evil-root", "evil" },
                                            { versionText + "/../evil-install", "evil" } });
    setContent (install.installFileContent, archive);
    EXPECT_EQ (console.call (install), "success: ");
    ASSERT_TRUE (console.waitUntil ([&] { return console.getMirror()->availableVersions.stableVersions.getNumElements() == 1; }))
        << describeTasks (console) << listTree (process.getHome()).joinIntoString ("\n");

    StartApplicationRemoteCall start;
    ASSERT_TRUE (parseVersionText (versionText, start.version));
    EXPECT_EQ (console.call (start), "success: ");
    EXPECT_TRUE (console.waitUntil ([&]
    {
        auto* task = console.findTask ("Extract ");
        return task != nullptr && task->state.getValue() == zek::TaskState::terminated;
    })) << process.getOutput();

    const auto installFolder = process.getInstallFolder();

    for (auto* path : { "evil", "evil-root", "evil-install", "Palvo/evil", "Palvo/evil-root", "Palvo/evil-install",
                        "Palvo/stable/evil", "Palvo/stable/evil-install" })
        EXPECT_FALSE (process.getHome().getChildFile (path).exists()) << path;

    EXPECT_FALSE (process.getHome().getParentDirectory().getChildFile ("evil-root").exists());
    EXPECT_FALSE (process.getHome().getParentDirectory().getChildFile ("evil").exists());

    // Versions whose fields would lead a path out of the install folder are refused, and nothing
    // in the home folder changes.
    const auto before = listTree (installFolder);
    struct Case { const char* field; const char* value; };
    const Case cases[] =
    {
        { "targetPlatform", "/../" },
        { "targetPlatform", "../../../x" },
        { "commitHash",     "abc/../../../x" },
        { "branchName",     ".." },
        { "programName",    "../.." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.field) + " " + c.value);
        InstallNewVersionRemoteCall hostile;
        ASSERT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", hostile.version));
        dynamic_cast<zek::StringObject*> (hostile.version.findVariable (c.field))->setValue (c.value, zek::Notify::no);
        setContent (hostile.installFileContent, archive);
        EXPECT_TRUE (console.call (hostile).startsWith ("error: " + answerPrefix() + "invalid version name ("));

        UninstallVersionRemoteCall uninstall;
        hostile.version.copyTo (uninstall.version);
        EXPECT_TRUE (console.call (uninstall).startsWith ("error: " + answerPrefix() + "invalid version name ("));
    }

    juce::Thread::sleep (300);     // two updates: a task, had one been made, would have begun
    EXPECT_EQ (listTree (installFolder), before);
    EXPECT_EQ (console.getMirror()->tasks.getNumElements(), 2);

    for (auto& entry : juce::RangedDirectoryIterator (process.getHome(), false, "*", juce::File::findFilesAndDirectories))
    {
        const auto name = entry.getFile().getFileName();
        EXPECT_TRUE (name == "Palvo" || name == ".config" || name == "launcher-output.txt") << name;
    }
}

TEST_F (EndToEndTest, OnlyPeersInTheAllowedNetworksAreServed)
{
    LauncherProcess process;
    process.allowedNetworks = "127.0.0.1/32";
    ASSERT_TRUE (process.start()) << process.getOutput();

    // From 127.0.0.2 (on the loopback too, but outside the setting): closed at once.
    {
        zek::networktest::AddressedPeer outsider ("127.0.0.2", process.tcpPort);
        ASSERT_TRUE (outsider.isOpen()) << "127.0.0.2 must be usable on the loopback";
        EXPECT_TRUE (outsider.isClosedByPeer (3000));
    }
    EXPECT_TRUE (test::waitUntil ([&] { return process.getOutput().contains ("Refused connection from 127.0.0.2"); }))
        << process.getOutput();

    // From 127.0.0.1: served.
    ConsoleSide console;
    ASSERT_TRUE (console.connect (process.tcpPort));
    InstallNewVersionRemoteCall empty;
    ASSERT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", empty.version));
    EXPECT_EQ (console.call (empty), "error: " + answerPrefix() + "install file content is empty.");
    EXPECT_FALSE (process.getOutput().contains ("Refused connection from 127.0.0.1"));
}

TEST_F (EndToEndTest, CustomCommandsRunByNameAndTellHowTheyEnded)
{
    LauncherProcess process;
    process.commands = { { "fail", "sh", "-c\nexit 3" } };
    ASSERT_TRUE (process.start()) << process.getOutput();
    ConsoleSide console;
    ASSERT_TRUE (console.connect (process.tcpPort));
    ASSERT_TRUE (console.mirror());

    struct Case { const char* name; const char* taskName; bool warning; const char* text; };
    const Case cases[] =
    {
        { "fail",    "Launch command: sh", true,  "\"sh\" exit with code: 3" },
        { "missing", "Launch command: /!\\ Command \"missing\"", false,
          "Cannot start command: \"/!\\ Command \"missing\" not found on PalvoLauncher\"" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StartCustomCommandRemoteCall call;
        call.commandName.setValue (c.name, zek::Notify::no);
        EXPECT_EQ (console.call (call), "success: ");

        zek::Task* task = nullptr;
        EXPECT_TRUE (console.waitUntil ([&]
        {
            task = console.findTask (c.taskName);
            return task != nullptr && task->state.getValue() == zek::TaskState::terminated;
        })) << process.getOutput();

        if (task == nullptr)
            continue;

        EXPECT_EQ (task->status.isWarning(), c.warning);
        EXPECT_EQ (task->status.isError(), ! c.warning);
        EXPECT_EQ (task->status.getMessage(), c.text);
    }
}

//==============================================================================
/** Peers that open connections by the thousand and send what no console sends. */
class HostilePeers
{
public:
    using Peer = zek::networktest::AddressedPeer;

    /** Opens count connections to 127.0.0.1:port at once; the number that connected. */
    int open (int port, int count)
    {
        for (int i = 0; i < count; ++i)
            if (auto peer = std::make_unique<Peer> ("127.0.0.1", port); peer->isOpen())
                peers.push_back (std::move (peer));

        return (int) peers.size();
    }

    /** Sends each kind of bad frame on its own connections, cycling through them. */
    void sendGarbage()
    {
        using zek::networktest::makeHeader;
        constexpr auto magic = zek::FramedSocketConnection::defaultMagicNumber;

        const auto wrongMagic = makeHeader (0x12345678u, 16);
        const auto huge = makeHeader (magic, 0x7fffffffu);
        const auto negative = makeHeader (magic, 0x80000000u);
        auto truncated = makeHeader (magic, 100000);
        truncated.append (std::vector<char> (1000, (char) 0xAB).data(), 1000);
        auto undecodable = makeHeader (magic, 64);
        undecodable.append (std::vector<char> (64, (char) 0xFF).data(), 64);
        const juce::MemoryBlock partialHeader (makeHeader (magic, 0).getData(), 3);

        const juce::MemoryBlock* kinds[] = { &wrongMagic, &huge, &negative, &truncated, &undecodable, &partialHeader };

        for (size_t i = 0; i < peers.size(); ++i)
            peers[i]->write (*kinds[i % std::size (kinds)]);
    }

    std::vector<std::unique_ptr<Peer>> peers;
};

/** The processor time the process used over ms milliseconds, as a fraction of one core. */
double measureCpuLoad (const LauncherProcess& process, int ms)
{
    const auto ticksBefore = process.readCpuTicks();
    juce::Thread::sleep (ms);
    const auto ticks = process.readCpuTicks() - ticksBefore;
    return (double) ticks / (double) sysconf (_SC_CLK_TCK) / (ms / 1000.0);
}

/** What counts as idle for the launcher, from its load while nothing happens (it scans the
    processes at every update, which is not free under the sanitizers). */
double measureIdleLimit (const LauncherProcess& process)
{
    return juce::jmax (0.6, 2.0 * measureCpuLoad (process, 1000));
}

TEST_F (EndToEndTest, HostilePeersLeaveTheLauncherServingWithBoundedMemory)
{
    raiseDescriptorLimit();
    LauncherProcess process;
    ASSERT_TRUE (process.start()) << process.getOutput();

    InstallNewVersionRemoteCall probe;
    ASSERT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", probe.version));
    const auto expected = "error: " + answerPrefix() + "install file content is empty.";

    {
        ConsoleSide console;
        ASSERT_TRUE (console.connect (process.tcpPort));
        ASSERT_EQ (console.call (probe), expected);
    }

    const auto idleLimit = measureIdleLimit (process);
    const auto threadsBefore = process.readStatusValue ("Threads");
    const auto memoryBefore = process.readStatusValue ("VmRSS");

    {
        HostilePeers peers;
        EXPECT_EQ (peers.open (process.tcpPort, 1000), 1000);
        peers.sendGarbage();
        juce::Thread::sleep (1000);
        EXPECT_TRUE (process.isRunning()) << process.getOutput().getLastCharacters (4000);
    }

    // The connections' threads end with them, and the launcher goes back to idling.
    EXPECT_TRUE (test::waitUntil ([&] { return process.readStatusValue ("Threads") <= threadsBefore + 2; }, 15000))
        << process.readStatusValue ("Threads") << " threads, " << threadsBefore << " before";
    EXPECT_TRUE (test::waitUntil ([&] { return measureCpuLoad (process, 1000) < idleLimit; }, 15000));

    ConsoleSide console;
    ASSERT_TRUE (console.connect (process.tcpPort));
    EXPECT_EQ (console.call (probe), expected);

    const auto memoryAfter = process.readStatusValue ("VmRSS");
   #if defined (LAUNCHER_TESTS_UNDER_THREAD_SANITIZER)
    // ThreadSanitizer's shadow memory and its record of a thousand ended threads stay in the
    // resident size beside what the launcher itself keeps.
    constexpr juce::int64 allowedGrowthKb = 400 * 1024;
   #else
    constexpr juce::int64 allowedGrowthKb = 100 * 1024;
   #endif
    EXPECT_LT (memoryAfter, memoryBefore + allowedGrowthKb) << "VmRSS " << memoryBefore << " kB before, " << memoryAfter << " kB after";
    EXPECT_TRUE (process.isRunning());
}

TEST_F (EndToEndTest, WithoutDescriptorsLeftConnectionsAreRefusedWithoutSpinning)
{
    raiseDescriptorLimit();
    LauncherProcess process;
    ASSERT_TRUE (process.start()) << process.getOutput();
    const auto idleLimit = measureIdleLimit (process);

    // The launcher may open only a few more descriptors than it has open now.
    const auto openNow = (rlim_t) juce::File ("/proc/" + juce::String (process.getPid()) + "/fd")
                             .getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    rlimit limit { openNow + 64, openNow + 64 };
    ASSERT_EQ (prlimit (process.getPid(), RLIMIT_NOFILE, &limit, nullptr), 0);

    {
        HostilePeers peers;
        EXPECT_EQ (peers.open (process.tcpPort, 200), 200);

        // Those that found no descriptor are closed, not left waiting.
        int closed = 0;
        test::waitUntil ([&]
        {
            closed = 0;

            for (auto& peer : peers.peers)
                if (peer->isClosedByPeer (0))
                    ++closed;

            return closed >= 100;
        }, 5000);

        EXPECT_GE (closed, 100);
        ASSERT_TRUE (process.isRunning()) << process.getOutput().getLastCharacters (6000);
        EXPECT_TRUE (test::waitUntil ([&] { return measureCpuLoad (process, 1000) < idleLimit; }, 8000))
            << "the launcher spins while its peers hold its descriptors";
    }

    // Once the peers are gone, it serves again.
    ConsoleSide console;
    ASSERT_TRUE (console.connect (process.tcpPort))
        << juce::File ("/proc/" + juce::String (process.getPid()) + "/fd").getNumberOfChildFiles (juce::File::findFilesAndDirectories)
        << " descriptors (limit " << limit.rlim_cur << ")\n" << process.getOutput().getLastCharacters (3000);
    InstallNewVersionRemoteCall probe;
    ASSERT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", probe.version));
    EXPECT_EQ (console.call (probe), "error: " + answerPrefix() + "install file content is empty.");
    EXPECT_TRUE (process.isRunning());
}

} // namespace
} // namespace launcher::endtoend
