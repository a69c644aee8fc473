/*
 * Reduces the modifier flags of a mouse event to one button value and builds the meta-class whose
 * elements carry the names of those values.
 */
#include "PalvoSDK/Graphics/Widget/MouseEventType.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>
#include <juce_gui_basics/juce_gui_basics.h>

namespace palvo
{

MouseEventType::MouseEventType (juce::int64 initialValue) : Enumeration (MouseEventTypeClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (MouseEventType)

int getMouseEventType (const juce::MouseEvent& event)
{
    const auto& mods = event.mods;

    // The order decides when several buttons are down: left and right together give leftButton.
    if (mods.isLeftButtonDown())   return MouseEventType::leftButton;
    if (mods.isMiddleButtonDown()) return MouseEventType::middleButton;
    if (mods.isRightButtonDown())  return MouseEventType::rightButton;
    return MouseEventType::none;
}

namespace
{
    const char* const mouseEventTypeNames[] = { "leftButton", "middleButton", "rightButton", "none" };

    static_assert (std::size (mouseEventTypeNames) == MouseEventType::numTypes);
}

MouseEventTypeClass::MouseEventTypeClass()
{
    reserveElements (MouseEventType::numTypes);

    // The index serves as both table position and element value, so the names must stay in enum
    // order; the assertion above checks only their count.
    for (int value = 0; value < MouseEventType::numTypes; ++value)
        addElement (mouseEventTypeNames[value], {}, value);
}

} // namespace palvo
