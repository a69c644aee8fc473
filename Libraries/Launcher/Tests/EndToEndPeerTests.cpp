// The launcher program against an admitted peer that writes what it likes: what it may change, and
// what it never reaches.
#include "Launcher/ExtractZipTask.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/Tests/EndToEndHarness.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/NetworkFrameReader.h"
#include "Zek/Network/NetworkServer.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"


namespace launcher::endtoend
{
namespace
{

/** Installs the version from an install zip and starts it, which makes it current. */
void installAndStart (ConsoleSide& console, LauncherProcess& process, const juce::File& workFolder, const juce::String& versionText)
{
    const auto zip = makeInstallZip (workFolder, versionText, process.engineName);
    ASSERT_TRUE (zip.existsAsFile()) << "the zip tool is needed";

    InstallNewVersionRemoteCall install;
    juce::String error;
    ASSERT_TRUE (install.loadInstallFile (zip, error)) << error;
    ASSERT_EQ (console.call (install), "success: ");
    ASSERT_TRUE (console.waitUntil ([&] { return console.getMirror()->availableVersions.stableVersions.getNumElements() == 1; }))
        << process.getOutput();

    StartApplicationRemoteCall start;
    ASSERT_TRUE (parseVersionText (versionText, start.version));
    ASSERT_EQ (console.call (start), "success: ");
    ASSERT_TRUE (console.waitUntil ([&]
    {
        auto* current = console.getMirror()->currentVersion.get();
        return current != nullptr && getVersionText (*current) == versionText && console.getMirror()->applicationRunning.getValue();
    })) << process.getOutput();
}

TEST_F (EndToEndTest, APeerWritesNothingIntoTheLaunchersReadOnlyTasks)
{
    LauncherProcess process;
    process.commands = { { "wait", "/bin/sleep", "30" } };
    ConsoleSide console;
    ASSERT_NO_FATAL_FAILURE (startAndMirror (process, console));

    // A folder of the launcher's user that an extraction would empty, and an archive to extract.
    test::TemporaryFolder work;
    const auto victim = work.get().getChildFile ("victim");
    ASSERT_TRUE (victim.getChildFile ("keep.txt").create().wasOk());
    ASSERT_TRUE (victim.getChildFile ("keep.txt").replaceWithText ("kept"));
    const auto zip = makeInstallZip (work.get(), "Palvo-9.1-9.1.8.abcdef", process.engineName);
    ASSERT_TRUE (zip.existsAsFile()) << "the zip tool is needed";

    // A running task, whose file the peer then points at that folder.
    StartCustomCommandRemoteCall run;
    run.commandName.setValue ("wait", zek::Notify::no);
    ASSERT_EQ (console.call (run), "success: ");
    ASSERT_TRUE (console.waitUntil ([&]
    {
        auto* task = console.findTask ("Launch command: ");
        return task != nullptr && task->state.getValue() == zek::TaskState::running;
    })) << process.getOutput();

    auto* mirror = console.getMirror();
    auto* running = console.findTask ("Launch command: ");
    running->relatedFile.setFile (victim, zek::Notify::no);
    console.getLauncher().sendMessage (zek::MirroringMessage (running->relatedFile));
    console.getLauncher().sendMessage (zek::MirroringMessage (*running));

    // An extraction into that folder written into the list of tasks.
    mirror->tasks.append (new ExtractZipTask (zip, victim, {}, false, true), false);
    console.getLauncher().sendMessage (zek::MirroringMessage (mirror->tasks));

    // And the whole launcher with that list (read-only variables included, as a peer may send them).
    console.getLauncher().sendMessage (zek::MirroringMessage (*mirror, zek::StateObjectExporter::objectToMirroringState (*mirror, true, true)));

    // Calls are answered in order: once this one is, every message above has been handled, and a
    // task written there would have had updates to start in.
    InstallNewVersionRemoteCall probe;
    EXPECT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", probe.version));
    EXPECT_TRUE (console.call (probe).contains ("install file content is empty."));
    juce::Thread::sleep (1000);

    EXPECT_EQ (victim.getChildFile ("keep.txt").loadFileAsString(), "kept");
    EXPECT_EQ (victim.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    const auto output = process.getOutput();
    EXPECT_TRUE (output.contains ("Refused a peer's change of read-only ")) << output.getLastCharacters (4000);
    EXPECT_TRUE (output.contains ("Ignored a peer's change of read-only ")) << output.getLastCharacters (4000);

    // A fresh mirror shows the launcher's own list: the command alone, with no file.
    ASSERT_TRUE (console.mirror());
    mirror = console.getMirror();
    ASSERT_NE (mirror, nullptr);
    ASSERT_EQ (mirror->tasks.getNumElements(), 1);
    EXPECT_TRUE (mirror->tasks.getTypedElement (0)->name.get().startsWith ("Launch command: "));
    EXPECT_EQ (mirror->tasks.getTypedElement (0)->relatedFile.getFile(), juce::File());
}

TEST_F (EndToEndTest, ConfigurationsForAVersionNamedLikeTheLauncherNeverReachItsOwn)
{
    LauncherProcess process;
    ConsoleSide console;
    ASSERT_NO_FATAL_FAILURE (startAndMirror (process, console));

    test::TemporaryFolder work;
    const juce::String versionText = "Palvo Launcher-9.1-9.1.8.abc";
    ASSERT_NO_FATAL_FAILURE (installAndStart (console, process, work.get(), versionText));

    const auto ownFile = process.getDataFolder().getChildFile ("configs/launcher_9_1_8.configuration");
    ASSERT_TRUE (ownFile.existsAsFile());

    // Configurations pushed for the current version, which is named like the launcher.
    PushConfigurationsRemoteCall push;
    const auto zip = makeZipInMemory ({ { "configs/launcher_9_1_8.configuration", "{ allowedNetworks = \"10.9.9.9/32\" }" },
                                { "configs/pushed.txt", "pushed" } });
    setContent (push.zipConfigurationsFileContent, zip);
    const auto pushed = console.call (push);
    EXPECT_TRUE (pushed.startsWith ("error: " + answerPrefix())) << pushed;
    EXPECT_TRUE (pushed.contains ("would be the launcher's own, refused")) << pushed;

    // Clearing that version's configurations deletes nothing of the launcher's either.
    stopEngineAndWait (console, process);
    ClearApplicationConfigurationsRemoteCall clear;
    const auto cleared = console.call (clear);
    EXPECT_TRUE (cleared.contains ("would be the launcher's own, refused")) << cleared;

    juce::Thread::sleep (500);
    EXPECT_TRUE (ownFile.existsAsFile());
    EXPECT_FALSE (ownFile.loadFileAsString().contains ("10.9.9.9"));
    EXPECT_FALSE (process.getDataFolder().getChildFile ("configs/pushed.txt").exists());
    EXPECT_TRUE (ownFile.loadFileAsString().contains ("ProgramLauncher")) << ownFile.loadFileAsString();
}

TEST_F (EndToEndTest, AStopAndAStartSentTogetherLeaveAutomaticRestartOn)
{
    LauncherProcess process;
    process.autoRestart = true;
    ConsoleSide console;
    ASSERT_NO_FATAL_FAILURE (startAndMirror (process, console));

    test::TemporaryFolder work;
    const juce::String versionText = "Palvo-9.1-9.1.8.abcdef";
    ASSERT_NO_FATAL_FAILURE (installAndStart (console, process, work.get(), versionText));

    // The engine script forks its sleep: a moment after each start, one process has its name.
    auto oneEngineBut = [&] (int other)
    {
        std::vector<int> engines;
        test::waitUntil ([&]
        {
            engines = process.getEngines();
            return engines.size() == 1 && engines[0] != other;
        }, 10000);
        return engines;
    };

    auto engine = oneEngineBut (0);
    ASSERT_EQ (engine.size(), 1u);

    // How long the new engine runs before it crashes: killed as soon as it shows, a moment later
    // (before or around the launcher's first look at it), or long enough for several of its updates.
    const int crashAfterMilliseconds[] = { 0, 100, 1500 };

    for (const auto crashAfter : crashAfterMilliseconds)
    {
        SCOPED_TRACE (crashAfter);

        // A console's restart: both calls in one envelope, so that the launcher executes them in one pass.
        StopApplicationRemoteCall stop;
        StartApplicationRemoteCall start;
        ASSERT_TRUE (parseVersionText (versionText, start.version));
        console.getLauncher().processMessages ({ zek::Object::exportState (stop, false, true),
                                                 zek::Object::exportState (start, false, true) }, nullptr);

        const auto restarted = oneEngineBut (engine[0]);
        ASSERT_EQ (restarted.size(), 1u) << process.getOutput().getLastCharacters (3000);

        // The new engine crashes (its whole session, as a crash leaves it): it is started again.
        juce::Thread::sleep (crashAfter);
        ::kill (-restarted[0], SIGKILL);
        ::kill (restarted[0], SIGKILL);
        engine = oneEngineBut (restarted[0]);
        ASSERT_EQ (engine.size(), 1u) << process.getOutput().getLastCharacters (3000);
    }
}

/** A frame holding one envelope with the call for the service "launcher". */
juce::MemoryBlock makeCallFrame (zek::RemoteCall& call)
{
    juce::MemoryBlock envelope;
    EXPECT_TRUE (zek::writeMessageEnvelope ({ zek::Object::exportState (call, false, true) }, "console", "launcher", envelope));
    juce::MemoryBlock frame (zek::NetworkFrameReader::headerSize);
    zek::NetworkFrameReader::writeHeader (zek::FramedSocketConnection::defaultMagicNumber, (juce::uint32) envelope.getSize(),
                                          frame.getData());
    frame.append (envelope.getData(), envelope.getSize());
    return frame;
}

TEST_F (EndToEndTest, OnePeersConnectionsAndPartialFramesLeaveAnotherPeerServed)
{
    raiseDescriptorLimit();
    LauncherProcess process;
    ASSERT_TRUE (process.start()) << process.getOutput();

    using zek::networktest::AddressedPeer;

    // The peer has an address of its own: the probe that saw the launcher listening came from
    // 127.0.0.1, and the launcher may count it there until it notices the probe has gone.
    const char* const peerAddress = "127.0.0.3";

    // One peer: two connections that each stop inside a large frame...
    std::vector<std::unique_ptr<AddressedPeer>> peers;
    auto partial = zek::networktest::makeHeader (zek::FramedSocketConnection::defaultMagicNumber, 200 << 20);
    const auto sent = zek::networktest::makePattern (8 << 20);
    partial.append (sent.getData(), sent.getSize());

    for (int i = 0; i < 2; ++i)
    {
        peers.push_back (std::make_unique<AddressedPeer> (peerAddress, process.tcpPort));
        ASSERT_TRUE (peers.back()->write (partial));
    }

    // ... and as many more connections as the launcher takes at all.
    for (int i = 0; i < zek::NetworkServer::defaultMaxConnections; ++i)
        peers.push_back (std::make_unique<AddressedPeer> (peerAddress, process.tcpPort));

    // Once the launcher has taken its share of them and closed the others...
    const auto share = zek::NetworkServer::defaultMaxConnections - zek::NetworkServer::defaultMaxConnections / 4;
    const auto beyondShare = (int) peers.size() - share;
    int closed = 0;
    test::waitUntil ([&]
    {
        for (auto& peer : peers)
            if (peer != nullptr && peer->isClosedByPeer (0))
            {
                peer.reset();
                ++closed;
            }

        return closed >= beyondShare;
    }, 20000);
    EXPECT_EQ (closed, beyondShare);

    // ... a console from another address connects and is answered at once: queued behind the held
    // connections, it would wait for their silent time-out (a minute), far beyond this wait.
    const auto start = juce::Time::getMillisecondCounter();
    AddressedPeer console ("127.0.0.2", process.tcpPort);
    ASSERT_TRUE (console.isOpen());
    InstallNewVersionRemoteCall probe;
    ASSERT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", probe.version));
    ASSERT_TRUE (console.write (makeCallFrame (probe)));

    // The answer's text, as the binary State holds it (UTF-8).
    std::string answer;
    const std::string expected ("install file content is empty.");

    while (answer.find (expected) == std::string::npos && (int) (juce::Time::getMillisecondCounter() - start) < 10000)
    {
        char buffer[4096];
        const auto n = console.read (buffer, sizeof (buffer), 100);

        if (n < 0)
            break;

        answer.append (buffer, (size_t) n);
    }

    static_assert (zek::NetworkServer::defaultSilentConnectionTimeoutMs > 10000);
    EXPECT_NE (answer.find (expected), std::string::npos) << process.getOutput().getLastCharacters (3000);
    EXPECT_TRUE (process.isRunning());
}

} // namespace
} // namespace launcher::endtoend
