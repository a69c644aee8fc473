#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkConnection.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"
#include "Zek/Standard/VectorBuffer.h"

#include <thread>

namespace zek
{
namespace
{
using namespace networktest;

using NetworkConnectionSendTest = standardtest::StandardModelTest;

/** A payload that names its sender and its place, padded with bytes derived from both. */
juce::MemoryBlock numberedPayload (int sender, int index, size_t size)
{
    juce::MemoryBlock block (juce::jmax ((size_t) 8, size));
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    const juce::uint32 numbers[] = { (juce::uint32) sender, (juce::uint32) index };
    std::memcpy (bytes, numbers, sizeof (numbers));

    for (size_t i = 8; i < block.getSize(); ++i)
        bytes[i] = (juce::uint8) (i * 7 + (size_t) sender * 31 + (size_t) index);

    return block;
}

bool isIntactNumberedPayload (const juce::MemoryBlock& block, int& sender, int& index)
{
    if (block.getSize() < 8)
        return false;

    juce::uint32 numbers[2] {};
    std::memcpy (numbers, block.getData(), sizeof (numbers));
    sender = (int) numbers[0];
    index = (int) numbers[1];
    return block == numberedPayload (sender, index, block.getSize());
}

/** Reads frames from a raw socket until count arrived, the stream broke or timeoutMs passed. */
std::vector<juce::MemoryBlock> readFrames (juce::StreamingSocket& socket, size_t count, int timeoutMs = 20000)
{
    std::vector<juce::MemoryBlock> frames;
    NetworkFrameReader reader (FramedSocketConnection::defaultMagicNumber, FramedSocketConnection::defaultMaxPayloadSize);
    juce::HeapBlock<char> buffer (65536);
    const auto start = juce::Time::getMillisecondCounter();

    while (frames.size() < count && (int) (juce::Time::getMillisecondCounter() - start) < timeoutMs)
    {
        if (socket.waitUntilReady (true, 100) <= 0)
            continue;

        auto n = socket.read (buffer.get(), 65536, false);

        if (n <= 0)
            break;

        auto error = reader.feed (buffer.get(), (size_t) n, [&] (juce::MemoryBlock& frame) { frames.push_back (frame); });

        if (error != NetworkFrameReader::Error::none)
        {
            ADD_FAILURE() << "the stream broke its framing after " << frames.size() << " frames";
            break;
        }
    }

    return frames;
}

/** A connection to a raw peer socket that the test reads (or leaves unread) itself. */
struct ConnectedPair
{
    ConnectedPair()
    {
        EXPECT_TRUE (connection.connectToSocket ("127.0.0.1", listener.port, 3000));
        peer = listener.accept();
        EXPECT_NE (peer, nullptr);
        EXPECT_TRUE (waitFor ([&] { return connection.isConnected() && connection.isThreadRunning(); }));
    }

    ~ConnectedPair()
    {
        connection.disconnect();
    }

