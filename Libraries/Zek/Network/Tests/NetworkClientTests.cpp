#include "Zek/Application/Program.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Network/ConnectionAttemptGate.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/NetworkFrameReader.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

namespace zek
{
namespace
{
using namespace networktest;

using NetworkClientTest = standardtest::StandardModelTest;

/** The texts of the frames that are not envelopes (the test's own payloads), in order. */
juce::StringArray rawTexts (const std::vector<TestServer::Frame>& frames)
{
    juce::StringArray texts;

    for (auto& f : frames)
        if (f.block.getSize() > 0 && static_cast<const char*> (f.block.getData())[0] == '#')
            texts.add (f.block.toString());

    return texts;
}

juce::MemoryBlock text (const juce::String& t)
{
    return juce::MemoryBlock (t.toRawUTF8(), t.getNumBytesAsUTF8());
}

TEST_F (NetworkClientTest, ReconnectsAfterAServerRestartAndWritesWhatWasQueuedInOrder)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    NetworkClient client;
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", server.port));
    ASSERT_TRUE (client.waitUntilConnected (3000));
    ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 1; }));

    server.stop (context);
    ASSERT_TRUE (waitFor ([&] { return ! client.isConnected(); }));

    for (auto t : { "#1", "#2", "#3" })
        EXPECT_TRUE (client.connection.queueMessage (text (t)));

    auto restart = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (server.start (context));
    ASSERT_TRUE (client.waitUntilConnected (3000));
    EXPECT_LE ((int) (juce::Time::getMillisecondCounter() - restart), 1500);

    ASSERT_TRUE (server.updateUntil ([&] { return rawTexts (server.getFrames()).size() == 3; }));
    EXPECT_EQ (rawTexts (server.getFrames()), linesOf ({ "#1", "#2", "#3" }));
}

TEST_F (NetworkClientTest, AClosedPortIsRetriedWithAGrowingPauseAndTheHostNameLookedUpOnce)
{
    // A launcher process gone while its host stays up: every attempt is refused at once. The host
    // name is another loopback address, so that both names are tried at every cycle.
    const auto port = findFreePort();
    NetworkClient client;
    client.connect (HostIdentifier ("127.0.0.2"), NetworkAddress ("127.0.0.1", port));
    juce::Thread::sleep (3000);

    // Pauses of 100, 200, 400, 800 and 1600 ms: six cycles of two attempts in three seconds.
    const auto attempts = client.getCounters().connectAttempts.load();
    EXPECT_GE (attempts, 6);
    EXPECT_LE (attempts, 16);
    EXPECT_EQ (client.getCounters().hostNameLookUps.load(), 1);

    // The pause is capped: a server that comes back is found within the longest pause.
    TestServer server (port);
    RecordingContext context;
    ASSERT_TRUE (server.start (context));
    ASSERT_TRUE (client.waitUntilConnected (NetworkClientThread::maxRetryPauseMs + 1500));
    EXPECT_EQ (client.getCounters().hostNameLookUps.load(), 1);

    // A connection made starts the pauses again from the shortest.
    server.stop (context);
    ASSERT_TRUE (waitFor ([&] { return ! client.isConnected(); }));
    ASSERT_TRUE (server.start (context));
    EXPECT_TRUE (client.waitUntilConnected (1000));

    // Reached by its host name's address, the server is still named by its host name (the console
    // checks a connection against the launcher's name or announced address).
    NetworkClient byName;
    byName.connect (HostIdentifier ("localhost"), NetworkAddress ("127.0.0.3", port));
    ASSERT_TRUE (byName.waitUntilConnected (3000));
    EXPECT_EQ (byName.connection.getConnectedHostName(), "localhost");
}

TEST_F (NetworkClientTest, EveryConnectionStartsWithTheHelloMessage)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    NetworkClient client;
    client.connection.description.setValue ("console 7");
    EXPECT_TRUE (client.connection.queueMessage (text ("#queued before connecting")));
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", server.port));

    ASSERT_TRUE (server.updateUntil ([&] { return server.getFrames().size() == 2; }));
    auto frames = server.getFrames();

    juce::String source, target;
    MessageStates messages;
    ASSERT_TRUE (readMessageEnvelope (frames[0].block, source, target, messages));
    EXPECT_EQ (target, "");
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0]->getClassExpression()->getName(), "NetworkClientHelloMessage");
    EXPECT_TRUE (messages[0]->toString().contains ("console 7"));
    EXPECT_EQ (frames[1].block.toString(), "#queued before connecting");
}

/** Hands what a context receives on to another one. */
class ForwardingView : public ExecutionContextView
{
public:
    explicit ForwardingView (ExecutionContext& t) : target (t) {}
    void warning (const juce::String& t) override        { target.warning (t); }
    void error (const juce::String& t) override          { target.error (t); }
    void information (const juce::String& t) override    { target.information (t); }

private:
    ExecutionContext& target;
};

