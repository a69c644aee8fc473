// Timeline cues: the clock binding, the frame's order of track application and marker pass,
// recording into custom curves, frozen timelines, the weak-pointer track maps, and the operations
// that create, find, collect and split tracks.
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Tool/Animation/ElementTrackBlock.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Function/BufferScalarFunction.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "PalvoSDK/Tool/Function/ScalarFunction.h"
#include "Zek/Atomic/Trigger.h"

namespace palvo::animationtest
{
namespace
{

/** The clock a plug-in would bring: the test sets its `time` and `playing`. */
class TimelineCueTestClock : public ClockDevice {};

/** A driven element: a level, an intensity and a cue transport of its own. */
class TimelineCueTestClip : public Element
{
public:
    TimelineCueTestClip()
    {
        // The list holds base pointers so that one loop can set the parent of three members of
        // different types. A member added to the class has to be added here and in the class
        // description too.
        for (auto* variable : std::initializer_list<zek::Object*> { &level, &intensity, &transport })
            variable->setParent (this);
    }

    zek::Real level;
    zek::Percentage intensity;
    CueTransport transport;
};

/** Two clips, a trigger the markers fire, and the timeline under test. */
class TimelineCueTestStage : public Element
{
public:
    TimelineCueTestStage()
    {
        // Both clips and the timeline become children of the stage, which puts the clips below it
        // in the tree; the tests that collect from the stage as root rely on that.
        for (auto* variable : std::initializer_list<zek::Object*> { &clip, &other, &bell, &timeline })
            variable->setParent (this);
    }

    TimelineCueTestClip clip;
    TimelineCueTestClip other;
    zek::Trigger bell;
    TimelineCue timeline;
};

/** y = slope × x, of seconds to reals. */
class TimelineCueTestLine : public ScalarFunction
{
public:
    // With the default slope the output equals the input, so a track applied at 3 seconds must
    // write exactly 3 to its parameter.
    double slope = 1.0;

    // Returns true for any input, so the line has a value at every position, including those
    // outside the timeline.
    bool computeScalar (double input, double& result) override
    {
        result = slope * input;
        return true;
    }
};

/** The same line, of seconds to percentages. */
class TimelineCueTestRamp : public TimelineCueTestLine {};

// Adds no variables; the registered class is needed so that the clock can be created by name.
class TimelineCueTestClockClass : public zek::CppClassOf<TimelineCueTestClock, TimelineCueTestClockClass>
{ public: TimelineCueTestClockClass() : CppClassOf ({ "ClockDevice", false }) {} };

// The level and intensity variables have different types, "Real" and "Percentage", which is why
// the tests need two function classes to drive them.
class TimelineCueTestClipClass : public zek::CppClassOf<TimelineCueTestClip, TimelineCueTestClipClass>
{
public:
    TimelineCueTestClipClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (TimelineCueTestClip, level, "Real", false),
                          ZEK_VARIABLE (TimelineCueTestClip, intensity, "Percentage", false),
                          ZEK_VARIABLE (TimelineCueTestClip, transport, "CueTransport", false) } }) {}
};

class TimelineCueTestStageClass : public zek::CppClassOf<TimelineCueTestStage, TimelineCueTestStageClass>
{
public:
    TimelineCueTestStageClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (TimelineCueTestStage, clip, "TimelineCueTestClip", false),
                          ZEK_VARIABLE (TimelineCueTestStage, other, "TimelineCueTestClip", false),
                          ZEK_VARIABLE (TimelineCueTestStage, bell, "Trigger", false),
                          ZEK_VARIABLE (TimelineCueTestStage, timeline, "TimelineCue", false) } }) {}
};

// The base name carries the input and output types. Seconds to Real suits the clip's level, while
// the ramp class below gives Percentage for its intensity.
class TimelineCueTestLineClass : public zek::CppClassOf<TimelineCueTestLine, TimelineCueTestLineClass>
{ public: TimelineCueTestLineClass() : CppClassOf ({ "ScalarFunction({input=Seconds,output=Real})", false }) {} };

