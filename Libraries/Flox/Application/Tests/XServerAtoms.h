#pragma once

namespace flox::test
{

/** JUCE looks some window-manager atoms up without creating them and then uses them unchecked
    (WM_STATE when it asks whether a window is minimised, the protocols when it shows a modal box).
    A bare X server with no window manager has none of them, and the X error that follows ends the
    process. This creates them on a connection of its own, which keeps them on the server until it
    is closed; null without a display. */
void* createWindowManagerAtoms();

/** Closes the connection createWindowManagerAtoms opened (nothing for null). */
void closeWindowManagerAtoms (void* display);

/** Whether the X window of that handle (a JUCE peer's native handle) sits inside another window
    than the root: a docked tray icon does. False without a display. */
bool hasParentOtherThanRoot (void* windowHandle);

} // namespace flox::test
