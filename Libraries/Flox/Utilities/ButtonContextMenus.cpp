/*
 * Gathers the context menus that apply to a component, from its enclosing value widget and its
 * table row, and opens them as popups in reverse order.
 */
#include "Flox/Utilities/ButtonContextMenus.h"

#include "Flox/Core/EnclosingValueWidget.h"

namespace flox
{

zek::Hook<ObjectMenu* (juce::Component&)> ButtonContextMenus::tableRowMenu;

std::vector<ObjectMenu*> ButtonContextMenus::create (juce::Component& component)
{
    std::vector<ObjectMenu*> menus;

    if (auto* valueWidget = findEnclosingValueWidget (&component))
        if (valueWidget->hasTarget())
            if (auto* menu = createDefaultMenu (valueWidget->getTarget(), valueWidget))
                menus.push_back (menu);

    // With no hook installed, callOr gives the null passed to it and no row menu is added.
    if (auto* menu = tableRowMenu.callOr (nullptr, component))
        menus.push_back (menu);

    return menus;
}

void ButtonContextMenus::show (juce::Component& component)
{
    auto menus = create (component);
    auto* widget = findEnclosingWidget (&component);

    for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu)
        showPopupMenu (*menu, widget, -1, -1);
}

} // namespace flox
