#pragma once

#include "Flox/Window/MainWindow.h"

#include <functional>
#include <memory>

namespace launcher
{

class PalvoLauncherSystemTrayIconComponent;

//==============================================================================
/**
    The console's main window: borderless (no title bar: the console's toolbar stands in for it) and
    kept behind a system-tray icon. When its JUCE window is made it is hidden at once and its tray
    icon is made (the skin image "Class/Project.png", and as tool tip the program's version, host
    name and IP addresses); from then on the tray icon shows it, and closing it only hides it: the
    console and the program keep running until the tray menu's "Exit".

    A desktop without a system tray (X11: no owner of "_NET_SYSTEM_TRAY_S<screen>", as on a bare
    X server) could never bring a hidden window back: when there is no tray as the window is made,
    the window is shown instead, and its close request quits the application as "Exit" does. The
    same holds when a tray is there but never takes the icon in (trayRefusedIcon).

    The window takes no keyboard focus itself (see MainWindow): showing it "with focus" gives the
    focus to its content.

    No variables of its own. Message thread only.
*/
class PalvoLauncherMainWindow : public flox::MainWindow
{
public:
    PalvoLauncherMainWindow();
    /** The tray icon goes first. */
    ~PalvoLauncherMainWindow() override;

    /** The base step; then the window hidden (or shown, without tray), no title bar, the tray icon. */
    void afterJuceObjectCreated() override;
    /** Deletes the tray icon with the JUCE window. */
    void destroyJuceObject (juce::Component* object) override;
    /** Hides the window; it stays made, with its content. Without tray at start, quits instead. */
    void closeRequested() override;

    /** Makes the window visible and restores it when minimised; withFocus also brings it in front
        and gives the keyboard focus to its content. */
    void showWindow (bool withFocus);

    /** The tray did not take the icon in (PalvoLauncherSystemTrayIconComponent): the icon goes and
        the window behaves as on a desktop without tray (shown; its close quits). */
    void trayRefusedIcon();

    /** The tray icon while the JUCE window exists on a desktop with a tray, else null. */
    PalvoLauncherSystemTrayIconComponent* getTrayIcon() const noexcept     { return trayIcon.get(); }
    /** True when the JUCE window was made while the desktop had no system tray, or when the tray
        never took the icon in. */
    bool hasNoTray() const noexcept                                         { return withoutTray; }

    /** The tray icon's tool tip: the program's version text, "Host Name: " and the computer name, and,
        when the machine has addresses besides loopback, "IP(s): " and their list; one per line. */
    static juce::String makeTrayTooltip();

    //==============================================================================
    /** Whether the desktop has a system tray now; by default asked of the X server (always true off
        X11). Tests replace it while a scope lasts. */
    using TrayQuery = std::function<bool()>;

    class ScopedTrayQuery
    {
    public:
        explicit ScopedTrayQuery (TrayQuery query);
        ~ScopedTrayQuery();

        ScopedTrayQuery (const ScopedTrayQuery&) = delete;
        ScopedTrayQuery& operator= (const ScopedTrayQuery&) = delete;

    private:
        TrayQuery previous;
    };

    static bool desktopHasTray();

    /** Asks the application to quit (the tray menu's "Exit", and a close without tray); tests
        replace it while a scope lasts. */
    static void requestQuit();

    class ScopedQuitRequest
    {
    public:
        explicit ScopedQuitRequest (std::function<void()> quit);
        ~ScopedQuitRequest();

        ScopedQuitRequest (const ScopedQuitRequest&) = delete;
        ScopedQuitRequest& operator= (const ScopedQuitRequest&) = delete;

    private:
        std::function<void()> previous;
    };

private:
    std::unique_ptr<PalvoLauncherSystemTrayIconComponent> trayIcon;
    bool withoutTray = false;
};

/** The meta-class "PalvoLauncherMainWindow" (base "MainWindow"). */
class PalvoLauncherMainWindowClass : public zek::CppClassOf<PalvoLauncherMainWindow, PalvoLauncherMainWindowClass>
{
public:
    PalvoLauncherMainWindowClass();
};

} // namespace launcher
