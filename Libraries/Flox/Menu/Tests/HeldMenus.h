#pragma once

// The menus a menu test makes, held until the test lets them all go.

#include "Flox/Core/ObjectMenu.h"

#include <vector>

namespace flox::test
{

/** Holds the menus a test makes; the fixture lets them go with releaseMenus before their classes go. */
class HeldMenus
{
protected:
    /** menu, held until releaseMenus. */
    template <class MenuType>
    MenuType* hold (MenuType* menu)
    {
        menu->addReference();
        menus.push_back (menu);
        return menu;
    }

    /** Lets every held menu go, the last held first. */
    void releaseMenus()
    {
        for (auto it = menus.rbegin(); it != menus.rend(); ++it)
            (*it)->releaseReference();

        menus.clear();
    }

    /** The held menus; a menu that already carries the test's reference may be added directly. */
    std::vector<ObjectMenu*> menus;
};

} // namespace flox::test
