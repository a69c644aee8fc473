// The program among others on one network: two real launchers, each a machine of its own (its host
// name, its processes, its home), found and followed by the console of this process, and driven by
// its remote-call tasks; and the program run whole, with its console, ended by the quit signal.

#include "PalvoLauncherProgramTestSupport.h"

#include "Launcher/SoftwareVersionText.h"
#include "Launcher/Tests/EndToEndHarness.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "Flox/Application/Tests/XServerAtoms.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/MemoryChecks.h"
#include "Zek/Core/TextExecutionContextView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

// The sanitizer's count of live heap bytes, where it is linked in.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__ ((weak));

namespace launcher
{
namespace
{

using endtoend::LauncherProcess;

/** Two launchers placed as machines of their own, and the console's view of them. */
class ProgramOnTheNetworkTest : public test::ProgramConsoleTest
{
protected:
    /** A launcher's run in a namespace of its own, with this host name and address. */
    static void placeLauncher (LauncherProcess& launcher, const char* hostName, const char* address)
    {
        launcher.spawnOptions.hostName = hostName;
        launcher.spawnOptions.address = address;
    }

    /** The console's clients as "host@address:state", in the vector's order. */
    juce::String describeClients()
    {
        juce::StringArray texts;
        auto& clients = program.uiService.clients;

        for (int i = 0; i < clients.getNumElements(); ++i)
            if (auto* client = clients.getTypedElement (i))
                texts.add (client->identifier.get() + "@" + client->alivePacketInitialAddress.host.get() + ":"
                           + client->launcherState.toString());

        return texts.joinIntoString (", ");
    }

    /** The call that installs versionText of the launcher's engine from an install file made in
        work, owned by the caller; null, with the reason as a failure, when the file cannot be made
        (the zip tool is needed) or read. */
    static InstallNewVersionRemoteCall* makeInstallCall (const juce::File& work, const juce::String& versionText,
                                                         const LauncherProcess& launcher)
    {
        const auto zip = endtoend::makeInstallZip (work, versionText, launcher.engineName);
        auto install = std::make_unique<InstallNewVersionRemoteCall>();
        juce::String loadError;

        if (! zip.existsAsFile() || ! install->loadInstallFile (zip, loadError))
        {
            ADD_FAILURE() << "no install file (the zip tool is needed): " << loadError;
            return nullptr;
        }

        return install.release();
    }

