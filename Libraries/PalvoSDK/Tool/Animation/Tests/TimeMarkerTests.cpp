// The time markers of a timeline: the crossing test, the three ways markers run (a seek of a playing
// transport, the pass of a driven frame, a look-ahead's prediction), the transport's previous and
// next, a marker's own trigger, and the timeline positions.

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CueTransportPlayer.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "PalvoSDK/Tool/Animation/TimelinePosition.h"

#include <memory>
#include <optional>
#include <vector>

namespace palvo::animationtest
{
namespace
{

/** The names of the markers whose action ran, in order, with the transport each was handed. */
struct TimeMarkerTestLog
{
    // Static because the actions that write here are owned by markers and have no link to the test
    // object. The lists therefore outlive a single test, and the fixture has to empty them.
    static inline juce::StringArray runs;
    // Addresses for comparison only. The tests never dereference an entry, since a scratch
    // transport need not outlive the pass that handed it over.
    static inline std::vector<CueTransport*> transports;
};

/** An action that records its marker's name, and optionally moves the transport it is handed. */
class TimeMarkerTestAction : public TimelineAction
{
public:
    // Left empty, the action only records. A value makes it act like a jump, so a test can see
    // whether the caller respects a position changed under it.
    std::optional<double> moveTo;

    // The run is logged before any move, so the log keeps the order in which actions started. The
    // move goes to whatever transport was handed in: the real one in a seek, a scratch one in a
    // driven pass.
    void execute (TimeMarkerVector&, TimeMarker& marker, CueTransport& transport) override
    {
        TimeMarkerTestLog::runs.add (marker.label.getValue());
        TimeMarkerTestLog::transports.push_back (&transport);

        if (moveTo.has_value())
            transport.position.setValue (*moveTo);
    }
};

class TimeMarkerTestActionClass : public zek::CppClassOf<TimeMarkerTestAction, TimeMarkerTestActionClass>
{ public: TimeMarkerTestActionClass() : CppClassOf ({ "TimelineAction", false }) {} };

// Googletest builds a new fixture for each test, so every test begins with an empty log and a
// fresh timeline of length 10 without markers.
class PalvoSDKTimeMarkerTest : public AnimationTest
{
protected:
    PalvoSDKTimeMarkerTest()
    {
        // Without this, runs logged by an earlier test in the same process would appear in this
        // one's expectations.
        TimeMarkerTestLog::runs.clear();
        TimeMarkerTestLog::transports.clear();
        timeline.reset (make<TimelineCue> ("TimelineCue"));
        timeline->transport.length.setValue (10.0);
        frame.rate.setValue (50.0);
    }

    /** A marker with a recording action, appended to the timeline. */
    TimeMarker& addMarker (const juce::String& name, double position, bool breaking = false)
    {
        // The list takes ownership of the marker, and the marker of its action. The returned
        // reference is good only until the marker is removed from the list.
        auto* marker = new TimeMarker (name, position, breaking);
        marker->action.set (new TimeMarkerTestAction(), false);
        timeline->timeMarkers.append (marker, true);
        return *marker;
    }

    // Turns a missing marker into the word "none", so the case tables can state every outcome as
    // plain text. No marker in these tests may carry that name.
    static juce::String nameOf (TimeMarker* marker)      { return marker != nullptr ? marker->label.getValue() : "none"; }

    /** Plays the timeline's transport from `from` by one frame of dt seconds through a player. */
    void playFrame (CueTransportPlayer& player, int n, double dt)
    {
        // The step starts wherever the transport stands; the frame's own time is simply n * dt.
        // Frame 2 with dt 2.0 has time 4.0 even if the transport is at 4.5. The dt given here is
        // used as it is, independent of the rate of 50 set in the constructor.
        frame.number.setValue (n);
        frame.time.setValue (n * dt);
        frame.deltaTime.setValue (dt);
        player.update (timeline->transport, frame, CueTransportPlayer::Synchronize::no);
    }

    // Declared before the timeline on purpose: members are destroyed in reverse order, so the
    // timeline and the actions in its markers are gone before this registration object is.
    const enginetest::ScopedTestClasses markerClasses { "TimeMarkerTests",
        { zek::registerClass<TimeMarkerTestActionClass> ("TimeMarkerTestAction") } };

