/*
 * Checks how an animation drives its own transport from its launch mode and reset event as the
 * element above it is activated, deactivated, unloaded or changes intensity. A stage holding a
 * clip is built detached, with its parameters and transport state preset, and is then attached to
 * the engine; from there a trigger spy, the clip's hooks and its needsApply flag show the
 * reactions. Further tests cover clips inside a cue list item, what asks for an apply, how
 * automatic transport changes enter the undo history, and older stored options. Presets have to be
 * made before attaching, because activation already acts on them.
 */
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/UndoHistoryService.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/History.h"
#include "Zek/Network/StoreMessageProcessor.h"

namespace palvo::animationtest
{
namespace
{

class PalvoSDKAnimationLaunchModeTest : public AnimationTest
{
protected:
    /** A stage of the given class whose clip has these play parameters and its transport in `state`. */
    AnimationTestStage* makeStage (int launchMode, int resetEvent, int state, const juce::String& className = "AnimationTestStage")
    {
        auto* stage = make<AnimationTestStage> (className);
        stage->clip.parameters.launchMode.setValue (launchMode);
        stage->clip.parameters.resetEvent.setValue (resetEvent);
        // Passing false sets the state without firing a trigger, so the preset does not look like
        // playback to anyone observing.
        stage->clip.transport.setState (state, false);
        return stage;
    }
};

// Each row takes one stage through activation, deactivation and unloading, and gives the triggers
// and state expected after each stage.
TEST_F (PalvoSDKAnimationLaunchModeTest, RestartWithActivationResetsAndPlaysAtActivationAndResetsWhenTheResetEventSays)
{
    using S = AnimationState;
    // The fired texts are what the spy collected since the previous check, in firing order; an
    // empty text means no trigger fired.
    struct Case
    {
        int resetEvent;
        int before;
        const char* firedAtStart;
        int afterDeactivation;
        const char* firedAtDeactivation;
        int afterUnload;
        const char* firedAtUnload;
    };

    // In the first row a finalized transport is reset and then played at activation, and
    // deactivation resets it to ready, so unloading has nothing left to do. With atPreload the
    // same start keeps playing through deactivation and is reset at unloading. With none it is
    // still playing after both, and the reset at the start comes from restarting a transport that
    // was not ready.
    const Case cases[] =
    {
        { ResetEvent::atActivation, S::finalized, "reset, play", S::ready, "reset", S::ready, "" },
        { ResetEvent::atActivation, S::ready, "play", S::ready, "reset", S::ready, "" },
        { ResetEvent::atPreload, S::finalized, "reset, play", S::playing, "", S::ready, "reset" },
        { ResetEvent::atPreload, S::ready, "play", S::playing, "", S::ready, "reset" },
        { ResetEvent::none, S::finalized, "reset, play", S::playing, "", S::playing, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.resetEvent) + " from " + juce::String (c.before));
        auto* stage = makeStage (AnimationLaunchMode::restartWithActivation, c.resetEvent, c.before);
        auto& clip = stage->clip;
        // Attached before install, because the triggers of interest fire during installation.
        AnimationTriggerSpy spy (clip.transport);

        install (stage);
        ASSERT_TRUE (clip.isActive());
        EXPECT_EQ (spy.take(), c.firedAtStart);
        EXPECT_TRUE (clip.transport.isPlaying());
        EXPECT_TRUE (clip.hooks.contains ("playing"));
        EXPECT_TRUE (clip.needsApply()) << "the first frame applies the playing state";

        // Deactivation comes before unloading, so that a reset can be assigned to one or the
        // other.
        stage->activation.setValue (zek::ActivationState::inactive);
        ASSERT_FALSE (clip.isActive());
        EXPECT_EQ (clip.transport.getState(), c.afterDeactivation);
        EXPECT_EQ (spy.take(), c.firedAtDeactivation);

        stage->loading.setValue (zek::ActivationState::inactive);
        ASSERT_FALSE (clip.isLoaded());
        EXPECT_EQ (clip.transport.getState(), c.afterUnload);
        EXPECT_EQ (spy.take(), c.firedAtUnload);

        // Empties the space so that the next row installs its stage into a clean one.
        service.dataSpace.clear();
    }
}

// The threshold is 1/128 = 0.0078125 and belongs to the "on" side: 0.0078125 plays, 0.0078 does
// not.
TEST_F (PalvoSDKAnimationLaunchModeTest, TheIntensityModesFollowTheIntensityOfTheElementAboveAcrossOneHundredTwentyEighth)
{
    using S = AnimationState;
    struct Step { double intensity; int state; const char* fired; };
    struct Case
    {
        const char* what;
        int launchMode;
        int resetEvent;
        std::vector<Step> steps;
    };

    // In the first row a fall below the threshold pauses and then resets, so the next rise finds
    // the transport ready and fires play alone. Without a reset event the fall just pauses, and
    // the rise to 1.0 must reset before it plays. playWithIntensity pauses at 0.0 and resumes at
    // 0.25 without any reset.
    const Case cases[] =
    {
        { "restart with intensity", AnimationLaunchMode::restartWithIntensity, ResetEvent::atActivation,
          { { 0.5, S::playing, "play" }, { 0.005, S::ready, "pause, reset" }, { 0.0078125, S::playing, "play" },
            { 0.0078, S::ready, "pause, reset" } } },
        { "restart with intensity, no reset", AnimationLaunchMode::restartWithIntensity, ResetEvent::none,
          { { 0.5, S::playing, "reset, play" }, { 0.005, S::paused, "pause" }, { 1.0, S::playing, "reset, play" } } },
        { "play with intensity resumes", AnimationLaunchMode::playWithIntensity, ResetEvent::atActivation,
          { { 0.5, S::playing, "play" }, { 0.0, S::paused, "pause" }, { 0.25, S::playing, "play" } } },
        { "manual ignores it", AnimationLaunchMode::manual, ResetEvent::atActivation,
          { { 0.5, S::ready, "" }, { 0.0, S::ready, "" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every row begins at ready, so the first trigger comes from the intensity and not from an
        // unfinished state.
        auto* stage = makeStage (c.launchMode, c.resetEvent, S::ready);
        auto& clip = stage->clip;
        install (stage);
        ASSERT_TRUE (clip.isActive());
        EXPECT_EQ (clip.parameters.getIntensity(), &stage->intensity);
        EXPECT_FALSE (clip.parameters.intensityOn.getValue());
        // Attached after install, so the list holds what the intensity steps fire and nothing from
        // activation.
        AnimationTriggerSpy spy (clip.transport);

        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (step.intensity);
            stage->intensity.setValue (step.intensity);
            // The flag follows the threshold in manual mode too, although the transport does not
            // react there.
            EXPECT_EQ (clip.parameters.intensityOn.getValue(), step.intensity >= 0.0078125);
            EXPECT_EQ (clip.transport.getState(), step.state);
            EXPECT_EQ (spy.take(), step.fired);
        }

        // Deactivated, the parameters stop observing.
        stage->activation.setValue (zek::ActivationState::inactive);
        ASSERT_FALSE (clip.isActive());
        EXPECT_EQ (clip.parameters.getIntensity(), nullptr);
        // Read after the deactivation, so whatever that did to the transport is not mistaken for a
        // reaction to the intensity.
        const auto state = clip.transport.getState();
        // Picks a value on the other side of the threshold: a row that ended at 1.0 goes to 0.0,
        // one that ended at 0.0078 goes to 1.0. An observer still attached would therefore see a
        // crossing.
        stage->intensity.setValue (stage->intensity.getValue() > 0.1 ? 0.0 : 1.0);
        EXPECT_EQ (clip.transport.getState(), state);

        service.dataSpace.clear();
    }
}

// The intensity is already above the threshold while the mode is manual, so no new crossing
// occurs; the mode change itself has to start playback.
TEST_F (PalvoSDKAnimationLaunchModeTest, ChangingTheLaunchModeOfAnActiveAnimationAppliesTheIntensityAtOnce)
{
    auto* stage = makeStage (AnimationLaunchMode::manual, ResetEvent::atActivation, AnimationState::ready);
    stage->intensity.setValue (0.5);
    install (stage);
    auto& clip = stage->clip;
    EXPECT_TRUE (clip.parameters.intensityOn.getValue());
    EXPECT_EQ (clip.transport.getState(), AnimationState::ready);

    clip.parameters.launchMode.setValue (AnimationLaunchMode::playWithIntensity);
    EXPECT_EQ (clip.transport.getState(), AnimationState::playing);

    // Inactive, the animation leaves its transport alone.
    stage->activation.setValue (zek::ActivationState::inactive);
    ASSERT_FALSE (clip.isActive());
    // Put back to ready silently while the intensity is still 0.5, a value that would start
    // playback if the clip were active.
    clip.transport.setState (AnimationState::ready, false);
    clip.parameters.launchMode.setValue (AnimationLaunchMode::restartWithIntensity);
    EXPECT_EQ (clip.transport.getState(), AnimationState::ready);
}

// The preset is the one that fires "reset, play" at activation and "reset" at unloading on an
// ordinary stage; inside a cue list item it must do neither.
TEST_F (PalvoSDKAnimationLaunchModeTest, InsideACueListItemNothingMovesTheTransportAndThePlayOptionsAreHidden)
{
    // The cue list item class derives from the stage class, so makeStage can return it through the
    // same pointer type.
    auto* item = makeStage (AnimationLaunchMode::restartWithActivation, ResetEvent::atPreload, AnimationState::finalized,
                            pluginClassNames::cueListItem);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getClassName(), pluginClassNames::cueListItem);
    auto& clip = item->clip;
    EXPECT_TRUE (clip.parameters.isInCueList());
    EXPECT_FALSE (clip.parameters.launchMode.isVisible());
    EXPECT_FALSE (clip.parameters.resetEvent.isVisible());
    AnimationTriggerSpy spy (clip.transport);

    install (item);
    ASSERT_TRUE (clip.isActive());
    // Even while active, the clip observes no intensity here, so the intensity modes have nothing
    // to follow.
    EXPECT_EQ (clip.parameters.getIntensity(), nullptr);
    item->activation.setValue (zek::ActivationState::inactive);
    item->loading.setValue (zek::ActivationState::inactive);
    ASSERT_FALSE (clip.isLoaded());
    EXPECT_EQ (clip.transport.getState(), AnimationState::finalized);
    EXPECT_EQ (spy.take(), "");

    // Elsewhere the same options are shown.
    auto* stage = makeStage (AnimationLaunchMode::manual, ResetEvent::atPreload, AnimationState::ready);
    EXPECT_FALSE (stage->clip.parameters.isInCueList());
    EXPECT_TRUE (stage->clip.parameters.launchMode.isVisible());
    EXPECT_TRUE (stage->clip.parameters.resetEvent.isVisible());
    // This stage was not installed anywhere, so the test deletes it itself.
    delete stage;
}

TEST_F (PalvoSDKAnimationLaunchModeTest, PlaybackAndEditsOfDerivedSettingsAskForApplyButTheTransportsOwnSettingsDoNot)
{
    auto* stage = makeStage (AnimationLaunchMode::manual, ResetEvent::none, AnimationState::ready);
    install (stage);
    auto& clip = stage->clip;
    // Starts from a cleared flag, so that what follows is the sole reason for it to be set.
    clip.clearNeedsApply();

    // The test transport has no previous and next, so this trigger leaves the state at ready.
    clip.transport.previous.trig();
    clip.expose.setValue (true);
    EXPECT_FALSE (clip.needsApply()) << "a trigger that moves nothing, a variable of the animation base";

    clip.transport.play.trig();
    EXPECT_TRUE (clip.needsApply()) << "the state moved";
    EXPECT_EQ (clip.hooks.joinIntoString (", "), "playing");

    // Play on a finalized transport passes through ready: the animation hears both states.
    clip.transport.setState (AnimationState::finalized, false);
    clip.hooks.clear();
    clip.transport.play.trig();
    EXPECT_EQ (clip.hooks.joinIntoString (", "), "ready, playing");

    clip.clearNeedsApply();
    // gain is declared by the clip's own class, unlike expose above, so an edit of it has to be
    // rendered.
    clip.gain.setValue (0.5);
    EXPECT_TRUE (clip.needsApply());

    clip.clearNeedsApply();
    clip.parameters.resetEvent.setValue (ResetEvent::atActivation);
    EXPECT_TRUE (clip.needsApply());

    // Away from the rendering service no hook runs and nothing is asked.
    clip.clearNeedsApply();
    clip.hooks.clear();
    {
        zek::Service other ("console");
        // Makes another service current for this block; the same kinds of edit as above must then
        // leave the flag and the hooks untouched.
        const zek::Service::ScopedCurrent elsewhere (&other);
        clip.gain.setValue (0.25);
        clip.transport.pause.trig();
    }
    EXPECT_FALSE (clip.needsApply());
    EXPECT_TRUE (clip.hooks.isEmpty());

    EXPECT_EQ (clip.getDisplayColour(), juce::Colour (255, 154, 124));
    EXPECT_EQ (clip.getExposedObject(), &clip.transport);
    EXPECT_EQ (clip.computeChangeCount(), 0);
}

// The user's edit of the intensity starts the transport, and that consequence has to travel in the
// same step as a volatile part.
TEST_F (PalvoSDKAnimationLaunchModeTest, WhatTheAnimationDoesToItsTransportIsNoPartOfTheUsersUndoStep)
{
    // The service and the receiver are declared before the space that refers to them, so they are
    // destroyed after it.
    test::UndoHistoryService owner { "animation undo" };
    zek::StoreMessageProcessor receiver;
    zek::ObjectSpace space { "recorded" };
    space.setOwnerService (&owner);
    auto* stage = makeStage (AnimationLaunchMode::restartWithIntensity, ResetEvent::atActivation, AnimationState::ready);
    space.setRootObject (stage, true);
    stage->attachToEngine (engine, true);
    ASSERT_TRUE (stage->clip.isActive());
    // Recording begins once the stage is attached, so nothing done by activation enters the
    // history.
    owner.history.clear ("Open");
    space.enableTransactions (&receiver);

    {
        const zek::TransactionScope scope ("Fade in", stage->intensity);
        stage->intensity.setValue (0.5);
    }

    EXPECT_TRUE (stage->clip.transport.isPlaying());
    // The two entries are "Open" at index 0 and "Fade in" at index 1; the transport adds no entry
    // of its own.
    ASSERT_EQ (owner.history.getNumTransactions(), 2);
    auto* step = dynamic_cast<zek::CompositeTransaction*> (owner.history.transactions.getElement (1));
    ASSERT_NE (step, nullptr);
    juce::StringArray parts;

    for (auto* part : step->transactions.getElements())
        parts.add (part->toString());

    EXPECT_EQ (parts.size(), 2) << parts.joinIntoString (" | ");
    EXPECT_TRUE (parts.contains ("Volatile")) << parts.joinIntoString (" | ");

    // Recording stops before the stage is detached and removed, so the teardown does not become a
    // step.
    space.disableTransactions();
    stage->detachFromEngine();
    space.clear();
}

// The options used to sit on the animation itself and must end up in its play parameters when such
// a text is loaded.
TEST_F (PalvoSDKAnimationLaunchModeTest, OlderDocumentsStoredThePlayOptionsOnTheAnimation)
{
    struct Case { const char* body; int launchMode; int resetEvent; };
    // resetAtPreload = true becomes atPreload, while false for either older reset option becomes
    // none. A launchMode stored on the animation reaches the parameters as well. In the last row
    // the older option and the nested parameters agree on atActivation.
    const Case cases[] =
    {
        { "resetAtPreload = true, deactivateAtEnd = true", AnimationLaunchMode::manual, ResetEvent::atPreload },
        { "resetAtPreload = false", AnimationLaunchMode::manual, ResetEvent::none },
        { "resetAtDeactivation = false, launchMode = \"playWithIntensity\"", AnimationLaunchMode::playWithIntensity, ResetEvent::none },
        { "resetAtDeactivation = true, parameters = {resetEvent = \"atActivation\", deactivateAtEnd = false}",
          AnimationLaunchMode::manual, ResetEvent::atActivation },
    };

    auto& context = service.getExecutionContext();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.body);
        auto state = zek::State::readFromText (context, juce::String ("'AnimationTestClip {") + c.body + "}", "test");
        ASSERT_NE (state, nullptr);
        std::unique_ptr<AnimationTestClip> clip (dynamic_cast<AnimationTestClip*> (zek::createObjectFromState (context, state, false, nullptr)));
        ASSERT_NE (clip, nullptr);
        EXPECT_EQ (clip->parameters.launchMode.getValue(), c.launchMode);
        EXPECT_EQ (clip->parameters.resetEvent.getValue(), c.resetEvent);
        // Loading sets the parameters, but it must not count as an edit that asks for an apply.
        EXPECT_FALSE (clip->needsApply());
        EXPECT_FALSE (clip->expose.getValue());
    }

    // The older names, deactivateAtEnd included, have to load without a report.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

} // namespace
} // namespace palvo::animationtest
