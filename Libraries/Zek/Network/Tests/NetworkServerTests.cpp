/*
 * Runs a real server on loopback addresses against raw sockets and frame connections, and checks
 * what it takes, refuses, closes and reports. A new connection waits as pending until update takes
 * it into server.connections; update also removes the ones that ended. Checks on that vector
 * therefore go through updateUntil, which keeps updating, while frames and losses arrive on other
 * threads and can be awaited with waitFor. Tests have their own server and port, but the buffer
 * limits of NetworkFrameReader are shared by the whole process, so the test that lowers them has
 * to put them back.
 */
#include "Zek/Core/DebugOutput.h"
#include "Zek/Network/NetworkFrameReader.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

namespace zek
{
namespace
{
using namespace networktest;
using standardtest::ChangeCounter;

using NetworkServerTest = standardtest::StandardModelTest;

/** A raw client: our frame connection, connected to the server. */
std::unique_ptr<RecordingConnection> connectClient (int port)
{
    auto client = std::make_unique<RecordingConnection>();
    // A failure is recorded but does not end the caller, because a function that returns a value
    // cannot use the ASSERT macros. Success means only that the TCP connection stands: callers
    // still have to update the server before it appears in server.connections.
    EXPECT_TRUE (client->connectToSocket ("127.0.0.1", port, 2000));
    return client;
}

// Follows one server through failure, success, stop and failure again. The context gets the error
// line for the first failure of a row only, so repeated tries do not flood it, while the status is
// set at each failed try.
TEST_F (NetworkServerTest, ABusyPortIsReportedOnceOverTwoTriesAndStatusedEachTime)
{
    // Holds its port from construction, so the server cannot listen there.
    LocalListener occupant;
    TestServer server (occupant.port);
    RecordingContext context;
    auto where = "127.0.0.1:" + juce::String (occupant.port);

    EXPECT_FALSE (server.start (context));
    EXPECT_FALSE (server.start (context));
    EXPECT_FALSE (server.running.getValue());

    // A start is framed by an opening line and "]". The first try gives three lines and the second
    // only two, its error being left out, which makes five.
    EXPECT_EQ (context.getLines(), linesOf ({ "[Starting server listening on: " + where,
                                                        "Error: Failed to start server on: " + where, "]",
                                                        "[Starting server listening on: " + where, "]" }));
    EXPECT_EQ (server.getStatuses(), linesOf ({ "error: Could not start server on: " + where,
                                                          "error: Could not start server on: " + where }));

    // Once the port is free, the same server starts; a second start answers false silently.
    occupant.socket.close();
    RecordingContext second;
    EXPECT_TRUE (server.start (second));
    EXPECT_TRUE (server.running.getValue());
    EXPECT_FALSE (server.start (second));
    // Still the two lines of the successful start: the refused second one did not even write its
    // frame.
    EXPECT_EQ (second.getLines(), linesOf ({ "[Starting server listening on: " + where, "]" }));
    // The statuses add up over the server's life, so the success follows the two errors at index
    // 2.
    EXPECT_EQ (server.getStatuses()[2], "success");

    // Once a running server has stopped, a new failure to start is reported again.
    RecordingContext stopping;
    server.stop (stopping);
    juce::StreamingSocket newOccupant;
    // Takes the port that the stopped server has let go, so that the next start fails like the
    // first one did.
    ASSERT_TRUE (newOccupant.createListener (occupant.port, "127.0.0.1"));
    RecordingContext third;
    EXPECT_FALSE (server.start (third));
    EXPECT_EQ (third.getLines(), linesOf ({ "[Starting server listening on: " + where,
                                            "Error: Failed to start server on: " + where, "]" }));
}

TEST_F (NetworkServerTest, StopNamesTheNumberOfConnectionsAndDeletesThem)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    auto a = connectClient (server.port);
    auto b = connectClient (server.port);
    // Both connections must be taken over before the stop, because the number in its message is
    // checked to be 2.
    ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 2; }));

    RecordingContext stopping;
    server.stop (stopping);
    EXPECT_EQ (stopping.getLines(), linesOf ({ "[Stopping server with 2 connections", "]" }));
    EXPECT_EQ (server.connections.getNumElements(), 0);
    EXPECT_FALSE (server.running.getValue());
    // The clients learn of the end on their own threads, so the counts are polled instead of read
    // once.
    EXPECT_TRUE (waitFor ([&] { return a->numLost.load() == 1 && b->numLost.load() == 1; }));

    RecordingContext again;
    server.stop (again);
    EXPECT_TRUE (again.getLines().isEmpty());
}

