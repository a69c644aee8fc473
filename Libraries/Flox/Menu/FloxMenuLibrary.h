#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Menu": the classes of the user-interface module Menu and the class generator "Menu",
    registered in this order: ObjectMenu, the generator, the preset, custom-entry, container,
    create-object and selection menus, CreateValueWidgetMenu, CreateWidgetMenu, WidgetMenu,
    VectorLayoutMenu, then Toolbar. Unloading removes them in the reverse order. */
FLOX_DECLARE_MODULE_LIBRARY (FloxMenuLibrary, "Menu");

} // namespace flox
