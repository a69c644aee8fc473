#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Core/Hook.h"

#include <vector>

namespace flox
{

//==============================================================================
/**
    The context menus that a right-button release on a button-like widget opens: the default menu of
    the target of the value widget that encloses the button, then the menu of the table row that
    encloses it. Message thread only.
*/
class ButtonContextMenus
{
public:
    /** The menus for a right-button release on component, in order: the default menu of the target
        of the enclosing value widget (findEnclosingValueWidget) when it has a target and a menu, then
        the menu of the enclosing table row (tableRowMenu) when there is one. Each is counted once for
        the caller (showPopupMenu releases it). */
    static std::vector<ObjectMenu*> create (juce::Component& component);

    /** Shows the menus of create at the mouse, each for the widget that encloses component. The
        popups are asynchronous and all open at once: the later ones open first, so that the first
        one is in front. */
    static void show (juce::Component& component);

    /** The menu of the table row whose widget encloses a component, counted once for the caller, or
        null; installed by the table module. */
    static zek::Hook<ObjectMenu* (juce::Component&)> tableRowMenu;
};

} // namespace flox
