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

//==============================================================================
juce::String BoundedPositiveIntegerDefaultWidget::formatValue (double x) const
{
    // The integer part of x + 0.5, one-based; held to the 32-bit range the value lives in.
    const auto shifted = std::trunc (x + 0.5);
    const auto held = std::isnan (shifted) ? 0.0 : juce::jlimit ((double) std::numeric_limits<juce::int32>::min(),
                                                                 (double) std::numeric_limits<juce::int32>::max(), shifted);
    return juce::String ((juce::int64) held + 1);
}

zek::BoundedPositiveInteger BoundedPositiveIntegerDefaultWidget::makeStoredValue (double v, juce::uint64 bound)
{
    // The value is limited to the bound on construction.
    return zek::BoundedPositiveInteger (boundedIndexFromDouble (v), bound);
}

void BoundedPositiveIntegerDefaultWidget::showBoundedValue (Label& label)
{
    label.setValueText (getDisplayedValue(), " / " + juce::String (getTypedTarget()->getBound()));
}

} // namespace flox