    std::unique_ptr<TimelineCue> timeline;
    FrameInformation frame;
};

//==============================================================================
TEST_F (PalvoSDKTimeMarkerTest, TheCrossingTestCountsAMarkerAtTheEndOfAStepAndNotOneAtItsStart)
{
    addMarker ("zero", 0.0);
    addMarker ("one", 1.0);
    addMarker ("two", 2.0);
    addMarker ("nine", 9.0).activation.setValue (zek::ActivationState::inactive);
    addMarker ("ten", 10.0);

    struct Case { double from; double direction; MarkerWrap wrap; double to; const char* crossed; };
    // A forward step covers (from, to], a backward one [to, from). Steps that follow each other
    // share a boundary, so a marker lying on it is crossed once: 1 to 2 finds "two", and a next
    // step from 2 does not. The search returns only the first marker met, and a row that wraps
    // tries the second stretch only when the first holds none.
    const Case cases[] =
    {
        { 1.0, 1.0, MarkerWrap::no, 2.0, "two" },           // forward: the end counts, the start does not
        { 2.0, -1.0, MarkerWrap::no, 1.0, "one" },          // backward: the reverse
        { 1.5, 1.0, MarkerWrap::no, 1.5, "none" },          // no move crosses nothing
        { 1.5, -1.0, MarkerWrap::no, 1.5, "none" },
        { 1.0, 1.0, MarkerWrap::no, 1.9999, "none" },
        { 1.0, 0.0, MarkerWrap::no, 2.0, "none" },          // no direction
        { 0.0, 1.0, MarkerWrap::no, 0.5, "none" },          // a marker at 0 is crossed forward only from below 0
        { -0.5, 1.0, MarkerWrap::no, 0.5, "zero" },
        { 0.5, -1.0, MarkerWrap::no, 0.0, "zero" },         // ... and backward when the step reaches 0
        { 0.5, -1.0, MarkerWrap::no, 0.1, "none" },
        { 8.5, 1.0, MarkerWrap::no, 9.5, "none" },          // inactive markers are passed over
        { 8.5, 1.0, MarkerWrap::no, 10.0, "ten" },
        { 9.5, 1.0, MarkerWrap::yes, 0.5, "ten" },          // a wrap: first what lies after the old position
        { 10.0, 1.0, MarkerWrap::yes, 0.5, "zero" },        // ... then from the start up to the new one
        { 10.0, 1.0, MarkerWrap::no, 0.5, "none" },
        { 0.5, -1.0, MarkerWrap::yes, 9.5, "zero" },        // backward wrap: before the old position first
        { -0.5, -1.0, MarkerWrap::yes, 9.5, "ten" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to) + " at " + juce::String (c.direction));
        // An EXPECT does not end the test, so the remaining rows still run after a failure and the
        // trace above tells which row it was.
        EXPECT_EQ (nameOf (timeline->timeMarkers.findCrossedMarker (c.from, c.direction, c.wrap, c.to)), c.crossed);
    }
}

TEST_F (PalvoSDKTimeMarkerTest, FindNextMarkerSearchesTheSortedOrderStrictlyAndWrapsOnlyPastTheEnds)
{
    // Stored as five, two, eight but sorted as two, five, eight. The difference shows which calls
    // use positions and which use storage order.
    addMarker ("five", 5.0);
    addMarker ("two", 2.0).activation.setValue (zek::ActivationState::inactive);
    addMarker ("eight", 8.0);

    using D = MarkerDirection;
    using I = InactiveMarkers;
    struct Case { double x; MarkerWrap wrap; D direction; I inactive; const char* found; };
    // Wrapping offers a single candidate, the first or last of the order, and does not search on
    // from there. From 9.0 forward with inactive markers skipped, the candidate is "two"; it is
    // inactive, so the result is none although "five" is active.
    const Case cases[] =
    {
        { 0.0, MarkerWrap::no, D::forward, I::included, "two" },
        { 0.0, MarkerWrap::no, D::forward, I::skipped, "five" },
        { 5.0, MarkerWrap::no, D::forward, I::skipped, "eight" },       // strictly after
        { 5.0, MarkerWrap::no, D::backward, I::included, "two" },       // strictly before
        { 5.0, MarkerWrap::no, D::backward, I::skipped, "none" },
        { 9.0, MarkerWrap::no, D::forward, I::skipped, "none" },
        { 9.0, MarkerWrap::yes, D::forward, I::included, "two" },       // the first of the order...
        { 9.0, MarkerWrap::yes, D::forward, I::skipped, "none" },       // ... dropped when inactive
        { 1.0, MarkerWrap::yes, D::backward, I::skipped, "eight" },
        { 8.0, MarkerWrap::yes, D::forward, I::included, "two" },
        { 2.0, MarkerWrap::yes, D::backward, I::included, "eight" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (nameOf (timeline->timeMarkers.findNextMarker (c.x, c.wrap, c.direction, c.inactive)), c.found);
    }

    // Every change of a marker re-sorts the list at the next search.
    timeline->timeMarkers.findMarkerAt (8.0)->position.setValue (1.0);
    // With "eight" moved to 1.0 the order is eight (1.0), two (2.0), five (5.0). No call asks for
    // a sort; the search has to notice the change itself.
    EXPECT_EQ (nameOf (timeline->timeMarkers.findNextMarker (0.0, MarkerWrap::no, D::forward, I::skipped)), "eight");
    EXPECT_EQ (nameOf (timeline->timeMarkers.getSortedMarker (0)), "eight");
    EXPECT_EQ (nameOf (timeline->timeMarkers.getSortedMarker (2)), "five");
    // Index 0 counts in storage order, so this removes "five", not the first by position. What
    // remains lies at 1.0 and 2.0, which is why a search from 4.0 finds nothing.
    timeline->timeMarkers.removeAt (0, true);
    EXPECT_EQ (nameOf (timeline->timeMarkers.findNextMarker (4.0, MarkerWrap::no, D::forward, I::skipped)), "none");

    // Outside the order: the class's default marker. Exact look-up in storage order.
    auto* outside = timeline->timeMarkers.getSortedMarker (7);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE (outside, nullptr);
    EXPECT_TRUE (outside->isDefaultInstanceRoot());
    // "eight" is at exactly 1.0 now; the look-up allows no tolerance, not even 0.0000001.
    EXPECT_EQ (timeline->timeMarkers.findMarkerAt (1.0000001), nullptr);
    timeline->timeMarkers.clear (true);
    // Even with wrapping allowed, an empty list has no end to wrap to and yields null.
    EXPECT_EQ (timeline->timeMarkers.findNextMarker (0.0, MarkerWrap::yes, D::forward, I::included), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKTimeMarkerTest, APlayingTransportRunsTheMarkersItCrossesInOrderOnceAndStopsAtABreakingOne)
{
    // Appended out of order, so that the expected run order can only come from the positions.
    addMarker ("three", 3.0);
    addMarker ("one", 1.0);
    addMarker ("two", 2.0);
    addMarker ("two again", 2.0);           // the same position: only the first stored runs
    addMarker ("off", 2.5).activation.setValue (zek::ActivationState::inactive);
    addMarker ("hold", 4.0, true);
    addMarker ("after", 4.5);

    auto& transport = timeline->transport;
    transport.seek (0.5);
    transport.setState (AnimationState::playing, false);

    {
        const zek::ScopedLoadingState silent (transport);
        // True tells the caller that the seek was ended on the way and the position is already
        // settled. From 0.5 it runs the markers at 1, 2 and 3, passes over "off" at 2.5, and ends
        // at 4.0, so "after" at 4.5 is never reached.
        EXPECT_TRUE (timeline->timeMarkers.seekThroughMarkers (transport, 1.0, MarkerWrap::no, 6.0));
    }

    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "one", "two", "three", "hold" }));
    EXPECT_EQ (transport.position.getValue(), 4.0) << "stopped at the breaking marker";
    EXPECT_EQ (transport.getState(), (int) AnimationState::paused);
    EXPECT_EQ (TimeMarkerTestLog::transports.back(), &transport) << "on the real transport";

