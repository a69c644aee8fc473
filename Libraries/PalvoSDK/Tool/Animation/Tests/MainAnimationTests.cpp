/*
 * Checks how an element reaches its main animation: by the variable names "transport" and
 * "timeline", by the lookup functions, as the source of a time base for cues in its bank, and
 * after an earlier stored form is loaded. The holder supplies an element with such a pointer,
 * child elements and a switch that hides the pointer. The fixture keeps the holder's class
 * registered while a test runs and turns text or states into load calls on an object. Tests that
 * need a round trip export a state, edit it and load it back into the same holder.
 */
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/FootageCue.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <memory>

namespace palvo::animationtest
{
namespace
{

/** An element with a main animation and elements of its own; its main animation can be hidden. */
class MainAnimationTestHolder : public MainAnimationElement<AnnotatedElement>
{
public:
    // The vector is a plain member, so its place below the holder has to be set by hand.
    MainAnimationTestHolder()                       { children.setParent (this); }

    zek::OwnedVector<Element> children;
    bool mainAnimationHidden = false;

    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override
    {
        // The comparison is by address, so the flag hides this holder's own pointer and nothing
        // else; other variables still get the base class's answer.
        if (&variable == &mainAnimation && mainAnimationHidden)
            return false;

        return MainAnimationElement<AnnotatedElement>::isVariableVisible (variable, declarator);
    }
};

class MainAnimationTestHolderClass : public zek::CppClassOf<MainAnimationTestHolder, MainAnimationTestHolderClass>
{
public:
    // The declared variable name matters beyond this class: the test of older timelines searches
    // an exported state for "mainAnimation" and renames that entry.
    MainAnimationTestHolderClass()
        : CppClassOf ({ "AnnotatedElement", false, {},
                        { ZEK_VARIABLE (MainAnimationTestHolder, mainAnimation, "MainAnimationOwnedPointer", false),
                          ZEK_VARIABLE (MainAnimationTestHolder, children, "OwnedVector(Element)", false) } }) {}
};

class PalvoSDKMainAnimationTest : public AnimationTest
{
protected:
    // A destructor body runs before the members are destroyed, so installed holders are gone while
    // mainAnimationClasses still keeps their class registered.
    ~PalvoSDKMainAnimationTest() override          { service.dataSpace.clear(); }

    /** Loads stored into object as a stored document gives it. */
    bool loadState (zek::Object& object, const zek::StatePtr& stored)
    {
        // A null state counts as a failed load, which lets loadText pass on the parser's result
        // unchecked.
        return stored != nullptr && zek::loadObjectFromState (object, service.getExecutionContext(), stored, false);
    }

    bool loadText (zek::Object& object, const juce::String& text)
    {
        return loadState (object, zek::State::readFromText (service.getExecutionContext(), text, "test"));
    }

