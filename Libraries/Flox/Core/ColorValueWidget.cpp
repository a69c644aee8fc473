/*
 * Turns a run of colour changes into one undoable step. beginLiveEdit() retains a backup of the
 * target, intermediate colours are assigned without a description or backup, and the final one
 * hands the backup over as the old value.
 */
#include "Flox/Core/ColorValueWidget.h"

#include "Zek/Standard/ColorWithAlpha.h"

namespace flox
{

ColorValueWidget::~ColorValueWidget()
{
    releaseStartValue();
}

bool ColorValueWidget::hasTargetClass (zek::Class* cls)
{
    return cls != nullptr
        && (cls == zek::ColorClass::getInstance() || cls == zek::ColorWithAlphaClass::getInstance());
}

bool ColorValueWidget::hasTarget()
{
    return isColorObject (getTarget());
}

void ColorValueWidget::beginLiveEdit()
{
    if (! hasTarget())
        return;

    releaseStartValue();
    // The reference taken here is given back by releaseStartValue().
    startValue = retainTargetBackup();
    startValueTarget = getTarget();
}

void ColorValueWidget::setColour (juce::Colour colour, bool final)
{
    if (! hasTarget())
        return;

    const zek::ColorWithAlpha value (colour);

    if (! final)
    {
        assignToTarget (value, {}, nullptr);
        return;
    }

    // If the target changed during the edit, the old backup is withheld.
    assignToTarget (value, getSetDescription (juce::String::toHexString ((int) colour.getARGB())),
                    startValueTarget == getTarget() ? startValue : nullptr);
    releaseStartValue();
}

void ColorValueWidget::releaseStartValue()
{
    startValueTarget = nullptr;

    // Cleared before the release, so the reference is given back once only.
    if (auto* start = std::exchange (startValue, nullptr))
        start->releaseReference (true);
}

} // namespace flox
