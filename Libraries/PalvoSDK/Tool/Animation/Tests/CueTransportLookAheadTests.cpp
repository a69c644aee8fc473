/*
 * Tests the objects that predict where a cue transport will be some seconds ahead. A simple one
 * computes from its own position and speed, decorators pass the question along a chain of sources,
 * and a master works from a transport, play parameters and a play state. The decorator tests
 * repoint, destroy and loop sources to check that a question always ends and that no earlier
 * answer survives. The master tests add the parts one by one, then compare predictions with
 * ping-pong playback and with the breaking markers of a timeline that owns the transport.
 */
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/CueTransportPlayer.h"
#include "PalvoSDK/Tool/Animation/MasterCueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "Zek/Atomic/Real.h"

#include <cstddef>
#include <limits>
#include <new>
#include <memory>
#include <vector>

namespace palvo::animationtest
{
namespace
{

class PalvoSDKCueLookAheadTest : public AnimationTest
{
protected:
    template <class T>
    static std::unique_ptr<T> makeLookAhead (const char* className)
    {
        // A created object of another type gives an empty pointer, which is why callers assert on
        // the result before using it.
        return std::unique_ptr<T> (dynamic_cast<T*> (zek::findClass (className)->createObject()));
    }

    static SimpleCueTransportLookAhead& setSimple (SimpleCueTransportLookAhead& simple, double position, double speed, bool running)
    {
        simple.position.setValue (position);
        simple.speed.setValue (speed);
        simple.running.setValue (running);
        return simple;
    }
};

TEST_F (PalvoSDKCueLookAheadTest, ASimpleLookAheadMovesItsPositionAtItsSpeedRunningOrNot)
{
    auto simple = makeLookAhead<SimpleCueTransportLookAhead> ("SimpleCueTransportLookAhead");
    ASSERT_NE (simple, nullptr);
    EXPECT_EQ (simple->getSpeed(), 1.0);
    EXPECT_FALSE (simple->isRunning());
    // The defaults are position 0 and speed 1, so the answer equals the time asked for.
    EXPECT_EQ (simple->getPositionAt (3.0), 3.0);

    setSimple (*simple, 10.0, 2.0, false);
    // Position plus time times speed, 10 + 2 * 2 = 14; the running flag has no part in it.
    EXPECT_EQ (simple->getPositionAt (2.0), 14.0);
    EXPECT_FALSE (simple->isRunning());
    EXPECT_EQ (simple->getSpeed(), 2.0);

    setSimple (*simple, 10.0, -0.5, true);
    // A negative speed runs backwards: 10 + 4 * -0.5 = 8.
    EXPECT_EQ (simple->getPositionAt (4.0), 8.0);
    EXPECT_TRUE (simple->isRunning());
}

TEST_F (PalvoSDKCueLookAheadTest, ADecoratorForwardsToItsSourceAndStandsStillWithoutOne)
{
    auto decorator = makeLookAhead<DecoratorCueTransportLookAhead> ("DecoratorCueTransportLookAhead");
    ASSERT_NE (decorator, nullptr);
    EXPECT_FALSE (decorator->isRunning());
    EXPECT_EQ (decorator->getSpeed(), 1.0);
    // Without a source the answer is 0 whatever time is asked for, although the speed reads 1.
    EXPECT_EQ (decorator->getPositionAt (5.0), 0.0);

    SimpleCueTransportLookAhead source;
    setSimple (source, 3.0, -2.0, true);
    decorator->sourceLookAhead.set (&source, true);
    EXPECT_TRUE (decorator->isRunning());
    EXPECT_EQ (decorator->getSpeed(), -2.0);
    // The source's own sum comes through unchanged: 3 + 1 * -2 = 1.
    EXPECT_EQ (decorator->getPositionAt (1.0), 1.0);
}

TEST_F (PalvoSDKCueLookAheadTest, AShiftAndClampShowsTheSourceThroughItsWindow)
{
    auto window = makeLookAhead<ShiftAndClampCueTransportLookAhead> ("ShiftAndClampCueTransportLookAhead");
    ASSERT_NE (window, nullptr);
    window->startTime.setValue (5.0);
    window->endTime.setValue (8.0);
    SimpleCueTransportLookAhead source;
    window->sourceLookAhead.set (&source, true);

    struct Case { double sourcePosition, expected; };
    // The source's position is clamped to 5..8 and then shifted by -5: 9 becomes 8 and then 3,
    // while 2 becomes 5 and then 0. The last two cases sit on the window's edges. Asking at time 0
    // keeps the speed out of the result.
    const Case cases[] = { { 9.0, 3.0 }, { 2.0, 0.0 }, { 6.5, 1.5 }, { 5.0, 0.0 }, { 8.0, 3.0 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.sourcePosition);
        setSimple (source, c.sourcePosition, 0.5, true);
        EXPECT_EQ (window->getPositionAt (0.0), c.expected);
    }

    // Running and speed are the source's; the time is the source's too.
    setSimple (source, 4.0, 0.5, true);
    // The source is asked first, 4 + 4 * 0.5 = 6, and its answer is clamped and shifted to 1.
    // Clamping the start position instead would give 5 + 2 = 7 and so 2.
    EXPECT_EQ (window->getPositionAt (4.0), 1.0);
    EXPECT_TRUE (window->isRunning());
    EXPECT_EQ (window->getSpeed(), 0.5);

    // Without a source the decorator's 0 lies below the window: its start, shifted to 0.
    window->sourceLookAhead.set (nullptr, true);
    EXPECT_EQ (window->getPositionAt (1.0), 0.0);
}

TEST_F (PalvoSDKCueLookAheadTest, DecoratorsThatLoopBackToThemselvesAnswerNeutrallyInsteadOfRecursing)
{
    DecoratorCueTransportLookAhead first, second;
    ShiftAndClampCueTransportLookAhead window;
    window.startTime.setValue (1.0);
    window.endTime.setValue (4.0);

    // The circle runs from first to second to window and back to first, so a question entering at
    // either plain decorator also passes the window.
    first.sourceLookAhead.set (&second, true);
    second.sourceLookAhead.set (&window, true);
    window.sourceLookAhead.set (&first, true);

    for (CueTransportLookAhead* entry : { (CueTransportLookAhead*) &first, (CueTransportLookAhead*) &second })
    {
        EXPECT_FALSE (entry->isRunning());
        // Speed tells a loop from a missing source: a loop answers 0, a decorator without a source
        // answers 1.
        EXPECT_EQ (entry->getSpeed(), 0.0);
        // The window clamps the loop's 0 to its start and shifts it back to 0.
        EXPECT_EQ (entry->getPositionAt (2.0), 0.0);
    }

    // A decorator that is its own source, too; and the guard lets go once the question is answered.
    DecoratorCueTransportLookAhead self;
    self.sourceLookAhead.set (&self, true);
    EXPECT_FALSE (self.isRunning());
    EXPECT_EQ (self.getSpeed(), 0.0);
    EXPECT_EQ (self.getPositionAt (1.0), 0.0);

    SimpleCueTransportLookAhead source;
    setSimple (source, 2.0, 3.0, true);
    // The same decorator is asked again after its loop is undone; a guard left up would still give
    // the neutral answers instead of 2 + 1 * 3 = 5.
    self.sourceLookAhead.set (&source, true);
    EXPECT_TRUE (self.isRunning());
    EXPECT_EQ (self.getSpeed(), 3.0);
    EXPECT_EQ (self.getPositionAt (1.0), 5.0);
}

TEST_F (PalvoSDKCueLookAheadTest, ALongChainFollowsItsSourcesAsTheyAreRepointedOrGo)
{
    // Longer than one walk of plain decorators reaches: the rest is asked on.
    std::vector<std::unique_ptr<DecoratorCueTransportLookAhead>> chain;

    for (int i = 0; i < 40; ++i)
        chain.push_back (std::make_unique<DecoratorCueTransportLookAhead>());

    // Each decorator gets its successor as source. The condition i + 1 < size leaves the last one
    // without a source, to be set separately below.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->sourceLookAhead.set (chain[i + 1].get(), true);

    auto& top = *chain.front();
    auto& bottom = *chain.back();
    auto first = std::make_unique<SimpleCueTransportLookAhead>();
    setSimple (*first, 1.0, 2.0, true);
    bottom.sourceLookAhead.set (first.get(), true);
    // The answer has to come through all 40 decorators: 1 + 1 * 2 = 3.
    EXPECT_EQ (top.getPositionAt (1.0), 3.0);
    EXPECT_EQ (top.getSpeed(), 2.0);
    EXPECT_TRUE (top.isRunning());

    // Repointed without notification: the new source answers.
    SimpleCueTransportLookAhead second;
    setSimple (second, 10.0, -1.0, false);
    // With no notification sent, the chain has to notice the new source by itself when it is next
    // asked: 10 - 1 = 9.
    bottom.sourceLookAhead.set (&second, false);
    EXPECT_EQ (top.getPositionAt (1.0), 9.0);
    EXPECT_FALSE (top.isRunning());

    // A source that goes leaves the chain without one, and a loop closed at its far end is found.
    bottom.sourceLookAhead.set (first.get(), true);
    // Asking while the source is alive gives the chain an answer that would be stale after the
    // reset, where the speed must fall back to 1.
    EXPECT_EQ (top.getSpeed(), 2.0);
    first.reset();
    EXPECT_EQ (top.getSpeed(), 1.0);
    EXPECT_EQ (top.getPositionAt (1.0), 0.0);
    bottom.sourceLookAhead.set (&top, true);
    // The speed of 0, not 1, shows that the closed circle was recognised rather than taken for a
    // missing source.
    EXPECT_EQ (top.getSpeed(), 0.0);
    // A question may enter the circle anywhere: from 25 it runs to the bottom, on through the top
    // and back to 25.
    EXPECT_EQ (chain[25]->getPositionAt (1.0), 0.0);
    EXPECT_FALSE (chain[25]->isRunning());

    // Every guard is down again once answered.
    bottom.sourceLookAhead.set (&second, true);
    EXPECT_EQ (chain[25]->getPositionAt (2.0), 8.0);
}

TEST_F (PalvoSDKCueLookAheadTest, AnObjectMadeWhereTheGoneSourceLayIsNotTakenForIt)
{
    DecoratorCueTransportLookAhead decorator;
    // Large enough and aligned for either object, so both can be built at exactly the same
    // address.
    alignas (std::max_align_t) unsigned char storage[sizeof (SimpleCueTransportLookAhead) + sizeof (zek::Real)];

    auto* source = new (storage) SimpleCueTransportLookAhead();
    setSimple (*source, 4.0, 2.0, true);
    decorator.sourceLookAhead.set (source, true);
    EXPECT_EQ (decorator.getPositionAt (1.0), 6.0);
    // Destroyed by hand because the storage stays and is used again; the decorator must notice
    // that its source is gone.
    source->~SimpleCueTransportLookAhead();

    // An object that is no look-ahead, at the same address, pointed at without notification.
    auto* other = new (storage) zek::Real (3.0);
    // Set through the untyped base pointer, which accepts an object that is no look-ahead. The
    // decorator must then answer as it does without a source.
    static_cast<zek::ObjectWeakPointer&> (decorator.sourceLookAhead).set (other, false);
    EXPECT_FALSE (decorator.isRunning());
    EXPECT_EQ (decorator.getSpeed(), 1.0);
    EXPECT_EQ (decorator.getPositionAt (1.0), 0.0);
    // The pointer is cleared before its target is destroyed, since the decorator is declared first
    // and outlives the storage.
    decorator.sourceLookAhead.set (nullptr, true);
    other->~Real();
}

/** A transport with its play parameters and state, and a master look-ahead over them. */
class LookAheadMasterDeck
{
public:
    LookAheadMasterDeck()
    {
        transport.length.setValue (10.0);
        // The player's frame step would copy the transport's length here, but these tests run no
        // step, so it is set by hand.
        player.parameters.targetLength.setValue (10.0);
        player.bind (transport);
    }

