/*
 * Checks a cue that plays footage on a target element: how the cue's length follows from the
 * footage, what applying the cue does to the target's loading, activation and transport, and how
 * the cue is named, checked and merged into a timeline. The tests build their cues with
 * makeFootageCue, which puts the cue into the stage's list, sets its target and binds it, so that
 * values derived from the target are there at once. Cue time runs ahead of footage time by the
 * preload time: with a preload of 1, cue time 4 is footage time 3.
 */
#include "PalvoSDK/Tool/Animation/Tests/ElementTrackTestSupport.h"

#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "Zek/Core/ExecutionContext.h"

#include <limits>

namespace palvo::elementtracktest
{
namespace
{

class PalvoSDKFootageCueTest : public ElementTrackTest
{
protected:
    /** A new footage cue in the stage's list, aimed at target (when given). */
    FootageCue& makeFootageCue (zek::Object* target)
    {
        auto* cue = make<FootageCue> ("FootageCue");
        // The cue stays in the stage's list, so a test can hold several cues at once.
        stage->cues.append (cue, true);

        if (target != nullptr)
            cue->target.target.set (target, true);

        // Setting the target does not bind the footage by itself. Without this call the target's
        // transport, and the length derived from it, would stay unknown until preload() or the
        // next frame.
        cue->bindTarget();
        return *cue;
    }
};

TEST_F (PalvoSDKFootageCueTest, TheLengthFollowsPreloadDurationAndUnload)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (10);
    auto& cue = makeFootageCue (&clip);
    auto& activation = cue.footage.activation;

    enableOption (activation.preload, 1.0);
    enableOption (activation.unload, 2.0);
    // Lead-in, footage and lead-out add up: 1 + 10 + 2 = 13.
    EXPECT_DOUBLE_EQ (cue.transport.length.getValue(), 13.0);

    zek::IgnoreVariableDependenciesDeclarator ignored;
    // A derived length is not open to editing. The declarator is only there because the call needs
    // one; nothing reads it afterwards.
    EXPECT_FALSE (cue.isLengthEditable (ignored));

    // In the lead-in the element is loaded and kept inactive.
    clip.loading.setValue (zek::ActivationState::inactive);
    // Cue time 0.5 is footage time -0.5, still inside the lead-in of 1.
    cue.applyTransport (AnimationState::playing, 0.5, 1);
    // Any state but inactive passes, so loading need not be complete at this point.
    EXPECT_NE (clip.loading.getValue(), zek::ActivationState::inactive);
    EXPECT_EQ (clip.activation.getValue(), zek::ActivationState::inactive);
    EXPECT_DOUBLE_EQ (clip.transport.position.getValue(), 0.0);

    // Cue time 4 less the preload of 1 puts the clip at 3, inside its length of 10.
    cue.applyTransport (AnimationState::playing, 4.0, 2);
    EXPECT_EQ (clip.activation.getValue(), zek::ActivationState::active);
    EXPECT_DOUBLE_EQ (clip.transport.position.getValue(), 3.0);
    // The clip's transport must get the look-ahead that maps cue time to footage time, not the one
    // the cue itself reads from.
    EXPECT_EQ (clip.transport.lookAhead.get(), &cue.lookAhead);

    // At 11 the footage has reached its end: the element is deactivated.
    cue.applyTransport (AnimationState::playing, 11.0, 3);
    // 11 - 1 = 10 equals the footage length, so the end itself already counts as outside. The cue
    // runs on to 13 for the unload time.
    EXPECT_EQ (clip.activation.getValue(), zek::ActivationState::inactive);
    EXPECT_DOUBLE_EQ (clip.transport.position.getValue(), 10.0);
}

TEST_F (PalvoSDKFootageCueTest, LoopingLeavesTheLengthToTheUser)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (10);
    auto& cue = makeFootageCue (&clip);
    ASSERT_DOUBLE_EQ (cue.transport.length.getValue(), 10.0);