class TimelineCueTestRampClass : public zek::CppClassOf<TimelineCueTestRamp, TimelineCueTestRampClass>
{ public: TimelineCueTestRampClass() : CppClassOf ({ "ScalarFunction({input=Seconds,output=Percentage})", false }) {} };

/** Counts the changes of what it observes. */
class TimelineCueTestSpy : public zek::View
{
public:
    // Counts notifications from whatever the spy is attached to, without telling sources apart, so
    // each test attaches it to one object.
    void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }
    int changes = 0;
};

// Installs a stage with two clips, a bell and the timeline. Tests either run whole frames, when
// the clock and the marker pass matter, or call applyTransport directly to try the tracks at a
// chosen state and position.
class PalvoSDKTimelineCueTest : public AnimationTest
{
protected:
    PalvoSDKTimelineCueTest()
    {
        // The installed stage lives in the data space, so this pointer is valid until the
        // destructor clears that space.
        stage = install (make<TimelineCueTestStage> ("TimelineCueTestStage", "stage"));
        stage->clip.label.set ("clip");
        stage->other.label.set ("other");
    }

    ~PalvoSDKTimelineCueTest() override
    {
        // Runs first, while the test classes are still registered: they are a member, and members
        // are destroyed after this body.
        service.dataSpace.clear();

        // The test clock's class goes with this fixture, before the engine's tree.
        engine->configuration.clockInputs.clear (false);

        // Counts down so that removing a device does not shift the ones still to be visited. The
        // cast limits the removal to clocks made by this fixture and leaves the engine's other
        // devices in place.
        for (int i = engine->devices.getNumElements(); --i >= 0;)
            if (dynamic_cast<TimelineCueTestClock*> (engine->devices.getElement (i)) != nullptr)
                engine->devices.removeAt (i, false);
    }

    TimelineCue& timeline()                         { return stage->timeline; }

    /** An object of the registered class className (not an element: it has no label). */
    template <class T>
    static T* createTimelineTestObject (const char* className)
    {
        auto* cls = zek::findClass (className);
        // Null when the name is not registered or the object is not a T. The callers in this
        // fixture use the result unchecked, so the name passed must match a registered class.
        return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
    }

    /** A clock device of the engine, selected by the timeline's clock binding from startTime on. */
    TimelineCueTestClock& bindClock (double startTime)
    {
        // Three links have to agree. The device and the configuration carry equal identifiers, and
        // the timeline's binding names the configuration. The binding therefore never mentions the
        // device itself, and a change to one of the strings must be made on both sides.
        auto* clock = createTimelineTestObject<TimelineCueTestClock> ("TimelineCueTestClock");
        clock->identifier.set (new StringDeviceIdentifier ("Timeline Test", "clock"), false);
        engine->devices.append (clock, false);

        auto* configuration = new ClockInputConfiguration();
        // This is the name the binding refers to, not a property of the device.
        configuration->name.set ("House Clock");
        configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Timeline Test", "clock"), false);
        engine->configuration.clockInputs.append (configuration, true);

        auto& binding = timeline().timeCode;
        binding.enabled.setValue (true);
        binding.clock.deviceName.set ("House Clock");
        // A clock time t stands for the timeline position t minus startTime, so with a start of 10
        // a clock at 15 means position 5.
        binding.startTime.setValue (startTime);
        return *clock;
    }

    /** A marker at position whose action fires the stage's bell. */
    TimeMarker& addBellMarker (double position)
    {
        // All bell markers share the stage's one trigger, so a test counts how many markers ran
        // but does not learn which.
        auto* marker = new TimeMarker ("bell", position, false);
        auto* action = createTimelineTestObject<TriggerTimelineAction> ("TriggerTimelineAction");
        action->trigger.set (&stage->bell, true);
        marker->action.set (action, true);
        timeline().timeMarkers.append (marker, true);
        return *marker;
    }

