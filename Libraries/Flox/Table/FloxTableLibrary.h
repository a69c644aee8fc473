#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Table": the classes of the user-interface module Table. */
FLOX_DECLARE_MODULE_LIBRARY (FloxTableLibrary, "Table");

} // namespace flox