    // Looping has to come before the preload: while the footage plays once, enabling the preload
    // would raise the length to 1 + 10 = 11.
    cue.footage.position.looping.setValue (true);
    enableOption (cue.footage.activation.preload, 1.0);
    EXPECT_DOUBLE_EQ (cue.transport.length.getValue(), 10.0);

    zek::IgnoreVariableDependenciesDeclarator ignored;
    EXPECT_TRUE (cue.isLengthEditable (ignored));

    // Without a transport to drive, the length is the user's too.
    auto& toolCue = makeFootageCue (&stage->tool);
    toolCue.transport.length.setValue (4);
    // A derived length would react to this preload; the 4 set by hand has to survive it.
    enableOption (toolCue.footage.activation.preload, 1.0);
    EXPECT_DOUBLE_EQ (toolCue.transport.length.getValue(), 4.0);
    EXPECT_TRUE (toolCue.isLengthEditable (ignored));
}

TEST_F (PalvoSDKFootageCueTest, TheDefaultNameSaysWhatTheCueDoesToItsTarget)
{
    auto& clip = stage->clip;
    clip.label.set ("Clip");
    auto& cue = makeFootageCue (&clip);
    auto& activation = cue.footage.activation;
    const auto target = " " + cue.target.getDisplayName();
    ASSERT_EQ (cue.target.getDisplayName(), "Clip");

    struct Case { const char* name; double length; bool preload, activate, deactivate, unload, automate; const char* action; };
    // With a length of 0 the name is the one step that is switched on, and activating together
    // with deactivating counts as playing. A cue exactly as long as its preload or unload time
    // names both steps, while a longer one, such as the row of length 5, is "Play" again. Without
    // activation automation the switches do not count.
    const Case cases[] =
    {
        { "activate only, length 0",          0, false, true,  false, false, true,  "Activate" },
        { "activate and deactivate",          0, false, true,  true,  false, true,  "Play" },
        { "preload only, length 0",           0, true,  false, false, false, true,  "Preload" },
        { "deactivate only, length 0",        0, false, false, true,  false, true,  "Deactivate" },
        { "unload only, length 0",            0, false, false, false, true,  true,  "Unload" },
        { "nothing, length 0",                0, false, false, false, false, true,  "Play" },
        { "length of the preload",            1, true,  true,  false, false, true,  "Preload and Activate" },
        { "length of the unload",             1, false, false, true,  true,  true,  "Deactivate and Unload" },
        { "a longer cue",                     5, true,  true,  false, false, true,  "Play" },
        { "no activation automation",         0, false, true,  false, false, false, "Play" },
    };

    cue.footage.position.automateTransport.setValue (false);    // the length stays the cue's own

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        activation.automateActivation.setValue (c.automate);
        // Only the switches change here. The preload and unload times keep their defaults, on
        // which the rows of length 1 depend.
        activation.preload.enabled.setValue (c.preload);
        activation.unload.enabled.setValue (c.unload);
        activation.activate.setValue (c.activate);
        activation.deactivate.setValue (c.deactivate);
        // Set after the switches, so that the row's length is the one the name is computed from.
        cue.transport.length.setValue (c.length);

        EXPECT_EQ (cue.getActionName(), c.action);
        EXPECT_EQ (cue.getDefaultName(), juce::String (c.action) + target);
    }

    // Without a target the name carries no action either.
    auto& untargeted = makeFootageCue (nullptr);
    EXPECT_EQ (untargeted.getDefaultName(), "Footage Cue");
}