// Both the arrival and the loss have to happen while no update runs. If an update fell between
// them, the connection would be added by one and removed by the next, which is two changes.
TEST_F (NetworkServerTest, AConnectionMadeAndLostBetweenUpdatesIsOneChangeAndGone)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    ChangeCounter counter;
    server.connections.addView (&counter);

    auto client = connectClient (server.port);
    // Pending means accepted but not taken over yet. Without this wait the client could leave
    // before the server had seen it.
    ASSERT_TRUE (waitFor ([&] { return server.getNumPendingConnections() == 1; }));
    client->disconnect();
    // A plain pause, not updateUntil, because an update here would spoil the case. It gives the
    // server's side time to notice the closed socket.
    juce::Thread::sleep (100);

    server.update();
    EXPECT_EQ (counter.of (server.connections), 1);
    EXPECT_EQ (server.connections.getNumElements(), 0);
    EXPECT_EQ (server.getNumPendingConnections(), 0);

    // With nothing left to add or remove, a further update must not report a change.
    server.update();
    EXPECT_EQ (counter.of (server.connections), 1);
    // The counter is destroyed before the server, which is declared earlier, so it is detached
    // while both still exist.
    server.connections.removeView (&counter);
}

TEST_F (NetworkServerTest, StreamsThatBreakTheFramingRemoveTheConnectionAtTheNextUpdate)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    // Promises 100000 bytes and delivers 1000, so the frame stays open until the stream ends.
    auto truncated = makeHeader (FramedSocketConnection::defaultMagicNumber, 100000);
    truncated.append (makePattern (1000).getData(), 1000);

    struct Case { const char* what; juce::MemoryBlock bytes; bool thenClose; };
    // The first two cases are wrong in the header itself, so the server ends them while the socket
    // is still open. The truncated frame looks like a slow one until the peer closes, hence
    // thenClose. 0x80000000 is 2147483648 bytes, one more than a signed 32-bit size can hold.
    const Case cases[] =
    {
        { "wrong magic",     makeFrame (makePattern (16), 0x01020304), false },
        { "2 GB header",     makeHeader (FramedSocketConnection::defaultMagicNumber, 0x80000000u), false },
        { "truncated frame", truncated, true },
    };

    for (auto& c : cases)
    {
        juce::StreamingSocket raw;
        ASSERT_TRUE (raw.connect ("127.0.0.1", server.port, 2000)) << c.what;
        ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 1; })) << c.what;

        // A good frame goes first, to show that what arrived whole before the break is still
        // delivered.
        ASSERT_TRUE (writeRaw (raw, makeFrame (makePattern (10))));
        ASSERT_TRUE (writeRaw (raw, c.bytes)) << c.what;

        if (c.thenClose)
            raw.close();

        EXPECT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 0; })) << c.what;
        ASSERT_GE (server.getFrames().size(), 1u);
        EXPECT_EQ (server.getFrames().back().block, makePattern (10)) << c.what;
    }

    // One good frame for each of the three cases, and nothing from the broken parts.
    EXPECT_EQ (server.getFrames().size(), 3u);
}

// A peer that breaks the framing at once: its connection thread reports the end while the owner's
// update takes the connection over and sets its address variables. The report names the peer from
// the socket, never from those variables (reading them there raced with the update).
TEST_F (NetworkServerTest, AConnectionThreadNamesTheConnectionItEndsFromItsSocket)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));
    ScopedDebugOutputCapture capture;

    juce::StreamingSocket raw;
    ASSERT_TRUE (raw.connect ("127.0.0.1", server.port, 2000));
    ASSERT_TRUE (writeRaw (raw, makeFrame (makePattern (16), 0x01020304)));
    // The local port of this socket is the remote port seen by the server, and so the one that the
    // report must name.
    const auto rawPort = raw.getBoundPort();

    // Updating while waiting is part of the test: it lets the takeover overlap with the connection
    // thread's report.
    EXPECT_TRUE (server.updateUntil ([&] { return capture.getLines().joinIntoString ("\n").contains (" ended: "); }));
    // The connection may end while still pending or after it was taken over, so both counts have
    // to reach zero.
    EXPECT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 0 && server.getNumPendingConnections() == 0; }));

    const auto lines = capture.getLines().joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("== NETWORK == Connection 127.0.0.1:" + juce::String (rawPort) + " ended: wrong magic number")) << lines;
}

// Calls the server's callbacks by hand in a fixed order (frame, loss, frame), which real sockets
// would not give reliably.
TEST_F (NetworkServerTest, AFrameAfterTheLossReachesTheSubclassFlaggedAfterLost)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    auto client = connectClient (server.port);
    ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 1; }));
    // A borrowed pointer: the server owns the connection and the update at the end removes it, so
    // it must not be used after that.
    auto* connection = server.connections.getTypedElement (0);

    auto block = makePattern (3);
    server.messageReceived (*connection, block);
    server.connectionLost (*connection);
    server.messageReceived (*connection, block);

    auto frames = server.getFrames();
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_FALSE (frames[0].afterLost);
    EXPECT_TRUE (frames[1].afterLost);

    // The client is still connected. The reported loss alone is enough for update to remove the
    // connection.
    server.update();
    EXPECT_EQ (server.connections.getNumElements(), 0);
}

