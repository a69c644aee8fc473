/*
 * Keeps the console's window hidden behind a tray icon, or on screen where no icon could bring it
 * back. The window asks for a tray once each time its JUCE window is made, and the answer, kept in
 * withoutTray, decides whether a close request hides or quits. A tray that refuses the icon later
 * switches that answer over. The tray query and the quit request are replaceable functions shared
 * by all windows, which the scope classes swap in and put back.
 */
#include "PalvoLauncherMainWindow.h"

#include "PalvoLauncherSystemTrayIconComponent.h"

#include "Flox/Application/native/XServer.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/SystemStats.h"

namespace launcher
{

namespace
{
    constexpr const char* trayIconImagePath = "Class/Project.png";

    // The static is made on first use, so the default is in place before a scope saves it.
    PalvoLauncherMainWindow::TrayQuery& trayQuery()
    {
        static PalvoLauncherMainWindow::TrayQuery query = [] { return flox::native::hasSystemTray(); };
        return query;
    }

    std::function<void()>& quitRequest()
    {
        static std::function<void()> quit = [] { juce::JUCEApplicationBase::quit(); };
        return quit;
    }
}

PalvoLauncherMainWindow::PalvoLauncherMainWindow() = default;

PalvoLauncherMainWindow::~PalvoLauncherMainWindow()
{
    // The icon holds on to this window, so it goes while the window is still whole, before
    // deinitialize.
    trayIcon.reset();
    deinitialize();
}

//==============================================================================
void PalvoLauncherMainWindow::afterJuceObjectCreated()
{
    MainWindow::afterJuceObjectCreated();

    // Without a tray nothing could show a hidden window again: it stays on screen.
    withoutTray = ! desktopHasTray();
    setVisible (withoutTray);

    if (auto* documentWindow = getDocumentWindow())
        documentWindow->setTitleBarHeight (0);

    // Without a tray the icon would be a window of its own in a corner of the screen, over
    // whatever is there (the console's own logo when it is maximised).
    if (withoutTray)
        return;

    trayIcon = std::make_unique<PalvoLauncherSystemTrayIconComponent> (*this);
    trayIcon->setImage (flox::loadSkinImage (trayIconImagePath));
    trayIcon->setTooltip (makeTrayTooltip());
}

void PalvoLauncherMainWindow::destroyJuceObject (juce::Component* object)
{
    trayIcon.reset();
    MainWindow::destroyJuceObject (object);
}

void PalvoLauncherMainWindow::closeRequested()
{
    if (withoutTray)
    {
        // As the tray menu's "Exit" would.
        requestQuit();
        return;
    }

    setVisible (false);
}

void PalvoLauncherMainWindow::showWindow (bool withFocus)
{
    setVisible (true);
    setMinimised (false);

    if (! withFocus)
        return;

    auto* documentWindow = getDocumentWindow();

    if (documentWindow == nullptr)
        return;

    // The JUCE window refuses the focus (MainWindow): its content takes it.
    documentWindow->toFront (false);

    // JUCE expects a component to be on screen when it grabs the focus, and the window may have no
    // content.
    if (auto* contentWidget = content.get())
        if (auto* component = contentWidget->getComponent(); component != nullptr && component->isShowing())
            component->grabKeyboardFocus();
}

// Deletes the icon, so an icon that calls this must not touch its own members afterwards. From
// here on closeRequested quits instead of hiding.
void PalvoLauncherMainWindow::trayRefusedIcon()
{
    // Nothing could show a hidden window again.
    trayIcon.reset();
    withoutTray = true;
    setVisible (true);
}

//==============================================================================
juce::String PalvoLauncherMainWindow::makeTrayTooltip()
{
    juce::String text;

    if (auto* program = zek::Program::getInstance())
        text << program->softwareVersion.toString();

    text << "\nHost Name: " << juce::SystemStats::getComputerName();

    const auto addresses = zek::SystemStats::getIpAddressesText();

    if (addresses.isNotEmpty())
        text << "\nIP(s): " << addresses;

    return text;
}

PalvoLauncherMainWindow::ScopedTrayQuery::ScopedTrayQuery (TrayQuery query)
    : previous (std::exchange (trayQuery(), std::move (query)))
{
}

// Scopes must end in the reverse order of their start: with B opened inside A, B puts back A's
// query, then A the default.
PalvoLauncherMainWindow::ScopedTrayQuery::~ScopedTrayQuery()
{
    trayQuery() = std::move (previous);
}

bool PalvoLauncherMainWindow::desktopHasTray()
{
    auto& query = trayQuery();
    // An empty query counts as no tray, which keeps the window on screen.
    return query ? query() : false;
}

void PalvoLauncherMainWindow::requestQuit()
{
    // With an empty function the request does nothing.
    if (auto& quit = quitRequest())
        quit();
}

PalvoLauncherMainWindow::ScopedQuitRequest::ScopedQuitRequest (std::function<void()> quit)
    : previous (std::exchange (quitRequest(), std::move (quit)))
{
}

PalvoLauncherMainWindow::ScopedQuitRequest::~ScopedQuitRequest()
{
    quitRequest() = std::move (previous);
}

//==============================================================================
PalvoLauncherMainWindowClass::PalvoLauncherMainWindowClass()
    : CppClassOf ({ "MainWindow", false })
{
}

} // namespace launcher
