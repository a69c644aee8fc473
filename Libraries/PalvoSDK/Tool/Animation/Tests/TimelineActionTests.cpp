// The actions of time markers: content, cue, end, goto, loop and trigger, their presets and the
// four enumerations they use.

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "PalvoSDK/Tool/Animation/TimelinePosition.h"
#include "PalvoSDK/Type/Document.h"
#include "Zek/Core/Accessor.h"

#include <memory>

namespace palvo::animationtest
{
namespace
{

/** A layer with a cue transport of its own. */
class TimelineActionTestLayer : public Layer
{
public:
    // The transport is a plain member, so the parent link set here is what connects it to its
    // layer in the object tree.
    TimelineActionTestLayer()                       { transport.setParent (this); }
    CueTransport transport;

    // The empty body leaves both flags exactly as the caller passed them, so this layer reports no
    // kind of content.
    void collectContentKinds (bool&, bool&) override                { }
};

// Describes the layer to the class registry: derived from "Layer", with the transport published as
// a variable under its member name. The fixture registers it as "TimelineActionTestLayer", and
// tests must create the layer by that same string.
class TimelineActionTestLayerClass : public zek::CppClassOf<TimelineActionTestLayer, TimelineActionTestLayerClass>
{
public:
    TimelineActionTestLayerClass()
        : CppClassOf ({ "Layer", false, {}, { ZEK_VARIABLE (TimelineActionTestLayer, transport, "CueTransport", false) } }) {}
};

/** Stands for a document: the elements of its content are its top elements. */
class TimelineActionTestDocument : public zek::Object, public DocumentMarker
{
public:
    // Elements appended to the list reach the document through this parent link, because the list
    // is a member and has no parent until one is set.
    TimelineActionTestDocument()                    { content.setParent (this); }
    zek::OwnedVector<Element> content;
};

// Derives from "Object", not from "Element" or "Layer". What makes the instance a document is the
// DocumentMarker base of the C++ class.
class TimelineActionTestDocumentClass : public zek::CppClassOf<TimelineActionTestDocument, TimelineActionTestDocumentClass>
{
public:
    TimelineActionTestDocumentClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (TimelineActionTestDocument, content, "OwnedVector(Element)", false) } }) {}
};

// Holds a timeline of its own that is not installed in the data space. Tests put markers on it and
// call their actions directly, so no frame has to run and the play head need not be at the marker.
class PalvoSDKTimelineActionTest : public AnimationTest
{
protected:
    PalvoSDKTimelineActionTest()
    {
        // The classes registered by actionClasses are already in place here, since members are
        // initialised before the constructor body runs.
        timeline.reset (make<TimelineCue> ("TimelineCue"));
        // Ten is the position the tests expect after a finalize, and all marker positions used on
        // this timeline lie below it.
        timeline->transport.length.setValue (10.0);
    }

    // What the data space holds goes before this fixture's classes do.
    ~PalvoSDKTimelineActionTest() override          { service.dataSpace.clear(); }

    /** A marker with action, appended to the timeline. */
    TimeMarker& addMarker (const juce::String& name, double position, TimelineAction* action)
    {
        // The new marker is handed to the timeline's list and the caller gets only a reference,
        // which is good for as long as the marker stays in that list. A null action is allowed and
        // gives a plain marker that can serve as a jump target.
        auto* marker = new TimeMarker (name, position, false);
        marker->action.set (action, false);
        timeline->timeMarkers.append (marker, true);
        return *marker;
    }

    // Executes the marker's action as if the play head had reached it, passing this timeline's own
    // markers and transport. The marker must have an action, because the pointer is used without a
    // check.
    void run (TimeMarker& marker)
    {
        marker.action->execute (timeline->timeMarkers, marker, timeline->transport);
    }

    // Declared before the timeline on purpose: members are destroyed in reverse order, so the
    // timeline goes first and the test classes are still registered while it is torn down.
    const enginetest::ScopedTestClasses actionClasses { "TimelineActionTests",
        { zek::registerClass<TimelineActionTestLayerClass> ("TimelineActionTestLayer"),
          zek::registerClass<TimelineActionTestDocumentClass> ("TimelineActionTestDocument"),
          zek::registerClass<elementtest::AnimatedHolderClass> ("TimelineActionTestAnimatedHolder") } };

    // Owned by the fixture, so clearing the data space in the destructor does not touch it; it is
    // destroyed after the destructor body.
    std::unique_ptr<TimelineCue> timeline;
};