    // Backward from there: the markers below, in reverse order; 4.0 itself is where it starts.
    TimeMarkerTestLog::runs.clear();
    // Nothing breaks here, so the result is false. Of the two markers at 2.0, the backward search
    // meets the one stored last, hence "two again" where the forward seek ran "two". The transport
    // is still paused at this point, so running markers does not depend on it playing.
    EXPECT_FALSE (timeline->timeMarkers.seekThroughMarkers (transport, -1.0, MarkerWrap::no, 1.5));
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "three", "two again" }));
}

TEST_F (PalvoSDKTimeMarkerTest, ALoopingStepThatWrapsRunsTheMarkersAfterTheOldPositionThenUpToTheNew)
{
    addMarker ("start", 0.5);
    addMarker ("middle", 5.0);
    addMarker ("late", 9.5);

    auto& transport = timeline->transport;
    transport.seek (9.0);
    // The step covers 9.0 to the end and then the start up to 1.0. "middle" at 5.0 lies in neither
    // stretch and must not run.
    EXPECT_FALSE (timeline->timeMarkers.seekThroughMarkers (transport, 1.0, MarkerWrap::yes, 1.0));
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "late", "start" }));
}

TEST_F (PalvoSDKTimeMarkerTest, AnActionThatMovesTheTransportEndsTheSeek)
{
    // Replaces the recording action from addMarker with one that also jumps to 7.0, a position
    // beyond the seek's target of 3.0.
    addMarker ("jump", 1.0).action.set ([] { auto* a = new TimeMarkerTestAction(); a->moveTo = 7.0; return a; }(), false);
    addMarker ("skipped", 2.0);

    auto& transport = timeline->transport;
    // True although the marker is not breaking: a caller that went on to set 3.0 would undo the
    // jump.
    EXPECT_TRUE (timeline->timeMarkers.seekThroughMarkers (transport, 1.0, MarkerWrap::no, 3.0));
    EXPECT_EQ (transport.position.getValue(), 7.0);
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "jump" }));
}

