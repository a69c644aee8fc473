#include "Zek/Network/ObjectSpaceMirroringRequest.h"
#include "Zek/Network/Tests/MirroringTestSupport.h"

namespace zek::mirrortest
{
namespace
{

/** A service S whose space "data" is mirrored, and a service C that mirrors it, both running. */
class NetworkMirroringServices : public MirrorModelTest
{
protected:
    Recorder logS, logC;
    MirrorService s { "s", &logS }, c { "c", &logC };

    void SetUp() override
    {
        program.addService (s);
        program.addService (c);
        ASSERT_TRUE (s.start());
        ASSERT_TRUE (c.start());
    }

    void TearDown() override
    {
        s.stop (5000);
        c.stop (5000);
    }

    /** Polls a condition on C's thread; the milliseconds it took to hold, or -1 after 5 s. */
    int millisecondsUntilOnC (std::function<bool()> condition)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (;;)
        {
            bool holds = false;
            runOn (c, [&] { holds = condition(); });

            const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

            if (holds)
                return (int) elapsed;

            if (elapsed > 5000)
                return -1;

            juce::Thread::sleep (1);
        }
    }

    MirrorRoot* copyRoot() const    { return dynamic_cast<MirrorRoot*> (c.space.getRoot()); }
};

TEST_F (NetworkMirroringServices, AMirrorGetsTheTreeWithItsUidsThenFollowsEveryChange)
{
    MirrorRoot* root = nullptr;
    std::vector<juce::uint64> sourceUids;

    runOn (s, [&]
    {
        root = makeRoot (s.space, { 1, 2, 3 });
        ASSERT_TRUE (s.space.enableMirroring (true, 20));

        for (auto* item : root->items.getElements())
            sourceUids.push_back (item->getUid());
    });

    bool mirrored = false;
    runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", s, 3000); });
    ASSERT_TRUE (mirrored) << logC.getLines().joinIntoString ("\n");

    runOn (c, [&]
    {
        ASSERT_NE (copyRoot(), nullptr);
        EXPECT_EQ (copyRoot()->getUid(), 1u);
        ASSERT_EQ (copyRoot()->items.getNumElements(), 3);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (copyRoot()->items.getElement (i)->getUid(), sourceUids[(size_t) i]);
    });

    // A change in S reaches C by itself, without a further change or a request; an internal
    // variable stays in S. The mirroring period is 50 ms: the bound leaves room for a loaded machine
    // under the sanitizers and only catches a change left waiting (the latency itself is measured by
    // the mirroring benchmark).
    runOn (s, [&]
    {
        auto* item = dynamic_cast<MirrorItem*> (root->items.getElement (1));
        item->secret.setValue (13);
        item->value.setValue (77);
    });

    const auto latency = millisecondsUntilOnC ([&]
    {
        return dynamic_cast<MirrorItem*> (copyRoot()->items.getElement (1))->value.getValue() == 77;
    });

    EXPECT_GE (latency, 0);
    EXPECT_LT (latency, 3000);

    runOn (c, [&] { EXPECT_EQ (dynamic_cast<MirrorItem*> (copyRoot()->items.getElement (1))->secret.getValue(), 0); });

    // An object created and changed in S arrives with its last State.
    runOn (s, [&]
    {
        auto* item = makeItem (5);
        root->others.append (item, true);
        item->value.setValue (6);
    });

    EXPECT_GE (millisecondsUntilOnC ([&]
    {
        return copyRoot()->others.getNumElements() == 1
            && dynamic_cast<MirrorItem*> (copyRoot()->others.getElement (0))->value.getValue() == 6;
    }), 0);

    // Clearing S empties C.
    runOn (s, [&] { s.space.clear(); });
    EXPECT_GE (millisecondsUntilOnC ([&] { return c.space.getRoot() == nullptr && c.space.getNumObjects() == 0; }), 0);
}

/** A service whose loop pauses long, as the launcher's does, between its updates. */
class PacedMirrorService : public MirrorService
{
public:
    using MirrorService::MirrorService;

protected:
    void idle() override    { waitForWork (pauseMs); }

public:
    static constexpr int pauseMs = 4000;
};

TEST_F (NetworkMirroringServices, ALongPauseEndsForAMessageAndForADueDifference)
{
    PacedMirrorService paced ("paced");
    paced.setClass (MirrorServiceClass::getInstance());     // its space is the declared variable
    program.addService (paced);
    StoreMessageProcessor store;
    MirrorRoot* root = nullptr;
    ASSERT_TRUE (paced.start());

    runOn (paced, [&]
    {
        root = makeRoot (paced.space, { 1 });
        ASSERT_TRUE (paced.space.enableMirroring (true, 20));
        paced.space.addMirror (store);
    });

    // A message ends the pause: it runs long before the pause would be over.
    auto start = juce::Time::getMillisecondCounter();
    paced.sendMessage (TaggedMessage (9));
    ASSERT_TRUE (eventually ([&] { return messages.getLines().contains ("message 9 on paced from none"); }));
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - start), PacedMirrorService::pauseMs / 2);

    // A change leaves when its period (50 ms) is over, not at the end of the pause: the second of
    // two quick changes comes within the period of the difference that carried the first.
    auto lastSent = [&]
    {
        auto states = store.getStates();
        return states.empty() ? juce::String() : states.back()->toString();
    };

    start = juce::Time::getMillisecondCounter();
    runOn (paced, [&] { dynamic_cast<MirrorItem*> (root->items.getElement (0))->value.setValue (2); });
    runOn (paced, [&] { dynamic_cast<MirrorItem*> (root->items.getElement (0))->value.setValue (3); });
    ASSERT_TRUE (eventually ([&] { return lastSent().contains ("state = => 3"); }))
        << store.getNumStates() << " differences, the last: " << lastSent();
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - start), PacedMirrorService::pauseMs / 2);

    runOn (paced, [&] { paced.space.removeMirror (store); });
    paced.stop (5000);
}

