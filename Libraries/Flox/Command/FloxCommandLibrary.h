#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Command": the classes of the user-interface module Command. */
FLOX_DECLARE_MODULE_LIBRARY (FloxCommandLibrary, "Command");

} // namespace flox
