#include "Flox/ValueWidget/BoundedPositiveIntegerDefaultWidget.h"

#include <cmath>
#include <limits>

namespace flox
{

namespace
{
    /** v raised to 0 and rounded half away from zero into the range of a 32-bit value. */
    juce::int32 boundedIndexFromDouble (double v) noexcept
    {
        if (! (v > 0.0))
            return 0;

        const auto rounded = std::round (v);
        return rounded >= (double) std::numeric_limits<juce::int32>::max() ? std::numeric_limits<juce::int32>::max()
                                                                           : (juce::int32) rounded;
    }
}

BoundedPositiveIntegerDefaultWidget::BoundedPositiveIntegerDefaultWidget() = default;

BoundedPositiveIntegerDefaultWidget::BoundedPositiveIntegerDefaultWidget (zek::BoundedPositiveInteger* target)
{
    setTarget (target, true);
}

BoundedPositiveIntegerDefaultWidget::~BoundedPositiveIntegerDefaultWidget() = default;

bool BoundedPositiveIntegerDefaultWidget::hasBound()
{
    auto* target = getTypedTarget();
    return target != nullptr && target->getBound() != 0;
}

//==============================================================================
juce::int64 BoundedPositiveIntegerDefaultWidget::readLeadingInteger (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    const bool negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    // Saturates instead of overflowing: a label takes up to 20 digits.
    juce::uint64 magnitude = 0;
    const juce::uint64 limit = (juce::uint64) std::numeric_limits<juce::int64>::max();

    for (; p.isDigit(); ++p)
    {
        const auto digit = (juce::uint64) (*p - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }

    return negative ? -(juce::int64) magnitude : (juce::int64) magnitude;
}

double BoundedPositiveIntegerDefaultWidget::getDisplayedValue()
{
    auto* target = getTypedTarget();
    return target != nullptr ? (double) target->getValue() : 0.0;
}

double BoundedPositiveIntegerDefaultWidget::getDragIncrement()
{
    auto* target = getTypedTarget();

    if (target == nullptr || target->getBound() < 2)
        return 0.0;

    return (double) (target->getBound() - 1) / 1000.0;
}

juce::String BoundedPositiveIntegerDefaultWidget::formatValue (double x) const
{
    // The integer part of x + 0.5, one-based; held to the 32-bit range the value lives in.
    const auto shifted = std::trunc (x + 0.5);
    const auto held = std::isnan (shifted) ? 0.0 : juce::jlimit ((double) std::numeric_limits<juce::int32>::min(),
                                                                 (double) std::numeric_limits<juce::int32>::max(), shifted);
    return juce::String ((juce::int64) held + 1);
}

double BoundedPositiveIntegerDefaultWidget::parseValue (const juce::String& text)
{
    const auto typed = (double) readLeadingInteger (text) - 1.0;
    // Held to what a commit stores, which the label shows after it.
    const auto largest = hasBound() ? (double) (getTypedTarget()->getBound() - 1) : 0.0;
    return juce::jlimit (0.0, largest, typed);
}

void BoundedPositiveIntegerDefaultWidget::applyValue (double v)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    zek::BoundedPositiveInteger value (boundedIndexFromDouble (v), target->getBound());
    assignToTarget (value, {}, nullptr);
}

void BoundedPositiveIntegerDefaultWidget::commitValue (double v, zek::Object* startValue)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // The value is limited to the bound on construction: the step names what is stored.
    zek::BoundedPositiveInteger value (boundedIndexFromDouble (v), target->getBound());
    assignToTarget (value, getSetDescription (juce::String (value.getValue())), startValue);
}

//==============================================================================
BoundedPositiveIntegerDefaultWidget::Label* BoundedPositiveIntegerDefaultWidget::createComponent()
{
    return new Label (getTypedTarget(), this, "0123456789-.+*/", 12, {}, 1);
}

void BoundedPositiveIntegerDefaultWidget::targetChanged()
{
    auto* label = getContentComponent();

    if (label == nullptr)
        return;

    if (! hasBound())
    {
        label->setText ("N/A", juce::dontSendNotification);
        editabilityChanged (false);
        return;
    }

    setEnabled (true);
    label->setValueText (getDisplayedValue(), " / " + juce::String (getTypedTarget()->getBound()));

    // A bound that comes back gives the label back (editability itself did not change).
    if (! label->isEnabled())
        editabilityChanged (isTargetEditable());
}

void BoundedPositiveIntegerDefaultWidget::editabilityChanged (bool editable)
{
    EditableAndDraggableWidget::editabilityChanged (editable && hasBound());
}

} // namespace flox