    /** Hands a remote call over the clients, in this order, to the console as the commands do
        (appended to its tasks, which it steps), and runs the message loop until the task ends.
        Returns the task, which the console keeps. */
    CallRpcOnLauncherClientTask* runConsoleTask (zek::RemoteCall* call, std::initializer_list<LauncherClient*> targets,
                                                 const juce::String& actionName)
    {
        zek::Selection<LauncherClient> selection;

        for (auto* client : targets)
            selection.add (client, false);

        auto* task = new CallRpcOnLauncherClientTask (call, selection, actionName);
        program.uiService.uiTasks.append (task, true);

        EXPECT_TRUE (test::pumpUntil ([task] { return task->state.getValue() == zek::TaskState::terminated; },
                                      20000 * test::waitScale))
            << task->name.get() << ": " << task->status.getMessage();
        return task;
    }

};

TEST_F (ProgramOnTheNetworkTest, TheConsoleFollowsTwoLaunchersByHostNameUntilOneDies)
{
    // Each launcher runs in UTS and PID namespaces of its own: that takes root, which the tests have
    // in CI. Without it the acceptance cannot be shown, and that is a failure, not a skip.
    ASSERT_EQ (::geteuid(), 0u) << "this test makes namespaces: run it as root (in a private network namespace)";

    const auto presencePort = test::findFreeUdpPort();
    const auto tcpPort = test::findFreeTcpPort();
    ASSERT_TRUE (test::writeLoopbackConsoleSettings (consoleConfiguration, presencePort, test::findFreeUdpPort(), tcpPort,
    [&] (PalvoLauncherUIServiceSettings& settings)
    {
        settings.launcherAliveTimeout.setValue (3, zek::Notify::no);
    }));

    // The console of this process, as the program starts it (on this, the message thread).
    ASSERT_TRUE (program.uiService.start());
    ASSERT_EQ (program.getServiceForThread (juce::Thread::getCurrentThreadId()), &program.uiService);
    ASSERT_EQ (program.uiService.settings.listeningBroadcastPort.getValue(), presencePort);

    // One TCP port for both, each on its own address: their presence records must come from it.
    LauncherProcess alpha, beta;
    placeLauncher (alpha, "alpha", "127.0.0.2");
    placeLauncher (beta, "Beta", "127.0.0.3");

    for (auto* launcher : { &alpha, &beta })
    {
        launcher->tcpPort = tcpPort;
        launcher->presenceTarget = presencePort;
        ASSERT_TRUE (launcher->start()) << launcher->getOutput();
    }

    // Code-point order: an upper-case first letter comes first.
    const juce::String bothConnected = "Beta@127.0.0.3:connected, alpha@127.0.0.2:connected";
    EXPECT_TRUE (test::pumpUntil ([&] { return describeClients() == bothConnected; }, 5000 * test::waitScale))
        << describeClients() << "\nalpha: " << alpha.getOutput() << "\nBeta: " << beta.getOutput();

    if (describeClients() != bothConnected)
        return;

    // Each client mirrors its own machine's launcher.
    const auto mirrorsBoth = [this]
    {
        for (int i = 0; i < program.uiService.clients.getNumElements(); ++i)
            if (program.uiService.clients.getTypedElement (i)->getProgramLauncher() == nullptr)
                return false;

        return true;
    };

    EXPECT_TRUE (test::pumpUntil (mirrorsBoth, 5000 * test::waitScale));

    for (int i = 0; i < program.uiService.clients.getNumElements(); ++i)
    {
        auto* client = program.uiService.clients.getTypedElement (i);
        ASSERT_NE (client->getProgramLauncher(), nullptr) << client->identifier.get();
        EXPECT_EQ (client->getProgramLauncher()->hostName.get(), client->identifier.get());
    }

    auto* alphaClient = program.uiService.findClient ("alpha");
    ASSERT_NE (alphaClient, nullptr);
    const auto alphaMirror = [this]
    {
        auto* client = program.uiService.findClient ("alpha");
        return client != nullptr ? client->getProgramLauncher() : nullptr;
    };

    // A version installed on alpha by a task of the console's: the install file travels in the
    // call, and alpha's next scan of its folders lists it in the mirror.
    const juce::String versionText = "Palvo-9.1-9.1.8.abcdef";
    test::TemporaryFolder work;
    auto* install = makeInstallCall (work.get(), versionText, alpha);
    ASSERT_NE (install, nullptr);
    auto* installTask = runConsoleTask (install, { alphaClient }, "Install new version");
    EXPECT_TRUE (installTask->status.isSuccess()) << installTask->status.getMessage();

    const auto listsTheVersion = [&]
    {
        if (alphaMirror() == nullptr)
            return false;

        auto& stable = alphaMirror()->availableVersions.stableVersions;
        return stable.getNumElements() == 1 && getVersionText (*stable.getTypedElement (0)) == versionText;
    };

    ASSERT_TRUE (test::pumpUntil (listsTheVersion, 10000 * test::waitScale)) << alpha.getOutput();

    // Started on alpha alone: one line naming alpha by its host name and address, and the engine runs.
    auto* start = new StartApplicationRemoteCall();
    ASSERT_TRUE (parseVersionText (versionText, start->version));
    auto* startTask = runConsoleTask (start, { alphaClient }, "Start application");
    EXPECT_EQ (startTask->name.get(), "Start application on 1 clients");
    EXPECT_TRUE (startTask->status.isSuccess()) << startTask->status.getMessage();
    EXPECT_EQ (startTask->status.getMessage(), "Start application on alpha (127.0.0.2)[1/1]");

    EXPECT_TRUE (test::pumpUntil ([&]
    {
        return alphaMirror() != nullptr && alphaMirror()->applicationRunning.getValue()
            && alphaClient->applicationState.getValue() == ApplicationState::applicationRunning;
    }, 10000 * test::waitScale)) << alphaClient->applicationState.toString() << "\n" << alpha.getOutput();
    EXPECT_FALSE (alpha.getEngines().empty()) << alpha.getOutput();

    // Killed, Beta's connection goes at once: alive by its last record, then dead past the time-out.
    ASSERT_TRUE (beta.kill (SIGKILL));
    juce::StringArray betaStates;

    test::pumpUntil ([&]
    {
        auto* client = program.uiService.findClient ("Beta");
        const auto state = client != nullptr ? client->launcherState.toString() : juce::String ("gone");

        if (betaStates.isEmpty() || betaStates[betaStates.size() - 1] != state)
            betaStates.add (state);

        return state == "dead";
    }, 15000 * test::waitScale);

    EXPECT_EQ (betaStates.joinIntoString (" > "), "connected > aliveButDisconnected > dead");
    EXPECT_EQ (describeClients(), "Beta@127.0.0.3:dead, alpha@127.0.0.2:connected");

    // A stop over both, alpha first: alpha's engine stops, and the dead Beta (its mirror gone with
    // its connection, so named by its address) makes the task's end an error of Beta's line alone.
    alphaClient = program.uiService.findClient ("alpha");
    auto* betaClient = program.uiService.findClient ("Beta");
    ASSERT_NE (alphaClient, nullptr);
    ASSERT_NE (betaClient, nullptr);

    auto* stopTask = runConsoleTask (new StopApplicationRemoteCall(), { alphaClient, betaClient }, "Kill Application");
    EXPECT_EQ (stopTask->name.get(), "Kill Application on 2 clients");
    EXPECT_TRUE (stopTask->status.isError());
    EXPECT_EQ (stopTask->status.getMessage(), "Failed to Kill Application on 127.0.0.3 (Host seems deconnected !) [2/2]\n");

    EXPECT_TRUE (test::pumpUntil ([&] { return alphaMirror() != nullptr && ! alphaMirror()->applicationRunning.getValue(); },
                                  10000 * test::waitScale))
        << alpha.getOutput();
    EXPECT_TRUE (test::waitUntil ([&] { return alpha.getEngines().empty(); }, 5000 * test::waitScale)) << alpha.getOutput();
}

TEST_F (ProgramOnTheNetworkTest, AnEngineOfThisProcessIsShownServerRunningWithItsFramesAndMemory)
{
    // The console of this process listens for engines on 127.0.0.1 at the port where engines announce
    // themselves (1993 on a show network; one free now, as test programs run side by side); this
    // machine's launcher (its host name) is its client.
    const auto presencePort = test::findFreeUdpPort();
    const auto tcpPort = test::findFreeTcpPort();
    const auto engineAnnouncementPort = test::findFreeUdpPort();
    const auto engineServerPort = test::findFreeTcpPort();
    ASSERT_TRUE (test::writeLoopbackConsoleSettings (consoleConfiguration, presencePort, engineAnnouncementPort, tcpPort));
    ASSERT_TRUE (program.uiService.start());

    LauncherProcess here;
    here.tcpPort = tcpPort;
    here.presenceTarget = presencePort;
    ASSERT_TRUE (here.start()) << here.getOutput();

    const auto hostName = juce::SystemStats::getComputerName();
    const auto mirror = [&]
    {
        auto* client = program.uiService.findClient (hostName);
        return client != nullptr ? client->getProgramLauncher() : nullptr;
    };

    ASSERT_TRUE (test::pumpUntil ([&] { return mirror() != nullptr; }, 10000 * test::waitScale))
        << describeClients() << "\n" << here.getOutput();
    auto* client = program.uiService.findClient (hostName);

    // Its application installed and started, as the operator does from the console.
    const juce::String versionText = "Palvo-9.1-9.1.8.abcdef";
    test::TemporaryFolder work;
    auto* install = makeInstallCall (work.get(), versionText, here);
    ASSERT_NE (install, nullptr);
    EXPECT_TRUE (runConsoleTask (install, { client }, "Install new version")->status.isSuccess());
    ASSERT_TRUE (test::pumpUntil ([&] { return mirror() != nullptr && mirror()->availableVersions.stableVersions.getNumElements() == 1; },
                                  10000 * test::waitScale)) << here.getOutput();

    auto* start = new StartApplicationRemoteCall();
    ASSERT_TRUE (parseVersionText (versionText, start->version));
    EXPECT_TRUE (runConsoleTask (start, { client }, "Start application")->status.isSuccess());
    ASSERT_TRUE (test::pumpUntil ([&] { return client->applicationState.getValue() == ApplicationState::applicationRunning; },
                                  10000 * test::waitScale)) << client->applicationState.toString() << "\n" << here.getOutput();

    // The engine, in this process as a rendering service holds it: 59.94 frames a second, 3 of its
    // 8 Gb of graphics memory in use, its server on 127.0.0.1.
    palvo::RenderingService rendering;
    auto* engine = new palvo::Engine();
    rendering.engineSpace.setRootObject (engine, true);
    rendering.dataSpace.setRootObject (new palvo::DataRootDirectory(), true);
    engine->configuration.network.address.localIp.set ("127.0.0.1");
    engine->configuration.network.address.localPort.setValue (engineServerPort);
    engine->server.consoleAnnouncementTarget = engineAnnouncementPort;
    engine->server.serverAnnouncementTarget = test::findFreeUdpPort();
    engine->renderingContext.frameInformation.setFixedFrame (0, 59.94);
    const juce::uint64 gigabyte = 1024 * 1024 * 1024;
    engine->graphicsContextProperties.videoRamUsage.setValueAndBound (3 * gigabyte, 8 * gigabyte);

    zek::ToStringExecutionContext context;
    ASSERT_TRUE (engine->server.start (context)) << context.getText();

    // The engine announces itself at each frame it asks to; the console shows it as a server.
    EXPECT_TRUE (test::pumpUntil ([&]
    {
        engine->server.announce();
        return client->applicationState.getValue() == ApplicationState::serverRunning;
    }, 10000 * test::waitScale)) << client->applicationState.toString();

    EXPECT_EQ (client->applicationState.getElementName(), "Server Running");
    EXPECT_DOUBLE_EQ (client->gpuRate.getValue(), 59.94);
    EXPECT_EQ (client->gpuRamUsage.getValue(), 3 * gigabyte);
    EXPECT_EQ (client->gpuRamUsage.getBound(), 8 * gigabyte);
    EXPECT_TRUE (context.getText().isEmpty()) << context.getText();

    engine->server.stop (context);
    here.killEngines();
}

/** The memory this process holds: in a checked build its live heap (the sanitizer keeps freed
    blocks aside a while, in its quarantine, where the resident size would still count them), else its
    resident size. */
juce::int64 readNetworkTestHeldBytes()
{
    if (zek::memoryAccessesAreChecked && __sanitizer_get_current_allocated_bytes != nullptr)
        return (juce::int64) __sanitizer_get_current_allocated_bytes();

    return 1024 * test::readProcessStatusValue (::getpid(), "VmRSS");
}

/** A file of size bytes that do not compress, under an install file's name, in folder. */
juce::File makeNetworkTestUpload (const juce::File& folder, const juce::String& versionText, juce::int64 size)
{
    const auto file = folder.getChildFile (versionText + ".zip");
    juce::FileOutputStream out (file);
    juce::Random random (size);
    juce::HeapBlock<juce::int64> block (8192);

    for (juce::int64 written = 0; out.openedOk() && written < size; written += 8192 * 8)
    {
        for (int i = 0; i < 8192; ++i)
            block[i] = random.nextInt64();

        out.write (block.get(), 8192 * 8);
    }

    return out.getStatus().wasOk() ? file : juce::File();
}

TEST_F (ProgramOnTheNetworkTest, AnUploadGivesItsFilesMemoryBackWhenItsTaskEnds)
{
    const auto presencePort = test::findFreeUdpPort();
    const auto tcpPort = test::findFreeTcpPort();
    ASSERT_TRUE (test::writeLoopbackConsoleSettings (consoleConfiguration, presencePort, test::findFreeUdpPort(), tcpPort));
    ASSERT_TRUE (program.uiService.start());

    LauncherProcess here;
    here.tcpPort = tcpPort;
    here.presenceTarget = presencePort;
    ASSERT_TRUE (here.start()) << here.getOutput();
    const auto hostName = juce::SystemStats::getComputerName();
    ASSERT_TRUE (test::pumpUntil ([&]
    {
        auto* client = program.uiService.findClient (hostName);
        return client != nullptr && client->getProgramLauncher() != nullptr;
    }, 10000 * test::waitScale)) << describeClients() << "\n" << here.getOutput();

    // 64 MiB, then 200 MiB, one after the other, as the operator uploads them from the console.
    test::TemporaryFolder work;
    struct Upload { const char* versionText; juce::int64 size; };
    const Upload uploads[] = { { "Palvo-9.1-9.1.9.abcdef", 64 * 1024 * 1024 }, { "Palvo-9.1-9.1.10.abcdef", 200 * 1024 * 1024 } };
    std::vector<juce::File> files;

    for (auto& upload : uploads)
    {
        files.push_back (makeNetworkTestUpload (work.get(), upload.versionText, upload.size));
        ASSERT_EQ (files.back().getSize(), upload.size) << "no room for the test's files";
    }

    test::pumpUntil ([] { return false; }, 300);
    const auto before = readNetworkTestHeldBytes();
    constexpr juce::int64 allowed = 16 * 1024 * 1024;

    for (size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE (files[i].getFileName());

        {
            auto install = std::make_unique<InstallNewVersionRemoteCall>();
            juce::String error;
            ASSERT_TRUE (install->loadInstallFile (files[i], error)) << error;
            auto* task = runConsoleTask (install.release(), { program.uiService.findClient (hostName) }, "Upload " + files[i].getFileName());
            EXPECT_TRUE (task->status.isSuccess()) << task->status.getMessage();
        }

        // The task stays in the list; what it sent does not stay with it.
        test::pumpUntil ([] { return false; }, 300);
        const auto after = readNetworkTestHeldBytes();
        RecordProperty (("held_growth_mb_after_" + juce::String ((int) i + 1)).toStdString(), (int) ((after - before) / (1024 * 1024)));
        EXPECT_LT (after - before, allowed) << (after - before) / (1024 * 1024) << " MiB more than before the first upload";
    }

    EXPECT_EQ (program.uiService.uiTasks.getNumElements(), 2);
}

//==============================================================================
/** Datagrams sent on a thread of their own (the message thread stays the console's), each from
    an address of its own, all of them every periodMs, until this goes. */
class NetworkTestDatagramSenders : private juce::Thread
{
public:
    explicit NetworkTestDatagramSenders (int period) : Thread ("datagram senders"), periodMs (period) {}
    ~NetworkTestDatagramSenders() override      { stop(); }