//==============================================================================
TEST_F (PalvoSDKTimelineActionTest, TheEnumerationsListTheirElementsInOrderWithTheContentLabels)
{
    // The position of a name in its list is the index and the value expected of that element, so
    // the order of the names matters.
    struct Case { const char* enumeration; juce::StringArray names; };
    const Case cases[] =
    {
        { "ContentAction", { "preload", "launch", "pause", "play", "stop", "unload", "custom" } },
        { "EndAction", { "finalize", "finalizeAndDeactivate", "finalizeDeactivateAndUnload" } },
        { "LoopTerminationBehavior", { "seek", "finishLoopAndContinue" } },
        { "TransportAction", { "rewind", "rewindAndPlay", "play", "pause", "finalize", "previous", "next" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.enumeration);
        // The cast gives null both for a name that is not registered and for a class that is not
        // an enumeration, and the assertion below stops the test before the pointer is used.
        auto* cls = dynamic_cast<zek::EnumerationClass*> (zek::findClass (c.enumeration));
        ASSERT_NE (cls, nullptr);
        // Comparing the counts first catches an added element, which the loop over the expected
        // names would never look at.
        ASSERT_EQ (cls->getNumElements(), c.names.size());

        for (int i = 0; i < c.names.size(); ++i)
        {
            // Index and value are checked separately. "stop", for example, is the fifth name of
            // ContentAction, so it must be found at index 4 and must also carry the value 4.
            EXPECT_EQ (cls->findElementByName (c.names[i]), i);
            EXPECT_EQ (cls->getElementValue (i), i);
        }
    }

    auto* content = dynamic_cast<zek::EnumerationClass*> (zek::findClass ("ContentAction"));
    // The label is separate from the name: the element found as "pause" is shown as "Break", and
    // "play" as "Continue".
    EXPECT_EQ (content->getElementLabel (ContentAction::pause, "us-en"), "Break");
    EXPECT_EQ (content->getElementLabel (ContentAction::play, "us-en"), "Continue");
}

TEST_F (PalvoSDKTimelineActionTest, TransportActionsChangeTheStateOnlyWhenItChangesAndFireItsTrigger)
{
    using S = AnimationState;
    using T = TransportAction;
    // Each row gives the starting state and the action, then the state, the position and the
    // triggers expected afterwards. The triggers are one string in firing order, so "reset, play"
    // means that the rewind fires before the play. From ready, rewindAndPlay fires just "play",
    // because the transport is already rewound; play on a playing transport fires nothing.
    struct Case { int from; int action; int state; double position; const char* fired; };
    const Case cases[] =
    {
        { S::paused, T::rewind, S::ready, 0.0, "reset" },
        { S::paused, T::rewindAndPlay, S::playing, 0.0, "reset, play" },
        { S::ready, T::rewindAndPlay, S::playing, 0.0, "play" },
        { S::paused, T::play, S::playing, 4.0, "play" },
        { S::playing, T::play, S::playing, 4.0, "" },
        { S::playing, T::pause, S::paused, 4.0, "pause" },
        { S::playing, T::finalize, S::finalized, 10.0, "finalize" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " " + juce::String (c.action));
        auto& transport = timeline->transport;
        // The starting state is set before the spy exists, so nothing this call may fire is
        // counted. A ready transport starts at 0 and the others at 4, which lets a rewind be told
        // from an action that keeps the position.
        transport.synchronize (c.from, c.from == S::ready ? 0.0 : 4.0, nullptr, 0);
        AnimationTriggerSpy spy (transport);
        TimelineAction::applyTransportAction (c.action, transport);
        EXPECT_EQ (transport.getState(), c.state);
        EXPECT_EQ (transport.position.getValue(), c.position);
        EXPECT_EQ (spy.take(), c.fired);
    }

    // previous and next jump between markers.
    timeline->timeMarkers.append (new TimeMarker ("six", 6.0, false), true);
    // From 2, next finds the marker at 6. From there previous finds nothing, since the marker
    // under the play head does not count as one before it, and the position stays at 6 instead of
    // falling to 0.
    timeline->transport.synchronize (S::paused, 2.0, nullptr, 0);
    TimelineAction::applyTransportAction (T::next, timeline->transport);
    EXPECT_EQ (timeline->transport.position.getValue(), 6.0);
    TimelineAction::applyTransportAction (T::previous, timeline->transport);
    EXPECT_EQ (timeline->transport.position.getValue(), 6.0) << "no marker before";
}

//==============================================================================
TEST_F (PalvoSDKTimelineActionTest, AContentActionsPresetFillsItsOptionsAndOnlyCustomLeavesThemEditable)
{
    // Created through the registry and attached to nothing, so the unique_ptr has to delete it.
    std::unique_ptr<ContentTimelineAction> action (dynamic_cast<ContentTimelineAction*> (zek::findClass ("ContentTimelineAction")->createObject()));
    ASSERT_NE (action, nullptr);
    // A fresh action already carries the result of its launch preset: both options are on, with
    // activate and rewindAndPlay as their values.
    EXPECT_EQ (action->action.getValue(), ContentAction::launch);
    EXPECT_TRUE (action->activation.isEnabled());
    EXPECT_EQ (action->activation.getTypedValue()->getValue(), ActivationAction::activate);
    EXPECT_TRUE (action->transport.isEnabled());
    EXPECT_EQ (action->transport.getTypedValue()->getValue(), TransportAction::rewindAndPlay);
    EXPECT_FALSE (action->activation.isEditable());

    // The rows run in order on one action, so each expected value depends on the rows above it. A
    // preset that turns an option off leaves the option's value alone: stop keeps rewindAndPlay
    // from the launch default, and play keeps the unload value that the row before it stored.
    // Reordering the rows changes what must be expected.
    struct Case { int preset; bool activationOn; int activation; bool transportOn; int transport; };
    const Case cases[] =
    {
        { ContentAction::stop, true, ActivationAction::deactivate, false, TransportAction::rewindAndPlay },
        { ContentAction::pause, false, ActivationAction::deactivate, true, TransportAction::pause },
        { ContentAction::preload, true, ActivationAction::preload, true, TransportAction::rewind },
        { ContentAction::unload, true, ActivationAction::unload, false, TransportAction::rewind },
        { ContentAction::play, false, ActivationAction::unload, true, TransportAction::play },
        { ContentAction::custom, false, ActivationAction::unload, true, TransportAction::play },  // unchanged
        { ContentAction::launch, true, ActivationAction::activate, true, TransportAction::rewindAndPlay },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset);
        // Assigning the preset is all it takes; the two options must have followed by the time the
        // next line reads them.
        action->action.setValue (c.preset);
        EXPECT_EQ (action->activation.isEnabled(), c.activationOn);
        EXPECT_EQ (action->activation.getTypedValue()->getValue(), c.activation);
        EXPECT_EQ (action->transport.isEnabled(), c.transportOn);
        EXPECT_EQ (action->transport.getTypedValue()->getValue(), c.transport);
        // Custom is the one preset that opens the option for editing; under the others the preset
        // decides its value.
        EXPECT_EQ (action->transport.isEditable(), c.preset == ContentAction::custom);
    }

    // Under a silent update (a load) the preset fills in nothing.
    {
        // The guard lasts until the closing brace, so the assignment below is made while the
        // action counts as loading.
        const zek::ScopedLoadingState loading (*action);
        action->action.setValue (ContentAction::stop);
    }

    // The last row left the launch preset in force with the transport option on. A working stop
    // preset would have turned it off, so finding it still on shows that nothing was filled in.
    EXPECT_TRUE (action->transport.isEnabled());
}

