#include "Flox/ValueWidget/SetObjectStateButton.h"

namespace flox
{

SetObjectStateButton::SetObjectStateButton() = default;

SetObjectStateButton::~SetObjectStateButton()
{
    stopTimer();
}

void SetObjectStateButton::clicked()
{
    // The assignment comes back as a change of the target: this button's own does not light it.
    const zek::ScopedLoadingState silent (*this);
    ObjectStateButton::clicked();
}

void SetObjectStateButton::targetChanged()
{
    if (retargeting || isInSilentUpdate() || ! computeTargetEqualsReference())
        return;

    startTimer (flashMilliseconds);
    flashing = true;
    repaint();
}

void SetObjectStateButton::initializeContent()
{
    const juce::ScopedValueSetter<bool> noFlash (retargeting, true);
    ObjectStateButton::initializeContent();
}

void SetObjectStateButton::updateTarget()
{
    {
        const juce::ScopedValueSetter<bool> noFlash (retargeting, true);
        ObjectStateButton::updateTarget();
    }

    repaint();
}

void SetObjectStateButton::timerCallback()
{
    stopTimer();
    flashing = false;
    repaint();
}

void SetObjectStateButton::paint (juce::Graphics& g)
{
    paintButton (g, down.getValue() || flashing);
}

//==============================================================================
SetObjectStateButtonClass::SetObjectStateButtonClass()
    : CppClassOf ({ "ObjectStateButton", false,
                    { { "friendlyName", "\"Set Object State Button\"" }, { "handlesNullTarget", "true" } } })
{
}

} // namespace flox
