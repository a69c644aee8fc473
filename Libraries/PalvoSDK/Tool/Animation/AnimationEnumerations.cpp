/*
 * Fills four enumeration classes from tables of names when the classes are constructed. An
 * element's value is its index in the table, so each table must follow the order of the
 * enumerators in the header. The value types only hand their class and starting value to the base.
 */
#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    // "finalized" comes before "paused": they get 2 and 3, as AnimationState has them.
    const char* const animationStateNames[] = { "ready", "playing", "finalized", "paused" };
    const char* const animationLaunchModeNames[] = { "manual", "restartWithActivation", "restartWithIntensity", "playWithIntensity" };
    const char* const resetEventNames[] = { "atPreload", "atActivation", "none" };
    const char* const activationActionNames[] = { "preload", "activate", "deactivate", "unload" };

    // These compare counts only. A name added on one side stops the build, but two names swapped
    // within a table still compile and exchange their values.
    static_assert (std::size (animationStateNames) == AnimationState::numStates);
    static_assert (std::size (animationLaunchModeNames) == AnimationLaunchMode::numModes);
    static_assert (std::size (resetEventNames) == ResetEvent::numEvents);
    static_assert (std::size (activationActionNames) == ActivationAction::numActions);

    template <size_t size>
    void addAnimationEnumerationElements (zek::EnumerationClass& cls, const char* const (&names)[size])
    {
        cls.reserveElements ((int) size);

        // For resetEventNames this adds "atPreload" as 0, "atActivation" as 1 and "none" as 2.
        for (size_t i = 0; i < size; ++i)
            cls.addElement (names[i], {}, (juce::int32) i);
    }
}

// The starting value is passed on as given, with no range check in these constructors.
AnimationState::AnimationState (juce::int64 initialValue) : Enumeration (AnimationStateClass::getInstance(), initialValue) {}
AnimationLaunchMode::AnimationLaunchMode (juce::int64 initialValue) : Enumeration (AnimationLaunchModeClass::getInstance(), initialValue) {}
ResetEvent::ResetEvent (juce::int64 initialValue) : Enumeration (ResetEventClass::getInstance(), initialValue) {}
ActivationAction::ActivationAction (juce::int64 initialValue) : Enumeration (ActivationActionClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (AnimationState)
PALVO_DEFINE_STATIC_CLASS (AnimationLaunchMode)
PALVO_DEFINE_STATIC_CLASS (ResetEvent)
PALVO_DEFINE_STATIC_CLASS (ActivationAction)

AnimationStateClass::AnimationStateClass()              { addAnimationEnumerationElements (*this, animationStateNames); }
AnimationLaunchModeClass::AnimationLaunchModeClass()    { addAnimationEnumerationElements (*this, animationLaunchModeNames); }
ResetEventClass::ResetEventClass()                      { addAnimationEnumerationElements (*this, resetEventNames); }
ActivationActionClass::ActivationActionClass()          { addAnimationEnumerationElements (*this, activationActionNames); }

} // namespace palvo
