/*
 * Mirrors an object space from one running service to another over a loopback TCP connection and
 * checks that a change and a clear made in the source arrive in the copy. The test thread reaches
 * the spaces through jobs posted to the service that owns them and waits for each job. At the end
 * mirroring is switched off first, then the link is closed, and the two services stop last.
 */
#include "Zek/Core/Tests/StallMeter.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"
#include "Zek/Network/Tests/MirroringTestSupport.h"
#include "Zek/Network/Tests/NetworkMessageTestSupport.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"

namespace zek::mirrortest
{
namespace
{

using NetworkMirroringTcp = MirrorModelTest;

TEST_F (NetworkMirroringTcp, AMirrorOverTcpOnLoopbackFollowsTheSource)
{
    Recorder logS, logC;
    MirrorService s ("s", &logS), c ("c", &logC);
    program.addService (s);
    program.addService (c);
    ASSERT_TRUE (s.start());
    ASSERT_TRUE (c.start());

    auto runOn = [] (MirrorService& service, std::function<void()> job)
    {
        // Set after the job has run, so once the wait succeeds the test thread can read what the
        // job wrote, such as root or mirrored.
        std::atomic<bool> done { false };
        service.post ([&] { job(); done = true; });
        ASSERT_TRUE (eventually ([&] { return done.load(); }));
    };

    networktest::LoopbackLink link;
    ASSERT_NO_FATAL_FAILURE (link.open (s));

    MirrorRoot* root = nullptr;
    runOn (s, [&]
    {
        root = makeRoot (s.space, { 1, 2 });
        ASSERT_TRUE (s.space.enableMirroring (true, 20));
    });

    // The request goes to the connection's processor for "s" and not to the service object, so it
    // takes the way over TCP.
    auto* toS = link.client.connection.getMessageProcessor ("c", "s");
    bool mirrored = false;
    runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", *toS, 5000); });
    ASSERT_TRUE (mirrored) << logC.getLines().joinIntoString ("\n");

    // A loaded machine stalls the services' threads now and then: what it stalled is allowed for.
    zek::test::StallMeter machine;
    runOn (s, [&] { dynamic_cast<MirrorItem*> (root->items.getElement (0))->value.setValue (31); });
    // runOn returned after the job was done, so the clock starts with the change already made.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    bool arrived = false;

    while (! arrived && juce::Time::getMillisecondCounterHiRes() - start < 5000)
    {
        runOn (c, [&]
        {
            auto* copy = dynamic_cast<MirrorRoot*> (c.space.getRoot());
            arrived = copy != nullptr && dynamic_cast<MirrorItem*> (copy->items.getElement (0))->value.getValue() == 31;
        });

        if (! arrived)
            juce::Thread::sleep (1);
    }

    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;
    const auto stallMs = machine.stop();
    EXPECT_TRUE (arrived);
    // At 20 updates a second a change can wait 50 ms for its period, which leaves about 200 ms for
    // the transport and the polling.
    EXPECT_LT (elapsedMs, 250.0 + stallMs) << "the machine stalled up to " << stallMs << " ms";

    runOn (s, [&] { s.space.clear(); });
    EXPECT_TRUE (eventually ([&]
    {
        bool empty = false;
        runOn (c, [&] { empty = c.space.getRoot() == nullptr; });
        return empty;
    }));

    runOn (s, [&] { s.space.disableMirroring(); });
    link.close();
    c.stop (4000);
    s.stop (4000);
}

} // namespace
} // namespace zek::mirrortest
