/*
 * Checks the framing of messages at three levels: a NetworkFrameReader fed with bytes directly, a
 * connection facing a raw loopback socket, and a connection facing JUCE's own class. A frame is an
 * 8-byte header, the magic number and then the little-endian payload size, followed by the
 * payload. Connections work on their own threads, so the socket tests poll with waitFor() before
 * they look at frames, faults and loss counts. The limit on buffered bytes is shared by all
 * readers of the process, so the test that changes it puts the old value back.
 */
#include "Zek/Network/Tests/NetworkTestSupport.h"

#include <juce_events/juce_events.h>

#include <csignal>

#if JUCE_LINUX
 #include <sys/resource.h>
#endif

namespace zek
{
namespace
{
using namespace networktest;

constexpr auto magic = FramedSocketConnection::defaultMagicNumber;

/** Our connection on one side, a raw socket on the other. */
struct RawPeer
{
    // A gtest ASSERT cannot be used in a constructor because it returns a value-less statement, so
    // EXPECT reports the failure and construction goes on; raw is then null.
    RawPeer()
    {
        // One thread can play both sides because the kernel completes the connection from the
        // listener's backlog, before accept() is called.
        EXPECT_TRUE (connection.connectToSocket ("127.0.0.1", listener.port, 2000));
        raw = listener.accept();
        EXPECT_NE (raw, nullptr);
    }

