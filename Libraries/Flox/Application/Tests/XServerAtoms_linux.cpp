// X11's headers clash with JUCE's names: this file includes no JUCE header.
#include "Flox/Application/Tests/XServerAtoms.h"

#include <X11/Xlib.h>

namespace flox::test
{

void* createWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return nullptr;

    const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                            "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                            "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                            "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" };

    for (auto* name : names)
        XInternAtom (display, name, False);

    XSync (display, False);
    return display;
}

void closeWindowManagerAtoms (void* display)
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

} // namespace flox::test
