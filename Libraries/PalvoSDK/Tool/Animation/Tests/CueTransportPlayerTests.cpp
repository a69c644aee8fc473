/*
 * Tests the player that moves a cue transport once per frame. Each update takes a transport and a
 * frame, copies the transport's length into the play parameters, and either leaves a transport
 * already synchronized in that frame alone or steps it and publishes the player's look-ahead on
 * it. Steady playback is computed from an anchor, the pair lastPosition and lastFrameTime, instead
 * of adding up frame periods; seeks, speed changes and frames without a usable rate take a new
 * anchor. The remaining tests cover ping-pong, the end of playback, looping and breaking timeline
 * markers.
 */
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportPlayer.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"

#include <cmath>
#include <limits>
#include <memory>

namespace palvo::animationtest
{
namespace
{

/** A cue without content: its transport and the player that moves it. */
class CuePlayerTestDeck : public zek::Object
{
public:
    CuePlayerTestDeck()
    {
        transport.setParent (this);
        // The owner also becomes the parent of the player's parameters and look-ahead, as the
        // binding test checks.
        player.setOwner (*this);
        player.bind (transport);
    }

    CueTransport transport;
    CueTransportPlayer player;
};

/** Counts the changes of one object. */
class CuePlayerChangeCounter : public zek::View
{
public:
    explicit CuePlayerChangeCounter (zek::Object& o)    { attach (o); }
    // Detaches before the counter is gone, so that the watched object has no dead view to notify.
    // Declare a counter after the object it watches.
    ~CuePlayerChangeCounter() override                  { detachFromAll(); }
    void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }

    int changes = 0;
};

class PalvoSDKCuePlayerTest : public AnimationTest
{
protected:
    PalvoSDKCuePlayerTest()
    {
        // The period is 1 / 50 = 0.02 s, the step most expected positions here are built from.
        frame.rate.setValue (50.0);
        frame.deltaTime.setValue (0.02);
    }

    /** Frame number n at n / rate seconds, one period after the previous one. */
    void stepFrame (CuePlayerTestDeck& deck, int n, CueTransportPlayer::Synchronize synchronize = CueTransportPlayer::Synchronize::no)
    {
        // Time and period both follow from the rate: at 50, frame 3 lies at 0.06 s. A test that
        // changes the rate changes the step with it, so a rate of 4 gives steps of 0.25 s.
        setFrame (n, n / frame.rate.getValue(), 1.0 / frame.rate.getValue());
        deck.player.update (deck.transport, frame, synchronize);
    }

    // Takes the time and period separately from the rate, for frames whose values do not fit
    // together.
    void setFrame (int n, double time, double deltaTime)
    {
        frame.number.setValue (n);
        frame.time.setValue (time);
        frame.deltaTime.setValue (deltaTime);
    }

    static void play (CuePlayerTestDeck& deck, double length, double position)
    {
        deck.transport.length.setValue (length);
        deck.transport.position.setValue (position);
        deck.transport.setState (AnimationState::playing, true);
    }

    static void setSpan (CuePlayParameters& parameters, double in, double out)
    {
        parameters.in.enabled.setValue (true);
        parameters.out.enabled.setValue (true);
        // The points hold generic objects; the cast to a reference throws if one is not a
        // zek::Real.
        dynamic_cast<zek::Real&> (*parameters.out.getValue()).setValueFromDouble (out);
        dynamic_cast<zek::Real&> (*parameters.in.getValue()).setValueFromDouble (in);
    }