TEST_F (PalvoSDKFootageCueTest, ACueWithoutTargetReportsItAndStillApplies)
{
    auto& cue = makeFootageCue (nullptr);

    zek::SuccessStatus status;
    // The failure shows twice: in the return value and in the error left in the status.
    EXPECT_FALSE (cue.checkStatus (status));
    EXPECT_EQ (status.getState(), zek::SuccessState::error);
    EXPECT_EQ (status.getMessage(), "Missing target");

    cue.applyTransport (AnimationState::playing, 1.0, 1);
    // Even with nothing to drive, applying passes the cue transport's look-ahead on as the source
    // of the cue's own.
    EXPECT_EQ (cue.lookAhead.sourceLookAhead.get(), cue.transport.lookAhead.get());

    auto& aimed = makeFootageCue (&stage->clip);
    // A fresh status, because the first one already holds the error.
    zek::SuccessStatus sound;
    EXPECT_TRUE (aimed.checkStatus (sound));
}

TEST_F (PalvoSDKFootageCueTest, ReferencesAndAnimatedElementsAreTheTargets)
{
    auto& clip = stage->clip;
    auto& cue = makeFootageCue (&clip);

    zek::ObjectSelection selection;
    cue.collectReferencedElements (selection);
    // The cue refers to the three handles it drives, in this order, and not to the clip itself.
    ASSERT_EQ (selection.getObjects().size(), 3u);
    EXPECT_EQ (selection.getObjects()[0], &clip.activation);
    EXPECT_EQ (selection.getObjects()[1], &clip.intensity);
    EXPECT_EQ (selection.getObjects()[2], &clip.transport);

    zek::IgnoreVariableDependenciesDeclarator ignored;
    EXPECT_TRUE (cue.animatesElement (clip, false, ignored));
    EXPECT_FALSE (cue.animatesElement (*stage, false, ignored));
    // With true, an element that contains the target counts as animated too; the clip lies inside
    // the stage, while the other element has no part in it.
    EXPECT_TRUE (cue.animatesElement (*stage, true, ignored));
    EXPECT_FALSE (cue.animatesElement (stage->other, true, ignored));
    EXPECT_EQ (cue.getAnimationFunction (clip, ignored), nullptr);

    zek::IgnoreVariableDependenciesDeclarator visibility;
    EXPECT_FALSE (cue.isVariableVisible (cue.parameters, visibility));
}

TEST_F (PalvoSDKFootageCueTest, TheLookAheadMapsTheCueTimeThroughTheFootage)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (10);
    auto& cue = makeFootageCue (&clip);
    enableOption (cue.footage.activation.preload, 1.0);
    enableOption (cue.footage.activation.unload, 2.0);
    ASSERT_DOUBLE_EQ (cue.transport.length.getValue(), 13.0);

    SimpleCueTransportLookAhead source;
    source.position.setValue (3.0);
    source.speed.setValue (2.0);
    cue.lookAhead.sourceLookAhead.set (&source, false);

    // 1.5 s later the cue is at 6: five seconds into the footage.
    EXPECT_DOUBLE_EQ (cue.lookAhead.getPositionAt (1.5), 5.0);
    // Before the footage starts and after it ends the prediction stays at its ends.
    EXPECT_DOUBLE_EQ (cue.lookAhead.getPositionAt (-3.0), 0.0);
    // The cue would be at 3 + 2 * 20 = 43, which is 42 in the footage, held at its end of 10. At
    // -3.0 the cue would be at 3 - 6 = -3, held at 0.
    EXPECT_DOUBLE_EQ (cue.lookAhead.getPositionAt (20.0), 10.0);

    // Cue time 2 is 1 into the footage, so the speed is asked for where the footage plays: source
    // speed 2 times footage speed 1.
    cue.transport.position.setValue (2.0);
    EXPECT_DOUBLE_EQ (cue.lookAhead.getSpeed(), 2.0);
    cue.footage.position.playMode.setValue (CuePlayMode::backward);
    EXPECT_DOUBLE_EQ (cue.lookAhead.getSpeed(), -2.0);

    cue.lookAhead.sourceLookAhead.set (nullptr, false);
    // Without a source the speed counts as 1, and playing backward turns it into -1.
    EXPECT_DOUBLE_EQ (cue.lookAhead.getSpeed(), -1.0);
}

