#pragma once

#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/View.h"

namespace palvo
{

class AnimationTransport;

//==============================================================================
/**
    How an animation starts and resets by itself: its `launchMode` and its `resetEvent`. The owner
    (an animation or a player: the parameters' parent) passes its transport to the life-cycle
    operations below as the element hooks run, on the rendering service's thread.

    From activation to deactivation the parameters observe the intensity variable of the nearest
    element at or above their owner's parent (as a view); `intensityOn` tells whether that intensity
    is at least 1/128. `intensityOn` is a child of the parameters but no declared variable: never
    saved nor shown, its changes still reach the owner. Inside a cue-list item the cue list drives
    the transport: the life-cycle operations do nothing there, and `launchMode` and `resetEvent` are
    hidden.
*/
class AnimationPlayParameters : public zek::Object,
                                public zek::View
{
public:
    AnimationPlayParameters();
    ~AnimationPlayParameters() override;

    AnimationLaunchMode launchMode;
    ResetEvent resetEvent;

    /** Whether the observed intensity is set and at least intensityThreshold. */
    zek::Boolean intensityOn;

    /** The lowest intensity that counts as on: 1/128. */
    static constexpr double intensityThreshold = 0.0078125;

    /** The intensity variable observed, or null (not between activation and deactivation, or none found). */
    zek::Object* getIntensity() const noexcept      { return intensity; }

    //==============================================================================
    /** A stored "deactivateAtEnd" (older documents) is read and ignored. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** `launchMode` and `resetEvent` are hidden inside a cue-list item. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** A change of the observed intensity recomputes `intensityOn` (notified). */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;
    /** The observed intensity is going away: it is forgotten. */
    void objectDeleted (zek::Object& object) override;

    //==============================================================================
    /** With `atPreload`: the transport goes to ready. */
    void preload (AnimationTransport& transport);
    /** Resets with `atActivation`, restarts with `restartWithActivation`, starts observing the
        intensity and applies it. */
    void activate (AnimationTransport& transport);
    /** Resets with `atActivation` in `restartWithActivation`; stops observing the intensity. */
    void deactivate (AnimationTransport& transport);
    /** Resets with `atPreload` in `restartWithActivation`. */
    void unload (AnimationTransport& transport);
    /** In the two intensity modes, plays or pauses (and resets) the transport as `intensityOn` says;
        nothing in the others. The changes stay out of the undo history. */
    void applyIntensity (AnimationTransport& transport);
    /** Recomputes `intensityOn`, with or without a change notification. */
    void updateIntensityOn (bool notify);
    /** Whether the owner's nearest element above it is a cue-list item (of the engine's class
        "CueListItem"). */
    bool isInCueList() const;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::Object* intensity = nullptr;   // observed, not owned: objectDeleted clears it

    void setIntensity (zek::Object* newIntensity);
};

/** The meta-class "AnimationPlayParameters": base "Object"; `launchMode` (default "manual") and
    `resetEvent` (advanced). */
class AnimationPlayParametersClass : public zek::CppClassOf<AnimationPlayParameters, AnimationPlayParametersClass>
{ public: AnimationPlayParametersClass(); };

} // namespace palvo
