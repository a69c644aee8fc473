#include "Launcher/UI/LauncherUILibrary.h"