    /** Sends record (encoded as the broadcasters encode it) from fromAddress to 127.0.0.1:toPort;
        false when the address cannot be bound. */
    bool add (const zek::Object& record, const juce::String& fromAddress, int toPort)
    {
        const auto state = zek::Object::exportState (record, false, true);
        juce::MemoryOutputStream block;
        auto sender = std::make_unique<Sender>();

        if (state == nullptr || ! state->writeBinary (block) || ! sender->socket.bindToPort (0, fromAddress))
            return false;

        sender->bytes = block.getMemoryBlock();
        sender->toPort = toPort;
        senders.push_back (std::move (sender));
        return true;
    }

    void start()    { startThread(); }
    void stop()     { stopThread (2000); }

    std::atomic<int> rounds { 0 };

private:
    struct Sender
    {
        juce::DatagramSocket socket;
        juce::MemoryBlock bytes;
        int toPort = 0;
    };

    const int periodMs;
    std::vector<std::unique_ptr<Sender>> senders;

    void run() override
    {
        while (! threadShouldExit())
        {
            for (auto& sender : senders)
                sender->socket.write ("127.0.0.1", sender->toPort, sender->bytes.getData(), (int) sender->bytes.getSize());

            ++rounds;
            wait (periodMs);
        }
    }
};

/** Counts the boxes that come up, and closes each at once: a test that meets one never hangs in it. */
class NetworkTestBoxCloser : private juce::Timer
{
public:
    NetworkTestBoxCloser()              { startTimer (10); }
    ~NetworkTestBoxCloser() override    { stopTimer(); }

