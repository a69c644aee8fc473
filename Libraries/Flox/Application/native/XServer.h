#pragma once

namespace flox::native
{

/** JUCE 7 looks some window-manager atoms up without creating them and then uses them unchecked
    (WM_STATE when it asks whether a window is minimised, the protocols when it shows a modal box).
    A bare X server with no window manager has none of them, and the X error that follows ends the
    process. This creates them on a connection of its own, kept open until closeWindowManagerAtoms
    (a server that loses its last client resets and forgets them). Null without a display, and off
    X11. Message thread, before the first window. */
void* createWindowManagerAtoms();

/** Closes the connection createWindowManagerAtoms opened (nothing for null). */
void closeWindowManagerAtoms (void* connection);

/** Whether the desktop has a system tray to dock an icon in: on X11, whether some client owns the
    selection "_NET_SYSTEM_TRAY_S<default screen>" (false without a display); true elsewhere. */
bool hasSystemTray();

/** Gives a native window (a JUCE peer's handle) a minimum size in its size hints: a system tray
    sizes an icon it docks from them, and without them gives it a width of 1 pixel. Nothing off X11
    or for null. */
void setMinimumWindowSize (void* windowHandle, int width, int height);

/** Asks the system tray to dock the native window (a JUCE peer's handle) as an icon: on X11 the
    request SYSTEM_TRAY_REQUEST_DOCK sent to the owner of "_NET_SYSTEM_TRAY_S<default screen>".
    The window should not be mapped yet: the tray maps it once it has taken it in, and a tray that
    finds it mapped may size it from its current width instead of its size hints. False when no
    tray owns the selection, without a display, or for null; true off X11 (nothing to do). */
bool requestTrayDock (void* windowHandle);

/** Whether the native window sits inside another window than the root, as a docked tray icon
    does (XEmbed reparents it into the tray's). False without a display or for null; true off X11. */
bool isEmbeddedWindow (void* windowHandle);

} // namespace flox::native
