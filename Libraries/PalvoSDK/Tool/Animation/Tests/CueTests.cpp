/*
 * Checks how a cue keeps its transport, its play parameters and its content in step, alone and
 * inside a composite cue. A change to the transport or the parameters marks the cue as needing an
 * apply; the next frame, or a direct call, then hands state, position and frame number to the
 * content once. The test clip writes these calls down as strings, so most checks compare short
 * texts. Group tests build a composite of such clips from a string of letters and watch which cues
 * are played, reset or skipped. Installed cues live in the service's data space, while the others
 * are held by the test itself.
 */
#include "PalvoSDK/Tool/Animation/CompositeCue.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <limits>

namespace palvo::animationtest
{
namespace
{

/** A cue that references two elements, animates the first through its `curve`, and records what
    applyTransport was given ("state@position#frame"); it can be told to re-enter from there. */
class CueTestClip : public Cue
{
public:
    // Makes both pointers children of the cue, since they are plain members that would otherwise
    // have no parent.
    CueTestClip()
    {
        target.setParent (this);
        other.setParent (this);
    }

    zek::WeakPointer<Element> target;
    zek::WeakPointer<Element> other;

    // An entry such as "1@0#0" reads as state 1, position 0, frame 0.
    juce::StringArray applied;
    // Filled in call order, also for objects that get no function, so a test can see who was asked
    // and not only who was answered.
    juce::Array<zek::Object*> asked;
    bool reenter = false;

    // Compares by identity with the first reference; the second one, like any other object, gets
    // null.
    Element* getAnimationFunction (zek::Object& object, zek::VariableDependenciesDeclarator&) override
    {
        asked.add (&object);
        return &object == target.get() ? functionElement : nullptr;
    }

    void applyTransport (int state, double position, juce::int64 frameNumber) override
    {
        applied.add (juce::String (state) + "@" + juce::String (position) + "#" + juce::String (frameNumber));

        // Calls back into the function that led here. Unless the cue guards against this, or has
        // dropped its mark before applying, the two would call each other without end.
        if (reenter)
            applyTransportIfNeeded();
    }

    // Not owned: the test that sets it keeps the element alive. While it is null, no object gets a
    // function.
    Element* functionElement = nullptr;
};

/** A composite cue with a reference of its own, which the group must not report. */
class CueTestGroup : public CompositeCue
{
public:
    CueTestGroup()                                  { own.setParent (this); }

    zek::WeakPointer<Element> own;

    Element* getAnimationFunction (zek::Object&, zek::VariableDependenciesDeclarator&) override { return nullptr; }
    void applyTransport (int, double, juce::int64) override {}
};

// Publishes both references as variables of the class, under the names of the C++ members.
class CueTestClipClass : public zek::CppClassOf<CueTestClip, CueTestClipClass>
{
public:
    CueTestClipClass()
        : CppClassOf ({ "Cue", false, {},
                        { ZEK_VARIABLE (CueTestClip, target, "WeakPointer(Element)", false),
                          ZEK_VARIABLE (CueTestClip, other, "WeakPointer(Element)", false) } }) {}
};

class CueTestGroupClass : public zek::CppClassOf<CueTestGroup, CueTestGroupClass>
{
public:
    CueTestGroupClass()
        : CppClassOf ({ "CompositeCue", false, {}, { ZEK_VARIABLE (CueTestGroup, own, "WeakPointer(Element)", false) } }) {}
};

/** Records the variables an answer was declared to depend on. */
class CueTestDependencies : public zek::VariableDependenciesDeclarator
{
public:
    // Stores the address only, and stores it again if the same variable is declared twice; tests
    // only ask whether it is contained.
    void declareDependency (zek::Object& variable) override     { declared.add (&variable); }
    juce::Array<zek::Object*> declared;
};

/** Records, by the label of their cue, the transports whose `reset` trigger fires. */
class CueTestResetOrder : public zek::View
{
public:
    void watch (Cue& cue)                           { attach (cue.transport.reset); }

    // The object that changed is the reset trigger, its parent the transport and the parent of
    // that the cue. If either step up is missing, the cast gives null and nothing is recorded.
    void objectChanged (zek::Object& object, zek::Object&) override
    {
        if (auto* cue = dynamic_cast<Cue*> (object.getParent() != nullptr ? object.getParent()->getParent() : nullptr))
            order.add (cue->label.get());
    }