    LocalListener listener;
    NetworkConnection connection;
    std::unique_ptr<juce::StreamingSocket> peer;
};

TEST_F (NetworkConnectionSendTest, ConcurrentSendersFramesArriveWholeAndInEachSendersOrder)
{
    // Small payloads between large ones that fill the socket: the senders queue while a frame is
    // still being written, and no frame may be cut into by another.
    ConnectedPair pair;
    constexpr int numSenders = 4, perSender = 150;
    std::vector<std::thread> senders;

    for (int s = 0; s < numSenders; ++s)
        senders.emplace_back ([&pair, s]
        {
            for (int i = 0; i < perSender; ++i)
                EXPECT_TRUE (pair.connection.queueMessage (numberedPayload (s, i, i % 25 == 0 ? 600000 : (size_t) (8 + (i * 37) % 300))));
        });

    auto frames = readFrames (*pair.peer, (size_t) (numSenders * perSender));

    for (auto& t : senders)
        t.join();

    ASSERT_EQ (frames.size(), (size_t) (numSenders * perSender));
    std::vector<int> next ((size_t) numSenders, 0);

    for (auto& frame : frames)
    {
        int sender = -1, index = -1;
        ASSERT_TRUE (isIntactNumberedPayload (frame, sender, index));
        ASSERT_TRUE (sender >= 0 && sender < numSenders);
        EXPECT_EQ (index, next[(size_t) sender]) << "sender " << sender;
        next[(size_t) sender] = index + 1;
    }
}

TEST_F (NetworkConnectionSendTest, ABigFrameThePeerReadsLateArrivesWholeBeforeWhatFollows)
{
    ConnectedPair pair;

    // The peer reads nothing yet: the socket takes only the start of the big frame, the rest waits,
    // and what is sent meanwhile must follow it.
    const auto big = numberedPayload (1, 0, 8 << 20);
    ASSERT_TRUE (pair.connection.queueMessage (big));
    ASSERT_TRUE (pair.connection.queueMessage (numberedPayload (1, 1, 100)));
    ASSERT_TRUE (pair.connection.queueMessage (numberedPayload (1, 2, 100)));

    auto frames = readFrames (*pair.peer, 3);
    ASSERT_EQ (frames.size(), (size_t) 3);

    for (int i = 0; i < 3; ++i)
    {
        int sender = -1, index = -1;
        EXPECT_TRUE (isIntactNumberedPayload (frames[(size_t) i], sender, index));
        EXPECT_EQ (index, i);
    }

    EXPECT_TRUE (waitFor ([&] { return pair.connection.waitUntilAllSent (0); }));
    EXPECT_EQ (pair.connection.getQueuedBytes(), 0);
}

TEST_F (NetworkConnectionSendTest, ASharedBufferGoesOutUncopiedAsTheBytesOfItsEnvelopeWhateverBecomesOfIt)
{
    ConnectedPair pair;

    // 8 MB the peer does not read yet, shared by the buffer that holds them.
    auto bytes = std::make_unique<UInt8Buffer>();
    const auto pattern = numberedPayload (2, 0, 8 << 20);
    bytes->setNumElements (pattern.getSize(), false);
    std::memcpy (bytes->getElements(), pattern.getData(), pattern.getSize());
    ASSERT_TRUE (bytes->shareBytes());

    const MessageStates messages { makeState ("head"), Object::exportState (*bytes, false, true), makeState ("tail") };
    juce::MemoryBlock expected;
    ASSERT_TRUE (writeMessageEnvelope (messages, "console", "launcher", expected));

    FramePayload payload;
    ASSERT_TRUE (writeMessageEnvelope (messages, "console", "launcher", payload));
    ASSERT_EQ (payload.getSize(), expected.getSize());
    EXPECT_EQ (payload.toMemoryBlock(), expected);

    // The buffer's bytes are a piece of the payload as they lie, not a copy.
    bool uncopied = false;

    for (int i = 0; i < payload.getNumPieces(); ++i)
        uncopied = uncopied || (payload.getPiece (i).data == bytes->beginRead() && payload.getPiece (i).size == pattern.getSize());

    EXPECT_TRUE (uncopied);

    ASSERT_TRUE (pair.connection.queueMessage (std::move (payload)));
    ASSERT_TRUE (pair.connection.queueMessage (numberedPayload (2, 1, 100)));

    // Changed, then gone, while its frame waits: the frame still carries what was sent.
    bytes->getElements()[100] ^= 0xff;
    bytes.reset();

    auto frames = readFrames (*pair.peer, 2);
    ASSERT_EQ (frames.size(), (size_t) 2);
    EXPECT_TRUE (frames[0] == expected);
    int sender = -1, index = -1;
    EXPECT_TRUE (isIntactNumberedPayload (frames[1], sender, index));
    EXPECT_EQ (index, 1);
}

TEST_F (NetworkConnectionSendTest, ABigFrameThePeerNeverTakesEndsTheConnectionAfterTheStallTimeOut)
{
    ConnectedPair pair;
    pair.connection.setWriteStallTimeoutMs (300);

    ASSERT_TRUE (pair.connection.queueMessage (numberedPayload (1, 0, 16 << 20)));
    EXPECT_TRUE (waitFor ([&] { return ! pair.connection.isConnected(); }, 15000));
}

TEST_F (NetworkConnectionSendTest, FramesThatWaitForAPeerThatStoppedReadingEndTheConnectionAfterTheStallTimeOut)
{
    // A peer that stops reading (a console that hangs while it mirrors a launcher) and small frames
    // that come one at a time, as mirroring differences do: each is written whole while the socket
    // has room, so no write is ever left half done; once the socket is full, the next one waits in
    // the queue, and so would everything after it, for as long as the peer hangs.
    ConnectedPair pair;
    pair.connection.setWriteStallTimeoutMs (60000);

    // Full once the queue stays unwritten frame after frame (a busy machine only delays one).
    int unwrittenInARow = 0;

    for (int i = 0; i < 20000 && unwrittenInARow < 5; ++i)
    {
        ASSERT_TRUE (pair.connection.queueMessage (numberedPayload (1, i, 500)));
        const bool written = waitFor ([&] { return pair.connection.getQueuedBytes() == 0; }, 100);
        unwrittenInARow = written ? 0 : unwrittenInARow + 1;
    }

    ASSERT_EQ (unwrittenInARow, 5) << "the socket never filled";
    ASSERT_TRUE (pair.connection.isConnected());

    // What waits has waited longer than this by now; the next frame wakes the connection to see it.
    pair.connection.setWriteStallTimeoutMs (300);
    ASSERT_TRUE (pair.connection.queueMessage (numberedPayload (1, 20000, 500)));
    EXPECT_TRUE (waitFor ([&] { return ! pair.connection.isConnected(); }, 10000));
}

TEST_F (NetworkConnectionSendTest, APeerThatReadsSlowerThanFramesComeKeepsTheConnectionPastTheStallTimeOut)
{
    // Frames keep waiting for a peer that reads, only slower than they come: something waits to be
    // written all the time, but the socket keeps taking it, which is no stall however long it lasts.
    ConnectedPair pair;
    pair.connection.setWriteStallTimeoutMs (500);

    constexpr int numFrames = 200;
    constexpr size_t frameSize = 60000;
    std::thread sender ([&pair]
    {
        for (int i = 0; i < numFrames; ++i)
        {
            EXPECT_TRUE (pair.connection.queueMessage (numberedPayload (3, i, frameSize)));
            juce::Thread::sleep (4);
        }
    });

    NetworkFrameReader reader (FramedSocketConnection::defaultMagicNumber, FramedSocketConnection::defaultMaxPayloadSize);
    juce::HeapBlock<char> buffer (16384);
    int received = 0;
    const auto start = juce::Time::getMillisecondCounter();

    while (received < numFrames && (int) (juce::Time::getMillisecondCounter() - start) < 30000)
    {
        juce::Thread::sleep (2);

        if (pair.peer->waitUntilReady (true, 100) <= 0)
            continue;

        const auto n = pair.peer->read (buffer.get(), 16384, false);

        if (n <= 0)
            break;

        const auto error = reader.feed (buffer.get(), (size_t) n, [&] (juce::MemoryBlock& frame)
        {
            int sender = -1, index = -1;
            EXPECT_TRUE (isIntactNumberedPayload (frame, sender, index));
            EXPECT_EQ (index, received);
            ++received;
        });

        ASSERT_EQ (error, NetworkFrameReader::Error::none);
    }

    sender.join();
    EXPECT_EQ (received, numFrames);
    EXPECT_GT ((int) (juce::Time::getMillisecondCounter() - start), 1000) << "the peer read faster than the frames came";
    EXPECT_TRUE (pair.connection.isConnected());
}

TEST_F (NetworkConnectionSendTest, TheQueueLimitHoldsForAPayloadSentOnAnIdleConnection)
{
    ConnectedPair pair;
    pair.connection.setMaxQueuedBytes (1000);

    EXPECT_FALSE (pair.connection.queueMessage (numberedPayload (1, 0, 2000)));
    // The refusal gives the peer up, as on a queue that filled.
    EXPECT_TRUE (waitFor ([&] { return ! pair.connection.isConnected(); }));
}

} // namespace
} // namespace zek
