/*
 * Ties the lifetime of the module's classes to one library object: constructing it registers them
 * by name and gives the look-and-feel a function that makes popup windows, and destroying it
 * undoes both in reverse order.
 */
#include "Flox/Window/FloxWindowLibrary.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/PopupMenuWidget.h"
#include "Flox/Window/MainWindow.h"
#include "Flox/Window/MainWindowState.h"
#include "Flox/Window/PopupWindow.h"
#include "Flox/Window/SplashScreenWindow.h"
#include "Flox/Window/ThreeColumnsPopupSelector.h"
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
        zek::registerClass<PopupMenuWidgetClass>    ("PopupMenuWidget"),
        zek::registerClass<ThreeColumnsPopupSelectorClass> ("ThreeColumnsPopupSelector"),
    };

    /** The look-and-feel's popup windows: plain popup windows holding their content. */
    Widget* makePopupWindow (Widget* content)
    {
        return new PopupWindow (content);
    }
}

FloxWindowLibrary::FloxWindowLibrary()
{
    addRegistrations (registrations);
    // Installed after the registrations, so the PopupWindow class is known before the
    // look-and-feel can ask for one.
    FloxLookAndFeel::setPopupWindowMaker (&makePopupWindow);
}

FloxWindowLibrary::~FloxWindowLibrary()
{
    // Cleared first, so the look-and-feel cannot make a popup window once its class has been
    // removed.
    FloxLookAndFeel::setPopupWindowMaker (nullptr);
    removeRegistrations (registrations);
}

} // namespace flox
