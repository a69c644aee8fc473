/*
 * Lights a button briefly when its target comes to equal the reference by another route than the
 * button's own click. The click runs as a silent update and retargeting runs under a guard;
 * targetChanged ignores both and flashes for the rest, and paint draws the lit state as pressed.
 */
#include "Flox/ValueWidget/SetObjectStateButton.h"

namespace flox
{

SetObjectStateButton::SetObjectStateButton() = default;

SetObjectStateButton::~SetObjectStateButton() = default;

void SetObjectStateButton::clicked()
{
    // The assignment comes back as a change of the target: this button's own does not light it.
    const zek::ScopedLoadingState silent (*this);
    ObjectStateButton::clicked();
}

void SetObjectStateButton::targetChanged()
{
    // The comparison comes last, so it is made only for changes that could light the button.
    if (flash.isRetargeting() || isInSilentUpdate() || ! computeTargetEqualsReference())
        return;

    flash.flash();
}

void SetObjectStateButton::initializeContent()
{
    const ChangeFlash::Retargeting noFlash (flash);
    ObjectStateButton::initializeContent();
}

void SetObjectStateButton::updateTarget()
{
    {
        const ChangeFlash::Retargeting noFlash (flash);
        ObjectStateButton::updateTarget();
    }

    repaint();
}

void SetObjectStateButton::paint (juce::Graphics& g)
{
    paintButton (g, down.getValue() || flash.isLit());
}

//==============================================================================
SetObjectStateButtonClass::SetObjectStateButtonClass()
    : CppClassOf ({ "ObjectStateButton", false,
                    { { "friendlyName", "\"Set Object State Button\"" }, { "handlesNullTarget", "true" } } })
{
}

} // namespace flox
