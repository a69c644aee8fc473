/*
 * Turns a synchronization choice into the swap interval and the swaps per frame, and registers the
 * five choices by name.
 */
#include "Graphics/Type/VerticalSynchronizationInterval.h"

namespace graphics
{

VerticalSynchronizationInterval::VerticalSynchronizationInterval (juce::int64 initialValue)
    : Enumeration (VerticalSynchronizationIntervalClass::getInstance(), initialValue)
{
}

int VerticalSynchronizationInterval::getSwapInterval (juce::int64 value, const juce::String& rendererName)
{
    const auto isQuadro = rendererName.containsIgnoreCase ("quadro");

    switch (value)
    {
        case active:    return 1;
        // With a negative interval, a frame that misses its refresh is swapped at once instead of
        // waiting for the next one.
        case adaptive:  return -1;
        case none:      return 0;
        case half:      return isQuadro ? 2 : 1;
        case quarter:   return isQuadro ? 4 : 1;
        default:        return 1;
    }
}

int VerticalSynchronizationInterval::getSwapsPerFrame (juce::int64 value) noexcept
{
    // The renderer is not considered here: half gives 2 even where getSwapInterval also answers 2,
    // and applying both would hold a frame for 2 x 2 = 4 refreshes.
    return value == half ? 2 : (value == quarter ? 4 : 1);
}

//==============================================================================
VerticalSynchronizationIntervalClass::VerticalSynchronizationIntervalClass()
{
    reserveElements (5);
    addElement ("active", {}, VerticalSynchronizationInterval::active);
    addElement ("adaptive", {}, VerticalSynchronizationInterval::adaptive);
    addElement ("none", {}, VerticalSynchronizationInterval::none);
    addElement ("half", {}, VerticalSynchronizationInterval::half);
    addElement ("quarter", {}, VerticalSynchronizationInterval::quarter, { { "us-en", "Quarter (experimental)" } });
}

} // namespace graphics