TEST_F (PalvoSDKTimelineActionTest, ANewContentActionLaunchesItsLayerAndStopDeactivatesIt)
{
    auto* layer = install (make<TimelineActionTestLayer> ("TimelineActionTestLayer"));
    ASSERT_NE (layer, nullptr);
    layer->transport.length.setValue (20.0);
    // Paused at 4 and, on the next line, inactive: the opposite of what a launch produces, so each
    // of the three expectations after the run needs a real change.
    layer->transport.synchronize (AnimationState::paused, 4.0, nullptr, 0);
    layer->activation.setValue (zek::ActivationState::inactive);

    // Keeps its default action, launch, which means activate together with rewindAndPlay.
    auto* action = new ContentTimelineAction();
    action->content.set (layer, false);
    auto& marker = addMarker ("go", 1.0, action);

    run (marker);
    EXPECT_EQ (layer->activation.getValue(), zek::ActivationState::active);
    EXPECT_TRUE (layer->transport.isPlaying());
    EXPECT_EQ (layer->transport.position.getValue(), 0.0) << "rewound, then played";

    // Outside a loading state the assignment refills the options: activation becomes deactivate
    // and the transport option goes off. That is why the layer's transport goes on playing after
    // the run.
    action->action.setValue (ContentAction::stop);
    run (marker);
    EXPECT_EQ (layer->activation.getValue(), zek::ActivationState::inactive);
    EXPECT_TRUE (layer->transport.isPlaying()) << "the transport option is off";

    // Unload goes one step further than stop and is checked on the layer's loading state rather
    // than on its activation.
    action->action.setValue (ContentAction::unload);
    run (marker);
    EXPECT_EQ (layer->loading.getValue(), zek::ActivationState::inactive);

    // A layer that is gone: nothing.
    action->content.set (nullptr, false);
    // With no content the action must return quietly, which the empty list of reports confirms.
    run (marker);
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

//==============================================================================
TEST_F (PalvoSDKTimelineActionTest, AnEndMarkerFinalizesAndStopsTheElementThatHoldsTheTimelineButNeverADocumentsTop)
{
    auto* holder = install (make<elementtest::AnimatedHolder> ("TimelineActionTestAnimatedHolder"));
    ASSERT_NE (holder, nullptr);
    auto* held = make<TimelineCue> ("TimelineCue");
    held->transport.length.setValue (10.0);
    // The end action receives just the marker list, the marker and the transport, so it has to get
    // from those to the holder. Placing the timeline in the holder's mainAnimation provides that
    // connection.
    holder->mainAnimation.set (held, true);

    auto* end = new EndTimelineAction();
    // The default would also deactivate the holder, so the test switches to plain finalize first
    // to see the transport change on its own.
    EXPECT_EQ (end->action.getValue(), EndAction::finalizeAndDeactivate);
    end->action.setValue (EndAction::finalize);
    auto* marker = new TimeMarker ("end", 5.0, false);
    marker->action.set (end, false);
    held->timeMarkers.append (marker, true);

    held->transport.synchronize (AnimationState::playing, 5.0, nullptr, 0);
    end->execute (held->timeMarkers, *marker, held->transport);
    EXPECT_EQ (held->transport.getState(), (int) AnimationState::finalized);
    EXPECT_EQ (holder->activation.getValue(), zek::ActivationState::active) << "finalize only";
    EXPECT_EQ (holder->loading.getValue(), zek::ActivationState::active);

    // The transport is already finalized by the first call, and the holder must still be
    // deactivated and unloaded. Those steps therefore do not depend on the transport changing its
    // state.
    end->action.setValue (EndAction::finalizeDeactivateAndUnload);
    end->execute (held->timeMarkers, *marker, held->transport);
    EXPECT_EQ (holder->activation.getValue(), zek::ActivationState::inactive);
    EXPECT_EQ (holder->loading.getValue(), zek::ActivationState::inactive);
    EXPECT_NE (held->activation.getValue(), zek::ActivationState::inactive) << "the holder is stopped, not the timeline";

    // The same holder as a document's top content: only the transport is finalized.
    std::unique_ptr<TimelineActionTestDocument> document (dynamic_cast<TimelineActionTestDocument*> (
        zek::findClass ("TimelineActionTestDocument")->createObject()));
    // Uses the same holder class and the same end action as above, so the place in the document is
    // the difference under test.
    auto* top = make<elementtest::AnimatedHolder> ("TimelineActionTestAnimatedHolder");
    // Being directly in the document's content is what makes this holder a top element.
    document->content.append (top, false);
    auto* topTimeline = make<TimelineCue> ("TimelineCue");
    top->mainAnimation.set (topTimeline, false);
    auto* topMarker = new TimeMarker ("end", 1.0, false);
    auto* topEnd = new EndTimelineAction();
    topEnd->action.setValue (EndAction::finalizeDeactivateAndUnload);
    topMarker->action.set (topEnd, false);
    topTimeline->timeMarkers.append (topMarker, false);

    // The action asks for deactivation and unloading as well, yet only the transport follows. The
    // checks after it cover the holder's two states and the timeline's loading state.
    topEnd->execute (topTimeline->timeMarkers, *topMarker, topTimeline->transport);
    EXPECT_EQ (topTimeline->transport.getState(), (int) AnimationState::finalized);
    EXPECT_NE (top->loading.getValue(), zek::ActivationState::inactive);
    EXPECT_NE (top->activation.getValue(), zek::ActivationState::inactive);
    EXPECT_NE (topTimeline->loading.getValue(), zek::ActivationState::inactive);
}

//==============================================================================
TEST_F (PalvoSDKTimelineActionTest, AGotoMovesItsCueOrThisTimelineAndAMarkerPositionBelongsToOneTimeline)
{
    auto* jump = new GotoTimelineAction();
    // The cast tells which kind of position a new goto holds; its time is not read here.
    ASSERT_NE (dynamic_cast<TimeTimelinePosition*> (jump->position.get()), nullptr) << "a time at 0 by default";
    auto& marker = addMarker ("goto", 9.0, jump);
    auto& target = addMarker ("target", 3.0, nullptr);
    // With no cue chosen the jump applies to the timeline that holds the marker.
    EXPECT_FALSE (jump->targetsOtherCue());

    // The test keeps this pointer after handing the object to the jump, and may use it until
    // another position replaces it further down.
    auto* byMarker = new MarkerTimelinePosition();
    byMarker->marker.set (&target, false);
    jump->position.set (byMarker, true);

    // Starts at 9, the goto marker's own position, so that a move to the target at 3 shows.
    timeline->transport.synchronize (AnimationState::playing, 9.0, nullptr, 0);
    run (marker);
    EXPECT_EQ (timeline->transport.position.getValue(), 3.0);

    // The marker it named was deleted: the transport stays where it is.
    timeline->timeMarkers.remove (&target, true);
    // Put back to 9 after the jump to 3. If the jump still used the old target the result would be
    // 3, and if it fell back to the start it would be 0.
    timeline->transport.synchronize (AnimationState::playing, 9.0, nullptr, 0);
    run (marker);
    EXPECT_EQ (timeline->transport.position.getValue(), 9.0);

    // Choosing another cue clears a chosen marker; that cue's transport moves, not this one.
    auto& again = addMarker ("again", 2.0, nullptr);
    // A marker has to be chosen before the cue changes, or there would be nothing for that change
    // to clear.
    byMarker->marker.set (&again, false);
    std::unique_ptr<TimelineCue> other (make<TimelineCue> ("TimelineCue"));
    other->transport.length.setValue (10.0);
    // A marker position makes sense only within the timeline that owns the marker, so a change of
    // cue must drop the chosen marker while the position object itself stays.
    jump->cue.set (other.get(), true);
    EXPECT_EQ (byMarker->marker.get(), nullptr);
    EXPECT_TRUE (jump->targetsOtherCue());

    // A time needs no marker, so it can be used with the other cue: 7 lies within that cue's
    // length of 10.
    auto* byTime = new TimeTimelinePosition();
    byTime->time.setValue (7.0);
    jump->position.set (byTime, true);
    run (marker);
    EXPECT_EQ (other->transport.position.getValue(), 7.0);
    EXPECT_EQ (timeline->transport.position.getValue(), 9.0);

    // The cue is still set but the position is gone, so the other transport must keep the 7 from
    // the run before.
    jump->position.set (nullptr, true);
    run (marker);
    EXPECT_EQ (other->transport.position.getValue(), 7.0) << "no position: nothing";
}

TEST_F (PalvoSDKTimelineActionTest, ALoopJumpsBackToTheNearestActiveMarkerOrToTheStart)
{
    // The loop marker names no start of its own; where it jumps to is worked out from the markers
    // before it when the action runs.
    auto* loop = new LoopTimelineAction();
    auto& loopMarker = addMarker ("loop", 8.0, loop);
    timeline->transport.synchronize (AnimationState::playing, 8.0, nullptr, 0);

    run (loopMarker);
    EXPECT_EQ (timeline->transport.position.getValue(), 0.0) << "no marker before: the start";

    addMarker ("start", 2.0, nullptr);
    // By distance alone the marker at 5 would win over the one at 2. Being inactive, it is passed
    // over, and the loop goes back to 2.
    addMarker ("off", 5.0, nullptr).activation.setValue (zek::ActivationState::inactive);
    timeline->transport.synchronize (AnimationState::playing, 8.0, nullptr, 0);
    run (loopMarker);
    EXPECT_EQ (timeline->transport.position.getValue(), 2.0);
}

TEST_F (PalvoSDKTimelineActionTest, NextOverALoopThatFinishesItsPassLetsThePlayHeadThroughOnceThenLoopsAgain)
{
    addMarker ("start", 2.0, nullptr);
    auto* loop = new LoopTimelineAction();
    // This setting changes what next does: the loop is told to let the play head through once, and
    // the position is not moved.
    loop->terminationBehavior.setValue (LoopTerminationBehavior::finishLoopAndContinue);
    addMarker ("loop", 8.0, loop);

    auto& transport = timeline->transport;
    // Places the play head inside the loop, between the start at 2 and the loop marker at 8,
    // before playback begins.
    transport.seek (4.0);
    transport.setState (AnimationState::playing, false);

    transport.next.trig();
    // The flag is how next and the later marker pass work together: next sets it, and the crossing
    // of the loop marker uses it up.
    EXPECT_TRUE (loop->ignoreNextTime.getValue());
    EXPECT_EQ (transport.position.getValue(), 4.0) << "the pass through the loop goes on";

    // The next crossing clears the flag and playback continues past the loop.
    {
        // Takes the part of the player, which moves the transport under a loading state; the guard
        // ends with the block.
        const zek::ScopedLoadingState player (transport);
        // The pass goes from the current 4 towards 9 and meets the loop marker at 8. The flag
        // makes the loop step aside, and the false result tells the caller that its target still
        // stands.
        EXPECT_FALSE (timeline->timeMarkers.seekThroughMarkers (transport, 1.0, MarkerWrap::no, 9.0));
    }

    EXPECT_FALSE (loop->ignoreNextTime.getValue());
    EXPECT_EQ (transport.position.getValue(), 8.0) << "the caller then moves on to 9";

    // The crossing after that loops again.
    transport.seek (7.0);
    {
        const zek::ScopedLoadingState player (transport);
        // From 7 to 9 the marker at 8 is crossed again, now with the flag cleared. The loop sends
        // the play head to 2, and the true result tells the caller not to go on to 9.
        EXPECT_TRUE (timeline->timeMarkers.seekThroughMarkers (transport, 1.0, MarkerWrap::no, 9.0));
    }

    EXPECT_EQ (transport.position.getValue(), 2.0);

    // With seek, "next" jumps onto the loop marker and, applying it, back to the loop's start.
    loop->terminationBehavior.setValue (LoopTerminationBehavior::seek);
    transport.seek (4.0);
    // Next goes from 4 to the marker at 8, whose loop action then takes it to 2. The flag stays
    // clear, because this behaviour jumps at once and leaves nothing for a later crossing.
    transport.next.trig();
    EXPECT_EQ (transport.position.getValue(), 2.0);
    EXPECT_FALSE (loop->ignoreNextTime.getValue());
}

//==============================================================================
TEST_F (PalvoSDKTimelineActionTest, ACueActionDrivesAnotherCueAndATriggerActionFiresItsTrigger)
{
    std::unique_ptr<TimelineCue> other (make<TimelineCue> ("TimelineCue"));
    other->transport.length.setValue (10.0);
    // Paused at 5, so that both halves of rewindAndPlay can be seen later: the position falls to 0
    // and the state becomes playing.
    other->transport.synchronize (AnimationState::paused, 5.0, nullptr, 0);

    auto* cueAction = new CueTimelineAction();
    EXPECT_EQ (cueAction->transport.getValue(), TransportAction::rewindAndPlay);
    auto& cueMarker = addMarker ("cue", 1.0, cueAction);
    // Run before a cue is set, to show that the action does not fall back on some other transport.
    run (cueMarker);
    EXPECT_EQ (other->transport.getState(), (int) AnimationState::paused) << "no cue yet: nothing";

    cueAction->cue.set (other.get(), false);
    timeline->transport.synchronize (AnimationState::playing, 1.0, nullptr, 0);
    run (cueMarker);
    EXPECT_TRUE (other->transport.isPlaying());
    EXPECT_EQ (other->transport.position.getValue(), 0.0);
    EXPECT_TRUE (timeline->transport.isPlaying()) << "the handed transport is not used";

    zek::Trigger fired;
    int firings = 0;
    // A trigger has no value to compare, so the test observes it and counts the notifications. The
    // count lives outside the view, which holds only a reference to it, so firings must outlive
    // counter.
    struct Counter : zek::View
    {
        explicit Counter (int& n) : count (n) {}
        void objectChanged (zek::Object&, zek::Object&) override    { ++count; }
        int& count;
    } counter (firings);
    counter.attach (fired);

    auto* triggerAction = new TriggerTimelineAction();
    auto& triggerMarker = addMarker ("trigger", 2.0, triggerAction);
    // Without a trigger chosen the action has nothing to fire and the count stays at 0.
    run (triggerMarker);
    EXPECT_EQ (firings, 0);
    triggerAction->trigger.set (&fired, false);
    run (triggerMarker);
    EXPECT_EQ (firings, 1);
    // Ends the observation while both the trigger and the view are still alive, rather than
    // leaving it to the order in which the locals are destroyed.
    counter.detachFromAll();
}

} // namespace
} // namespace palvo::animationtest
