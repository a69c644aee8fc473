/*
 * Checks how the socket code copes when file descriptors run short, first the arithmetic against
 * the process limit, then the refusal of real loopback connections through a reserve.
 */
#include "Zek/Network/Tests/NetworkTestSupport.h"
#include "Zek/Network/native/SocketIo.h"

#include <sys/resource.h>

namespace zek
{
namespace
{
using namespace networktest;

TEST (NetworkDescriptors, AnAcceptedHandleNearTheLimitLeavesTooFewDescriptors)
{
    rlimit limit {};
    ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &limit), 0);
    ASSERT_NE (limit.rlim_cur, RLIM_INFINITY);
    ASSERT_GT (limit.rlim_cur, 100u) << "the test needs a descriptor limit above 100";
    // The highest handle the process can get. With a limit of 1024 it is 1023: handle 991 leaves
    // 32 above it, just enough for a headroom of 32, while 992 leaves 31, too few. A handle of -1
    // is no descriptor and never counts as too few.
    const auto last = (int) limit.rlim_cur - 1;

    struct Case { int handle; int headroom; bool tooFew; };
    const Case cases[] =
    {
        { 3,         32, false },
        { last - 32, 32, false },
        { last - 31, 32, true },
        { last,      1,  true },
        { last - 1,  1,  false },
        { -1,        32, false },
    };

    for (auto& c : cases)
        EXPECT_EQ (socketio::leavesTooFewDescriptors (c.handle, c.headroom), c.tooFew) << c.handle << " " << c.headroom;
}

TEST (NetworkDescriptors, TheReserveRefusesAPendingConnectionAndIsTakenAgain)
{
    LocalListener listener;
    socketio::AcceptReserve reserve;

    juce::StreamingSocket peer;
    ASSERT_TRUE (peer.connect ("127.0.0.1", listener.port, 2000));
    // The connection must be pending before refuseOne is called.
    ASSERT_TRUE (socketio::waitForReadiness (listener.socket.getRawSocketHandle(), false, 2000).readable);

    EXPECT_TRUE (reserve.refuseOne (listener.socket.getRawSocketHandle()));

    // The peer is told at once: the end of the stream.
    ASSERT_EQ (peer.waitUntilReady (true, 2000), 1);
    char byte = 0;
    // Either 0 for the end of the stream or a negative error will do; only received data would be
    // wrong.
    EXPECT_LE (peer.read (&byte, 1, false), 0);

    // Nothing else was pending; the next connection is refused the same way.
    EXPECT_FALSE (socketio::waitForReadiness (listener.socket.getRawSocketHandle(), false, 0).readable);
    juce::StreamingSocket second;
    ASSERT_TRUE (second.connect ("127.0.0.1", listener.port, 2000));
    ASSERT_TRUE (socketio::waitForReadiness (listener.socket.getRawSocketHandle(), false, 2000).readable);
    // Uses the same reserve again, which works only if the first refusal restored it.
    EXPECT_TRUE (reserve.refuseOne (listener.socket.getRawSocketHandle()));
    ASSERT_EQ (second.waitUntilReady (true, 2000), 1);
    EXPECT_LE (second.read (&byte, 1, false), 0);
}

} // namespace
} // namespace zek