    /** A keyframe function of seconds to reals with keys at the positions given (value = position). */
    static KeyframeFunction* makeKeyframes (std::initializer_list<double> positions)
    {
        auto* function = make<KeyframeFunction> ("KeyframeFunction({input=Seconds,output=Real})");

        // Since each key's value equals its position, a key at 3 holds 3.
        for (auto position : positions)
            function->addKeyAt (position, zek::Real (position), true, true);

        return function;
    }

    // Initialised before the constructor body, which needs these classes to create the stage, and
    // destroyed after the destructor body, which clears away their instances.
    const enginetest::ScopedTestClasses timelineClasses { "TimelineCueTests",
        { zek::registerClass<TimelineCueTestClockClass> ("TimelineCueTestClock"),
          zek::registerClass<TimelineCueTestClipClass> ("TimelineCueTestClip"),
          zek::registerClass<TimelineCueTestStageClass> ("TimelineCueTestStage"),
          zek::registerClass<TimelineCueTestLineClass> ("TimelineCueTestLine"),
          zek::registerClass<TimelineCueTestRampClass> ("TimelineCueTestRamp") } };

    TimelineCueTestStage* stage = nullptr;
    // Several queries want somewhere to declare the variables they depend on. The tests are not
    // interested in that and hand in this object.
    zek::IgnoreVariableDependenciesDeclarator ignoredDependencies;
};

//==============================================================================
TEST_F (PalvoSDKTimelineCueTest, ANewTimelineIsEmptyAMinuteLongAndItsEndTimeFollowsAtOnce)
{
    auto& cue = timeline();
    EXPECT_DOUBLE_EQ (cue.transport.length.getValue(), 60.0);
    EXPECT_FALSE (cue.hasTracks());
    EXPECT_FALSE (cue.timeCode.enabled.getValue());
    EXPECT_TRUE (cue.isLengthEditable (ignoredDependencies));

    // No frame runs between the assignment and the check, so the end time must follow straight
    // away: start 100 plus length 60 gives 160, and with a length of 20 it gives 120.
    cue.timeCode.startTime.setValue (100.0);
    EXPECT_DOUBLE_EQ (cue.timeCode.endTime.getValue(), 160.0);
    cue.transport.length.setValue (20.0);
    EXPECT_DOUBLE_EQ (cue.timeCode.endTime.getValue(), 120.0);
}

TEST_F (PalvoSDKTimelineCueTest, AClockDeviceDrivesTheTransportStateAndPositionFromTheStartTime)
{
    auto& clock = bindClock (10.0);
    auto& cue = timeline();
    // With a start of 10 this length makes the timeline cover the clock times from 10 to 30.
    cue.transport.length.setValue (20.0);
    stage->activation.setValue (zek::ActivationState::active);
    // One frame is run before the binding is asked for its device, and the assertion ends the test
    // here if the names and identifiers did not lead to one.
    runFrame();
    ASSERT_NE (cue.timeCode.getClockDevice(), nullptr);

    struct Case { double time; bool playing; int state; double position; };
    // The expected position is the clock time minus 10, held between 0 and 20: 16.5 gives 6.5, and
    // 99 would give 89 but stays at 20. Outside the range the place decides the state, ready
    // before and finalized from the end on. Inside it the clock's playing flag chooses between
    // playing and paused.
    const Case cases[] =
    {
        { 5.0,  true,  AnimationState::ready,     0.0 },   // before the start
        { 15.0, true,  AnimationState::playing,   5.0 },
        { 16.5, false, AnimationState::paused,    6.5 },
        { 30.0, true,  AnimationState::finalized, 20.0 },  // exactly at the end
        { 99.0, true,  AnimationState::finalized, 20.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.time);
        clock.time.setValue (c.time);
        clock.playing.setValue (c.playing);
        runFrame();
        EXPECT_EQ (cue.transport.getState(), c.state);
        EXPECT_DOUBLE_EQ (cue.transport.position.getValue(), c.position);
        // Compares addresses: the transport must refer to the binding's own look-ahead object, not
        // to one with an equal value.
        EXPECT_EQ (cue.transport.lookAhead.get(), &cue.timeCode.lookAhead);
    }

    // A muted clock leaves the transport to its own play parameters.
    clock.mute.setValue (true);
    // If the clock still counted, 12 would put the transport at 2. It keeps the 20 left by the
    // last case.
    clock.time.setValue (12.0);
    runFrame();
    EXPECT_DOUBLE_EQ (cue.transport.position.getValue(), 20.0);
}

