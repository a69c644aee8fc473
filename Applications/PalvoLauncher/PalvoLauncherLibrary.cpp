#include "PalvoLauncherLibrary.h"

namespace launcher
{

PalvoLauncherLibrary::PalvoLauncherLibrary() = default;
PalvoLauncherLibrary::~PalvoLauncherLibrary() = default;

} // namespace launcher