TEST_F (NetworkServerTest, ASlowFrameHoldsUpNeitherUpdateNorOtherConnections)
{
    TestServer server (findFreePort());
    juce::WaitableEvent release;
    std::atomic<int> slowFrames { 0 };
    // The increment yields the old count, so only the first frame sees 0 and waits. The limit of
    // 5000 ms frees the routing thread even if the test fails before it signals.
    server.onFrame = [&]
    {
        // The first frame is slow to route, as a huge one would be to decode.
        if (slowFrames++ == 0)
            release.wait (5000);
    };

    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    auto slow = connectClient (server.port);
    ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 1; }));
    slow->queue (makePattern (5));
    // The first frame has to be inside its callback before the second client sends, or the second
    // one's frame could be the one held up.
    ASSERT_TRUE (waitFor ([&] { return slowFrames.load() == 1; }));

    // Meanwhile a second client is taken over and its frame is routed.
    const auto start = juce::Time::getMillisecondCounter();
    auto other = connectClient (server.port);
    EXPECT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 2; }, 3000));
    other->queue (makePattern (6));
    // Two frames were sent but one is recorded: the first is added only after its callback
    // returns, so this entry belongs to the second client.
    EXPECT_TRUE (waitFor ([&] { return server.getFrames().size() == 1; }, 3000));
    // The limit lies below the 5000 ms of the wait, so a pass cannot come from that wait having
    // run out.
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - start), 3000);

    release.signal();
    EXPECT_TRUE (waitFor ([&] { return server.getFrames().size() == 2; }));
}

TEST_F (NetworkServerTest, ConnectionsBeyondTheCapAreClosedAndReported)
{
    TestServer server (findFreePort());
    server.setMaxConnections (2);
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    ScopedDebugOutputCapture capture;
    auto a = connectClient (server.port);
    auto b = connectClient (server.port);
    ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 2; }));

    juce::StreamingSocket refused;
    // Connecting still succeeds, because the TCP handshake is completed before the server closes
    // the connection.
    ASSERT_TRUE (refused.connect ("127.0.0.1", server.port, 2000));
    char byte = 0;
    // A closed stream counts as ready to read, so the wait gives 1 and the read then gives 0 or an
    // error. A connection left open would let the wait run out and give 0 here.
    ASSERT_EQ (refused.waitUntilReady (true, 5000), 1) << "the server closes a connection beyond the cap";
    EXPECT_LE (refused.read (&byte, 1, false), 0) << "the server closes a connection beyond the cap";

    EXPECT_TRUE (server.updateUntil ([&] { return capture.getLines().joinIntoString ("\n").contains ("Refused 1 connection(s)"); }));
    EXPECT_EQ (server.connections.getNumElements(), 2);

    // A place that frees up is taken again.
    a->disconnect();
    ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 1; }));
    auto c = connectClient (server.port);
    EXPECT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 2; }));
    EXPECT_TRUE (c->isMadeNotified());
}

TEST_F (NetworkServerTest, OnePeerAddressTakesOnlyItsShareOfTheConnections)
{
    TestServer server (findFreePort());
    server.setMaxConnections (8);
    // Of 8 places one address may hold 6, which leaves two for other peers.
    EXPECT_EQ (server.getMaxConnectionsPerAddress(), 6);
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    // One peer opens more than every place; it keeps its share only.
    std::vector<std::unique_ptr<AddressedPeer>> flood;

    for (int i = 0; i < 10; ++i)
        flood.push_back (std::make_unique<AddressedPeer> ("127.0.0.1", server.port));

    ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 6; }));
    int closed = 0;

    for (auto& peer : flood)
        if (peer->isClosedByPeer (200))
            ++closed;

    // Ten opened less six kept. The cap of 8 alone would have closed only two, so it is the share
    // of the address that decides.
    EXPECT_EQ (closed, 4);
    EXPECT_EQ (server.getNumConnectionsOf ("127.0.0.1"), 6);

    // Another peer is served, and speaks.
    AddressedPeer other ("127.0.0.2", server.port);
    ASSERT_TRUE (other.isOpen());
    ASSERT_TRUE (other.write (makeFrame (makePattern (32))));
    EXPECT_TRUE (server.updateUntil ([&] { return server.getFrames().size() == 1; }));
    // Six of the first peer and one of the second, still within the cap of 8.
    EXPECT_EQ (server.connections.getNumElements(), 7);
    EXPECT_EQ (server.getNumConnectionsOf ("127.0.0.2"), 1);

    // The places of closed connections are given back.
    flood.clear();
    EXPECT_TRUE (server.updateUntil ([&] { return server.getNumConnectionsOf ("127.0.0.1") == 0; }));
    EXPECT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 1; }));
}