TEST_F (PalvoSDKTimeMarkerTest, OnePassOrSeekHandlesAtMostAHundredMarkers)
{
    // The markers lie from 1.00 to 2.49, all well before the target of 5.0, so only the limit can
    // end the run.
    for (int i = 0; i < 150; ++i)
        addMarker ("m" + juce::String (i), 1.0 + i * 0.01);

    auto& transport = timeline->transport;
    // Reaching the limit is not a break. The result stays false, and "m99" at 1.99 is the last of
    // the hundred to run.
    EXPECT_FALSE (timeline->timeMarkers.seekThroughMarkers (transport, 1.0, MarkerWrap::no, 5.0)) << "the caller moves on";
    EXPECT_EQ (TimeMarkerTestLog::runs.size(), 100);
    EXPECT_EQ (TimeMarkerTestLog::runs[99], "m99");

    TimeMarkerTestLog::runs.clear();
    // The pass takes from, to and direction as plain numbers and returns how many markers it ran.
    // It has the same limit of 100.
    EXPECT_EQ (timeline->timeMarkers.runCrossedMarkers (0.0, 5.0, 1.0), 100);
    EXPECT_EQ (TimeMarkerTestLog::runs.size(), 100);
}

//==============================================================================
TEST_F (PalvoSDKTimeMarkerTest, ADrivenPassRunsActionsOnAScratchTransportAndHonoursNoBreak)
{
    // Breaks and also jumps to 9.0, so either effect would show on the real transport if it were
    // the one handed to the action.
    auto& hold = addMarker ("hold", 2.0, true);
    hold.action.set ([] { auto* a = new TimeMarkerTestAction(); a->moveTo = 9.0; return a; }(), false);
    addMarker ("off", 2.5).activation.setValue (zek::ActivationState::inactive);
    addMarker ("three", 3.0);
    addMarker ("far", 8.0);

    auto& transport = timeline->transport;
    transport.synchronize (AnimationState::playing, 3.0, nullptr, 1);

    // "hold" at 2.0 and "three" at 3.0, the end of the step, make two. The jump to 9.0 by the
    // first action does not cut the pass short.
    EXPECT_EQ (timeline->timeMarkers.runCrossedMarkers (1.0, 3.0, 1.0), 2);
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "hold", "three" }));
    ASSERT_EQ (TimeMarkerTestLog::transports.size(), 2u);
    EXPECT_NE (TimeMarkerTestLog::transports[0], &transport);
    EXPECT_EQ (transport.position.getValue(), 3.0) << "the real transport is not touched";
    EXPECT_TRUE (transport.isPlaying()) << "a breaking marker does not stop a driven transport";

    TimeMarkerTestLog::runs.clear();
    // An empty step runs nothing, even with "three" exactly at 3.0.
    EXPECT_EQ (timeline->timeMarkers.runCrossedMarkers (3.0, 3.0, 1.0), 0);
    EXPECT_EQ (timeline->timeMarkers.runCrossedMarkers (8.5, 1.5, -1.0), 3);
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "far", "three", "hold" }));
}