/** The debug-output lines that are warnings or errors. */
juce::StringArray complaints (const ScopedDebugOutputCapture& capture)
{
    juce::StringArray found;

    for (auto& line : capture.getLines())
        if (line.containsIgnoreCase ("warning") || line.containsIgnoreCase ("error") || line.contains ("killed"))
            found.add (line);

    return found;
}

TEST_F (NetworkClientTest, StoppingAClientThatNeverConnectedReportsNothing)
{
    // Where the client reports: the current context, here the program's.
    Program program ("client tests");
    RecordingContext context;
    program.getExecutionContext().addView (std::make_unique<ForwardingView> (context));
    const ScopedDebugOutputCapture debugOutput;

    NetworkClient client;
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", findFreePort()));
    juce::Thread::sleep (50);
    client.stop (6000);
    EXPECT_FALSE (client.isConnected());
    EXPECT_FALSE (client.waitUntilConnected (100));

    EXPECT_TRUE (context.getLines().isEmpty()) << context.getLines().joinIntoString ("\n");
    EXPECT_TRUE (complaints (debugOutput).isEmpty()) << complaints (debugOutput).joinIntoString ("\n");
}

TEST_F (NetworkClientTest, APausedClientEndsItsThreadWithoutWaitingAndResumesTowardsTheSameServer)
{
    const auto port = findFreePort();
    NetworkClient client;
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", port));
    ASSERT_TRUE (waitFor ([&] { return client.getCounters().connectAttempts.load() >= 1; }));

    // Asked to end, it does so on its own: the caller never waits for it.
    client.pause();
    EXPECT_TRUE (client.isPaused());
    ASSERT_TRUE (waitFor ([&] { return client.hasEnded(); }));
    const auto attempts = client.getCounters().connectAttempts.load();
    juce::Thread::sleep (300);
    EXPECT_EQ (client.getCounters().connectAttempts.load(), attempts);

    // Resumed, it finds the same server once it listens.
    TestServer server (port);
    RecordingContext context;
    ASSERT_TRUE (server.start (context));
    EXPECT_TRUE (client.resume());
    EXPECT_FALSE (client.isPaused());
    EXPECT_TRUE (client.waitUntilConnected (3000));
    client.stop (6000);
    EXPECT_TRUE (client.hasEnded());
}

