/*
 * Lets the label edit the whole turns of an angle. Values travel as doubles between label and
 * widget, and toWholeTurns makes them integers both for the text and for the angle, so what is
 * shown and what is stored round alike. applyValue and commitValue build the new angle in
 * makeAngle and assign it to the target.
 */
#include "Flox/ValueWidget/AngleTurnWidget.h"

#include "Flox/ValueWidget/AngleDegreeWidget.h"

#include <cmath>
#include <limits>

namespace flox
{

AngleTurnWidget::AngleTurnWidget() = default;

AngleTurnWidget::AngleTurnWidget (zek::Angle* target)
{
    setTarget (target, true);
}

AngleTurnWidget::~AngleTurnWidget() = default;

//==============================================================================
int AngleTurnWidget::toWholeTurns (double turns) noexcept
{
    // NaN has to be caught first, since it would pass through the limits below and has no int
    // value.
    if (std::isnan (turns))
        return 0;

    // A long drag can go beyond what an int holds: converting that would be undefined.
    const auto truncated = std::trunc (turns);
    // 2.9 gives 2, -2.9 gives -2, and 3e9 is held at 2147483647.
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), truncated);
}

double AngleTurnWidget::getDisplayedValue()
{
    auto* target = getTypedTarget();
    return target != nullptr ? (double) target->getTurns() : 0.0;
}

juce::String AngleTurnWidget::formatValue (double turns) const
{
    return juce::String (toWholeTurns (turns));
}

double AngleTurnWidget::parseValue (const juce::String& text) const
{
    // The minus sign also works as an operator, so "5-2" reads as 3.
    return AngleDegreeWidget::evaluateTypedNumber (text);
}

void AngleTurnWidget::makeAngle (double turns, zek::Angle& angle)
{
    // Copying the whole target first is what preserves the degrees: 2 turns and 90 degrees set to
    // 5 becomes 5 turns and 90 degrees. Callers make sure that there is a target.
    getTypedTarget()->copyTo (angle);
    angle.setTurns (toWholeTurns (turns));
}

void AngleTurnWidget::applyValue (double turns)
{
    if (! hasTarget())
        return;

    zek::Angle angle;
    makeAngle (turns, angle);
    assignToTarget (angle, {}, nullptr);
}

void AngleTurnWidget::commitValue (double turns, zek::Object* startValue)
{
    if (! hasTarget())
        return;

    zek::Angle angle;
    makeAngle (turns, angle);
    assignToTarget (angle, getSetDescription (angle.toString()), startValue);
}

//==============================================================================
AngleTurnWidget::Label* AngleTurnWidget::createComponent()
{
    return new Label (getTypedTarget(), this, "0123456789-", 10, {}, 1);
}

void AngleTurnWidget::targetChanged()
{
    if (auto* label = getContentComponent())
    {
        setEnabled (true);
        label->setValueText (getDisplayedValue(), {});
    }
}

} // namespace flox
