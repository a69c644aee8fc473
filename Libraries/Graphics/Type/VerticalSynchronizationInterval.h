#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** How a window's buffer swaps follow the display's vertical refresh.
    A new value holds active. The values are stored in documents: never renumbered. */
class VerticalSynchronizationInterval : public zek::Enumeration
{
public:
    enum : int { active = 0, adaptive, none, half, quarter };
    explicit VerticalSynchronizationInterval (juce::int64 initialValue = active);

    /** The swap interval for value: active 1, adaptive -1 (adaptive synchronisation), none 0, half 2
        and quarter 4 on a card whose OpenGL renderer string contains "quadro" in any letter case, else 1
        (other cards present such frames with several swaps of interval 1); 1 for any other value. */
    static int getSwapInterval (juce::int64 value, const juce::String& rendererName);
    /** The swaps of interval 1 that present one frame where the card has no longer interval: 2 for
        half, 4 for quarter, else 1. */
    static int getSwapsPerFrame (juce::int64 value) noexcept;
};

/** The meta-class "VerticalSynchronizationInterval"; only quarter has a "us-en" caption. */
class VerticalSynchronizationIntervalClass : public zek::EnumerationClassOf<VerticalSynchronizationInterval, VerticalSynchronizationIntervalClass>
{
public:
    VerticalSynchronizationIntervalClass();
};

} // namespace graphics