    LocalListener listener;
    RecordingConnection connection;
    // Declared last and so destroyed first: the peer's socket closes before the connection is
    // destroyed, and the listener goes last.
    std::unique_ptr<juce::StreamingSocket> raw;
};

//==============================================================================
TEST (NetworkFraming, ReaderCutsFramesFedInPiecesOfAnySize)
{
    juce::MemoryBlock stream;
    // 11 bytes are the 8 of the header and 3 of payload. The stream holds three frames, but the
    // empty one added next must not be delivered, which leaves the two expected below.
    stream.append (makeFrame (makePattern (3)).getData(), 11);
    stream.append (makeHeader (magic, 0).getData(), 8);
    auto big = makeFrame (makePattern (100000));
    stream.append (big.getData(), big.getSize());

    // Pieces of 1 and 7 bytes split the header, 8 matches it exactly, 4096 needs many pieces for
    // the big payload, and the whole stream brings several frames in one call.
    for (size_t piece : { (size_t) 1, (size_t) 7, (size_t) 8, (size_t) 4096, stream.getSize() })
    {
        NetworkFrameReader reader (magic, 1 << 20);
        std::vector<juce::MemoryBlock> frames;

        // The last piece is usually shorter: the stream has 11 + 8 + 100008 = 100027 bytes, so
        // pieces of 4096 end with one of 1723.
        for (size_t i = 0; i < stream.getSize(); i += piece)
            ASSERT_EQ (reader.feed (static_cast<const char*> (stream.getData()) + i, juce::jmin (piece, stream.getSize() - i),
                                    [&] (juce::MemoryBlock& f) { frames.push_back (std::move (f)); }),
                       NetworkFrameReader::Error::none);

        ASSERT_EQ (frames.size(), 2u) << "pieces of " << piece;
        EXPECT_EQ (frames[0], makePattern (3));
        EXPECT_EQ (frames[1], makePattern (100000));
        EXPECT_FALSE (reader.isInsideFrame());
    }
}

TEST (NetworkFraming, ReaderNeverAllocatesAnAnnouncedSizeBeforeItsBytesArrive)
{
    struct Case { const char* what; juce::uint32 magic; juce::uint32 size; NetworkFrameReader::Error error; };
    const Case cases[] =
    {
        { "wrong magic",         0x12345678u,  10,          NetworkFrameReader::Error::wrongMagicNumber },
        { "2 GB (negative)",     magic,        0x80000000u, NetworkFrameReader::Error::badSize },
        { "above the limit",     magic,        (1u << 20) + 1, NetworkFrameReader::Error::badSize },
        { "at the limit, short", magic,        1u << 20,    NetworkFrameReader::Error::none },
    };

    for (auto& c : cases)
    {
        // The limit is 1048576 bytes. A header announcing exactly that is accepted and one byte
        // more is refused.
        NetworkFrameReader reader (magic, 1 << 20);
        auto bytes = makeHeader (c.magic, c.size);
        bytes.append (makePattern (100).getData(), 100);
        int delivered = 0;

        EXPECT_EQ (reader.feed (bytes.getData(), bytes.getSize(), [&] (juce::MemoryBlock&) { ++delivered; }), c.error) << c.what;
        EXPECT_EQ (delivered, 0) << c.what;
        // For the case at the limit the header announces 1048576 bytes but only 100 follow, so a
        // buffer sized from the header would exceed this bound.
        EXPECT_LE (reader.getAllocatedBytes(), 65536u) << c.what;

        if (c.error != NetworkFrameReader::Error::none)
        {
            // Refused for good: even a valid frame after it is not read.
            auto good = makeFrame (makePattern (4));
            EXPECT_EQ (reader.feed (good.getData(), good.getSize(), [&] (juce::MemoryBlock&) { ++delivered; }), c.error);
            EXPECT_EQ (delivered, 0) << c.what;
        }
        else
        {
            EXPECT_TRUE (reader.isInsideFrame());
        }
    }
}

//==============================================================================
TEST (NetworkFraming, RawPeerFramesArriveWholeAndEmptyFramesAreSkipped)
{
    RawPeer peer;
    // Checked without waiting: the made notification must have been given by the time the peer is
    // set up.
    ASSERT_EQ (peer.connection.numMade.load(), 1);

    auto stream = makeHeader (magic, 0);
    auto big = makeFrame (makePattern (100000));
    stream.append (big.getData(), big.getSize());
    stream.append (makeFrame (makePattern (5)).getData(), 13);
    ASSERT_TRUE (writeRaw (*peer.raw, stream));

    // Waits for at least two, not exactly two, so an empty frame delivered by mistake fails the
    // comparisons below at once instead of running into the timeout.
    ASSERT_TRUE (waitFor ([&] { return peer.connection.getFrames().size() >= 2; }));
    auto frames = peer.connection.getFrames();
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_EQ (frames[0], makePattern (100000));
    EXPECT_EQ (frames[1], makePattern (5));
    EXPECT_EQ (peer.connection.numLost.load(), 0);
}

TEST (NetworkFraming, PartialFramesOfAllReadersTogetherAreBounded)
{
    // Limit and total are shared by the whole process, so the test works relative to what is
    // already buffered and restores the limit at the end.
    const auto savedLimit = NetworkFrameReader::getMaxTotalBufferedBytes();
    const auto before = NetworkFrameReader::getTotalBufferedBytes();
    NetworkFrameReader::setMaxTotalBufferedBytes (before + 300000);

    {
        // Each frame alone is within the reader's own limit; the second cannot grow past what the
        // first already holds.
        NetworkFrameReader first (magic, 1 << 20), second (magic, 1 << 20);
        // Announces 500000 bytes and brings 200000. One such partial frame fits in the 300000
        // allowed, but two would need 400000. No frame completes, so no callback is passed to
        // feed().
        auto bytes = makeHeader (magic, 500000);
        bytes.append (makePattern (200000).getData(), 200000);

        EXPECT_EQ (first.feed (bytes.getData(), bytes.getSize(), nullptr), NetworkFrameReader::Error::none);
        EXPECT_EQ (second.feed (bytes.getData(), bytes.getSize(), nullptr), NetworkFrameReader::Error::overTotalLimit);
        EXPECT_LE (NetworkFrameReader::getTotalBufferedBytes() - before, 300000);

        // A delivered frame is no longer counted.
        NetworkFrameReader::setMaxTotalBufferedBytes (before + 600000);
        // Completes the first reader's frame: 200000 + 300000 = 500000 bytes, which the raised
        // limit of 600000 lets it hold until delivery.
        auto rest = makePattern (300000);
        int delivered = 0;
        EXPECT_EQ (first.feed (rest.getData(), rest.getSize(), [&] (juce::MemoryBlock&) { ++delivered; }),
                   NetworkFrameReader::Error::none);
        EXPECT_EQ (delivered, 1);
        // The exact match also requires that the second reader, refused above, no longer counts
        // any bytes.
        EXPECT_EQ (NetworkFrameReader::getTotalBufferedBytes(), before);
        // Leaves a partial frame behind on purpose, so that the check after the block shows that
        // destroying a reader gives its bytes back.
        EXPECT_EQ (first.feed (bytes.getData(), bytes.getSize(), nullptr), NetworkFrameReader::Error::none);
    }

    EXPECT_EQ (NetworkFrameReader::getTotalBufferedBytes(), before);
    NetworkFrameReader::setMaxTotalBufferedBytes (savedLimit);
}

TEST (NetworkFraming, AFrameThatStopsArrivingEndsTheConnection)
{
    RawPeer peer;
    peer.connection.setFrameStallTimeoutMs (300);

    // Between frames a connection may stay quiet as long as it likes.
    ASSERT_TRUE (writeRaw (*peer.raw, makeFrame (makePattern (10))));
    // Twice the stall timeout, so a timer that also ran between frames would have ended the
    // connection by now.
    juce::Thread::sleep (600);
    EXPECT_EQ (peer.connection.numLost.load(), 0);

    auto partial = makeHeader (magic, 100000);
    partial.append (makePattern (1000).getData(), 1000);
    ASSERT_TRUE (writeRaw (*peer.raw, partial));

    EXPECT_TRUE (waitFor ([&] { return peer.connection.numLost.load() == 1; }, 10000));
    ASSERT_EQ (peer.connection.getFaults().size(), 1);
    EXPECT_TRUE (peer.connection.getFaults()[0].contains ("a frame stopped arriving")) << peer.connection.getFaults()[0];
    // The one frame is the complete one sent first; the 1000 bytes of the partial frame are not
    // delivered.
    EXPECT_EQ (peer.connection.getFrames().size(), 1u);
}

#if JUCE_LINUX
TEST (NetworkFraming, IdleConnectionsSleepUntilSomethingHappens)
{
    // An idle connection thread that woke up periodically would switch in and out of the processor
    // hundreds of times a second each; blocked in its wait it does not switch at all.
    constexpr int numConnections = 16;
    LocalListener listener;
    std::vector<std::unique_ptr<RecordingConnection>> connections;
    std::vector<std::unique_ptr<juce::StreamingSocket>> peers;

    for (int i = 0; i < numConnections; ++i)
    {
        connections.push_back (std::make_unique<RecordingConnection>());
        ASSERT_TRUE (connections.back()->connectToSocket ("127.0.0.1", listener.port, 2000));
        peers.push_back (listener.accept());
        ASSERT_NE (peers.back(), nullptr);
    }

    // Gives the new threads time to settle into their wait, so that the switches of starting up
    // are not measured.
    juce::Thread::sleep (100);
    // A thread that wakes up blocks again: a voluntary switch each time (being preempted by a loaded
    // machine is no wake-up, so the involuntary ones do not count).
    auto switches = [] { rusage usage {}; getrusage (RUSAGE_SELF, &usage); return usage.ru_nvcsw; };
    // The counter covers the whole process since its start, so only the difference over the
    // interval says something about these connections.
    const auto before = switches();
    juce::Thread::sleep (500);
    const auto during = switches() - before;
    // 200 switches over 16 connections in half a second are about 25 per second each. Threads
    // waking 100 times a second would already make 800.
    EXPECT_LT (during, 200) << "context switches of " << numConnections << " idle connections in 500 ms";

    // Still awake for what matters: a frame each way.
    ASSERT_TRUE (writeRaw (*peers[3], makeFrame (makePattern (7))));
    EXPECT_TRUE (waitFor ([&] { return connections[3]->getFrames().size() == 1; }));
    // The frame is queued from this thread while the connection's own thread is blocked, so
    // queue() has to wake it. The 17 bytes read are 8 of header and 9 of payload.
    connections[5]->queue (makePattern (9));
    EXPECT_EQ (readRaw (*peers[5], 17).getSize(), 17u);
}
#endif

TEST (NetworkFraming, BrokenStreamsEndTheConnectionAsALoss)
{
    // The first three cases are refused on their header alone. The last two are merely incomplete,
    // and only the closing of the peer shows that the rest will not come.
    struct Case { const char* what; juce::MemoryBlock bytes; bool thenClose; };
    auto truncated = makeHeader (magic, 1000);
    truncated.append (makePattern (10).getData(), 10);
    auto huge = makeHeader (magic, 0x80000000u);                 // 2 GB: negative as a signed size
    // Positive as a signed size, so unlike the 2 GB case it has to be caught by the limit and not
    // by the sign.
    auto oversize = makeHeader (magic, 0x7fffffffu);             // above the 256 MB limit
    auto shortHeader = makeHeader (magic, 10);
    // Cuts the header to 5 of its 8 bytes, so the stream ends before the size is complete.
    shortHeader.setSize (5);

    const Case cases[] =
    {
        { "wrong magic",     makeFrame (makePattern (10), 0xDEADBEEF), false },
        { "2 GB header",     huge,        false },
        { "oversize header", oversize,    false },
        { "truncated frame", truncated,   true },
        { "short header",    shortHeader, true },
    };

    for (auto& c : cases)
    {
        RawPeer peer;
        ASSERT_TRUE (writeRaw (*peer.raw, c.bytes)) << c.what;

        if (c.thenClose)
            peer.raw->close();

        EXPECT_TRUE (waitFor ([&] { return peer.connection.numLost.load() == 1; })) << c.what;
        // No disconnect() is called here: the thread has to end by itself after the loss.
        EXPECT_TRUE (waitFor ([&] { return ! peer.connection.isThreadRunning(); })) << c.what;
        EXPECT_TRUE (peer.connection.getFrames().empty()) << c.what;
        EXPECT_EQ (peer.connection.getFaults().size(), 1) << c.what;
        EXPECT_FALSE (peer.connection.isMadeNotified()) << c.what;
    }
}

TEST (NetworkFraming, PeerClosingBetweenFramesIsOneLossWithoutAFault)
{
    RawPeer peer;
    ASSERT_TRUE (writeRaw (*peer.raw, makeFrame (makePattern (20))));
    // Waits for delivery before closing, so that the close certainly falls between two frames and
    // counts as a normal end.
    ASSERT_TRUE (waitFor ([&] { return peer.connection.getFrames().size() == 1; }));
    peer.raw->close();

    ASSERT_TRUE (waitFor ([&] { return peer.connection.numLost.load() == 1; }));
    // Disconnecting after the peer has gone must not report the loss a second time.
    peer.connection.disconnect();
    EXPECT_EQ (peer.connection.numLost.load(), 1);
    EXPECT_TRUE (peer.connection.getFaults().isEmpty());
}

TEST (NetworkFraming, FramesWrittenStartWithTheMagicBytesAndTheLittleEndianSize)
{
    RawPeer peer;
    peer.connection.queue (makePattern (300));
    // The reader skips empty frames, but the writer still sends them, as a bare header of 8 bytes.
    peer.connection.queue (juce::MemoryBlock());
    peer.connection.queue (makePattern (2));

    auto bytes = readRaw (*peer.raw, 8 + 300 + 8 + 8 + 2);
    ASSERT_EQ (bytes.getSize(), 326u);
    auto* b = static_cast<const juce::uint8*> (bytes.getData());
    // The last four bytes are the size 300, which is 0x012C, lowest byte first.
    const juce::uint8 expectedHeader[] = { 0x2C, 0x9E, 0xB4, 0xF2, 0x2C, 0x01, 0x00, 0x00 };
    EXPECT_EQ (std::memcmp (b, expectedHeader, 8), 0);
    EXPECT_EQ (std::memcmp (b + 8, makePattern (300).getData(), 300), 0);
    // The first frame takes bytes 0 to 307, so the empty frame's header starts at 308 and its size
    // at 312. The third header starts at 316, with its size at 320.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 312), 0u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 320), 2u);
}

TEST (NetworkFraming, APeerClosingMidWriteNeverKillsTheProcess)
{
    // Without MSG_NOSIGNAL the write below would raise SIGPIPE, whose default action ends the process.
    auto previous = std::signal (SIGPIPE, SIG_DFL);

    RawPeer peer;
    peer.raw->close();
    juce::Thread::sleep (20);

    // The kernel may still accept the first write after the peer has closed; the error shows on a
    // later one, once the peer's reset has arrived. Hence several large messages.
    for (int i = 0; i < 8; ++i)
        peer.connection.queue (makePattern (1 << 20));

    EXPECT_TRUE (waitFor ([&] { return peer.connection.numLost.load() == 1; }));
    // Signal handling is shared by the process, so the earlier setting is put back for the tests
    // that follow.
    std::signal (SIGPIPE, previous);
}

TEST (NetworkFraming, APeerThatStopsReadingCannotHoldADisconnect)
{
    // The peer accepts and never reads: the kernel's buffers fill and the write waits for room.
    RawPeer peer;
    auto chunk = makePattern (1 << 20);

    for (int i = 0; i < 24; ++i)
        peer.connection.queue (chunk);

    juce::Thread::sleep (300);
    // The thread must still be busy with the write, or disconnect() below would have nothing to
    // interrupt.
    ASSERT_TRUE (peer.connection.isThreadRunning());

    auto start = juce::Time::getMillisecondCounter();
    peer.connection.disconnect();
    // The counter is unsigned, so the difference stays right even if it wraps around between the
    // two readings.
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - start), 2000);
    // Checked without waiting: disconnect() returns only after the loss has been reported and the
    // thread has ended.
    EXPECT_EQ (peer.connection.numLost.load(), 1);
    EXPECT_FALSE (peer.connection.isThreadRunning());
}