TEST_F (PalvoSDKTimeMarkerTest, ThePlayerRunsMarkersOnItsStepsButNotOverASeek)
{
    addMarker ("two", 2.0);
    addMarker ("four", 4.0);
    addMarker ("six", 6.0, true);

    auto& transport = timeline->transport;
    CueTransportPlayer player;
    player.bind (transport);
    transport.setState (AnimationState::playing, false);

    // One long frame from 0 to 2.5 crosses "two" and ends short of "four".
    playFrame (player, 1, 2.5);
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "two" }));
    EXPECT_EQ (transport.position.getValue(), 2.5);

    // A user's seek past "four": nothing between runs, and the next step starts from there.
    transport.position.setValue (4.5);
    EXPECT_EQ (TimeMarkerTestLog::runs.size(), 1);
    transport.setState (AnimationState::playing, false);
    // From 4.5 a step of 2.0 would end at 6.5, but "six" breaks at 6.0. "four" stays unrun, as the
    // step begins behind it.
    playFrame (player, 2, 2.0);
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "two", "six" }));
    EXPECT_EQ (transport.position.getValue(), 6.0) << "the breaking marker holds the step";
    EXPECT_EQ (transport.getState(), (int) AnimationState::paused);
}

TEST_F (PalvoSDKTimeMarkerTest, APredictionStopsAtABreakingMarkerAndFollowsAGotoOfThisTimeline)
{
    auto& transport = timeline->transport;
    CueTransportPlayer player;
    player.bind (transport);
    transport.seek (1.0);
    transport.setState (AnimationState::playing, false);

    addMarker ("off", 1.5, true).activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (timeline->timeMarkers.adjustPrediction (transport, player.parameters, player.playState, 3.0), 3.0) << "inactive";

    auto& jump = addMarker ("jump", 2.0);
    auto* toEight = new GotoTimelineAction();
    // Relies on a new goto holding a TimeTimelinePosition; with another kind of position the cast
    // would give null.
    dynamic_cast<TimeTimelinePosition*> (toEight->position.get())->time.setValue (8.0);
    jump.action.set (toEight, false);
    // The goto at 2.0 leaves 1.0 of the way to 3.0, which is added to its target: 8.0 + 1.0 = 9.0.
    // The later expectations count on the transport still being at 1.0, so a prediction must not
    // move it.
    EXPECT_EQ (timeline->timeMarkers.adjustPrediction (transport, player.parameters, player.playState, 3.0), 9.0);
    EXPECT_EQ (timeline->timeMarkers.adjustPrediction (transport, player.parameters, player.playState, 1.9), 1.9);

    jump.breaking.setValue (true);
    // A breaking marker drops the remaining 1.0, so the prediction rests on the goto's target
    // itself.
    EXPECT_EQ (timeline->timeMarkers.adjustPrediction (transport, player.parameters, player.playState, 3.0), 8.0);

    // A goto of another cue does not move this prediction; a breaking marker still stops it.
    auto other = std::unique_ptr<TimelineCue> (make<TimelineCue> ("TimelineCue"));
    toEight->cue.set (other.get(), true);
    EXPECT_EQ (timeline->timeMarkers.adjustPrediction (transport, player.parameters, player.playState, 3.0), 2.0);
}

//==============================================================================
TEST_F (PalvoSDKTimeMarkerTest, PreviousAndNextStopAtInactiveMarkersToo)
{
    // Inactive, so playback would pass over it, yet stepping with next both stops here and runs
    // its action.
    addMarker ("off", 3.0).activation.setValue (zek::ActivationState::inactive);
    auto& hold = addMarker ("hold", 5.0, true);
    // Switches off only the action on a seek; the marker still breaks.
    hold.applyWhenSeeking.setValue (false);

    auto& transport = timeline->transport;
    transport.seek (1.0);
    transport.next.trig();
    EXPECT_EQ (transport.position.getValue(), 3.0);
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "off" })) << "applied when seeking, as by default";

    transport.setState (AnimationState::playing, false);
    transport.next.trig();
    EXPECT_EQ (transport.position.getValue(), 5.0);
    EXPECT_EQ (TimeMarkerTestLog::runs.size(), 1) << "hold does not apply when seeking";
    EXPECT_EQ (transport.getState(), (int) AnimationState::paused) << "but a breaking marker pauses a playing transport";

    transport.previous.trig();
    EXPECT_EQ (transport.position.getValue(), 3.0);
}