    juce::StringArray seen;

private:
    void timerCallback() override
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = modal.getNumModalComponents(); --i >= 0;)
        {
            if (auto* box = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)))
            {
                seen.add (box->getDescription());
                box->exitModalState (0);
            }
        }
    }
};

/** A presence record of host, as a launcher of the console's version sends it. */
std::unique_ptr<zek::NetworkServerInformation> makeNetworkTestPresence (const juce::String& host)
{
    auto record = std::make_unique<zek::NetworkServerInformation>();
    record->fill();
    record->hostName.setValue (host);
    return record;
}

/** The number of lines of text that contain part. */
int countNetworkTestLines (const juce::String& text, const juce::String& part)
{
    int count = 0;

    for (auto& line : juce::StringArray::fromLines (text))
        count += line.contains (part) ? 1 : 0;

    return count;
}

TEST_F (ProgramOnTheNetworkTest, SendersOutsideTheAllowedNetworksOpenNoBoxAndFreezeNoRow)
{
    // The console takes 127.0.0.0/24; twenty launchers' presence and an engine's announcement come
    // from 127.0.1.x, ten times a second, while this machine's launcher is killed.
    const auto presencePort = test::findFreeUdpPort();
    const auto enginePort = test::findFreeUdpPort();
    const auto tcpPort = test::findFreeTcpPort();
    ASSERT_TRUE (test::writeLoopbackConsoleSettings (consoleConfiguration, presencePort, enginePort, tcpPort,
    [&] (PalvoLauncherUIServiceSettings& settings)
    {
        settings.allowedNetworks.setValue ("127.0.0.0/24", zek::Notify::no);
    }));

    struct Lines : public zek::TextExecutionContextView
    {
        void write (const juce::String& t) override     { text << t; }
        void flush() override {}
        juce::String text;
    };

    auto* log = new Lines();
    program.uiService.getExecutionContext().addView (std::unique_ptr<zek::ExecutionContextView> (log));
    NetworkTestBoxCloser boxes;
    ASSERT_TRUE (program.uiService.start());

    LauncherProcess here;
    here.tcpPort = tcpPort;
    here.presenceTarget = presencePort;
    ASSERT_TRUE (here.start()) << here.getOutput();
    const auto hostName = juce::SystemStats::getComputerName();
    const auto stateOf = [this] (const juce::String& host)
    {
        auto* client = program.uiService.findClient (host);
        return client != nullptr ? client->launcherState.toString() : juce::String ("none");
    };

    ASSERT_TRUE (test::pumpUntil ([&] { return stateOf (hostName) == "connected"; }, 10000 * test::waitScale))
        << stateOf (hostName) << "\n" << here.getOutput();

    NetworkTestDatagramSenders senders (100);
    constexpr int outsiders = 20;

    for (int i = 1; i <= outsiders; ++i)
        ASSERT_TRUE (senders.add (*makeNetworkTestPresence ("outsider-" + juce::String (i)), "127.0.1." + juce::String (i), presencePort));

    // The engine claims this machine: from inside it would fill its figures.
    palvo::PalvoServerInformation engine;
    engine.fill();
    engine.hostName.setValue (hostName);
    engine.gpuRate.setValue (60.0);
    ASSERT_TRUE (senders.add (engine, "127.0.1." + juce::String (outsiders + 1), enginePort));

    // A launcher inside the allowed networks that keeps announcing itself (nothing listens behind it).
    ASSERT_TRUE (senders.add (*makeNetworkTestPresence ("ally"), "127.0.0.5", presencePort));
    senders.start();

    ASSERT_TRUE (test::pumpUntil ([&] { return senders.rounds.load() >= 10 && stateOf ("ally") == "aliveButDisconnected"; },
                                  5000 * test::waitScale)) << stateOf ("ally");

    // Killed, this machine's launcher is shown dead within 6 s (its time-out is 5 s), while the
    // refused datagrams keep coming and the allowed presence keeps the ally alive.
    ASSERT_TRUE (here.kill (SIGKILL));
    const auto killed = juce::Time::getMillisecondCounterHiRes();
    const auto roundsAtKill = senders.rounds.load();
    juce::StringArray allyStates;

    const auto dead = test::pumpUntil ([&]
    {
        if (allyStates.isEmpty() || allyStates[allyStates.size() - 1] != stateOf ("ally"))
            allyStates.add (stateOf ("ally"));

        return stateOf (hostName) == "dead";
    }, 10000);

    const auto deadAfter = juce::Time::getMillisecondCounterHiRes() - killed;
    EXPECT_TRUE (dead) << stateOf (hostName);
    EXPECT_LE (deadAfter, 6000.0 * test::waitScale);
    EXPECT_EQ (allyStates.joinIntoString (" > "), "aliveButDisconnected");

    senders.stop();
    const auto rounds = senders.rounds.load();
    test::pumpUntil ([] { return false; }, 200);

    // No box at any time; one line per sender outside; no client and no figure from outside.
    EXPECT_TRUE (boxes.seen.isEmpty()) << boxes.seen.joinIntoString ("\n");
    // The launcher's time-out is seconds long: the senders sent all along (every 100 ms when the
    // machine keeps up; half of that is enough here).
    EXPECT_GE (rounds - roundsAtKill, 20);

    for (int i = 1; i <= outsiders + 1; ++i)
        EXPECT_EQ (countNetworkTestLines (log->text, "Ignored datagrams from 127.0.1." + juce::String (i) + ":"), 1) << i;

    EXPECT_EQ (countNetworkTestLines (log->text, "Ignored datagrams"), outsiders + 1) << log->text;
    // This machine's row first.
    EXPECT_EQ (describeClients(), hostName + "@127.0.0.1:dead, ally@127.0.0.5:aliveButDisconnected");
    EXPECT_EQ (program.uiService.findClient (hostName)->gpuRate.getValue(), 0.0);
    std::cout << "dead " << deadAfter << " ms after the kill, " << rounds << " rounds of " << outsiders + 2 << " datagrams" << std::endl;
}