TEST (ConnectionAttemptGate, LetsAFewInAtOnceInTurnAndAThreadAskedToExitLeavesTheQueue)
{
    ConnectionAttemptGate gate (2);

    struct Attempt : public juce::Thread
    {
        Attempt (ConnectionAttemptGate& g, std::atomic<int>& n) : juce::Thread ("attempt"), gate (g), inside (n) {}

        void run() override
        {
            const ConnectionAttemptGate::Place place (gate, *this);
            entered = place.isTaken();

            if (! entered)
                return;

            ++inside;
            juce::Thread::sleep (30);
            --inside;
        }

        ConnectionAttemptGate& gate;
        std::atomic<int>& inside;
        std::atomic<bool> entered { false };
    };

    std::atomic<int> inside { 0 };
    std::vector<std::unique_ptr<Attempt>> attempts;

    for (int i = 0; i < 8; ++i)
        attempts.push_back (std::make_unique<Attempt> (gate, inside));

    for (auto& a : attempts)
        a->startThread();

    for (auto& a : attempts)
        EXPECT_TRUE (a->waitForThreadToExit (5000));

    for (auto& a : attempts)
        EXPECT_TRUE (a->entered.load());

    EXPECT_EQ (gate.getHighestInFlight(), 2);
    EXPECT_EQ (gate.getNumInFlight(), 0);
    EXPECT_EQ (gate.getNumWaiting(), 0);

    // The gate full, a waiting thread asked to exit gets no place and leaves the queue at once.
    struct Holder : public juce::Thread
    {
        explicit Holder (ConnectionAttemptGate& g) : juce::Thread ("holder"), gate (g) {}
        void run() override     { const ConnectionAttemptGate::Place place (gate, *this); while (! threadShouldExit()) wait (10); }
        ConnectionAttemptGate& gate;
    };

    Holder first (gate), second (gate);
    first.startThread();
    second.startThread();
    ASSERT_TRUE (waitFor ([&] { return gate.getNumInFlight() == 2; }));

    Attempt waiting (gate, inside);
    waiting.startThread();
    ASSERT_TRUE (waitFor ([&] { return gate.getNumWaiting() == 1; }));
    const auto asked = juce::Time::getMillisecondCounter();
    waiting.signalThreadShouldExit();
    waiting.notify();
    EXPECT_TRUE (waiting.stopThread (2000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - asked, 1000u);
    EXPECT_FALSE (waiting.entered.load());
    EXPECT_EQ (gate.getNumWaiting(), 0);
    EXPECT_EQ (gate.getNumInFlight(), 2);

    first.stopThread (2000);
    second.stopThread (2000);
    EXPECT_EQ (gate.getNumInFlight(), 0);
}

TEST_F (NetworkClientTest, DestroyingAClientThatNeverConnectedDropsItsQueueSilently)
{
    const ScopedDebugOutputCapture debugOutput;
    auto client = std::make_unique<NetworkClient>();
    client->connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", findFreePort()));
    ASSERT_TRUE (client->connection.queueMessage (text ("#never sent")));
    EXPECT_GT (client->connection.getQueuedBytes(), 0);

    client.reset();
    EXPECT_TRUE (complaints (debugOutput).isEmpty()) << complaints (debugOutput).joinIntoString ("\n");
}

TEST_F (NetworkClientTest, WaitUntilAllSentWaitsForTheQueueAndAClientDestroyedBeforeWarns)
{
    LocalListener listener;
    auto client = std::make_unique<NetworkClient>();
    client->connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", listener.port));
    auto peer = listener.accept();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (client->waitUntilConnected (3000));

    // A frame far larger than the socket buffers holds the writer until the peer reads, which it
    // never does: once the writer has taken it, what is queued next stays pending.
    ASSERT_TRUE (client->connection.queueMessage (makePattern (64 << 20)));
    ASSERT_TRUE (waitFor ([&] { return client->connection.getQueuedBytes() == 0; }));
    ASSERT_TRUE (client->connection.queueMessage (text ("#behind the big one")));

    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (client->connection.waitUntilAllSent (300));
    EXPECT_GE ((int) (juce::Time::getMillisecondCounter() - start), 300);

    const ScopedDebugOutputCapture debugOutput;
    client.reset();
    EXPECT_TRUE (debugOutput.getLines().contains ("Warning: not all messages were sent when deleting the NetworkClient"))
        << debugOutput.getLines().joinIntoString ("\n");
    peer->close();
}

TEST_F (NetworkClientTest, ALargeFrameTellsHowFarItsWriteHasCome)
{
    LocalListener listener;
    NetworkClient client;
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", listener.port));
    auto peer = listener.accept();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (client.waitUntilConnected (3000));

    // The peer reads nothing yet: the write stops where the socket buffers are full.
    const int payloadSize = 16 << 20;
    ASSERT_TRUE (client.connection.queueMessage (makePattern (payloadSize)));
    ASSERT_TRUE (waitFor ([&] { return client.connection.getWriteProgress().written > 0; }));
    juce::Thread::sleep (100);
    const auto stalled = client.connection.getWriteProgress();
    EXPECT_EQ (stalled.size, (juce::int64) NetworkFrameReader::headerSize + payloadSize);
    EXPECT_LT (stalled.written, stalled.size);

    // Read out (after the hello every connection starts with), the frame is whole on the other
    // side and nothing is being written any more.
    NetworkFrameReader reader (FramedSocketConnection::defaultMagicNumber, FramedSocketConnection::defaultMaxPayloadSize);
    std::vector<juce::MemoryBlock> frames;
    juce::HeapBlock<char> chunk (65536);

    for (int i = 0; i < 10000 && frames.size() < 2 && peer->waitUntilReady (true, 1000) == 1; ++i)
    {
        const auto n = peer->read (chunk.get(), 65536, false);
        ASSERT_GT (n, 0);
        EXPECT_EQ (reader.feed (chunk.get(), (size_t) n, [&] (juce::MemoryBlock& f) { frames.push_back (std::move (f)); }),
                   NetworkFrameReader::Error::none);
    }

    ASSERT_EQ (frames.size(), 2u);
    EXPECT_TRUE (frames[1] == makePattern (payloadSize));
    EXPECT_TRUE (waitFor ([&] { return client.connection.getWriteProgress().size == 0; }));
    peer->close();
}

TEST_F (NetworkClientTest, AFullSendQueueRefusesAndDropsASlowPeer)
{
    // A peer that accepts but never reads: the kernel's buffers fill, then the queue.
    LocalListener listener;
    NetworkClient client;
    client.connection.setMaxQueuedBytes (4 << 20);
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", listener.port));
    auto peer = listener.accept();
    ASSERT_TRUE (client.waitUntilConnected (3000));

    auto chunk = makePattern (1 << 20);
    bool refused = false;

    for (int i = 0; i < 200 && ! refused; ++i)
    {
        refused = ! client.connection.queueMessage (chunk);
        juce::Thread::sleep (1);
    }

    EXPECT_TRUE (refused);
    EXPECT_LE (client.connection.getQueuedBytes(), (juce::int64) (4 << 20));
    // The slow peer is given up (the client then connects again: the listener is still there).
    EXPECT_TRUE (waitFor ([&] { return listener.accept() != nullptr; }));
}

} // namespace
} // namespace zek
