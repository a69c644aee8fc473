#include "Flox/ValueWidget/BoundedMemorySizeDefaultWidget.h"

#include "Flox/ValueWidget/BoundedPositiveIntegerDefaultWidget.h"

#include <cmath>
#include <limits>

namespace flox
{

namespace
{
    /** x rounded half away from zero into a count: negative values and NaN give 0, values beyond the
        64-bit range the largest count. */
    juce::uint64 boundedCountFromDouble (double x) noexcept
    {
        if (! (x > 0.0))
            return 0;

        const auto rounded = std::round (x);

        // 2^64 is the first double a count cannot hold.
        return rounded >= 18446744073709551616.0 ? std::numeric_limits<juce::uint64>::max() : (juce::uint64) rounded;
    }
}

BoundedMemorySizeDefaultWidget::BoundedMemorySizeDefaultWidget() = default;

BoundedMemorySizeDefaultWidget::BoundedMemorySizeDefaultWidget (zek::BoundedMemorySize* target)
{
    setTarget (target, true);
}

BoundedMemorySizeDefaultWidget::~BoundedMemorySizeDefaultWidget() = default;

bool BoundedMemorySizeDefaultWidget::hasBound()
{
    auto* target = getTypedTarget();
    return target != nullptr && target->getBound() != 0;
}

//==============================================================================
double BoundedMemorySizeDefaultWidget::getDisplayedValue()
{
    auto* target = getTypedTarget();
    return target != nullptr ? (double) target->getValue() : 0.0;
}

double BoundedMemorySizeDefaultWidget::getDragIncrement()
{
    // A bound of 0 would make bound - 1 the largest count: nothing is dragged then.
    return hasBound() ? (double) (getTypedTarget()->getBound() - 1) / 1000.0 : 0.0;
}

juce::String BoundedMemorySizeDefaultWidget::formatValue (double x) const
{
    const auto count = boundedCountFromDouble (std::trunc (x + 0.5));

    // One-based: the largest count has no successor, it stays as it is.
    return juce::String (count == std::numeric_limits<juce::uint64>::max() ? count : count + 1);
}

double BoundedMemorySizeDefaultWidget::parseValue (const juce::String& text)
{
    const auto typed = (double) BoundedPositiveIntegerDefaultWidget::readLeadingInteger (text) - 1.0;
    // Held to what a commit stores, which the label shows after it.
    const auto largest = hasBound() ? (double) (getTypedTarget()->getBound() - 1) : 0.0;
    return juce::jlimit (0.0, largest, typed);
}

void BoundedMemorySizeDefaultWidget::applyValue (double v)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // Built through the setter, which keeps the count below the bound (the constructor does not).
    zek::BoundedMemorySize value;
    value.setValueAndBound (boundedCountFromDouble (v), target->getBound());
    assignToTarget (value, {}, nullptr);
}

void BoundedMemorySizeDefaultWidget::commitValue (double v, zek::Object* startValue)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    zek::BoundedMemorySize value;
    value.setValueAndBound (boundedCountFromDouble (v), target->getBound());
    assignToTarget (value, getSetDescription (juce::String (value.getValue())), startValue);
}

//==============================================================================
BoundedMemorySizeDefaultWidget::Label* BoundedMemorySizeDefaultWidget::createComponent()
{
    return new Label (getTypedTarget(), this, "0123456789-.+*/", 20, {}, 1);
}

void BoundedMemorySizeDefaultWidget::targetChanged()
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
    label->setText (getTypedTarget()->toString(), juce::dontSendNotification);

    // A bound that comes back gives the label back (editability itself did not change).
    if (! label->isEnabled())
        editabilityChanged (isTargetEditable());
}

void BoundedMemorySizeDefaultWidget::editabilityChanged (bool editable)
{
    EditableAndDraggableWidget::editabilityChanged (editable && hasBound());
}

} // namespace flox
