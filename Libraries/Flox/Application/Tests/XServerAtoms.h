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

/** The size of the X window of that handle as the server has it (a tray sets its icons' sizes
    there). False without a display or such a window. */
bool getWindowSize (void* windowHandle, int& width, int& height);

/** The windows directly under the root that are mapped and viewable. */
int countViewableTopLevelWindows();

/** The windows directly under the root that are mapped and viewable and belong to the process pid
    (their _NET_WM_PID, which JUCE sets on every window it makes). */
int countViewableTopLevelWindowsOfProcess (int pid);

/** The first viewable window directly under the root named name (WM_NAME): its place and size.
    False when there is none. */
bool findViewableTopLevelWindow (const char* name, int& x, int& y, int& width, int& height);

} // namespace flox::test