TEST_F (PalvoSDKTimelineCueTest, ASynchronisedFrameRunsTheMarkersCrossedForwardOnlyAndAlwaysMovesThePreviousPosition)
{
    // A start time of 0 makes clock time and timeline position the same number in this test.
    auto& clock = bindClock (0.0);
    auto& cue = timeline();
    addBellMarker (2.0);
    addBellMarker (4.0);
    TimelineCueTestSpy bell;
    bell.attach (stage->bell);

    clock.playing.setValue (true);
    clock.time.setValue (1.0);
    stage->activation.setValue (zek::ActivationState::active);
    // The first frame leaves the previous position at 1, before both markers, which gives the next
    // frame a known place to start from.
    runFrame();
    EXPECT_DOUBLE_EQ (cue.getPreviousPosition(), 1.0);
    // Taken after the first frame, so that whatever the activation caused is not counted with the
    // markers.
    const auto before = bell.changes;

    // The move from 1 to 4.5 passes 2 and 4 within one frame, and each marker must run once.
    clock.time.setValue (4.5);      // crosses both markers
    runFrame();
    EXPECT_EQ (bell.changes - before, 2);
    EXPECT_DOUBLE_EQ (cue.getPreviousPosition(), 4.5);

    clock.time.setValue (4.5);      // no move
    runFrame();
    // Moving from 4.5 to 1.5 passes both markers backwards and fires neither, but the previous
    // position still has to follow to 1.5.
    clock.time.setValue (1.5);      // a jump back against the playing direction
    runFrame();
    EXPECT_EQ (bell.changes - before, 2) << "no marker runs without a forward move";
    EXPECT_DOUBLE_EQ (cue.getPreviousPosition(), 1.5);

    // From 1.5 to 2.5 the marker at 2 is crossed again, for a third firing. Had the previous
    // position stayed at 4.5 after the jump back, this frame would look like another backward move
    // and nothing would run.
    clock.time.setValue (2.5);
    runFrame();
    EXPECT_EQ (bell.changes - before, 3);
    // The bell belongs to the stage and outlives this local spy, so the spy is detached before it
    // goes out of scope.
    bell.detach (stage->bell);
}

TEST_F (PalvoSDKTimelineCueTest, ApplyingDrivesLiveTracksAndSkipsInactiveOnesAndAFrozenTimeline)
{
    auto& cue = timeline();
    auto& clip = stage->clip;
    // Creates the track as well as setting its function. The track can then be found again from
    // the parameter alone.
    auto* levelTrack = cue.setParameterFunction (clip.level, make<TimelineCueTestLine> ("TimelineCueTestLine"));
    ASSERT_NE (levelTrack, nullptr);
    EXPECT_EQ (levelTrack->getTargetParameter(), &clip.level);
    EXPECT_EQ (cue.findParameterTrack (clip.level), levelTrack);
    auto* line = dynamic_cast<TimelineCueTestLine*> (levelTrack->function.get());
    ASSERT_NE (line, nullptr);

    auto* otherTrack = cue.setParameterFunction (stage->other.level, make<TimelineCueTestLine> ("TimelineCueTestLine"));
    ASSERT_NE (otherTrack, nullptr);
    // Everything but the activation matches the first track, so a level that stays at 0 can be put
    // down to the inactive track.
    otherTrack->activation.setValue (zek::ActivationState::inactive);

    cue.activation.setValue (zek::ActivationState::active);
    // State and position are passed as arguments, so the transport itself need not be moved. The
    // line with slope 1 turns position 3 into level 3.
    cue.applyTransport (AnimationState::playing, 3.0, 0);
    EXPECT_DOUBLE_EQ (clip.level.getValue(), 3.0);
    EXPECT_DOUBLE_EQ (stage->other.level.getValue(), 0.0) << "an inactive track is skipped";

    cue.frozen.setValue (true);
    // Position 5 would write 5, so a level still at 3 shows that the track did not run.
    cue.applyTransport (AnimationState::playing, 5.0, 0);
    EXPECT_DOUBLE_EQ (clip.level.getValue(), 3.0) << "a frozen timeline applies nothing";
    // Freezing also closes the timeline for editing: the track map cannot be changed and the
    // tracks in it are locked.
    EXPECT_FALSE (cue.isVariableEditable (cue.parameterTracks, ignoredDependencies));
    EXPECT_TRUE (cue.isChildLocked (*levelTrack));

    // Unfrozen again, so that the missing change after the next call can come only from the
    // timeline being inactive.
    cue.frozen.setValue (false);
    cue.activation.setValue (zek::ActivationState::inactive);
    cue.applyTransport (AnimationState::playing, 5.0, 0);
    EXPECT_DOUBLE_EQ (clip.level.getValue(), 3.0) << "an inactive timeline applies nothing";

    // The function is what the timeline animates the parameter through.
    EXPECT_EQ (cue.getAnimationFunction (clip.level, ignoredDependencies), line);
    // The intensity has no track, and the answer for such a parameter is null.
    EXPECT_EQ (cue.getAnimationFunction (clip.intensity, ignoredDependencies), nullptr);
}