TEST_F (NetworkServerTest, PartialFramesOfOnePeerLeaveTheOthersTheirShare)
{
    // Small bounds for the test: 8 MiB for every peer together, 4 MiB for one peer address.
    struct Bounds
    {
        // The limits are static, so they would carry over into later tests. The destructor
        // restores them even when an assertion leaves the test early, and because bounds is
        // declared before the server, that happens after the server is gone.
        Bounds()    { NetworkFrameReader::setMaxTotalBufferedBytes (8 << 20); NetworkFrameReader::setMaxBufferedBytesPerAddress (4 << 20); }
        ~Bounds()
        {
            NetworkFrameReader::setMaxTotalBufferedBytes (NetworkFrameReader::defaultMaxTotalBufferedBytes);
            NetworkFrameReader::setMaxBufferedBytesPerAddress (NetworkFrameReader::defaultMaxBufferedBytesPerAddress);
        }
    } bounds;

    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    // One peer, on two connections, sends most of a large frame on each and stops there.
    auto partial = makeHeader (FramedSocketConnection::defaultMagicNumber, 6 << 20);
    // 3 MiB and 64 KiB are 3211264 bytes. One such part fits into the 4194304 bytes of an address,
    // two (6422528) do not, and the announced 6 MiB keeps the frame unfinished.
    const auto sent = makePattern ((3 << 20) + 65536);
    partial.append (sent.getData(), sent.getSize());
    AddressedPeer first ("127.0.0.1", server.port), second ("127.0.0.1", server.port);
    ASSERT_TRUE (first.write (partial));
    // The first part must be counted in full before the second is sent, or it would be open which
    // of the two connections passes the share. The header is not part of the count.
    ASSERT_TRUE (waitFor ([&] { return NetworkFrameReader::getBufferedBytesOf ("127.0.0.1") == (juce::int64) sent.getSize(); }));

    // What is counted is what arrived: the buffer holding it may be larger.
    EXPECT_EQ (NetworkFrameReader::getTotalBufferedBytes(), (juce::int64) sent.getSize());

    // Its second frame passes its share: that connection ends, the first one stays.
    second.write (partial);
    EXPECT_TRUE (second.isClosedByPeer (5000));
    // The bytes of the ended connection are given back, so the count returns to the first part
    // alone.
    EXPECT_TRUE (waitFor ([&] { return NetworkFrameReader::getBufferedBytesOf ("127.0.0.1") == (juce::int64) sent.getSize(); }));

    // Another peer's frame, larger than what is left of the first peer's share, arrives whole.
    AddressedPeer other ("127.0.0.2", server.port);
    // 2097152 bytes, while the first peer has only 983040 left of its share. Together with the
    // 3211264 already held that makes 5308416, below the common limit of 8388608, so only a count
    // kept per address lets this frame through.
    const auto frame = makePattern (2 << 20);
    ASSERT_TRUE (other.write (makeFrame (frame)));
    EXPECT_TRUE (server.updateUntil ([&] { return server.getFrames().size() == 1; }));
    ASSERT_EQ (server.getFrames().size(), 1u);
    EXPECT_EQ (server.getFrames()[0].block, frame);
    EXPECT_FALSE (other.isClosedByPeer (0));

    // Closing the first peer gives its bytes back.
    RecordingContext stopping;
    server.stop (stopping);
    EXPECT_TRUE (waitFor ([&] { return NetworkFrameReader::getTotalBufferedBytes() == 0; }));
    // Needs no wait of its own, as the total has already reached zero.
    EXPECT_EQ (NetworkFrameReader::getBufferedBytesOf ("127.0.0.1"), 0);
}

TEST_F (NetworkServerTest, OnlyAConnectionThatNeverSpokeIsClosedForSilence)
{
    TestServer server (findFreePort());
    server.setSilentConnectionTimeoutMs (300);
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    auto speaker = connectClient (server.port);
    speaker->queue (makePattern (4));
    // The speaker's frame has arrived before the silent client even connects, so having spoken is
    // what sets the two apart.
    ASSERT_TRUE (waitFor ([&] { return server.getFrames().size() == 1; }));
    auto silent = connectClient (server.port);

    ASSERT_TRUE (server.updateUntil ([&] { return silent->numLost.load() == 1; }));
    EXPECT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 1; }));

    // The one that spoke stays, however long it is quiet afterwards.
    juce::Thread::sleep (600);
    // An ended connection would be removed by this update, so one left after 600 ms, twice the
    // limit, shows that the speaker was not closed.
    server.update();
    ASSERT_EQ (server.connections.getNumElements(), 1);
    EXPECT_EQ (speaker->numLost.load(), 0);
}

} // namespace
} // namespace zek
