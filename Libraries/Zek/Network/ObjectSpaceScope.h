#pragma once

// The scope interface moved to the core, where every object can reach it; this name stays for the
// code that includes it from here.
#include "Zek/Core/ObjectSpaceScope.h"