    juce::StringArray order;
};

/** Removes the cue at index from group when the first cue of the group starts playing. */
class CueTestRemover : public zek::View
{
public:
    // Needs a group that already has a cue, because the first one is dereferenced here.
    CueTestRemover (CompositeCue& g, int i) : group (g), index (i)   { attach (g.cues.getTypedElement (0)->transport.play); }

    // Runs from inside the group's own loop over its cues, which is the point: the list gets
    // shorter while playAllCues is walking it.
    void objectChanged (zek::Object&, zek::Object&) override     { group.cues.removeAt (index, true); }

    // Held by reference, so the group has to outlive this view.
    CompositeCue& group;
    int index;
};

class PalvoSDKCueTest : public AnimationTest
{
protected:
    // The installed cues go while their classes are still registered.
    ~PalvoSDKCueTest() override                     { service.dataSpace.clear(); }

    // As a member it is destroyed only after the destructor's body has run, so the classes outlast
    // the clearing of the data space above.
    const enginetest::ScopedTestClasses cueClasses { "CueTests",
        { zek::registerClass<CueTestClipClass> ("CueTestClip"),
          zek::registerClass<CueTestGroupClass> ("CueTestGroup") } };

    // Enables the point before writing it, because a disabled out point holds the target length
    // and not a value of its own.
    static void setPoint (zek::ObjectOption& option, double value)
    {
        option.enabled.setValue (true);
        dynamic_cast<zek::Real&> (*option.getValue()).setValueFromDouble (value);
    }

    /** A group of clips named after the letters of names; those in inactive are switched off. */
    CueTestGroup* makeGroup (const juce::String& names, const juce::String& inactive)
    {
        // The caller takes over the group. With names "abcd" and inactive "c" it gets four clips
        // in that order, the third switched off; an empty string gives a group without cues.
        auto* group = make<CueTestGroup> ("CueTestGroup", "group");

        for (auto letter : names)
        {
            auto* clip = make<CueTestClip> ("CueTestClip", juce::String::charToString (letter));
            clip->activation.setValue (inactive.containsChar (letter) ? zek::ActivationState::inactive : zek::ActivationState::active);
            group->cues.append (clip, true);
        }

        return group;
    }

    // Gives null if the cue at the index is not a test clip.
    static CueTestClip* clipOf (const CompositeCue& group, int index)
    {
        return dynamic_cast<CueTestClip*> (group.cues.getTypedElement (index));
    }