TEST_F (PalvoSDKTimelineCueTest, AUserSeekOfAnActiveTimelineReachesTheNextApplicationAsAJump)
{
    auto& cue = timeline();
    // The frame makes the timeline active, which the assertion confirms; the rest of the test is
    // about a timeline in that state.
    runFrame();
    ASSERT_TRUE (cue.isActive());
    // Moves the position through the call used for driven transports, which must not be mistaken
    // for a user's seek.
    cue.transport.synchronize (AnimationState::paused, 4.0, nullptr, 1);
    EXPECT_FALSE (cue.isSeekPending()) << "a driven position is no seek";

    // Setting the position value directly does count as a seek. The mark stays until the next
    // applyTransport uses it up, so one seek reaches one application.
    cue.transport.position.setValue (7.0);
    EXPECT_TRUE (cue.isSeekPending());
    cue.applyTransport (AnimationState::paused, 7.0, 0);
    EXPECT_FALSE (cue.isSeekPending());
}

TEST_F (PalvoSDKTimelineCueTest, RecordingWritesTheParameterIntoTheSampleUnderThePlayHeadOnlyInsideTheBuffer)
{
    auto& cue = timeline();
    auto& clip = stage->clip;
    auto* custom = make<OwnedBufferScalarFunction> ("OwnedBufferScalarFunction({input=Seconds,output=Real})");
    ASSERT_NE (custom, nullptr);
    // Ten samples over the range 0 to 10 set below give one sample per second, so the sample index
    // is the whole part of the position.
    custom->values.setNumElements (10, false);
    std::fill (custom->values.getElements(), custom->values.getElements() + 10, 0.0f);
    // The fill above writes straight into the buffer's memory, which tells nobody, so the change
    // has to be announced by hand.
    custom->values.changed();
    // The bounds are held as general objects and need a cast to Number. As a cast to a reference,
    // it throws if the object is of another kind.
    dynamic_cast<zek::Number&> (*custom->begin.get()).setValueFromDouble (0.0);
    dynamic_cast<zek::Number&> (*custom->end.get()).setValueFromDouble (10.0);

    ASSERT_NE (cue.setParameterFunction (clip.level, custom), nullptr);
    // With this on, playing turns the direction round: the parameter's value goes into the curve,
    // where otherwise the curve would set the parameter.
    cue.recordCustomFunctions.setValue (true);
    cue.activation.setValue (zek::ActivationState::active);

    clip.level.setValue (0.75);
    // Position 3.6 falls in the sample that covers 3 up to 4, so index 3 is written; the position
    // is cut off, not rounded to 4.
    cue.applyTransport (AnimationState::playing, 3.6, 0);
    EXPECT_FLOAT_EQ (custom->values[3], 0.75f);
    EXPECT_DOUBLE_EQ (clip.level.getValue(), 0.75) << "a recording track does not play";

    // Differs from the recorded 0.75 and from the empty 0, so a write by either of the next two
    // calls would show up in the samples.
    clip.level.setValue (0.5);
    cue.applyTransport (AnimationState::playing, 12.0, 0);     // past the buffer: nothing written
    cue.applyTransport (AnimationState::playing, -1.0, 0);
    for (juce::uint64 i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ (custom->values[i], i == 3 ? 0.75f : 0.0f) << i;

    // Paused, the track plays its curve instead.
    cue.applyTransport (AnimationState::paused, 3.5, 0);
    // Checks only that the curve replaced the 0.5 set by hand, without fixing the value read from
    // it.
    EXPECT_NE (clip.level.getValue(), 0.5);
}

TEST_F (PalvoSDKTimelineCueTest, AnEntryWhoseKeyDiedIsNeverVisitedAndIsRemoved)
{
    auto& cue = timeline();
    // Not a variable of the stage, unlike the other two clips, so the test can destroy it while
    // the stage and its timeline live on.
    auto* doomed = make<TimelineCueTestClip> ("TimelineCueTestClip", "doomed");
    doomed->setParent (stage);
    ASSERT_NE (cue.setParameterFunction (doomed->level, make<TimelineCueTestLine> ("TimelineCueTestLine")), nullptr);
    ASSERT_NE (cue.setParameterFunction (stage->clip.level, make<TimelineCueTestLine> ("TimelineCueTestLine")), nullptr);

    TimelineCueTestSpy mapSpy;
    // Attached after both entries were made, so the count covers only what happens from the
    // destruction on.
    mapSpy.attach (cue.parameterTracks);
    doomed->destroy();

    int visited = 0;
    // Two entries were made and one key is gone, so one visit is expected. The size is checked as
    // well, to show that the dead entry was removed and not just passed over.
    cue.parameterTracks.forEachValue ([&visited] (zek::Object&, ParameterTrack&) { ++visited; });
    EXPECT_EQ (visited, 1);
    EXPECT_EQ (cue.parameterTracks.size(), 1u);
    // At least one change is asked for, which leaves open how many notifications a removal sends.
    EXPECT_GE (mapSpy.changes, 1) << "the removal is a change of the map";
    mapSpy.detach (cue.parameterTracks);
}

TEST_F (PalvoSDKTimelineCueTest, TheMainAnimationTimelineIsNamedMainTimeline)
{
    MainAnimationOwnedPointer pointer;
    auto* held = new TimelineCue();
    // The name comes from being held by this kind of pointer, as nothing here sets one. The
    // stage's timeline is a plain variable and does not get it.
    pointer.set (held, false);
    EXPECT_EQ (held->getName(), "Main Timeline");
    EXPECT_NE (timeline().getName(), "Main Timeline");
}

//==============================================================================
TEST_F (PalvoSDKTimelineCueTest, AnElementTrackGetsABlockAtThePlayHeadOnlyBeforeTheEnd)
{
    auto& cue = timeline();
    cue.transport.length.setValue (10.0);

    struct Case { double playhead; int blocks; };
    // The limit is the timeline's length of 10, and the end itself is outside: a play head at 9.5
    // still gets a block, one at exactly 10 does not. The track is created in all four cases.
    const Case cases[] = { { 0.0, 1 }, { 9.5, 1 }, { 10.0, 0 }, { 12.0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.playhead);
        // Removes the track of the case before; otherwise it would be found again and its old
        // blocks counted.
        cue.elementTracks.clear (true);
        cue.transport.position.setValue (c.playhead);
        // Passing true asks for a first block at the play head along with the track.
        auto* track = cue.getOrCreateElementTrack (stage->clip, true);
        ASSERT_NE (track, nullptr);
        EXPECT_EQ (track->blocks.getNumElements(), c.blocks);
        EXPECT_EQ (track->target.target.get(), &stage->clip);
        EXPECT_EQ (cue.findElementTrack (stage->clip), track);
        EXPECT_EQ (cue.getOrCreateElementTrack (stage->clip, true), track) << "the track is found again";
    }
}

TEST_F (PalvoSDKTimelineCueTest, AFunctionOnTheActivationOrIntensityTurnsThatAutomationOffInEveryBlock)
{
    auto& cue = timeline();
    auto& clip = stage->clip;
    auto* track = cue.getOrCreateElementTrack (clip, true);
    ASSERT_NE (track, nullptr);
    // The play head is at 0, so the track already has one block. A second one is needed to show
    // that the setting changes in every block, not just in the one under the play head.
    track->addBlock (20.0);
    ASSERT_EQ (track->blocks.getNumElements(), 2);
    // Looks up the target's variables, so that the track knows which intensity belongs to its
    // clip.
    track->target.resolve();
    ASSERT_EQ (track->target.intensity.get(), &clip.intensity);

    ElementTrack* found = nullptr;
    // The ramp is used because intensity is a percentage. The last argument receives the element
    // track that was affected, which must be the one created above.
    auto* intensityTrack = cue.setParameterFunction (clip.intensity, make<TimelineCueTestRamp> ("TimelineCueTestRamp"), &found);
    ASSERT_NE (intensityTrack, nullptr);
    EXPECT_EQ (found, track);

    for (int i = 0; i < track->blocks.getNumElements(); ++i)
    {
        auto& footage = track->blocks.getTypedElement (i)->footage;
        EXPECT_FALSE (footage.intensity.automateIntensity.getValue());
        EXPECT_TRUE (footage.activation.automateActivation.getValue()) << "only the animated variable leaves the blocks";
    }

    // The element track now finds the parameter track that drives its intensity, through the
    // timeline's side of the tracks' hooks.
    EXPECT_EQ (cue.findElementTrackOfParameter (clip.intensity), track);
    // The link is checked in all directions: from the parameter to the element track, from there
    // to the parameter track, and back to its parent.
    EXPECT_EQ (track->findParameterTrack (clip.intensity), intensityTrack);
    EXPECT_EQ (intensityTrack->findParentTrack(), track);
}

TEST_F (PalvoSDKTimelineCueTest, CollectingKeysTakesOverlappingBlocksAndKeysAtBothEndsButNeverTheRootsOwn)
{
    auto& cue = timeline();
    // With false the track starts without blocks, so the two added next are the only ones.
    auto* track = cue.getOrCreateElementTrack (stage->clip, false);
    auto* overlapping = track->addBlock (1.0);
    auto* outside = track->addBlock (8.0);
    ASSERT_NE (outside, nullptr);
    overlapping->length.setValue (2.5);             // [1, 3.5): overlaps [3, 4] only at its start
    // This block covers 8 to 13 and begins well after the range, so it must stay out.
    outside->length.setValue (5.0);
    ASSERT_NE (cue.setParameterFunction (stage->clip.level, makeKeyframes ({ 2.0, 3.0, 4.0, 7.0 })), nullptr);

    PositionedKeySelection selection;
    // Both ends belong to the range. Of the keys at 2, 3, 4 and 7, those at 3 and 4 are taken
    // although they lie exactly on the limits.
    cue.collectKeysInRange (*stage, 3.0, 4.0, selection);

    EXPECT_TRUE (selection.contains (overlapping));
    EXPECT_FALSE (selection.contains (outside));
    juce::StringArray positions;
    // The selection mixes blocks and keyframes. Element 0 is the overlapping block, already
    // checked above, so leaving it out keeps only the keyframes for the comparison.
    for (int i = 0; i < selection.size(); ++i)
        if (auto* key = selection.get (i); key != track->blocks.getElement (0))
            positions.add (juce::String (key->getPositionValue()));
    EXPECT_EQ (positions.joinIntoString (" "), "3 4");

    // The clip itself as root: its own element track is not below it, its parameters are.
    PositionedKeySelection own;
    // The range covers everything on the timeline, so a block can be missing only because of the
    // chosen root. What remains are the four keys of the level.
    cue.collectKeysInRange (stage->clip, 0.0, 100.0, own);
    EXPECT_FALSE (own.contains (overlapping));
    EXPECT_EQ (own.size(), 4);
}

TEST_F (PalvoSDKTimelineCueTest, SplittingKeepsATrackThatEndsBeforeTheCutAndMovesOneThatStartsAfterIt)
{
    auto& cue = timeline();
    cue.transport.length.setValue (20.0);
    // Both keys lie before the cut at 8, while those of the other clip, at 12 and 15, lie after
    // it. No track here has keys on both sides.
    ASSERT_NE (cue.setParameterFunction (stage->clip.level, makeKeyframes ({ 1.0, 3.0 })), nullptr);
    ASSERT_NE (cue.setParameterFunction (stage->other.level, makeKeyframes ({ 12.0, 15.0 })), nullptr);
    cue.getOrCreateElementTrack (stage->clip, false);

    // Shortens this timeline to the part before the cut and returns a new one for the rest, which
    // the caller must delete. The lengths add up to the old one: 8 and 12 make 20.
    std::unique_ptr<TimelineCue> tail (cue.splitAt (8.0));
    ASSERT_NE (tail, nullptr);

    EXPECT_DOUBLE_EQ (cue.transport.length.getValue(), 8.0);
    EXPECT_DOUBLE_EQ (tail->transport.length.getValue(), 12.0);

    EXPECT_NE (cue.findParameterTrack (stage->clip.level), nullptr) << "a track before the cut stays whole";
    EXPECT_EQ (tail->findParameterTrack (stage->clip.level), nullptr);

    // The track is moved, not copied: it must be gone here and present in the tail.
    EXPECT_EQ (cue.findParameterTrack (stage->other.level), nullptr) << "a track after the cut leaves";
    EXPECT_NE (tail->findParameterTrack (stage->other.level), nullptr);

    EXPECT_NE (cue.findElementTrack (stage->clip), nullptr) << "element tracks stay";
    EXPECT_EQ (tail->findElementTrack (stage->clip), nullptr);
}

TEST_F (PalvoSDKTimelineCueTest, TracksOfASubtreeAndParameterFunctionsAreCollected)
{
    auto& cue = timeline();
    auto* clipTrack = cue.getOrCreateElementTrack (stage->clip, false);
    // The stage gets an element track too, to show that the root's own track is not collected with
    // those below it.
    cue.getOrCreateElementTrack (*stage, false);
    auto* levelTrack = cue.setParameterFunction (stage->clip.level, makeKeyframes ({ 1.0 }));
    ASSERT_NE (levelTrack, nullptr);

    zek::ObjectSelection elementSelection, parameterSelection, functions;
    cue.collectTracksOf (*stage, elementSelection, parameterSelection);
    // Two element tracks exist but one is expected, the clip's, because the stage is the root of
    // the search.
    EXPECT_EQ (elementSelection.size(), 1);
    EXPECT_TRUE (elementSelection.contains (clipTrack));
    EXPECT_EQ (parameterSelection.size(), 1);
    EXPECT_TRUE (parameterSelection.contains (levelTrack));

    // Collects the functions themselves rather than the tracks that hold them. Element tracks add
    // nothing to this selection.
    cue.collectParameterFunctions (functions);
    EXPECT_EQ (functions.size(), 1);
    EXPECT_TRUE (functions.contains (levelTrack->function.get()));

    EXPECT_TRUE (cue.animatesElement (stage->clip, false, ignoredDependencies));
    EXPECT_TRUE (cue.animatesElement (*stage, true, ignoredDependencies));
    // The other clip has neither an element track nor an animated parameter, so the answer is no.
    EXPECT_FALSE (cue.animatesElement (stage->other, true, ignoredDependencies));
}

} // namespace
} // namespace palvo::animationtest