TEST_F (ProgramOnTheNetworkTest, TheProgramWithItsConsoleShowsOnlyItsWindowAndLogsEachRefusedSenderOnce)
{
    // The program whole on this display (no tray: its window is shown), its console taking
    // 127.0.0.0/24 only.
    LauncherProcess run;
    run.spawnOptions.headless = false;
    const auto presencePort = test::findFreeUdpPort();
    const auto enginePort = test::findFreeUdpPort();
    const auto dataFolder = run.getDataFolder();

    // Its console listens where its launcher sends its presence.
    run.presenceTarget = presencePort;
    ASSERT_TRUE (test::writeConsoleSettings (dataFolder.getChildFile ("configs/userinterface_9_1_8.configuration"),
                                             [&] (PalvoLauncherUIServiceSettings& settings)
    {
        settings.listeningAdapter.setValue ("127.0.0.1", zek::Notify::no);
        settings.listeningBroadcastPort.setValue (presencePort, zek::Notify::no);
        settings.listeningApplicationServerBroadcastPort.setValue (enginePort, zek::Notify::no);
        settings.allowedNetworks.setValue ("127.0.0.0/24", zek::Notify::no);
    }));
    ASSERT_TRUE (run.start()) << run.getOutput();
    ASSERT_TRUE (test::waitUntil ([&] { return flox::test::countViewableTopLevelWindowsOfProcess (run.getPid()) == 1; },
                                  10000 * test::waitScale)) << run.getOutput();

    NetworkTestDatagramSenders senders (100);
    constexpr int outsiders = 20;

    for (int i = 1; i <= outsiders; ++i)
        ASSERT_TRUE (senders.add (*makeNetworkTestPresence ("outsider-" + juce::String (i)), "127.0.1." + juce::String (i), presencePort));

    palvo::PalvoServerInformation engine;
    engine.fill();
    ASSERT_TRUE (senders.add (engine, "127.0.1." + juce::String (outsiders + 1), enginePort));
    senders.start();
    ASSERT_TRUE (test::waitUntil ([&] { return senders.rounds.load() >= 20; }, 10000));
    juce::Thread::sleep (500);
    senders.stop();

    // Still its one window, and running.
    EXPECT_EQ (flox::test::countViewableTopLevelWindowsOfProcess (run.getPid()), 1);
    EXPECT_TRUE (run.isRunning()) << run.getOutput();

    ASSERT_TRUE (run.kill (SIGTERM, 20000)) << run.getOutput();
    const auto logs = dataFolder.getChildFile ("logs").findChildFiles (juce::File::findFiles, false, "*userinterface*");
    ASSERT_EQ (logs.size(), 1) << run.getOutput();
    const auto log = logs.getFirst().loadFileAsString();

    for (int i = 1; i <= outsiders + 1; ++i)
        EXPECT_EQ (countNetworkTestLines (log, "Ignored datagrams from 127.0.1." + juce::String (i) + ":"), 1) << i << "\n" << log;

    EXPECT_EQ (countNetworkTestLines (log, "Ignored datagrams"), outsiders + 1);
}