    // Lists the state numbers in cue order, inactive cues included. As the tests below show, 0 is
    // ready, 1 playing, 2 finalized and 3 paused, so "1 1 0 1" means that all but the third play.
    static juce::String statesOf (const CompositeCue& group)
    {
        juce::StringArray states;

        for (int i = 0; i < group.cues.getNumElements(); ++i)
            states.add (juce::String (group.cues.getTypedElement (i)->transport.getState()));

        return states.joinIntoString (" ");
    }
};

//==============================================================================
TEST_F (PalvoSDKCueTest, OnlyALengthNeitherZeroNorUnboundedIsFiniteAndLetsTheCueLoop)
{
    struct Case { double length; bool finite; };
    // Zero counts as not finite just like unbounded, while a length as short as 0.04 already
    // allows looping.
    const Case cases[] =
    {
        { 0.0, false },
        { 30.0, true },
        { 0.04, true },
        { CueTransport::unbounded, false },
    };

    std::unique_ptr<CueTestClip> clip (make<CueTestClip> ("CueTestClip"));
    ASSERT_NE (clip, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        clip->transport.length.setValue (c.length);
        // New for each row, so the declared length comes from this call and not from an earlier
        // one.
        CueTestDependencies dependencies;
        EXPECT_EQ (clip->hasFiniteLength (dependencies), c.finite);
        EXPECT_TRUE (dependencies.declared.contains (&clip->transport.length));
        EXPECT_EQ (clip->parameters.looping.isEditable(), c.finite) << "looping needs a finite length";
    }

    zek::IgnoreVariableDependenciesDeclarator ignored;
    // A plain cue takes its length from elsewhere than the user, whereas a timeline cue lets it be
    // edited.
    EXPECT_FALSE (clip->isLengthEditable (ignored));
    EXPECT_TRUE (std::unique_ptr<TimelineCue> (make<TimelineCue> ("TimelineCue"))->isLengthEditable (ignored));
}

// Follows one value along its path: the transport's length is copied to the parameters' target
// length, and the disabled out point takes it from there. The second length shows that this
// happens on later changes too.
TEST_F (PalvoSDKCueTest, TheTransportLengthBecomesTheTargetLengthAndTheOutPointFollows)
{
    std::unique_ptr<CueTestClip> clip (make<CueTestClip> ("CueTestClip"));
    clip->transport.length.setValue (30.0);
    EXPECT_EQ (clip->parameters.targetLength.getValue(), 30.0);
    EXPECT_EQ (clip->parameters.getOut(), 30.0) << "a disabled out point holds the target length";

    clip->transport.length.setValue (12.0);
    EXPECT_EQ (clip->parameters.targetLength.getValue(), 12.0);
}

TEST_F (PalvoSDKCueTest, MovingTheStartOfAReadyOrTheEndOfAFinalizedTransportMovesItsPosition)
{
    using S = AnimationState;
    struct Case { const char* what; int state; bool moveIn; bool inRendering; double expected; };
    // A ready transport waits at its in point and a finalized one at its out point, so only the
    // matching point moves the position. Finalized with length 10 it stands at 10: out to 8 takes
    // it along, in to 4 does not. The playing one stays at 2 even though 4 is now its start.
    const Case cases[] =
    {
        { "in of a ready transport", S::ready, true, true, 4.0 },
        { "out of a finalized transport", S::finalized, false, true, 8.0 },
        { "in of a playing transport", S::playing, true, true, 2.0 },
        { "out of a ready transport", S::ready, false, true, 0.0 },
        { "in of a finalized transport", S::finalized, true, true, 10.0 },
        { "in of a ready transport outside the rendering service", S::ready, true, false, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::unique_ptr<CueTestClip> clip (make<CueTestClip> ("CueTestClip"));
        auto& transport = clip->transport;
        transport.length.setValue (10.0);
        transport.setState (c.state, false);

        // Gives the playing transport a position that is neither the old start 0 nor the new one
        // 4, so staying put can be told from jumping.
        if (c.state == S::playing)
            transport.position.setValue (2.0);

        // A null pointer makes no service current, which stands for an edit made outside the
        // rendering service.
        const zek::Service::ScopedCurrent away (c.inRendering ? &service : nullptr);
        setPoint (c.moveIn ? clip->parameters.in : clip->parameters.out, c.moveIn ? 4.0 : 8.0);
        EXPECT_EQ (transport.position.getValue(), c.expected);
        EXPECT_EQ (transport.getState(), c.state);
    }
}

TEST_F (PalvoSDKCueTest, OlderDocumentsLoadPositionLengthSpeedAndLoopingIntoTheirNewPlaces)
{
    struct Case { const char* text; double position; double length; double speed; bool looping; int state; };
    // Each row stores values where older documents had them: position and length on the cue, speed
    // and looping on the transport or the cue. Values that a row leaves out must end at their
    // defaults, for example speed 1 in the last one, whose finalized transport also keeps its
    // stored position 2.
    const Case cases[] =
    {
        { "{position = 4, transport = {speed = 2}}", 4.0, 0.0, 2.0, false, AnimationState::ready },
        { "{length = 12, transport = {looping = true, speed = 0.5, state = \"paused\"}}", 0.0, 12.0, 0.5, true, AnimationState::paused },
        { "{speed = 3, looping = true}", 0.0, 0.0, 3.0, true, AnimationState::ready },
        { "{transport = {state = \"finalized\", position = 2}}", 2.0, 0.0, 1.0, false, AnimationState::finalized },
    };

    auto& context = service.getExecutionContext();
    // No service is current while loading, so the position is not moved to a start or end point
    // and the stored one can be compared.
    const zek::Service::ScopedCurrent away (nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        std::unique_ptr<CueTestClip> clip (make<CueTestClip> ("CueTestClip"));
        auto state = zek::State::readFromText (context, c.text, "test");
        ASSERT_TRUE (zek::loadObjectFromState (*clip, context, state, false));
        EXPECT_EQ (clip->transport.position.getValue(), c.position);
        EXPECT_EQ (clip->transport.length.getValue(), c.length);
        EXPECT_EQ (clip->parameters.speed.getValue(), c.speed);
        EXPECT_EQ (clip->parameters.looping.getValue(), c.looping);
        EXPECT_EQ (clip->transport.getState(), c.state);
    }

    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKCueTest, SpeedAndLoopingAreFoundOnThePlayParametersAndTimesBelowFollowTheTransportsTimeBase)
{
    std::unique_ptr<CueTestClip> clip (make<CueTestClip> ("CueTestClip"));
    // The cue answers for these two names although they belong to its parameters. This is not a
    // general forwarding: offset lives there as well and is not found.
    EXPECT_EQ (clip->findVariable ("looping"), &clip->parameters.looping);
    EXPECT_EQ (clip->findVariable ("speed"), &clip->parameters.speed);
    EXPECT_EQ (clip->findVariable ("transport"), &clip->transport);
    EXPECT_EQ (clip->findVariable ("offset"), nullptr);

    // The cue gives the times below it its transport's time base.
    auto* timeBase = clip->transport.timeBase.getTypedValue();
    ASSERT_NE (timeBase, nullptr);
    // Switched on before its rate is set; 30 over 1 then shows up as 30 frames per second in the
    // target length below the cue.
    clip->transport.timeBase.enabled.setValue (true);
    timeBase->setReduced (30, 1);
    EXPECT_EQ (clip->getTimeBase (clip->parameters), timeBase);
    EXPECT_EQ (clip->parameters.targetLength.getFrameRate(), 30.0);

    auto* cls = zek::findClass ("Cue");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getStringAttribute (nullptr, "mainValue", {}), "transport");
    EXPECT_TRUE (cls->getBooleanAttribute (nullptr, "keepNameInFriendlyNames", false));
}

// Drives the apply by hand, without frames, to see when the mark is set and when it is cleared.
TEST_F (PalvoSDKCueTest, TheContentFollowsEachTransportChangeOnceAndNeverFromInsideItsOwnApply)
{
    std::unique_ptr<CueTestClip> clip (make<CueTestClip> ("CueTestClip"));
    clip->reenter = true;
    clip->transport.length.setValue (10.0);
    // Drops whatever the setup has marked, so the first call below really has nothing to do.
    clip->clearNeedsApply();

    clip->applyTransportIfNeeded();
    EXPECT_TRUE (clip->applied.isEmpty()) << "nothing changed";

    clip->transport.setState (AnimationState::playing, true);
    ASSERT_TRUE (clip->needsApply());
    // During this call the clip calls back into the cue, and the next line calls it once more from
    // outside. Neither may add a second entry.
    clip->applyTransportIfNeeded();
    clip->applyTransportIfNeeded();
    EXPECT_EQ (clip->applied.joinIntoString (" "), "1@0#0") << "once, the call from inside doing nothing";
    EXPECT_FALSE (clip->needsApply());

    clip->parameters.playMode.setValue (CuePlayMode::backward);
    clip->applyTransportIfNeeded();
    EXPECT_EQ (clip->applied.size(), 2) << "an edit of the parameters asks for it too";
}

// Uses an installed cue and whole frames, so that the order of the two steps within a frame
// becomes visible.
TEST_F (PalvoSDKCueTest, EachFrameAppliesTheLastChangeThenThePlayerStepsTheCue)
{
    auto* clip = make<CueTestClip> ("CueTestClip", "clip");
    clip->transport.length.setValue (10.0);
    install (clip);
    ASSERT_TRUE (clip->isActive());
    EXPECT_EQ (clip->lookAhead.transport.get(), &clip->transport) << "preload binds the player to the cue's transport";

    clip->transport.setState (AnimationState::playing, true);
    runFrame();
    // Position 0 in the entry of frame 1 shows that the content was given the transport as it
    // stood before the player's first step.
    EXPECT_EQ (clip->applied.joinIntoString (" "), "1@0#1");
    EXPECT_EQ (clip->transport.lookAhead.get(), &clip->lookAhead) << "the player stepped the transport";
    EXPECT_EQ (clip->parameters.targetLength.getValue(), 10.0);

    // The player has worked on the transport in the first frame, and that alone must not ask for
    // another apply.
    runFrame();
    EXPECT_EQ (clip->applied.size(), 1) << "no change, nothing applied";
}

TEST_F (PalvoSDKCueTest, ADeactivationThatResetsAppliesTheTransportAtOnce)
{
    // The transport is paused just before the deactivation: what is applied at once is the reset
    // when there is one, else the pause; the other modes leave it to a frame that will not come.
    struct Case { int resetEvent; int launchMode; const char* applied; };
    // Both conditions count: only the launch mode that restarts with activation, together with a
    // reset event other than none, applies at once. With atActivation the reset has come first,
    // giving state 0; with atPreload the pause is still there, giving state 3.
    const Case cases[] =
    {
        { ResetEvent::atActivation, AnimationLaunchMode::restartWithActivation, "0@0#0" },
        { ResetEvent::atPreload, AnimationLaunchMode::restartWithActivation, "3@0#0" },
        { ResetEvent::none, AnimationLaunchMode::restartWithActivation, "" },
        { ResetEvent::atActivation, AnimationLaunchMode::manual, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.resetEvent) + " " + juce::String (c.launchMode));
        auto* clip = make<CueTestClip> ("CueTestClip", "clip");
        clip->transport.length.setValue (10.0);
        clip->parameters.resetEvent.setValue (c.resetEvent);
        clip->parameters.launchMode.setValue (c.launchMode);
        install (clip);
        // Uses up the apply left pending by the setup and forgets what it recorded, so that only
        // the deactivation can add an entry.
        clip->applyTransportIfNeeded();
        clip->applied.clear();

        clip->transport.setState (AnimationState::paused, true);
        clip->activation.setValue (zek::ActivationState::inactive);
        ASSERT_FALSE (clip->isActive());
        EXPECT_EQ (clip->applied.joinIntoString (" "), c.applied);
        // Removes the clip before the next row installs another one of the same name.
        service.dataSpace.clear();
    }
}

//==============================================================================
TEST_F (PalvoSDKCueTest, AGroupResetsItsCuesLastToFirstAndLeavesInactiveCuesAlone)
{
    using S = AnimationState;
    // The third of the four clips is inactive, and the state lists below follow it through each
    // command.
    std::unique_ptr<CueTestGroup> group (makeGroup ("abcd", "c"));
    EXPECT_TRUE (group->hasActiveCue());
    EXPECT_FALSE (group->isAnyCuePlaying());
    EXPECT_TRUE (group->isAnyCueUnfinished());

    group->playAllCues();
    EXPECT_EQ (statesOf (*group), "1 1 0 1");
    EXPECT_TRUE (group->isAnyCuePlaying());

    group->pauseAllCues();
    EXPECT_EQ (statesOf (*group), "3 3 0 3");
    EXPECT_FALSE (group->isAnyCuePlaying());

    group->finalizeAllCues();
    EXPECT_EQ (statesOf (*group), "2 2 0 2");
    EXPECT_FALSE (group->isAnyCueUnfinished()) << "the inactive cue is not waited for";

    // Declared after the group and therefore destroyed before the cues it is attached to.
    CueTestResetOrder resets;

    for (int i = 0; i < group->cues.getNumElements(); ++i)
        resets.watch (*group->cues.getTypedElement (i));

    // Puts the inactive cue into the playing state by hand. The group must neither count it as
    // playing nor reset it, so its 1 survives in the last state list.
    group->cues.getTypedElement (2)->transport.setState (S::playing, false);
    EXPECT_FALSE (group->isAnyCuePlaying()) << "an inactive cue plays for nobody";

    group->resetAllCues();
    // Runs from the last cue to the first and leaves out the inactive c.
    EXPECT_EQ (resets.order.joinIntoString (" "), "d b a");
    EXPECT_EQ (statesOf (*group), "0 0 1 0");

    std::unique_ptr<CueTestGroup> off (makeGroup ("xy", "xy"));
    EXPECT_FALSE (off->hasActiveCue());
    EXPECT_FALSE (off->isAnyCueUnfinished());
}

TEST_F (PalvoSDKCueTest, ACueThatLeavesTheGroupWhileItPlaysIsLeftAlone)
{
    std::unique_ptr<CueTestGroup> group (makeGroup ("ab", ""));
    // Starting a removes b, which the loop in playAllCues has yet to reach. Afterwards one cue is
    // left and plays, and the removed one must not be touched.
    CueTestRemover remover (*group, 1);
    group->playAllCues();
    ASSERT_EQ (group->cues.getNumElements(), 1);
    EXPECT_EQ (statesOf (*group), "1");
}

TEST_F (PalvoSDKCueTest, AGroupReferencesAndAnimatesWhatItsCuesDoAndNothingOfItsOwn)
{
    // The elements are declared before the groups that point to them, so they are destroyed after
    // them.
    std::unique_ptr<elementtest::ElementTestLeaf> first (make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "first"));
    std::unique_ptr<elementtest::ElementTestLeaf> second (make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "second"));
    std::unique_ptr<elementtest::ElementTestLeaf> own (make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "own"));

    std::unique_ptr<CueTestGroup> empty (makeGroup ("", ""));
    empty->own.set (own.get(), true);
    CueTestDependencies dependencies;
    EXPECT_FALSE (empty->animatesElement (*own, true, dependencies));
    // An empty group still declares its list of cues, so an answer of false can be reconsidered
    // once a cue is added.
    EXPECT_TRUE (dependencies.declared.contains (&empty->cues));

    std::unique_ptr<CueTestGroup> group (makeGroup ("ab", "b"));
    group->own.set (own.get(), true);
    // Clip a refers to second, and clip b to first and then second. Collected in cue order without
    // duplicates, this gives second, first.
    clipOf (*group, 0)->target.set (second.get(), true);
    clipOf (*group, 1)->target.set (first.get(), true);
    clipOf (*group, 1)->other.set (second.get(), true);

    zek::ObjectSelection referenced;
    group->collectReferencedElements (referenced);
    ASSERT_EQ (referenced.getNumSelected(), 2);
    EXPECT_EQ (referenced.get (0), second.get());
    EXPECT_EQ (referenced.get (1), first.get());

    zek::IgnoreVariableDependenciesDeclarator ignored;
    // No clip has a function element in this test, so the answer rests on what the cues reference
    // and not on a function being there.
    EXPECT_TRUE (group->animatesElement (*first, false, ignored)) << "an inactive child still animates";
    EXPECT_FALSE (group->animatesElement (*own, false, ignored));
}

