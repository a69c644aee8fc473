#include "Flox/Window/SplashScreenWindow.h"

namespace flox
{

SplashScreenWindow::SplashScreenWindow (Widget* contentWidget)
    : Window (contentWidget)
{
}

SplashScreenWindow::~SplashScreenWindow()
{
    deinitialize();
}

SplashScreenWindowClass::SplashScreenWindowClass()
    : CppClassOf ({ "Window", false })
{
}

} // namespace flox