    CueTransport transport;
    CueTransportPlayer player;
};

TEST_F (PalvoSDKCueLookAheadTest, AMasterWithoutItsPartsPredictsNothing)
{
    auto master = makeLookAhead<MasterCueTransportLookAhead> ("MasterCueTransportLookAhead");
    ASSERT_NE (master, nullptr);
    EXPECT_FALSE (master->isRunning());
    EXPECT_EQ (master->getSpeed(), 0.0);
    EXPECT_EQ (master->getPositionAt (1.0), 0.0);

    // A playing transport alone: running, but still no speed nor position.
    CueTransport transport;
    transport.length.setValue (10.0);
    transport.position.setValue (4.0);
    transport.setState (AnimationState::playing, false);
    master->transport.set (&transport, true);
    // Running depends on the transport alone; speed and position also need the parameters and the
    // play state.
    EXPECT_TRUE (master->isRunning());
    EXPECT_EQ (master->getSpeed(), 0.0);
    EXPECT_EQ (master->getPositionAt (1.0), 0.0);

    // Parameters without a play state: the same.
    CuePlayParameters parameters;
    parameters.speed.setValue (2.0);
    parameters.targetLength.setValue (10.0);
    master->parameters.set (&parameters, true);
    EXPECT_EQ (master->getSpeed(), 0.0);
    EXPECT_EQ (master->getPositionAt (1.0), 0.0);

    CuePlayState playState;
    master->playState.set (&playState, true);
    EXPECT_EQ (master->getSpeed(), 2.0);
    // With the three parts present, the transport's position and the parameters' speed combine: 4
    // + 1 * 2 = 6.
    EXPECT_EQ (master->getPositionAt (1.0), 6.0);

    // Parameters gone again: no speed, no position, though the transport still plays.
    master->parameters.set (nullptr, true);
    EXPECT_TRUE (master->isRunning());
    EXPECT_EQ (master->getSpeed(), 0.0);
    EXPECT_EQ (master->getPositionAt (1.0), 0.0);
}

TEST_F (PalvoSDKCueLookAheadTest, AMasterPredictsAsThePlayerWillMoveItsTransport)
{
    LookAheadMasterDeck deck;
    auto& parameters = deck.player.parameters;
    parameters.in.enabled.setValue (true);
    parameters.out.enabled.setValue (true);
    dynamic_cast<zek::Real&> (*parameters.out.getValue()).setValueFromDouble (4.0);
    parameters.playMode.setValue (CuePlayMode::pingPong);
    parameters.looping.setValue (true);
    parameters.speed.setValue (2.0);
    deck.transport.position.setValue (3.0);

    auto& master = deck.player.lookAhead;
    EXPECT_FALSE (master.isRunning());
    // The player is never stepped in this test. Binding alone connects the master to the
    // transport, so the change of state shows at once.
    deck.transport.setState (AnimationState::playing, false);
    EXPECT_TRUE (master.isRunning());

    // Forward at 2, reflected at the out point 4: 3 + 2 = 5 comes back to 3; unclamped, as the
    // parameters step it.
    EXPECT_EQ (master.getSpeed(), 2.0);
    EXPECT_EQ (master.getPositionAt (1.0), 3.0);
    // A shorter look ahead stays below the out point and is not reflected: 3 + 0.25 * 2 = 3.5.
    EXPECT_EQ (master.getPositionAt (0.25), 3.5);

    deck.player.playState.playModeSecondState.setValue (true);
    EXPECT_EQ (master.getSpeed(), -2.0);
    // The second phase turns the direction round, so the prediction is 3 + 0.5 * -2 = 2, read from
    // the play state without a frame step.
    EXPECT_EQ (master.getPositionAt (0.5), 2.0);
}

TEST_F (PalvoSDKCueLookAheadTest, AMasterOverATimelineTransportLetsItsMarkersCorrectThePrediction)
{
    std::unique_ptr<TimelineCue> timeline (dynamic_cast<TimelineCue*> (zek::findClass ("TimelineCue")->createObject()));
    ASSERT_NE (timeline, nullptr);
    timeline->transport.length.setValue (20.0);
    timeline->transport.position.setValue (2.0);

    CueTransportPlayer player;
    player.parameters.targetLength.setValue (20.0);
    player.bind (timeline->transport);
    EXPECT_EQ (player.lookAhead.getPositionAt (3.0), 5.0);      // no marker: as predicted

    // A breaking marker at 7 stops a prediction that passes it, not one that stays before it.
    timeline->timeMarkers.append (new TimeMarker ("Hold", 7.0, true), true);
    EXPECT_EQ (player.lookAhead.getPositionAt (3.0), 5.0);
    // 2 + 9 = 11 would pass the marker, so the prediction stops at 7, while 2 + 3 = 5 above never
    // reaches it.
    EXPECT_EQ (player.lookAhead.getPositionAt (9.0), 7.0);

    // A transport that no timeline owns has no markers.
    LookAheadMasterDeck loose;
    loose.transport.position.setValue (2.0);
    // The sum is again 11, but here the length of 10 is what holds it.
    EXPECT_EQ (loose.player.lookAhead.getPositionAt (9.0), 10.0);
}

TEST_F (PalvoSDKCueLookAheadTest, AMasterIsNamedAfterItsOwner)
{
    auto master = makeLookAhead<MasterCueTransportLookAhead> ("MasterCueTransportLookAhead");
    // Remembered before a parent is set, to check that the name returns once the parent is taken
    // away.
    const auto ownName = master->getName();
    EXPECT_TRUE (ownName.isNotEmpty());

    std::unique_ptr<TimelineCue> timeline (dynamic_cast<TimelineCue*> (zek::findClass ("TimelineCue")->createObject()));
    timeline->label.set ("Opening");
    master->setParent (timeline.get());
    EXPECT_EQ (master->getName(), "Opening");
    master->setParent (nullptr);
    EXPECT_EQ (master->getName(), ownName);
}

} // namespace
} // namespace palvo::animationtest
