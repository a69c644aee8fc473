#include "Flox/Application/native/XServer.h"

namespace flox::native
{

// No X server here: nothing to create, and the desktop always has its tray (notification area).
void* createWindowManagerAtoms()            { return nullptr; }
void closeWindowManagerAtoms (void*)        {}
bool hasSystemTray()                        { return true; }
void setMinimumWindowSize (void*, int, int) {}
bool requestTrayDock (void*)                { return true; }
bool isEmbeddedWindow (void*)               { return true; }

} // namespace flox::native
