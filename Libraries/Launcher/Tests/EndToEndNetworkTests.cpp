// The launcher program as a network service: what a console waits for while other peers send what
// they like.
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/Tests/EndToEndHarness.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkFrameReader.h"

#include <algorithm>

namespace launcher::endtoend
{
namespace
{

/** Makes call one the launcher answers at once, without touching the disk. */
void makeProbe (InstallNewVersionRemoteCall& call)
{
    EXPECT_TRUE (parseVersionText ("Palvo-9.1-9.3.0", call.version));
}

juce::String probeAnswer()      { return "error: " + juce::SystemStats::getComputerName() + ": install file content is empty."; }

TEST_F (EndToEndTest, AFrameOfAVeryWideStateLeavesTheLauncherAnswering)
{
    LauncherProcess process;
    ASSERT_TRUE (process.start()) << process.getOutput();

    // One message holding 320,000 entries (about 1.5 MB), as one frame from a peer of its own.
    InstallNewVersionRemoteCall wideCall;
    makeProbe (wideCall);
    auto message = zek::Object::exportState (wideCall, false, true);
    auto wide = zek::makeState();
    wide->setType (zek::State::Type::variables);

    for (int i = 0; i < 320000; ++i)
        wide->addUnnamedVariable (zek::makeState ((juce::int64) i));

    message->addVariable ("wide", wide);
    juce::MemoryBlock envelope;
    ASSERT_TRUE (zek::writeMessageEnvelope ({ message }, "flooder", "launcher", envelope));

    juce::MemoryBlock frame (zek::NetworkFrameReader::headerSize);
    zek::NetworkFrameReader::writeHeader (zek::FramedSocketConnection::defaultMagicNumber, (juce::uint32) envelope.getSize(),
                                          frame.getData());
    frame.append (envelope.getData(), envelope.getSize());

    juce::StreamingSocket flooder;
    ASSERT_TRUE (flooder.connect ("127.0.0.1", process.tcpPort, 2000));
    ASSERT_EQ (flooder.write (frame.getData(), (int) frame.getSize()), (int) frame.getSize());

    // A console arriving meanwhile is answered at once.
    ConsoleSide console;
    ASSERT_TRUE (console.connect (process.tcpPort));
    InstallNewVersionRemoteCall probe;
    makeProbe (probe);
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_EQ (console.call (probe, 5000), probeAnswer());
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - start), 1000);

    // And SIGTERM still ends it promptly.
    EXPECT_TRUE (process.kill (SIGTERM, 5000)) << process.getOutput().getLastCharacters (3000);
}

} // namespace
} // namespace launcher::endtoend
