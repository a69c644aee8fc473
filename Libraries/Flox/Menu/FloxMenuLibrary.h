#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Menu": the classes of the user-interface module Menu, registered in this order:
    ObjectMenu, Toolbar. */
FLOX_DECLARE_MODULE_LIBRARY (FloxMenuLibrary, "Menu");

} // namespace flox
