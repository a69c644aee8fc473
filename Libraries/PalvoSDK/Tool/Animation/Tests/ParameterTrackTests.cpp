// Parameter tracks: their generated classes, writing a function's value into a parameter, position
// tracks that drive a cue transport through their look-ahead, splitting, names, the canvas they
// lend their function, the editability they pass on, and the keyframes that find them.

#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/ParameterTrack.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Tool/Function/ScalarFunction.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Duration.h"

namespace palvo::animationtest
{
namespace
{

/** A function of seconds to seconds: y = slope × x + offset, failing at or above failFrom. */
class ParameterTrackTestLine : public ScalarFunction
{
public:
    // The default for failFrom lies far above every input used here, so a line fails only once a
    // test lowers it. With slope 2 and offset 1, an input of 1.5 gives 4.
    double slope = 2.0, offset = 0.0, failFrom = 1.0e300;

    bool computeScalar (double input, double& result) override
    {
        // On failure the result is left untouched, so callers must look at the return value before
        // using it.
        if (input >= failFrom)
            return false;

        result = slope * input + offset;
        return true;
    }
};

// The generic base class named in the string fixes the classes of the function's input and output,
// here seconds for both.
class ParameterTrackTestLineClass : public zek::CppClassOf<ParameterTrackTestLine, ParameterTrackTestLineClass>
{ public: ParameterTrackTestLineClass() : CppClassOf ({ "ScalarFunction({input=Seconds,output=Seconds})", false }) {} };

/** An object that is a canvas and gives itself to every child, with a real `amount` below it. */
class ParameterTrackTestCanvasHost : public zek::Object, public CanvasProvider, public Canvas
{
public:
    // Makes the host the parent of the parameter, so that a search for a canvas that starts at the
    // parameter and climbs arrives at this host.
    ParameterTrackTestCanvasHost()                  { amount.setParent (this); }

    zek::Real amount;

    Canvas* getCanvasOfChild (zek::Object&) override    { return this; }
    glm::vec2 getSize() const override                  { return { 1.0f, 1.0f }; }
    glm::vec2 getResolution() const override            { return { 8.0f, 8.0f }; }
    zek::Object& asObject() override                    { return *this; }
};

class ParameterTrackTestCanvasHostClass : public zek::CppClassOf<ParameterTrackTestCanvasHost, ParameterTrackTestCanvasHostClass>
{ public: ParameterTrackTestCanvasHostClass() : CppClassOf ({ "Object", false }) {} };

class PalvoSDKParameterTrackTest : public AnimationTest
{
protected:
    // The output class becomes part of the class name: "Percentage" asks for
    // ParameterTrack({input=Seconds,output=Percentage}). The caller owns the track, and tests
    // check it for null before use.
    static std::unique_ptr<ParameterTrack> makeTrack (const char* output = "Real")
    {
        return std::unique_ptr<ParameterTrack> (make<ParameterTrack> (juce::String ("ParameterTrack({input=Seconds,output=") + output + "})"));
    }

    // Returned as a raw pointer because the tests hand it straight to a track's function pointer,
    // which takes ownership.
    static ParameterTrackTestLine* makeLine (double slope, double offset = 0.0)
    {
        auto* line = make<ParameterTrackTestLine> ("ParameterTrackTestLine");

        // If the class cannot be made, the caller gets null instead of a write through a null
        // pointer.
        if (line != nullptr)
        {
            line->slope = slope;
            line->offset = offset;
        }

        return line;
    }

    /** A keyframe function of seconds to reals with keys (position, value). */
    static KeyframeFunction* makeKeyframes (std::initializer_list<std::pair<double, double>> keys)
    {
        // An empty list is allowed and gives a function without keys, which is all the editability
        // test needs.
        auto* function = make<KeyframeFunction> ("KeyframeFunction({input=Seconds,output=Real})");

        for (auto [position, value] : keys)
            function->addKeyAt (position, zek::Real (value), true, true);

        return function;
    }