TEST_F (PalvoSDKFootageCueTest, MergingMakesTheFootageABlockOfTheElementsTrack)
{
    auto& clip = stage->clip;
    clip.transport.length.setValue (10);
    auto& context = service.getExecutionContext();

    auto& untargeted = makeFootageCue (nullptr);
    // Merging a cue without a target succeeds but adds no track.
    EXPECT_TRUE (untargeted.mergeInto (context, stage->timeline));
    EXPECT_FALSE (stage->timeline.hasTracks());

    auto& first = makeFootageCue (&clip);
    enableOption (first.footage.activation.preload, 1.0);
    // Together with the deactivate switch of the second cue, this value shows later that the
    // footage settings were copied into the right block.
    first.footage.intensity.maximum.setValue (0.5);
    ASSERT_DOUBLE_EQ (first.transport.length.getValue(), 11.0);

    auto& second = makeFootageCue (&clip);
    second.footage.activation.deactivate.setValue (false);

    EXPECT_TRUE (first.mergeInto (context, stage->timeline));
    EXPECT_TRUE (second.mergeInto (context, stage->timeline));

    // Both became blocks of one new track, kept in the timeline's map under the clip and aimed at it.
    ASSERT_EQ (stage->timeline.elementTracks.size(), (size_t) 1);
    auto* found = stage->timeline.findElementTrack (clip);
    // The track is dereferenced next, so the test has to stop here if there is none.
    ASSERT_NE (found, nullptr);
    auto& track = *found;
    EXPECT_EQ (track.target.target.get(), &clip);
    ASSERT_EQ (track.blocks.getNumElements(), 2);

    auto& firstBlock = *track.blocks.getTypedElement (0);
    // The block starts where the footage starts, after the preload of 1; its length is still the
    // cue's whole 11.
    EXPECT_DOUBLE_EQ (firstBlock.position.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (firstBlock.length.getValue(), 11.0);
    EXPECT_DOUBLE_EQ (firstBlock.footage.intensity.maximum.getValue(), 0.5);
    EXPECT_TRUE (firstBlock.footage.activation.preload.isEnabled());

    auto& secondBlock = *track.blocks.getTypedElement (1);
    // Without a preload the block starts at 0, before the first one. Blocks stand in the order of
    // merging, not of position.
    EXPECT_DOUBLE_EQ (secondBlock.position.getValue(), 0.0);
    EXPECT_FALSE (secondBlock.footage.activation.deactivate.getValue());

    // Another element's footage gets a track of its own.
    auto& third = makeFootageCue (&stage->other);
    EXPECT_TRUE (third.mergeInto (context, stage->timeline));
    EXPECT_EQ (stage->timeline.elementTracks.size(), (size_t) 2);
    auto* otherTrack = stage->timeline.findElementTrack (stage->other);
    ASSERT_NE (otherTrack, nullptr);
    EXPECT_NE (otherTrack, &track);
    EXPECT_EQ (otherTrack->blocks.getNumElements(), 1);
    EXPECT_EQ (track.blocks.getNumElements(), 2);
}

TEST_F (PalvoSDKFootageCueTest, ThePostUpdateBindsTheFootageToTheTargetTransport)
{
    auto& cue = makeFootageCue (nullptr);
    cue.target.target.set (&stage->clip, true);
    // The target was set after makeFootageCue had bound the cue to nothing, so the footage does
    // not know the transport yet.
    EXPECT_EQ (cue.footage.position.targetTransport.get(), nullptr);

    // Preloading binds the target without waiting for a frame.
    EXPECT_TRUE (cue.preload());
    EXPECT_EQ (cue.footage.position.targetTransport.get(), &stage->clip.transport);

    cue.target.target.set (&stage->tool, true);
    // The frame update binds again. The tool has no transport, so the link to the clip's transport
    // must be dropped rather than kept.
    runFrame();
    EXPECT_EQ (cue.footage.position.targetTransport.get(), nullptr);
}

} // namespace
} // namespace palvo::elementtracktest
