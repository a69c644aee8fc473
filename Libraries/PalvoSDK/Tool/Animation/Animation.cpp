/*
 * Passes the element life cycle on to a transport and its play parameters: preload, activate,
 * deactivate and unload hand the transport to the parameters, which set its state. A new state
 * then arrives in variableChanged, which calls the matching hook and may set applyNeeded. That
 * flag is the request a concrete animation answers: it stays set until clearNeedsApply() or the
 * next load.
 */
#include "PalvoSDK/Tool/Animation/Animation.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

Animation::Animation()
{
    // A notification from here could reach variableChanged while getTransport() is still pure
    // virtual.
    expose.setValue (false, zek::Notify::no);
    player.setParent (this);
}

Animation::~Animation() = default;

// The count is also the index of the first variable a derived class declares, which is how
// variableChanged uses it.
int Animation::getNumAnimationVariables() noexcept
{
    auto* cls = getStaticClass();
    return cls != nullptr ? cls->getNumVariables() : 0;
}

bool Animation::load (zek::ObjectImporter& importer)
{
    const auto loaded = Element::load (importer);
    // Cleared after the load, failed or not, because reading the variables can set it.
    applyNeeded = false;
    return loaded;
}

bool Animation::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "resetAtDeactivation" || name == "resetAtPreload")
    {
        bool reset = false;

        if (! importer.readBoolean (reset))
            return false;

        // Both old names write the same variable, so the one read last wins: resetAtDeactivation
        // true followed by resetAtPreload false leaves "none".
        getPlayParameters().resetEvent.setValue (reset ? ResetEvent::atPreload : ResetEvent::none);
        return true;
    }

    if (name == "deactivateAtEnd")
        return true;

    if (name == "launchMode")
        return getPlayParameters().loadVariable (importer, name);

    return Element::loadVariable (importer, name);
}

void Animation::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Elsewhere only the element's own handling at the end runs.
    if (isRunningInRenderingService())
    {
        auto& transport = getTransport();
        auto& parameters = getPlayParameters();

        if (&changedObject == &transport.state)
        {
            switch (transport.getState())
            {
                case AnimationState::ready:     onReady(); break;
                case AnimationState::playing:   onPlaying(); break;
                case AnimationState::paused:    onPaused(); break;
                case AnimationState::finalized: onFinalized(); break;
                default: break;
            }
        }
        else if ((&changedObject == &parameters.intensityOn || &changedObject == &parameters.launchMode) && isActive())
        {
            // activate() applies the intensity itself, so changes made while inactive can wait for
            // it.
            parameters.applyIntensity (transport);
        }

        // Playback moving the transport, or an edit of what a derived class declares, asks for the
        // content to follow; edits of the transport's own settings and triggers do not.
        if (! applyNeeded && indexOfVariable (variable) >= getNumAnimationVariables())
        {
            // Reached only while the flag is false, so a later change that needs no apply cannot
            // cancel a pending request.
            if (&variable == &transport)
                applyNeeded = transport.isStateVariable (changedObject);
            else
                applyNeeded = &changedObject != &parameters.intensityOn && changedObject.isEditable();
        }
    }

    Element::variableChanged (variable, changedObject);
}

juce::Colour Animation::getDisplayColour() const
{
    return juce::Colour (255, 154, 124);
}

bool Animation::preload()
{
    getPlayParameters().preload (getTransport());
    return true;
}

void Animation::unload()
{
    getPlayParameters().unload (getTransport());
}

bool Animation::activate()
{
    auto& transport = getTransport();
    getPlayParameters().activate (transport);

    // Read after the parameters have acted, since they may have just started or reset the
    // transport. One that was already playing gets its content applied again too.
    if (transport.isPlaying())
        applyNeeded = true;

    return true;
}

void Animation::deactivate()
{
    getPlayParameters().deactivate (getTransport());
}

bool Animation::animatesElement (const Element& element, bool includeDescendants, zek::VariableDependenciesDeclarator&) const
{
    zek::ObjectSelection referenced;
    collectReferencedElements (referenced);

    return referenced.contains (&element)
        || (includeDescendants && referenced.containsDescendantOf (element, false));
}

// The variables declared below are counted by getNumAnimationVariables(), so one added here counts
// as the base's without further change.
PALVO_DEFINE_STATIC_CLASS (Animation)

AnimationClass::AnimationClass()
    : CppClassOf ({ "Element", true, {},
                    { ZEK_VARIABLE (Animation, expose, "Boolean", false),
                      ZEK_VARIABLE (Animation, player, "OwnedPointer(StandalonePlayer)", false) } })
{
}

} // namespace palvo
