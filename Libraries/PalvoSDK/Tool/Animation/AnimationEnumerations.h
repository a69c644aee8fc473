#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

// The enumerations of the animation module. Element names are stored in State texts and values in
// documents: never rename or renumber them. Their elements have no descriptions nor labels; a new
// value holds element 0.

//==============================================================================
/** Where a transport is: "ready" 0, "playing" 1, "finalized" 2, "paused" 3 (paused comes last). */
class AnimationState : public zek::Enumeration
{
public:
    enum : int { ready = 0, playing, finalized, paused, numStates };
    explicit AnimationState (juce::int64 initialValue = ready);

    static zek::Class* getStaticClass() noexcept;
};

/** When an animation starts by itself: "manual" 0, "restartWithActivation", "restartWithIntensity",
    "playWithIntensity" 3. */
class AnimationLaunchMode : public zek::Enumeration
{
public:
    enum : int { manual = 0, restartWithActivation, restartWithIntensity, playWithIntensity, numModes };
    explicit AnimationLaunchMode (juce::int64 initialValue = manual);

    static zek::Class* getStaticClass() noexcept;
};

/** When an animation's transport goes back to ready by itself: "atPreload" 0, "atActivation", "none" 2. */
class ResetEvent : public zek::Enumeration
{
public:
    enum : int { atPreload = 0, atActivation, none, numEvents };
    explicit ResetEvent (juce::int64 initialValue = atPreload);

    static zek::Class* getStaticClass() noexcept;
};

/** One step of an element's life cycle that a timeline action may take: "preload" 0, "activate",
    "deactivate", "unload" 3. */
class ActivationAction : public zek::Enumeration
{
public:
    enum : int { preload = 0, activate, deactivate, unload, numActions };
    explicit ActivationAction (juce::int64 initialValue = preload);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "AnimationState": its four elements in value order. */
class AnimationStateClass : public zek::EnumerationClassOf<AnimationState, AnimationStateClass>
{ public: AnimationStateClass(); };
/** The meta-class "AnimationLaunchMode": its four elements in value order. */
class AnimationLaunchModeClass : public zek::EnumerationClassOf<AnimationLaunchMode, AnimationLaunchModeClass>
{ public: AnimationLaunchModeClass(); };
/** The meta-class "ResetEvent": its three elements in value order. */
class ResetEventClass : public zek::EnumerationClassOf<ResetEvent, ResetEventClass>
{ public: ResetEventClass(); };
/** The meta-class "ActivationAction": its four elements in value order. */
class ActivationActionClass : public zek::EnumerationClassOf<ActivationAction, ActivationActionClass>
{ public: ActivationActionClass(); };

} // namespace palvo
