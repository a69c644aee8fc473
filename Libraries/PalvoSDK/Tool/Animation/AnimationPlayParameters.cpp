/*
 * Chooses the transport's state from launchMode, resetEvent and whether an intensity reaches a
 * threshold. activate() finds that intensity and watches it as a view until deactivate(). In
 * between, a change updates intensityOn, whose notification leads the owning animation to call
 * applyIntensity(). In a cue list item the four life-cycle calls leave the transport alone.
 */
#include "PalvoSDK/Tool/Animation/AnimationPlayParameters.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/AnimationTransport.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/Accessor.h"

namespace palvo
{

namespace
{
    /** The nearest element at or above the parent of the parameters' owner, or null. */
    Element* findElementAboveOwner (const zek::Object& parameters)
    {
        auto* owner = parameters.getParent();

        // Starts above the owner because an animation is itself an element and would otherwise be
        // found first.
        for (auto* object = owner != nullptr ? owner->getParent() : nullptr; object != nullptr; object = object->getParent())
            if (auto* element = dynamic_cast<Element*> (object))
                return element;

        return nullptr;
    }
}

AnimationPlayParameters::AnimationPlayParameters()
{
    launchMode.setParent (this);
    resetEvent.setParent (this);
    intensityOn.setParent (this);
}

AnimationPlayParameters::~AnimationPlayParameters()
{
    // Ends the watch on the intensity, which may outlive these parameters and would still notify
    // them.
    detachFromAll();
}

bool AnimationPlayParameters::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "deactivateAtEnd")
        return true;

    return zek::Object::loadVariable (importer, name);
}

bool AnimationPlayParameters::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Hidden because the life-cycle calls ignore both settings there.
    if ((&variable == &launchMode || &variable == &resetEvent) && isInCueList())
        return false;

    return zek::Object::isVariableVisible (variable, declarator);
}

void AnimationPlayParameters::objectChanged (zek::Object& object, zek::Object&)
{
    if (&object == intensity)
        updateIntensityOn (true);
}

void AnimationPlayParameters::objectDeleted (zek::Object& object)
{
    if (&object == intensity)
    {
        // Cleared first, so that the update does not inspect an object being deleted. No intensity
        // counts as off, so an active animation in an intensity mode pauses.
        intensity = nullptr;
        updateIntensityOn (true);
    }
}

void AnimationPlayParameters::setIntensity (zek::Object* newIntensity)
{
    // Setting the same object again must not attach a second time.
    if (intensity == newIntensity)
        return;

    if (intensity != nullptr)
        zek::View::detach (*intensity);

    intensity = newIntensity;

    if (intensity != nullptr)
        zek::View::attach (*intensity, false);
}

void AnimationPlayParameters::updateIntensityOn (bool notify)
{
    // Null, or an object that is no Real, gives off. With the threshold of 1/128 (0.0078125), 0.01
    // is on and 0.005 is off.
    auto* number = dynamic_cast<zek::Real*> (intensity);
    // A NaN intensity is off: the comparison is false for it.
    const auto on = number != nullptr && number->getValue() >= intensityThreshold;
    intensityOn.setValue (on, notify ? zek::Notify::yes : zek::Notify::no);
}

bool AnimationPlayParameters::isInCueList() const
{
    // Only the nearest element counts: a cue list item further up, beyond another element, does
    // not.
    auto* element = findElementAboveOwner (*this);
    return element != nullptr && element->getClassName() == pluginClassNames::cueListItem;
}

void AnimationPlayParameters::preload (AnimationTransport& transport)
{
    if (resetEvent.getValue() == ResetEvent::atPreload && ! resetEvent.isInSilentUpdate() && ! isInCueList())
        transport.setState (AnimationState::ready, true);
}

void AnimationPlayParameters::activate (AnimationTransport& transport)
{
    if (isInCueList())
        return;

    if (resetEvent.getValue() == ResetEvent::atActivation && ! resetEvent.isInSilentUpdate())
        transport.setState (AnimationState::ready, true);

    if (launchMode.getValue() == AnimationLaunchMode::restartWithActivation)
    {
        // Going through ready makes this a restart even when the transport still plays or is
        // paused from an earlier activation.
        transport.setState (AnimationState::ready, true);
        transport.setState (AnimationState::playing, true);
    }

    // The intensity of the nearest element at or above the owner's parent that has one.
    zek::Object* found = nullptr;

    // Climbs until an element offers an intensity; if none does, the watch is cleared and
    // intensityOn becomes false.
    for (auto* element = findElementAboveOwner (*this); element != nullptr && found == nullptr; element = element->getParentElement())
        found = element->getIntensityVariable();

    setIntensity (found);
    // Silent because the next line applies the result; a notification could have the owner apply
    // it as well.
    updateIntensityOn (false);
    applyIntensity (transport);
}

void AnimationPlayParameters::deactivate (AnimationTransport& transport)
{
    if (isInCueList())
        return;

    // Only this pair of settings rewinds here; otherwise the transport keeps its state through
    // deactivation.
    if (resetEvent.getValue() == ResetEvent::atActivation && launchMode.getValue() == AnimationLaunchMode::restartWithActivation)
        transport.setState (AnimationState::ready, true);

    // intensityOn keeps its last value until the next activation computes it again.
    setIntensity (nullptr);
}

void AnimationPlayParameters::unload (AnimationTransport& transport)
{
    // The counterpart of the reset in deactivate(), for animations that reset at preload.
    if (! isInCueList() && resetEvent.getValue() == ResetEvent::atPreload
        && launchMode.getValue() == AnimationLaunchMode::restartWithActivation)
        transport.setState (AnimationState::ready, true);
}

void AnimationPlayParameters::applyIntensity (AnimationTransport& transport)
{
    const auto mode = launchMode.getValue();

    if (mode != AnimationLaunchMode::restartWithIntensity && mode != AnimationLaunchMode::playWithIntensity)
        return;

    // Lasts to the end of the method, so none of the state changes below becomes an undo step.
    const zek::VolatileTransactionScope notRecorded (transport);

    if (intensityOn.getValue())
    {
        // If the intensity falls to 0 and returns to 0.5, playWithIntensity goes on from the
        // pause, while restartWithIntensity starts over.
        if (mode == AnimationLaunchMode::restartWithIntensity)
            transport.setState (AnimationState::ready, true);

        transport.setState (AnimationState::playing, true);
    }
    else
    {
        transport.setState (AnimationState::paused, true);

        // Ready follows paused, so the owner is told of the pause first. With "none" the transport
        // stays paused where it was, until the intensity returns and restarts it.
        if (mode == AnimationLaunchMode::restartWithIntensity && resetEvent.getValue() != ResetEvent::none)
            transport.setState (AnimationState::ready, true);
    }
}

// intensityOn is left out of the declared variables: it is derived from the watched intensity and
// not a setting.
PALVO_DEFINE_STATIC_CLASS (AnimationPlayParameters)

AnimationPlayParametersClass::AnimationPlayParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (AnimationPlayParameters, launchMode, "AnimationLaunchMode", false, { { "default", "\"manual\"" } }),
                      ZEK_VARIABLE (AnimationPlayParameters, resetEvent, "ResetEvent", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
