#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Static": the classes of the user-interface module Static. */
FLOX_DECLARE_MODULE_LIBRARY (FloxStaticLibrary, "Static");

} // namespace flox
