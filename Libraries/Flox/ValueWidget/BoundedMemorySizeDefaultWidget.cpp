#include "Flox/ValueWidget/BoundedMemorySizeDefaultWidget.h"

#include <algorithm>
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

//==============================================================================
juce::String BoundedMemorySizeDefaultWidget::formatValue (double x) const
{
    const auto count = boundedCountFromDouble (std::trunc (x + 0.5));

    // One-based: the largest count has no successor, it stays as it is.
    return juce::String (count == std::numeric_limits<juce::uint64>::max() ? count : count + 1);
}

zek::BoundedMemorySize BoundedMemorySizeDefaultWidget::makeStoredValue (double v, juce::uint64 bound)
{
    // The constructor stores the count as it is: it is kept below the bound here, as the setter would.
    const auto count = boundedCountFromDouble (v);
    return zek::BoundedMemorySize (bound == 0 ? 0 : std::min (count, bound - 1), bound);
}

void BoundedMemorySizeDefaultWidget::showBoundedValue (Label& label)
{
    label.setText (getTypedTarget()->toString(), juce::dontSendNotification);
}

} // namespace flox