TEST_F (PalvoSDKTimeMarkerTest, AMarkersTriggerMovesTheTimelineAndActsOnlyWhenItAppliesWhenSeeking)
{
    auto& quiet = addMarker ("quiet", 4.0);
    quiet.applyWhenSeeking.setValue (false);
    auto& loud = addMarker ("loud", 6.0, true);

    auto& transport = timeline->transport;
    transport.seek (1.0);
    transport.setState (AnimationState::playing, false);

    // Not breaking and not applied when seeking: the trigger only moves the position, and the
    // transport keeps playing.
    quiet.moveTimelineToMarker.trig();
    EXPECT_EQ (transport.position.getValue(), 4.0);
    EXPECT_TRUE (TimeMarkerTestLog::runs.isEmpty()) << "moved without acting";
    EXPECT_TRUE (transport.isPlaying());

    loud.moveTimelineToMarker.trig();
    EXPECT_EQ (transport.position.getValue(), 6.0);
    EXPECT_EQ (TimeMarkerTestLog::runs, (juce::StringArray { "loud" }));
    EXPECT_EQ (transport.getState(), (int) AnimationState::paused);

    // Outside the rendering service, or without a cue above, a trigger does nothing.
    {
        // No service is current until this block ends. A trigger that still worked would pull the
        // position from 6.0 back to 4.0.
        const zek::Service::ScopedCurrent elsewhere (nullptr);
        quiet.moveTimelineToMarker.trig();
    }

    EXPECT_EQ (transport.position.getValue(), 6.0);
    // A list outside any cue, so its marker has no transport to move. The timeline's own transport
    // must not go to 2.0 either.
    TimeMarkerVector loose;
    auto* alone = new TimeMarker ("alone", 2.0, true);
    loose.append (alone, false);
    alone->moveTimelineToMarker.trig();
    EXPECT_EQ (transport.position.getValue(), 6.0);
}

//==============================================================================
TEST_F (PalvoSDKTimeMarkerTest, AMarkerShowsItsActivationAndPositionsResolveToTimesOrMarkers)
{
    auto* cls = zek::findClass ("TimeMarker");
    ASSERT_NE (cls, nullptr);
    // Created through the class registry instead of the constructor that addMarker uses, so the
    // values below are the defaults of a new marker.
    std::unique_ptr<TimeMarker> created (dynamic_cast<TimeMarker*> (cls->createObject()));
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (created->position.getValue(), 0.0);
    EXPECT_FALSE (created->breaking.getValue());
    EXPECT_TRUE (created->applyWhenSeeking.getValue());
    EXPECT_EQ (created->getLength(), nullptr);
    // In these four checks the last argument is the opposite of the expected value, so a call that
    // merely handed it back would fail.
    EXPECT_FALSE (cls->getBooleanAttribute ("learnable", true));
    EXPECT_FALSE (cls->getBooleanAttribute ("canHavePresets", true));
    EXPECT_TRUE (cls->getBooleanAttribute (cls->getVariableDeclaration ("activation"), "visible", false));
    EXPECT_FALSE (cls->getBooleanAttribute (cls->getVariableDeclaration ("activation"), "advanced", true));

    auto& marker = addMarker ("five", 5.0);
    auto& transport = timeline->transport;
    transport.seek (2.0);

    MarkerTimelinePosition byMarker;
    EXPECT_EQ (byMarker.resolve (transport), 2.0) << "no marker: where the transport is";
    byMarker.marker.set (&marker, false);
    EXPECT_EQ (byMarker.resolve (transport), 5.0);
    // Deletes the marker while byMarker still refers to it, and `marker` must not be used
    // afterwards. The position has to notice the loss and fall back to the transport's 2.0.
    timeline->timeMarkers.remove (&marker, true);
    EXPECT_EQ (byMarker.resolve (transport), 2.0) << "a deleted marker: where the transport is";

    TimeTimelinePosition byTime;
    byTime.time.setValue (7.5);
    EXPECT_EQ (byTime.resolve (transport), 7.5);
}

} // namespace
} // namespace palvo::animationtest