    // As a member of the fixture, the registration is in place before a test body runs and lasts
    // until the fixture is destroyed, after the test's own locals.
    const enginetest::ScopedTestClasses trackClasses { "ParameterTrackTests",
        { zek::registerClass<ParameterTrackTestLineClass> ("ParameterTrackTestLine"),
          zek::registerClass<ParameterTrackTestCanvasHostClass> ("ParameterTrackTestCanvasHost") } };
};

TEST_F (PalvoSDKParameterTrackTest, TheGeneratorMakesAConcreteTrackOfATargetAndAFunctionOfItsClasses)
{
    auto* plain = zek::findClass ("ParameterTrack");
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (plain->isAbstract());
    EXPECT_FALSE (plain->getBooleanAttribute ("displayInElementTree", true));
    // The abstract class adds no variables to those of an element; the target and the function
    // appear only in the generated classes, because their declared classes depend on the input and
    // output.
    EXPECT_EQ (plain->getNumVariables(), zek::findClass ("Element")->getNumVariables());

    auto* generated = zek::findClass ("ParameterTrack({input=Seconds,output=Real})");
    ASSERT_NE (generated, nullptr);
    EXPECT_FALSE (generated->isAbstract());
    EXPECT_TRUE (generated->inheritsFrom (plain));

    auto* target = generated->getVariableDeclaration ("targetParameter");
    auto* function = generated->getVariableDeclaration ("function");
    ASSERT_TRUE (target != nullptr && function != nullptr);
    EXPECT_TRUE (target->isReadOnly());
    EXPECT_TRUE (target->getBooleanAttribute ("advanced", false));
    // The output class decides both declarations: Real gives a weak pointer to a Real as the
    // target and an owned function from seconds to Real.
    EXPECT_EQ (target->getDeclaredClass(), zek::findClass ("WeakPointer(Real)"));
    EXPECT_FALSE (function->isReadOnly());
    EXPECT_EQ (function->getDeclaredClass(), zek::findClass ("OwnedPointer(Function({input=Seconds,output=Real}))"));
    EXPECT_EQ (generated->findVariableIndex ("function"), generated->findVariableIndex ("targetParameter") + 1);

    auto track = makeTrack();
    ASSERT_NE (track, nullptr);
    // The generated declarations lead back to the C++ members, so reading a variable by index and
    // using the member reach the same object.
    EXPECT_EQ (generated->getVariable (*track, generated->findVariableIndex ("targetParameter")), &track->targetParameter);
    EXPECT_EQ (generated->getVariable (*track, generated->findVariableIndex ("function")), &track->function);
    EXPECT_EQ (track->lookAhead.getTrack(), track.get());
    EXPECT_EQ (track->lookAhead.getClass(), zek::findClass ("PositionTrackCueTransportLookAhead"));
}

TEST_F (PalvoSDKParameterTrackTest, ATrackWritesItsFunctionsValueAtTheTimeIntoItsParameterAndNothingWithoutEither)
{
    elementtest::ElementTestLit lit;
    // A start value of 0.25 differs from what the keyframes give at the times applied in these
    // first steps, so an unwanted write would show.
    lit.intensity.setValue (0.25);
    auto track = makeTrack ("Percentage");
    ASSERT_NE (track, nullptr);

    // Neither, then a target without a function, then a function without a target: nothing.
    track->apply (0.5, AnimationState::playing);
    EXPECT_EQ (lit.intensity.getValue(), 0.25);
    track->targetParameter.set (&lit.intensity, true);
    track->apply (0.5, AnimationState::playing);
    EXPECT_EQ (lit.intensity.getValue(), 0.25);

    auto other = makeTrack ("Percentage");
    other->function.set (makeKeyframes ({ { 0.0, 0.0 }, { 2.0, 1.0 } }), true);
    // At 1.0 this function would give 0.5, but its track has no target, so the intensity must stay
    // as it was.
    other->apply (1.0, AnimationState::playing);
    EXPECT_EQ (lit.intensity.getValue(), 0.25);

    // Both: the keyframes' value at each time, each time afresh.
    track->function.set (makeKeyframes ({ { 0.0, 0.0 }, { 2.0, 1.0 } }), true);

    // Between the keys (0, 0) and (2, 1) the value is half the time: 1.0 gives 0.5 and 1.5 gives
    // 0.75. At 5.0, past the last key, the last value 1 is held. The times jump back and forth to
    // show that no call depends on the one before.
    for (auto [x, expected] : { std::pair { 1.0, 0.5 }, { 0.5, 0.25 }, { 5.0, 1.0 }, { 1.5, 0.75 } })
    {
        track->apply (x, AnimationState::playing);
        EXPECT_DOUBLE_EQ (lit.intensity.getValue(), expected) << x;
    }

    // A target that goes leaves the track without one.
    auto* gone = new zek::Real (3.0);
    // The target is held weakly, so the test still owns the number and deletes it itself. The
    // track must notice this on its own, since nobody resets its pointer.
    track->targetParameter.set (gone, true);
    delete gone;
    EXPECT_EQ (track->getTargetParameter(), nullptr);
    // Has to return without writing, as the memory of the former target is already released.
    track->apply (1.0, AnimationState::playing);
    EXPECT_EQ (track->getDefaultName(), "<Disconnected Track>");
}

TEST_F (PalvoSDKParameterTrackTest, APositionTrackSynchronisesTheTransportThroughItsLookAheadInsideACue)
{
    TimelineCue timeline, animated;
    SimpleCueTransportLookAhead clock;
    // The clock is at 1.5 and moves by 0.5 per second, so it predicts 2.5 for two seconds ahead.
    // These numbers feed all the expected values below.
    clock.position.setValue (1.5);
    clock.speed.setValue (0.5);
    // The look-ahead pointer does not own its object: here it refers to a local, and further down
    // to a member of the track.
    timeline.transport.lookAhead.set (&clock, true);
    animated.transport.length.setValue (100.0);

    auto track = makeTrack ("Seconds");
    ASSERT_NE (track, nullptr);
    // Aiming at the position of a cue transport is what turns an ordinary parameter track into a
    // position track.
    track->targetParameter.set (&animated.transport.position, true);
    track->function.set (makeLine (2.0, 1.0), true);
    EXPECT_TRUE (track->isPositionTrack());

    // No cue above the track: nothing.
    track->apply (7.0, AnimationState::playing);
    // Evaluating the function at the given time would have produced 2 × 7 + 1 = 15; without a cue
    // above, not even that is written.
    EXPECT_EQ (animated.transport.position.getValue(), 0.0);
    EXPECT_EQ (animated.transport.lookAhead.get(), nullptr);

    // Under the timeline: f(look-ahead position) = 2 × 1.5 + 1, not f(7); the transport's
    // look-ahead is the track's, whose source is the timeline's.
    track->setParent (&timeline);
    track->apply (7.0, AnimationState::playing);
    EXPECT_DOUBLE_EQ (animated.transport.position.getValue(), 4.0);
    EXPECT_EQ (animated.transport.getState(), AnimationState::playing);
    EXPECT_EQ (animated.transport.lookAhead.get(), &track->lookAhead);
    EXPECT_EQ (track->lookAhead.sourceLookAhead.get(), &clock);

    // The look-ahead predicts through the function: its slope scales the source's speed.
    EXPECT_DOUBLE_EQ (track->lookAhead.getPositionAt (2.0), 2.0 * (1.5 + 0.5 * 2.0) + 1.0);
    // The slope 2 times the source's speed 0.5 gives 1. With the slope changed to -3 the product
    // is -1.5, so the prediction can also run backwards.
    EXPECT_NEAR (track->lookAhead.getSpeed(), 1.0, 1.0e-9);
    static_cast<ParameterTrackTestLine*> (track->getFunction())->slope = -3.0;
    EXPECT_NEAR (track->lookAhead.getSpeed(), -1.5, 1.0e-9);

    // A function that cannot be evaluated: position 0 and the source's speed; no function likewise.
    static_cast<ParameterTrackTestLine*> (track->getFunction())->failFrom = 0.0;
    // With failFrom at 0 the source position 1.5 lies in the failing range, so computeScalar
    // returns false for it.
    EXPECT_EQ (track->lookAhead.getPositionAt (0.0), 0.0);
    EXPECT_EQ (track->lookAhead.getSpeed(), 0.5);
    track->function.set (nullptr, true);
    EXPECT_EQ (track->lookAhead.getSpeed(), 0.5);
    EXPECT_EQ (track->lookAhead.getPositionAt (1.0), 0.0);

    // Locals are destroyed in reverse order, so the track goes before both cues. The transport
    // must let go of the track's look-ahead first, or it would keep a pointer into a destroyed
    // object.
    track->setParent (nullptr);
    animated.transport.lookAhead.set (nullptr, false);
}

TEST_F (PalvoSDKParameterTrackTest, SplittingGivesATailTrackOfTheSameTargetUnlessTheCutLiesAfterTheFunction)
{
    zek::Real target;
    auto track = makeTrack();
    ASSERT_NE (track, nullptr);
    track->targetParameter.set (&target, true);

    // Without a function there is nothing to cut off: no tail is made, yet everything counts as
    // lying after the cut.
    auto withoutFunction = track->splitAt (1.0, 10.0);
    EXPECT_EQ (withoutFunction.tail, nullptr);
    EXPECT_TRUE (withoutFunction.allAfterCut);

    struct Case { double cut; bool tail; bool allAfter; };
    // The keys lie at 2 and 5. A cut at 5 or 6 leaves nothing behind it, so there is no tail. At 1
    // or 2 the whole function follows the cut, and at 3 it is divided. The cut at 3 must stay
    // last, because the checks after the loop examine the function it leaves on the track.
    const Case cases[] = { { 6.0, false, false }, { 5.0, false, false }, { 1.0, true, true }, { 2.0, true, true }, { 3.0, true, false } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.cut);
        // Each case needs a fresh function, since splitting shortens the one on the track.
        track->function.set (makeKeyframes ({ { 2.0, 0.0 }, { 5.0, 1.0 } }), true);
        auto split = track->splitAt (c.cut, 10.0);
        EXPECT_EQ (split.tail != nullptr, c.tail);
        EXPECT_EQ (split.allAfterCut, c.allAfter);

        if (split.tail != nullptr)
        {
            EXPECT_EQ (split.tail->getClass(), track->getClass());
            EXPECT_EQ (split.tail->getTargetParameter(), &target);
            ASSERT_NE (split.tail->getFunction(), nullptr);
            EXPECT_EQ (split.tail->getFunction()->getClass(), track->getFunction()->getClass());
            // The tail must own a function of its own; sharing one would let an edit of either
            // track change the other.
            EXPECT_NE (split.tail->getFunction(), track->getFunction());
        }
    }