    const enginetest::ScopedTestClasses mainAnimationClasses { "MainAnimationTests",
        { zek::registerClass<MainAnimationTestHolderClass> ("MainAnimationTestHolder") } };
};

TEST_F (PalvoSDKMainAnimationTest, TransportAndTimelineResolveThroughTheMainAnimation)
{
    std::unique_ptr<MainAnimationTestHolder> holder (make<MainAnimationTestHolder> ("MainAnimationTestHolder"));
    auto& pointer = holder->mainAnimation;
    EXPECT_EQ (pointer.getClass(), MainAnimationOwnedPointer::getStaticClass());
    EXPECT_FALSE (pointer.isSet());

    // Empty: neither name resolves, and the time base is none.
    EXPECT_EQ (holder->findVariable ("transport"), nullptr);
    EXPECT_EQ (holder->findVariable ("timeline"), nullptr);
    EXPECT_EQ (holder->getTimeBase (*holder), nullptr);

    auto* timeline = make<TimelineCue> ("TimelineCue");
    // The pointer owns what it is given, so the test never deletes the timeline, and it finishes
    // all checks on it before the cue takes its place.
    pointer.set (timeline, true);
    EXPECT_EQ (holder->findVariable ("transport"), &timeline->transport);
    EXPECT_EQ (holder->findVariable ("timeline"), timeline);
    EXPECT_EQ (holder->findVariable ("label"), &holder->label) << "other names as the element";
    // The holder answers with the very time base object of the animation's transport, not with an
    // equal one.
    EXPECT_EQ (holder->getTimeBase (*holder), timeline->transport.timeBase.getValue());

    // A plain cue answers "transport" but not "timeline".
    auto* cue = make<FootageCue> ("FootageCue");
    pointer.set (cue, true);
    EXPECT_EQ (holder->findVariable ("transport"), &cue->transport);
    EXPECT_EQ (holder->findVariable ("timeline"), nullptr);
    EXPECT_EQ (holder->getTimeBase (*holder), cue->transport.timeBase.getValue());
}

TEST_F (PalvoSDKMainAnimationTest, TheMainAnimationIsFoundOnlyThroughAVisiblePointerOfAnElement)
{
    std::unique_ptr<MainAnimationTestHolder> holder (make<MainAnimationTestHolder> ("MainAnimationTestHolder"));
    auto* timeline = make<TimelineCue> ("TimelineCue");
    holder->mainAnimation.set (timeline, true);

    EXPECT_EQ (getMainAnimationPointer (*holder), &holder->mainAnimation);
    EXPECT_EQ (getMainAnimation (*holder), timeline);
    // The cast picks the overload for a plain object pointer, which has to cope with objects that
    // are no elements and with null; both give null below.
    EXPECT_EQ (getMainAnimation (static_cast<zek::Object*> (holder.get())), timeline);
    EXPECT_EQ (getMainAnimation (&holder->label), nullptr) << "no element";
    EXPECT_EQ (getMainAnimation (static_cast<zek::Object*> (nullptr)), nullptr);
    EXPECT_EQ (getMainAnimationPointer (*timeline), nullptr) << "no variable of that name";

    // The pointer still holds the timeline here. Hiding alone makes both lookups answer as if
    // there were no main animation.
    holder->mainAnimationHidden = true;
    EXPECT_EQ (getMainAnimationPointer (*holder), nullptr);
    EXPECT_EQ (getMainAnimation (*holder), nullptr);
}

TEST_F (PalvoSDKMainAnimationTest, ACueInTheElementsBankTakesTheMainTimelinesTimeBase)
{
    auto* holder = install (make<MainAnimationTestHolder> ("MainAnimationTestHolder"));
    auto* timeline = make<TimelineCue> ("TimelineCue");
    holder->mainAnimation.set (timeline, true);
    auto* mainRate = dynamic_cast<VideoTimeBase*> (timeline->transport.timeBase.getValue());
    ASSERT_NE (mainRate, nullptr);
    // The rate is set on the main timeline alone; the cue below gets no rate of its own, so 30 and
    // 1 must travel from here.
    mainRate->p.setValue (30);
    mainRate->q.setValue (1);

    auto* bank = make<AnimationBank> ("AnimationBank");
    holder->tools.append (bank, true);
    auto* cue = make<FootageCue> ("FootageCue");
    bank->animations.append (cue, true);

    // The cue lies in the bank, and the bank among the holder's tools, so the question has to
    // climb from the cue to the holder and then go down into its main animation.
    auto* rate = dynamic_cast<VideoTimeBase*> (cue->transport.getTimeBase (*cue));
    ASSERT_NE (rate, nullptr);
    EXPECT_EQ (rate->p.getValue(), 30);
    EXPECT_EQ (rate->q.getValue(), 1);
}

TEST_F (PalvoSDKMainAnimationTest, AnOlderTimelineThatAnimatesNothingLeavesNoMainAnimation)
{
    auto* holder = install (make<MainAnimationTestHolder> ("MainAnimationTestHolder"));

    // Without tracks: loaded in place of the earlier animation, then dropped.
    holder->mainAnimation.set (make<TimelineCue> ("TimelineCue", "Earlier"), true);
    // Cleared after the setup, so that the check for an empty report concerns the load alone.
    reports.clear();
    EXPECT_TRUE (loadText (*holder, "{timeline = {label = \"Old\"}}"));
    EXPECT_FALSE (holder->mainAnimation.isSet());
    EXPECT_EQ (reports.joinIntoString ("\n"), "");

    // A timeline that fails to load leaves none either, and the load fails.
    holder->mainAnimation.set (make<TimelineCue> ("TimelineCue", "Earlier"), true);
    // The text itself does parse: had readFromText given null, loadState would have returned
    // before touching the holder, and "Earlier" would still be set. The failure therefore comes
    // while the timeline is loaded.
    EXPECT_FALSE (loadText (*holder, "{timeline = {label = \"Old\", 3}}"));
    EXPECT_FALSE (holder->mainAnimation.isSet());

    // A stored "timeline" that is no variables State takes the element's own way, which finds the
    // main timeline under that name: it keeps its place and refuses the value.
    auto* current = make<TimelineCue> ("TimelineCue", "Current");
    holder->mainAnimation.set (current, true);
    reports.clear();
    EXPECT_FALSE (loadText (*holder, "{timeline = 3}"));
    EXPECT_EQ (holder->mainAnimation.get(), current);
    // The exact message shows who received the value: the 3 reached the load of the current
    // timeline and was refused there.
    EXPECT_EQ (reports.joinIntoString ("\n"), "error: Unexpected state type (in TimelineCue::load())");
}

TEST_F (PalvoSDKMainAnimationTest, AnOlderTimelineWithTracksBecomesTheMainAnimationWithThem)
{
    auto* holder = install (make<MainAnimationTestHolder> ("MainAnimationTestHolder"));
    auto* child = make<MainAnimationTestHolder> ("MainAnimationTestHolder", "child");
    holder->children.append (child, true);

    auto* timeline = make<TimelineCue> ("TimelineCue", "Old");
    holder->mainAnimation.set (timeline, true);
    auto* track = make<ElementTrack> ("ElementTrack");
    // The element is the key of the track as well as its target, so both references have to
    // survive the export and the load.
    timeline->elementTracks.setValue (*child, track, true);
    track->target.target.set (child, true);

    // Stored as older versions did: the timeline's own variables under "timeline", no main animation.
    const auto stored = zek::Object::exportState (*holder, false, false);
    ASSERT_NE (stored, nullptr);
    const auto index = stored->indexOfVariable ("mainAnimation");
    ASSERT_GE (index, 0);
    // The entry is rewritten in place, so the index stays valid for the renaming. Its value
    // changes from the state of the pointer to the state of the timeline itself.
    stored->setVariableValue (index, zek::Object::exportState (*timeline, false, false));
    stored->setVariableName (index, "timeline");

    // Emptied before loading, so that whatever is found afterwards comes from the stored state.
    // The earlier timeline and track pointers must not be used from here on.
    holder->mainAnimation.set (nullptr, true);
    reports.clear();
    ASSERT_TRUE (loadState (*holder, stored));
    EXPECT_EQ (reports.joinIntoString ("\n"), "");

    auto* loaded = dynamic_cast<TimelineCue*> (holder->mainAnimation.get());
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->label.get(), "Old");
    ASSERT_EQ (loaded->elementTracks.size(), 1u);
    // The child is fetched again instead of reusing the earlier pointer, so the test does not rely
    // on loading keeping the same object.
    auto* loadedChild = holder->children.getTypedElement (0);
    ASSERT_NE (loadedChild, nullptr);
    // Looking up by the child now in the vector proves that the key was resolved to that element
    // and not to a stray copy.
    auto* loadedTrack = loaded->elementTracks.findValue (*loadedChild);
    ASSERT_NE (loadedTrack, nullptr) << "the track keeps its element";
    EXPECT_EQ (holder->findVariable ("timeline"), loaded);
    EXPECT_EQ (holder->getTimeBase (*holder), loaded->transport.timeBase.getValue());
}

} // namespace
} // namespace palvo::animationtest
