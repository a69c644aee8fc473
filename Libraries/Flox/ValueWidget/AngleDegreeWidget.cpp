/*
 * Lets the label edit the part of an angle that lies within its current turn. The label asks
 * getDisplayedValue and formatValue for its text, and parseValue for the number behind typed text.
 * New degrees go through applyValue or commitValue, which both build a complete angle in makeAngle
 * and assign it to the target; they differ in the description and start value handed over for
 * undo.
 */
#include "Flox/ValueWidget/AngleDegreeWidget.h"

#include "Zek/Core/ExecutionContext.h"

#include <cmath>

namespace flox
{

AngleDegreeWidget::AngleDegreeWidget() = default;

AngleDegreeWidget::AngleDegreeWidget (zek::Angle* target)
{
    setTarget (target, true);
}

AngleDegreeWidget::~AngleDegreeWidget() = default;

//==============================================================================
double AngleDegreeWidget::getDisplayedValue()
{
    auto* target = getTypedTarget();
    return target != nullptr ? target->getDegreesInTurn() : 0.0;
}

juce::String AngleDegreeWidget::formatValue (double degrees) const
{
    // Beyond ±359.999 the three decimals would round to a whole turn: that is no angle within it.
    if (std::abs (degrees) < 1.0e-6 || degrees > 359.999 || degrees < -359.999 || ! std::isfinite (degrees))
        return "0";

    return zek::doubleToFixedText (degrees, 3);
}

double AngleDegreeWidget::evaluateTypedNumber (const juce::String& text)
{
    juce::String error;
    const auto evaluated = zek::evaluateArithmeticExpression (text, error);

    if (error.isNotEmpty())
    {
        zek::getCurrentExecutionContext().error (error);
        return 0.0;
    }

    // A result that reads as infinite or NaN becomes 0, so callers always get a finite number.
    const auto value = zek::readLeadingDouble (evaluated);
    return std::isfinite (value) ? value : 0.0;
}

double AngleDegreeWidget::parseValue (const juce::String& text) const
{
    const auto degrees = evaluateTypedNumber (text);
    // fmod keeps the sign of its first argument: -450 gives -90, and exactly 360 gives 0.
    return degrees >= 360.0 || degrees <= -360.0 ? std::fmod (degrees, 360.0) : degrees;
}

void AngleDegreeWidget::makeAngle (double degrees, zek::Angle& angle)
{
    // The target is dereferenced here, so callers check hasTarget first. The degrees never carry
    // over into the turns: 370 on an angle of 2 turns gives 2 turns and 10 degrees.
    const auto turns = getTypedTarget()->getTurns();
    angle.setTurnsAndDegrees (turns, std::isfinite (degrees) ? std::fmod (degrees, 360.0) : 0.0);
}

void AngleDegreeWidget::applyValue (double degrees)
{
    if (! hasTarget())
        return;

    zek::Angle angle;
    makeAngle (degrees, angle);
    assignToTarget (angle, {}, nullptr);
}

void AngleDegreeWidget::commitValue (double degrees, zek::Object* startValue)
{
    if (! hasTarget())
        return;

    zek::Angle angle;
    makeAngle (degrees, angle);
    assignToTarget (angle, getSetDescription (angle.toString()), startValue);
}

//==============================================================================
AngleDegreeWidget::Label* AngleDegreeWidget::createComponent()
{
    return new Label (getTypedTarget(), this, "0123456789-.+*/", 32, "deg", 1);
}

void AngleDegreeWidget::targetChanged()
{
    // There is nothing to refresh while the label has not been created.
    if (auto* label = getContentComponent())
    {
        setEnabled (true);
        label->setValueText (getDisplayedValue(), {});
    }
}

} // namespace flox