TEST (NetworkFraming, AWriteThatMakesNoProgressEndsTheConnection)
{
    RawPeer peer;
    peer.connection.setWriteStallTimeoutMs (200);
    auto chunk = makePattern (1 << 20);

    for (int i = 0; i < 24; ++i)
        peer.connection.queue (chunk);

    // Nobody disconnects here; the write timeout of 200 ms alone has to end the connection.
    EXPECT_TRUE (waitFor ([&] { return peer.connection.numLost.load() == 1; }, 5000));
}

//==============================================================================
/** JUCE's own connection class, which frames the same way. */
class JuceConnection : public juce::InterprocessConnection
{
public:
    // False makes JUCE call back on the connection's own thread, so messages arrive without a
    // running message loop; the lock guards the list for that reason.
    JuceConnection() : juce::InterprocessConnection (false, magic) {}
    // JUCE requires the derived class to disconnect in its own destructor, because the
    // connection's thread could otherwise call the virtual callbacks on a partly destroyed object.
    ~JuceConnection() override     { disconnect(); }

    void connectionMade() override {}
    void connectionLost() override {}

    void messageReceived (const juce::MemoryBlock& message) override
    {
        const juce::ScopedLock sl (lock);
        received.push_back (message);
    }

    std::vector<juce::MemoryBlock> getReceived()
    {
        const juce::ScopedLock sl (lock);
        // Returns a copy made under the lock, so the test can examine it while further messages
        // arrive.
        return received;
    }

private:
    juce::CriticalSection lock;
    std::vector<juce::MemoryBlock> received;
};

