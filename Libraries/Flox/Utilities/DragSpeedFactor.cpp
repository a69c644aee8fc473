/*
 * Picks a drag multiplier from Ctrl and Shift, testing both together before either alone.
 */
#include "Flox/Utilities/DragSpeedFactor.h"

namespace flox
{

double getDragSpeedFactor (const juce::ModifierKeys& modifiers)
{
    const bool ctrl = modifiers.isCtrlDown();
    const bool shift = modifiers.isShiftDown();

    if (ctrl && shift)
        return 0.01;
    if (ctrl)
        return 10.0;
    if (shift)
        return 0.1;
    return 1.0;
}

} // namespace flox
