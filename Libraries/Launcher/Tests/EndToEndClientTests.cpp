// A console's client of a launcher, against the launcher program as a real process.

#include "Launcher/Tests/EndToEndHarness.h"

namespace launcher::endtoend
{
namespace
{

TEST_F (EndToEndTest, AClientShowsTheLauncherConnectedThenDeadSoonAfterItIsKilled)
{
    LauncherProcess process;
    ASSERT_TRUE (process.start()) << process.getOutput();

    zek::Program program { "LauncherEndToEndTests" };
    EndToEndClientConsole console;
    program.addService (console);
    const zek::Service::ScopedCurrent current (&console);
    zek::ExecutionContext context;
    auto& client = console.client;

    // As a console's discoverer does: the first presence record makes the client, every one is noted.
    int senderPort = 0;
    ASSERT_TRUE (process.receivePresence (3000, &senderPort));
    client.connect (juce::SystemStats::getComputerName(), zek::NetworkAddress ("127.0.0.1", senderPort), process.tcpPort);
    client.notePresencePacket();

    juce::Array<juce::int64> statesSeen;
    auto step = [&]
    {
        while (process.receivePresence (0))
            client.notePresencePacket();

        EXPECT_TRUE (client.update (context));
        const auto state = client.launcherState.getValue();

        if (statesSeen.getLast() != state || statesSeen.isEmpty())
            statesSeen.add (state);

        return state;
    };

    EXPECT_TRUE (console.waitUntil ("the launcher connected", [&]
    {
        return step() == LauncherState::connected && client.getProgramLauncher() != nullptr;
    }, 10000)) << process.getOutput();
    ASSERT_NE (client.getProgramLauncher(), nullptr);
    EXPECT_EQ (client.getProgramLauncher()->hostName.get(), juce::SystemStats::getComputerName());

    // Killed without a word: no presence from then on, the connection breaks, and 5 s after the
    // last presence record the launcher counts as dead.
    statesSeen.clearQuick();
    ASSERT_TRUE (process.kill (SIGKILL));
    const auto killedAt = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (console.waitUntil ("the launcher dead", [&] { return step() == LauncherState::dead; }, 12000));
    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - killedAt);

    EXPECT_GE (elapsed, 3500);
    EXPECT_LE (elapsed, 8000);
    EXPECT_TRUE (statesSeen.contains (LauncherState::aliveButDisconnected));
    EXPECT_EQ (statesSeen.getLast(), LauncherState::dead);

    client.disconnect();
    program.removeService (console);
}

} // namespace
} // namespace launcher::endtoend
