#include "Flox/Window/FloxWindowLibrary.h"

#include "Flox/Window/MainWindow.h"
#include "Flox/Window/MainWindowState.h"
#include "Flox/Window/PopupWindow.h"
#include "Flox/Window/SplashScreenWindow.h"
#include "Flox/Window/Window.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<WindowClass>             ("Window"),
        zek::registerClass<MainWindowClass>         ("MainWindow"),
        zek::registerClass<PopupWindowClass>        ("PopupWindow"),
        zek::registerClass<SplashScreenWindowClass> ("SplashScreenWindow"),
        zek::registerClass<MainWindowStateClass>    ("MainWindowState"),
    };
}

FloxWindowLibrary::FloxWindowLibrary()
{
    addRegistrations (registrations);
}

FloxWindowLibrary::~FloxWindowLibrary()
{
    removeRegistrations (registrations);
}

} // namespace flox