TEST_F (NetworkMirroringServices, AServiceAskedToMirrorAtOnceSendsWithoutWaitingForThePeriod)
{
    // Not started: nothing sends but the test's own calls.
    MirrorService quiet ("quiet");
    quiet.setClass (MirrorServiceClass::getInstance());     // its space is the declared variable
    StoreMessageProcessor store;
    auto* root = makeRoot (quiet.space, { 1 });
    ASSERT_TRUE (quiet.space.enableMirroring (true, 1));
    quiet.space.addMirror (store);
    const auto before = store.getNumStates();

    dynamic_cast<MirrorItem*> (root->items.getElement (0))->value.setValue (5);
    quiet.mirrorSpacesNow();

    ASSERT_GT (store.getNumStates(), before);
    EXPECT_TRUE (store.getStates().back()->toString().contains ("state = => 5")) << store.getStates().back()->toString();
    quiet.space.removeMirror (store);
}

TEST_F (NetworkMirroringServices, AStoppingServiceClearsItsSpacesAndTheirMirrors)
{
    runOn (s, [&]
    {
        makeRoot (s.space, { 1, 2 });
        ASSERT_TRUE (s.space.enableMirroring (true, 20));
    });

    bool mirrored = false;
    runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", s, 3000); });
    ASSERT_TRUE (mirrored) << logC.getLines().joinIntoString ("\n");

    s.stop (5000);

    EXPECT_EQ (s.space.getRoot(), nullptr);
    EXPECT_EQ (s.space.getNumObjects(), 0);
    EXPECT_GE (millisecondsUntilOnC ([&] { return c.space.getRoot() == nullptr && c.space.getNumObjects() == 0; }), 0);
}

TEST_F (NetworkMirroringServices, ASpaceThatIsNotMirroredIsRefused)
{
    runOn (s, [&] { makeRoot (s.space, { 1 }); });

    bool mirrored = true;
    runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", s, 300); });

    EXPECT_FALSE (mirrored);
    EXPECT_TRUE (logS.contains ("error Mirroring is not enabled on space data")) << logS.getLines().joinIntoString ("\n");
    runOn (c, [&] { EXPECT_EQ (c.space.getRoot(), nullptr); });
}

} // namespace
} // namespace zek::mirrortest
