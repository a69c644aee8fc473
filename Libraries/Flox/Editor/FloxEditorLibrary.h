#pragma once

#include "Flox/Core/FloxModuleLibrary.h"

namespace flox
{

/** The library "Editor": the classes of the user-interface module Editor. */
FLOX_DECLARE_MODULE_LIBRARY (FloxEditorLibrary, "Editor");

} // namespace flox
