#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Layout": the classes of the user-interface module Layout. */
FLOX_DECLARE_MODULE_LIBRARY (FloxLayoutLibrary, "Layout");

} // namespace flox
