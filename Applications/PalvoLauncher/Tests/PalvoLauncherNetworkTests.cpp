// The program among others on one network: two real launchers, each a machine of its own (its host
// name, its processes, its home), found and followed by the console of this process; and the
// program run whole, with its console, ended by the system's quit signal.

#include "PalvoLauncherProgramTestSupport.h"

#include "Launcher/Tests/EndToEndHarness.h"
#include "Zek/Application/ZekLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace launcher
{
namespace
{

using endtoend::LauncherProcess;

/** The GUI, the object model with the program's libraries, and the program (not started); the
    console's configuration that a test writes is removed at the end. */
class ProgramOnTheNetworkTest : public ::testing::Test
{
protected:
    ProgramOnTheNetworkTest()
    {
        program.registerLibraries (zek::initializeObjectModel());
        consoleConfiguration = program.getConfigurationFile ("userinterface");
    }

    ~ProgramOnTheNetworkTest() override
    {
        if (program.uiService.isRunning())
            program.uiService.stop (5000);

        consoleConfiguration.deleteFile();
        auto& topLevel = *zek::TopLevelLibrary::getInstance();
        topLevel.resetDefaultObjects();
        program.unregisterLibraries (topLevel);
        zek::shutdownObjectModel();
    }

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

    juce::ScopedJuceInitialiser_GUI gui;
    test::ProgramWithLibrarySteps program;
    juce::File consoleConfiguration;
};

TEST_F (ProgramOnTheNetworkTest, TheConsoleFollowsTwoLaunchersByHostNameUntilOneDies)
{
    // Each launcher runs in UTS and PID namespaces of its own: that takes root, which the tests have
    // in CI. Without it the acceptance cannot be shown, and that is a failure, not a skip.
    ASSERT_EQ (::geteuid(), 0u) << "this test makes namespaces: run it as root (in a private network namespace)";

    const auto presencePort = test::findFreeUdpPort();
    const auto tcpPort = test::findFreeTcpPort();
    ASSERT_TRUE (test::writeConsoleSettings (consoleConfiguration, [&] (PalvoLauncherUIServiceSettings& settings)
    {
        settings.listeningAdapter.setValue ("127.0.0.1", zek::Notify::no);
        settings.listeningBroadcastPort.setValue (presencePort, zek::Notify::no);
        settings.listeningApplicationServerBroadcastPort.setValue (test::findFreeUdpPort(), zek::Notify::no);
        settings.serverConnectionPort.setValue (tcpPort, zek::Notify::no);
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
