#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

/** The multiplier of a drag step for the modifier keys held: 0.01 with Ctrl and Shift, 10.0 with Ctrl
    alone, 0.1 with Shift alone, 1.0 with neither; other keys and the mouse buttons play no part. */
double getDragSpeedFactor (const juce::ModifierKeys& modifiers);

} // namespace flox
