#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Window": the classes of the user-interface module Window. */
FLOX_DECLARE_MODULE_LIBRARY (FloxWindowLibrary, "Window");

} // namespace flox