    // The cut at 3 moved the key at 5 into the tail, 2 s after the cut.
    auto* keys = dynamic_cast<KeyframeFunction*> (track->getFunction());
    ASSERT_NE (keys, nullptr);
    double low = 0.0, high = 0.0;
    ASSERT_TRUE (keys->getInputRange (low, high));
    // The key at 5 is gone from the front part, so its range may reach the cut but not pass it.
    EXPECT_LE (high, 3.0);

    // A function without a range ends at the default end.
    track->function.set (makeLine (1.0), true);
    // The line has no range, so the second argument, 10, stands in for its end. A cut at 10 leaves
    // no tail, while a cut at 4 does.
    EXPECT_EQ (track->splitAt (10.0, 10.0).tail, nullptr);
    auto inside = track->splitAt (4.0, 10.0);
    EXPECT_NE (inside.tail, nullptr);
    EXPECT_FALSE (inside.allAfterCut);
}

TEST_F (PalvoSDKParameterTrackTest, ATrackIsNamedAfterItsParameter)
{
    auto track = makeTrack ("Percentage");
    ASSERT_NE (track, nullptr);
    EXPECT_EQ (track->getDefaultName(), "<Disconnected Track>");

    elementtest::ElementTestLit lit;
    lit.label.set ("Spot");
    track->targetParameter.set (&lit.intensity, true);
    // The label of the element that holds the parameter comes first, followed by the parameter.
    // The second check ignores case, so it does not fix how the parameter's name is written.
    EXPECT_TRUE (track->getDefaultName().startsWith ("Track Spot ")) << track->getDefaultName();
    EXPECT_TRUE (track->getDefaultName().containsIgnoreCase ("intensity")) << track->getDefaultName();
}

TEST_F (PalvoSDKParameterTrackTest, TheFunctionIsPlacedOnTheCanvasOfTheParameterAndOtherChildrenOnTheTracksOwn)
{
    // Two separate hosts, one above the parameter and one above the track, let each answer show
    // which way the search went.
    ParameterTrackTestCanvasHost parameterHost, trackHost;
    auto track = makeTrack();
    ASSERT_NE (track, nullptr);
    track->setParent (&trackHost);

    auto* keys = makeKeyframes ({ { 0.0, 1.0 } });
    track->function.set (keys, true);
    // Sorting has to come before getSortedKey, which addresses the keys by their sorted position.
    keys->ensureSorted();
    auto* keyframe = keys->getSortedKey (0);
    ASSERT_NE (keyframe, nullptr);

    // Without a target every child asks above the track.
    EXPECT_EQ (track->getCanvasOfChild (*keys), &trackHost);
    // The search climbs from the keyframe through the function and the track to the host. The cast
    // to Canvas makes both sides pointers to the same base of a class with several bases.
    EXPECT_EQ (&getElementCanvas (*keyframe), static_cast<Canvas*> (&trackHost));

    track->targetParameter.set (&parameterHost.amount, true);
    EXPECT_EQ (track->getCanvasOfChild (*keys), &parameterHost);
    // A keyframe deep inside the function gets the same canvas as the function itself, whereas the
    // look-ahead, which is no part of the function, stays on the track's own canvas.
    EXPECT_EQ (track->getCanvasOfChild (*keyframe), &parameterHost);
    EXPECT_EQ (track->getCanvasOfChild (track->lookAhead), &trackHost);
    EXPECT_EQ (track->getSecondCanvasOfChild (*keys), nullptr);
    EXPECT_EQ (track->getCanvasChangedTrigger(), &track->canvasChanged);
    // The nearest provider above a keyframe is the track, which is how it can substitute the
    // parameter's canvas for its own.
    EXPECT_EQ (findParentCanvasProvider (*keyframe, -1), static_cast<CanvasProvider*> (track.get()));
    EXPECT_EQ (findParentCanvasProvider (*keyframe, 1), nullptr);

    // Without a provider above, none.
    track->setParent (nullptr);
    EXPECT_EQ (track->getCanvasOfChild (track->lookAhead), nullptr);
}

TEST_F (PalvoSDKParameterTrackTest, AFunctionSetOnATrackThatMayNotBeEditedMayNotBeEditedEither)
{
    auto* track = install (makeTrack().release());
    ASSERT_NE (track, nullptr);

    // The track's state has to be set before the function is, because the function is adjusted at
    // the moment it is set.
    track->editable.setValue (zek::ActivationState::inactive);
    auto* first = makeKeyframes ({});
    track->function.set (first, true);
    EXPECT_EQ (first->editable.getValue(), zek::ActivationState::activationRequested);

    track->editable.setValue (zek::ActivationState::active);
    auto* second = makeKeyframes ({});
    second->editable.setValue (zek::ActivationState::activationRequested);
    track->function.set (second, true);
    // The request to become inactive is withdrawn when the function moves to a track that is
    // active, so the function can be edited again.
    EXPECT_EQ (second->editable.getValue(), zek::ActivationState::active);

    // Other combinations are left alone.
    track->editable.setValue (zek::ActivationState::inactive);
    auto* third = makeKeyframes ({});
    third->editable.setValue (zek::ActivationState::inactive);
    track->function.set (third, true);
    EXPECT_EQ (third->editable.getValue(), zek::ActivationState::inactive);
}

TEST_F (PalvoSDKParameterTrackTest, KeyframesFindTheirTrackAndItsTargetAndATimelineTrackItsElementTrack)
{
    elementtest::ElementTestLit lit;
    auto track = makeTrack ("Percentage");
    ASSERT_NE (track, nullptr);
    auto* keys = makeKeyframes ({ { 1.0, 0.5 }, { 2.0, 1.0 } });
    track->function.set (keys, true);
    track->targetParameter.set (&lit.intensity, true);
    keys->ensureSorted();
    auto* keyframe = keys->getSortedKey (0);
    ASSERT_NE (keyframe, nullptr);

    EXPECT_EQ (keyframe->findParameterTrack(), track.get());
    EXPECT_EQ (PositionedKeySelection::findKeyTrack (*keyframe), track.get());
    EXPECT_EQ (keyframe->getTarget(), &lit.intensity);
    // The answer is the function's own list of keys and not a copy, so whoever changes it changes
    // the function. An object that is no track gives null.
    EXPECT_EQ (positionedKeyTrackHooks::getTrackKeys.callOr (nullptr, *track), &keys->keyframes);
    EXPECT_EQ (positionedKeyTrackHooks::getTrackKeys.callOr (nullptr, lit), nullptr);

    // Outside a timeline cue, or while the timeline has no element track for the element, no parent track.
    EXPECT_EQ (track->findParentTrack(), nullptr);
    TimelineCue timeline;
    // A plain element between the track and the timeline shows that the search for the cue climbs
    // past intermediate parents.
    elementtest::ElementTestLeaf tracks;
    tracks.setParent (&timeline);
    track->setParent (&tracks);
    EXPECT_EQ (track->findParentTrack(), nullptr);

    auto* litTrack = make<ElementTrack> ("ElementTrack");
    ASSERT_NE (litTrack, nullptr);
    // The element track is filed under the element that holds the target parameter, so the lookup
    // goes from the track to its target, on to that element, and then into the timeline's map.
    timeline.elementTracks.setValue (lit, litTrack, true);
    EXPECT_EQ (track->findParentTrack(), litTrack);
    // Without a target there is no element to look up, although the timeline still holds the
    // element track.
    track->targetParameter.set (nullptr, true);
    EXPECT_EQ (track->findParentTrack(), nullptr);

    // The timeline and the element between are destroyed before the track, since they were
    // declared after it; unlinking first keeps the track from being left with a parent that no
    // longer exists.
    track->setParent (nullptr);
    tracks.setParent (nullptr);
    timeline.elementTracks.removeValue (lit, false);
}

} // namespace
} // namespace palvo::animationtest