TEST_F (ProgramOnTheNetworkTest, WithItsConsoleTheProgramRunsAndEndsCleanlyOnTheQuitSignal)
{
    struct Case { const char* what; bool headless; bool consoleLog; };
    const Case cases[] = { { "with its console", false, true }, { "headless", true, false } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LauncherProcess run;
        run.spawnOptions.headless = c.headless;

        // The console's listeners on ports of the test's, in the run's own configuration.
        const auto dataFolder = run.getDataFolder();
        ASSERT_TRUE (test::writeConsoleSettings (dataFolder.getChildFile ("configs/userinterface_9_1_8.configuration"),
                                                 [] (PalvoLauncherUIServiceSettings& settings)
        {
            settings.listeningAdapter.setValue ("127.0.0.1", zek::Notify::no);
            settings.listeningBroadcastPort.setValue (test::findFreeUdpPort(), zek::Notify::no);
            settings.listeningApplicationServerBroadcastPort.setValue (test::findFreeUdpPort(), zek::Notify::no);
        }));

        // The launcher service starts after the console: once it accepts, both run.
        ASSERT_TRUE (run.start()) << run.getOutput();

        ASSERT_TRUE (run.kill (SIGTERM, 20000)) << run.getOutput();
        EXPECT_TRUE (WIFEXITED (run.exitStatus)) << run.getOutput();
        EXPECT_EQ (WEXITSTATUS (run.exitStatus), 0) << run.getOutput();

        // The console's log, named after it, exists only when it ran.
        const auto logs = dataFolder.getChildFile ("logs").findChildFiles (juce::File::findFiles, false, "*userinterface*");
        EXPECT_EQ (! logs.isEmpty(), c.consoleLog) << run.getOutput();
    }
}

} // namespace
} // namespace launcher