// Nests a group in a group, with a clip in the inner one. Only the outermost cue keeps an editable
// speed; the inner group loses its own although it is a composite itself.
TEST_F (PalvoSDKCueTest, SpeedIsTheGroupsForEveryCueBelowIt)
{
    std::unique_ptr<CueTestGroup> outer (makeGroup ("", ""));
    auto* inner = make<CueTestGroup> ("CueTestGroup", "inner");
    outer->cues.append (inner, true);
    auto* deep = make<CueTestClip> ("CueTestClip", "deep");
    inner->cues.append (deep, true);

    EXPECT_TRUE (outer->parameters.speed.isEditable());
    EXPECT_FALSE (inner->parameters.speed.isEditable());
    EXPECT_FALSE (deep->parameters.speed.isEditable()) << "a composite two levels up";
}

TEST_F (PalvoSDKCueTest, MergingAsksForTheFunctionOfEachReferencedElementInOrder)
{
    std::unique_ptr<elementtest::ElementTestLeaf> first (make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "first"));
    std::unique_ptr<elementtest::ElementTestLeaf> second (make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "second"));
    std::unique_ptr<CueTestClip> clip (make<CueTestClip> ("CueTestClip"));
    std::unique_ptr<elementtest::ElementTestLeaf> function (make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "function"));
    clip->target.set (first.get(), true);
    clip->other.set (second.get(), true);
    // Only the target gets this function, while the other reference is answered with null. The
    // merge still succeeds and still asks for both, in the order target, other.
    clip->functionElement = function.get();

    std::unique_ptr<TimelineCue> timeline (make<TimelineCue> ("TimelineCue"));
    EXPECT_TRUE (clip->mergeInto (service.getExecutionContext(), *timeline));
    ASSERT_EQ (clip->asked.size(), 2);
    EXPECT_EQ (clip->asked[0], first.get());
    EXPECT_EQ (clip->asked[1], second.get());
}

} // namespace
} // namespace palvo::animationtest
