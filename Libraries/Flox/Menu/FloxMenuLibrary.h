#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Menu": the classes of the user-interface module Menu. */
FLOX_DECLARE_MODULE_LIBRARY (FloxMenuLibrary, "Menu");

} // namespace flox