    FrameInformation frame;
};

TEST_F (PalvoSDKCuePlayerTest, BindingPointsTheLookAheadAtTheTransportAndThePlayersOwnParts)
{
    CuePlayerTestDeck deck;
    auto& master = deck.player.lookAhead;
    EXPECT_EQ (master.transport.get(), &deck.transport);
    EXPECT_EQ (master.parameters.get(), &deck.player.parameters);
    EXPECT_EQ (master.playState.get(), &deck.player.playState);
    EXPECT_EQ (deck.player.parameters.getParent(), &deck);
    EXPECT_EQ (master.getParent(), &deck);

    // The frame step copies the length into the parameters and publishes the look-ahead.
    CuePlayerTestDeck other;
    deck.transport.length.setValue (30.0);
    // Stepping a transport other than the bound one points the look-ahead at it, and stepping the
    // first again points it back.
    deck.player.update (other.transport, frame, CueTransportPlayer::Synchronize::no);
    EXPECT_EQ (master.transport.get(), &other.transport);
    deck.player.update (deck.transport, frame, CueTransportPlayer::Synchronize::no);
    EXPECT_EQ (master.transport.get(), &deck.transport);
    EXPECT_EQ (deck.player.parameters.targetLength.getValue(), 30.0);
    EXPECT_EQ (deck.transport.lookAhead.get(), &master);
}

TEST_F (PalvoSDKCuePlayerTest, SteadyPlaybackKeepsItsAnchorSoPositionsCarryNoRoundingError)
{
    CuePlayerTestDeck deck;
    play (deck, 1000.0, 0.0);
    stepFrame (deck, 1);

    // The first step starts a new anchor at its own result. Later frames must match it exactly, so
    // the comparisons below use == instead of a tolerance.
    const auto anchorPosition = deck.player.lastPosition;
    const auto anchorTime = deck.player.lastFrameTime;
    EXPECT_EQ (anchorPosition, 0.02);
    EXPECT_EQ (anchorTime, 0.02);
    EXPECT_EQ (deck.player.lastSpeed, 1.0);
    EXPECT_FALSE (deck.player.playState.synchronizedPlayback.getValue());

    double summed = deck.transport.position.getValue();
    bool drifted = false;

    // 10000 frames of 0.02 s reach about 200 s, well inside the length of 1000, so the end of the
    // cue does not interfere.
    for (int n = 2; n <= 10000; ++n)
    {
        stepFrame (deck, n);
        summed += 0.02;
        // One subtraction and one addition per frame, however long playback lasts, so rounding
        // errors cannot pile up as they do in summed.
        const auto expected = anchorPosition + (frame.time.getValue() - anchorTime);

        if (deck.transport.position.getValue() != expected || deck.player.lastFrameTime != anchorTime
             || ! deck.player.playState.synchronizedPlayback.getValue())
        {
            ADD_FAILURE() << "frame " << n << ": position " << deck.transport.position.getValue() << ", expected " << expected
                          << ", anchor time " << deck.player.lastFrameTime;
            // Stops at the first wrong frame, since the following ones would probably report the
            // same again.
            break;
        }

        drifted = drifted || summed != expected;
    }

    // Adding the frame period up would have drifted away from the clock.
    EXPECT_TRUE (drifted);
    EXPECT_TRUE (deck.transport.isPlaying());
}

TEST_F (PalvoSDKCuePlayerTest, ASeekBeyondOneFramePeriodReanchorsWhileASmallerOneIsAbsorbed)
{
    CuePlayerTestDeck deck;
    play (deck, 1000.0, 0.0);

    for (int n = 1; n <= 100; ++n)
        stepFrame (deck, n);

    // 0.01 s is within one period (0.02 s): the anchored prediction stands.
    const auto anchorTime = deck.player.lastFrameTime;
    // The step from the moved position gives about 2.03 and the anchor gives 2.02. They differ by
    // 0.01, less than a period, so the anchor's answer replaces the nudge.
    deck.transport.position.setValue (deck.transport.position.getValue() + 0.01);
    stepFrame (deck, 101);
    EXPECT_EQ (deck.player.lastFrameTime, anchorTime);
    EXPECT_EQ (deck.transport.position.getValue(), deck.player.lastPosition + (frame.time.getValue() - anchorTime));
    EXPECT_TRUE (deck.player.playState.synchronizedPlayback.getValue());

    // A seek of 0.5 s: the step from it wins and becomes the new anchor.
    deck.transport.position.setValue (10.0);
    EXPECT_TRUE (deck.transport.isPlaying());
    // The step from 10 gives 10.02 while the old anchor predicts about 2.04. The gap is far more
    // than a period, so the step is kept and synchronizedPlayback turns false for this frame.
    stepFrame (deck, 102);
    EXPECT_DOUBLE_EQ (deck.transport.position.getValue(), 10.02);
    EXPECT_EQ (deck.player.lastPosition, deck.transport.position.getValue());
    EXPECT_EQ (deck.player.lastFrameTime, frame.time.getValue());
    EXPECT_FALSE (deck.player.playState.synchronizedPlayback.getValue());

    stepFrame (deck, 103);
    EXPECT_DOUBLE_EQ (deck.transport.position.getValue(), 10.04);
    EXPECT_TRUE (deck.player.playState.synchronizedPlayback.getValue());

    // A new speed takes a new anchor on its first frame.
    deck.player.parameters.speed.setValue (2.0);
    stepFrame (deck, 104);
    // Two periods' worth in one frame: 10.04 + 2 * 0.02 = 10.08.
    EXPECT_DOUBLE_EQ (deck.transport.position.getValue(), 10.08);
    EXPECT_EQ (deck.player.lastSpeed, 2.0);
    EXPECT_EQ (deck.player.lastFrameTime, frame.time.getValue());
    EXPECT_FALSE (deck.player.playState.synchronizedPlayback.getValue());
}

TEST_F (PalvoSDKCuePlayerTest, AFrameWithoutARateReanchorsEveryFrameInsteadOfKeepingAStaleAnchor)
{
    // None of these rates gives a period that could serve as the tolerance against the anchor.
    for (const auto rate : { 0.0, -50.0, std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (rate);
        CuePlayerTestDeck deck;
        play (deck, 1000.0, 1.0);

        for (int n = 1; n <= 5; ++n)
        {
            frame.rate.setValue (rate);
            // Set directly because stepFrame divides by the rate, which would make the time and
            // period useless here.
            setFrame (n, 0.02 * n, 0.02);
            deck.player.update (deck.transport, frame, CueTransportPlayer::Synchronize::no);
            EXPECT_EQ (deck.player.lastFrameTime, frame.time.getValue());
            EXPECT_EQ (deck.player.lastPosition, deck.transport.position.getValue());
            EXPECT_FALSE (deck.player.playState.synchronizedPlayback.getValue());
        }

        // The steps are followed, a seek too.
        EXPECT_NEAR (deck.transport.position.getValue(), 1.1, 1.0e-12);
        deck.transport.position.setValue (5.0);
        setFrame (6, 0.12, 0.02);
        deck.player.update (deck.transport, frame, CueTransportPlayer::Synchronize::no);
        EXPECT_DOUBLE_EQ (deck.transport.position.getValue(), 5.02);
    }
}

TEST_F (PalvoSDKCuePlayerTest, ATransportThatDoesNotPlayStaysAndTakesTheAnchor)
{
    CuePlayerTestDeck deck;
    deck.transport.length.setValue (10.0);
    deck.transport.position.setValue (4.0);
    deck.transport.setState (AnimationState::paused, false);
    // The time of 3.5 s does not belong to frame 7 at this rate, so finding it in lastFrameTime
    // shows that the anchor came from this very frame.
    setFrame (7, 3.5, 0.02);
    deck.player.update (deck.transport, frame, CueTransportPlayer::Synchronize::no);

    EXPECT_EQ (deck.transport.position.getValue(), 4.0);
    EXPECT_EQ (deck.player.lastPosition, 4.0);
    EXPECT_EQ (deck.player.lastFrameTime, 3.5);
    EXPECT_FALSE (deck.player.playState.synchronizedPlayback.getValue());
    // The look-ahead is published even though the transport does not move.
    EXPECT_EQ (deck.transport.lookAhead.get(), &deck.player.lookAhead);
    EXPECT_EQ (deck.transport.getState(), (int) AnimationState::paused);
}

TEST_F (PalvoSDKCuePlayerTest, ATransportSynchronizedInThisFrameIsNotAdvancedAgain)
{
    CuePlayerTestDeck deck;
    play (deck, 100.0, 1.0);
    stepFrame (deck, 1);
    const auto anchorTime = deck.player.lastFrameTime;

    // Another driver moved it in frame 2, with a prediction of its own.
    SimpleCueTransportLookAhead driver;
    // The last argument is the frame number. It equals that of the next step, which is how the
    // player recognises that the transport has already been moved.
    deck.transport.synchronize (AnimationState::playing, 3.0, &driver, 2);
    deck.transport.length.setValue (40.0);
    stepFrame (deck, 2);

    EXPECT_EQ (deck.transport.position.getValue(), 3.0);
    // The skipped step counts as synchronized, leaves position, look-ahead and anchor untouched,
    // and still takes over the new length of 40.
    EXPECT_TRUE (deck.player.playState.synchronizedPlayback.getValue());
    EXPECT_EQ (deck.transport.lookAhead.get(), &driver);
    EXPECT_EQ (deck.player.lastFrameTime, anchorTime);
    EXPECT_EQ (deck.player.parameters.targetLength.getValue(), 40.0);

    // In the next frame the player moves it again, from where the driver left it.
    stepFrame (deck, 3);
    // The old anchor would give 1.02 + 0.04 = 1.06, far from the step 3.0 + 0.02, so the driver's
    // position wins.
    EXPECT_DOUBLE_EQ (deck.transport.position.getValue(), 3.02);
    EXPECT_EQ (deck.transport.lookAhead.get(), &deck.player.lookAhead);
}

TEST_F (PalvoSDKCuePlayerTest, APlayerThatSynchronizesHandsTheTransportItsFrameAndPrediction)
{
    CuePlayerTestDeck deck;
    play (deck, 100.0, 1.0);
    stepFrame (deck, 5, CueTransportPlayer::Synchronize::yes);

    EXPECT_EQ (deck.transport.lastSyncFrame, 5);
    EXPECT_EQ (deck.transport.lookAhead.get(), &deck.player.lookAhead);
    EXPECT_DOUBLE_EQ (deck.transport.position.getValue(), 1.02);
    EXPECT_TRUE (deck.transport.isPlaying());

    // A second step in the same frame finds it synchronized and leaves it.
    stepFrame (deck, 5, CueTransportPlayer::Synchronize::yes);
    EXPECT_DOUBLE_EQ (deck.transport.position.getValue(), 1.02);
    EXPECT_TRUE (deck.player.playState.synchronizedPlayback.getValue());
}

TEST_F (PalvoSDKCuePlayerTest, EachPingPongOverrunFlipsThePhaseOnce)
{
    CuePlayerTestDeck deck;
    auto& parameters = deck.player.parameters;
    // The span ends at 1.0 while the cue is 10 long, so the turns happen at the out point and not
    // at the end of the transport.
    setSpan (parameters, 0.0, 1.0);
    parameters.playMode.setValue (CuePlayMode::pingPong);
    parameters.looping.setValue (true);
    play (deck, 10.0, 0.9);
    frame.rate.setValue (4.0);

    CuePlayerChangeCounter flips (deck.player.playState.playModeSecondState);
    // Steps of 0.25: 0.9 + 0.25 = 1.15 reflects at 1.0 to 0.85, and four frames later 0.1 - 0.25 =
    // -0.15 reflects at 0 to 0.15. The flip count rises in exactly those frames, and again in the
    // ninth.
    const double expected[] = { 0.85, 0.6, 0.35, 0.1, 0.15, 0.4, 0.65, 0.9, 0.85 };
    const int flipsAfter[] =  { 1,    1,   1,    1,   2,    2,   2,    2,   3 };

    for (int n = 1; n <= 9; ++n)
    {
        SCOPED_TRACE (n);
        stepFrame (deck, n);
        EXPECT_NEAR (deck.transport.position.getValue(), expected[n - 1], 1.0e-12);
        EXPECT_EQ (flips.changes, flipsAfter[n - 1]);
    }

    // Three flips, an odd number, leave it in the second phase.
    EXPECT_TRUE (deck.player.playState.isInSecondPhase());
    EXPECT_TRUE (deck.transport.isPlaying());
}

TEST_F (PalvoSDKCuePlayerTest, PlayingReachesTheEndAndFinalizes)
{
    // Length 0 at position 0: over on its first playing frame.
    CuePlayerTestDeck empty;
    play (empty, 0.0, 0.0);
    // Attached after play, so that the triggers of starting are not recorded and the finalizing
    // one stands alone.
    AnimationTriggerSpy emptySpy (empty.transport);
    stepFrame (empty, 1);
    EXPECT_EQ (empty.transport.getState(), (int) AnimationState::finalized);
    EXPECT_EQ (emptySpy.take(), "finalize");

    // Also when it does not move at all.
    CuePlayerTestDeck still;
    // With speed 0 the position stays 0, which is already the end of an empty cue, so no movement
    // is needed to finish.
    still.player.parameters.speed.setValue (0.0);
    play (still, 0.0, 0.0);
    stepFrame (still, 1);
    EXPECT_EQ (still.transport.getState(), (int) AnimationState::finalized);

    // A span that is not looping ends at its out point.
    CuePlayerTestDeck deck;
    play (deck, 1.0, 0.97);
    AnimationTriggerSpy spy (deck.transport);
    stepFrame (deck, 1);
    EXPECT_TRUE (deck.transport.isPlaying());
    // The first step reaches 0.99 and plays on; the second would reach 1.01, is held at 1.0 and
    // finalizes.
    stepFrame (deck, 2);
    EXPECT_EQ (deck.transport.position.getValue(), 1.0);
    EXPECT_EQ (deck.transport.getState(), (int) AnimationState::finalized);
    EXPECT_EQ (spy.take(), "finalize");

    // Looping, it wraps and plays on.
    CuePlayerTestDeck looping;
    looping.player.parameters.looping.setValue (true);
    play (looping, 1.0, 0.97);
    stepFrame (looping, 1);
    stepFrame (looping, 2);
    // The overrun is carried into the next round: 1.01 - 1.0 = 0.01.
    EXPECT_NEAR (looping.transport.position.getValue(), 0.01, 1.0e-12);
    EXPECT_TRUE (looping.transport.isPlaying());
}

TEST_F (PalvoSDKCuePlayerTest, TheMarkersOfAnOwningTimelineMayStopTheStep)
{
    std::unique_ptr<TimelineCue> timeline (dynamic_cast<TimelineCue*> (zek::findClass ("TimelineCue")->createObject()));
    ASSERT_NE (timeline, nullptr);
    auto& transport = timeline->transport;
    transport.length.setValue (20.0);
    // At speed 1.5 one period moves 0.03, and 4.97 + 0.03 = 5.0 lands on the marker instead of
    // passing it.
    transport.position.setValue (4.97);
    transport.setState (AnimationState::playing, false);
    timeline->timeMarkers.append (new TimeMarker ("Hold", 5.0, true), true);

    CueTransportPlayer player;
    player.bind (transport);
    player.parameters.looping.setValue (true);
    player.parameters.speed.setValue (1.5);

    // The step from 4.97 reaches 5.0 exactly: a breaking marker there stops it, paused.
    setFrame (1, 0.02, 0.02);
    player.update (transport, frame, CueTransportPlayer::Synchronize::no);
    const auto stoppedAt = transport.position.getValue();
    const auto state = transport.getState();

    EXPECT_EQ (stoppedAt, 5.0);
    EXPECT_EQ (state, (int) AnimationState::paused);
    // The anchor is taken where the marker stopped the step, so playback resumes from 5.0 and the
    // next frame reaches 5.03.
    EXPECT_EQ (player.lastPosition, 5.0);
    EXPECT_FALSE (player.playState.synchronizedPlayback.getValue());

    // A marker at the start of a step is not crossed again: the step goes on.
    transport.setState (AnimationState::playing, false);
    setFrame (2, 0.04, 0.02);
    player.update (transport, frame, CueTransportPlayer::Synchronize::no);
    EXPECT_DOUBLE_EQ (transport.position.getValue(), 5.03);
}

TEST_F (PalvoSDKCuePlayerTest, ATransportMeetsTheMarkersOfTheOwnerItHasInEachFrame)
{
    // The transport asks its owner's kind in every frame: moved under a timeline it meets the
    // timeline's markers from the next frame on, and moved away it no longer does.
    std::unique_ptr<TimelineCue> timeline (dynamic_cast<TimelineCue*> (zek::findClass ("TimelineCue")->createObject()));
    ASSERT_NE (timeline, nullptr);
    timeline->timeMarkers.append (new TimeMarker ("Hold", 5.0, true), true);
    zek::Object plainOwner;

    CueTransport transport;
    CueTransportPlayer player;
    player.bind (transport);
    transport.length.setValue (20.0);

    const auto stepFrom = [&] (zek::Object& owner, int n, double from)
    {
        transport.setParent (&owner);
        transport.position.setValue (from);
        transport.setState (AnimationState::playing, false);
        // Frames lie 10 s apart with a period of only 0.02 s. An anchored prediction would
        // therefore be about 10 s off, and the step from the given position is the one kept.
        setFrame (n, 10.0 * n, 0.02);
        player.update (transport, frame, CueTransportPlayer::Synchronize::no);
        return transport.position.getValue();
    };

    // The same step of 4.99 + 0.02 gives 5.01 under the plain owner and stops at 5.0 under the
    // timeline, so the owner alone decides the result.
    EXPECT_DOUBLE_EQ (stepFrom (plainOwner, 1, 4.99), 5.01);
    EXPECT_EQ (stepFrom (*timeline, 2, 4.99), 5.0);
    EXPECT_EQ (transport.getState(), (int) AnimationState::paused);
    EXPECT_DOUBLE_EQ (stepFrom (plainOwner, 3, 4.99), 5.01);
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_EQ (stepFrom (*timeline, 4, 4.99), 5.0);
    // The last step left the transport under the timeline; it is detached before the local objects
    // are destroyed.
    transport.setParent (nullptr);
}

} // namespace
} // namespace palvo::animationtest