TEST (NetworkFraming, SpeaksWithJucesInterprocessConnection)
{
    LocalListener listener;
    JuceConnection juceSide;
    ASSERT_TRUE (juceSide.connectToSocket ("127.0.0.1", listener.port, 2000));

    RecordingConnection ours;
    // The roles are reversed here: JUCE's side connects, and ours takes over the socket that the
    // listener accepted.
    ASSERT_TRUE (ours.initialiseWithSocket (listener.accept()));

    ASSERT_TRUE (juceSide.sendMessage (makePattern (70000)));
    ASSERT_TRUE (juceSide.sendMessage (makePattern (1)));
    ours.queue (makePattern (12345));

    EXPECT_TRUE (waitFor ([&] { return ours.getFrames().size() == 2 && juceSide.getReceived().size() == 1; }));
    ASSERT_EQ (ours.getFrames().size(), 2u);
    EXPECT_EQ (ours.getFrames()[0], makePattern (70000));
    EXPECT_EQ (ours.getFrames()[1], makePattern (1));
    ASSERT_EQ (juceSide.getReceived().size(), 1u);
    EXPECT_EQ (juceSide.getReceived()[0], makePattern (12345));
}

TEST (NetworkFraming, ConnectFailureLeavesNoSocketAndNoNotification)
{
    RecordingConnection c;
    // findFreePort() releases the port before it returns, so nothing is expected to listen there
    // and the attempt fails.
    EXPECT_FALSE (c.connectToSocket ("127.0.0.1", findFreePort(), 500));
    EXPECT_EQ (c.numMade.load(), 0);
    c.disconnect();
    // A loss is reported only for a connection that was made, so disconnecting after the failed
    // attempt stays silent.
    EXPECT_EQ (c.numLost.load(), 0);
    EXPECT_EQ (c.getConnectedHostName(), "");
}

} // namespace
} // namespace zek
