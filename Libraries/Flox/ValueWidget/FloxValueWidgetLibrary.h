#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "ValueWidget": the classes of the user-interface module ValueWidget. */
FLOX_DECLARE_MODULE_LIBRARY (FloxValueWidgetLibrary, "ValueWidget");

} // namespace flox
