// X11's headers clash with JUCE's names: this file includes no JUCE header (and is built on its own,
// outside the module's unity batches).
#include "Flox/Application/native/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include <string>

namespace flox::native
{

namespace
{
    /** The window of the client that owns the default screen's tray selection, or None. */
    ::Window findTrayOwner (Display* display)
    {
        // Only looked up: a selection nobody ever named has no owner.
        const auto selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string (DefaultScreen (display));
        // On screen 0 the name is "_NET_SYSTEM_TRAY_S0". The None check below matters because
        // asking for the owner of a nonexistent atom is an X error.
        const auto selection = XInternAtom (display, selectionName.c_str(), True);
        return selection != None ? XGetSelectionOwner (display, selection) : None;
    }
}

void* createWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return nullptr;

    const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                            "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                            "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                            "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" };

    // False creates an atom that is missing and merely finds one that exists, so this also works
    // beside a running window manager. The identifiers are dropped because only the atoms'
    // existence on the server counts.
    for (auto* name : names)
        XInternAtom (display, name, False);

    XSync (display, False);
    return display;
}

void closeWindowManagerAtoms (void* connection)
{
    if (connection != nullptr)
        XCloseDisplay (static_cast<Display*> (connection));
}

bool hasSystemTray()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    const bool owned = findTrayOwner (display) != None;

    XCloseDisplay (display);
    return owned;
}

void setMinimumWindowSize (void* windowHandle, int width, int height)
{
    if (windowHandle == nullptr)
        return;

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    if (auto* hints = XAllocSizeHints())
    {
        // The flags tell readers of the hints which fields are valid; a size without its flag
        // would be ignored. Minimum and base size are the same, so 22 by 22 fills both pairs with
        // 22.
        hints->flags = PMinSize | PBaseSize;
        hints->min_width = hints->base_width = width;
        hints->min_height = hints->base_height = height;
        // This replaces the window's whole normal-hints property, so hints set earlier do not
        // survive.
        XSetWMNormalHints (display, (::Window) reinterpret_cast<uintptr_t> (windowHandle), hints);
        XFree (hints);
    }

    // Waits until the server has processed the hints, so they are in place when requestTrayDock
    // asks for the window over another connection.
    XSync (display, False);
    XCloseDisplay (display);
}

bool requestTrayDock (void* windowHandle)
{
    if (windowHandle == nullptr)
        return false;

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    const auto tray = findTrayOwner (display);

    if (tray != None)
    {
        XEvent event {};
        // The message is addressed to the tray's window; the window to dock travels only as a
        // number in l[2]. Format 32 selects the long array of the event's data.
        event.xclient.type = ClientMessage;
        event.xclient.window = tray;
        event.xclient.message_type = XInternAtom (display, "_NET_SYSTEM_TRAY_OPCODE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 0;    // SYSTEM_TRAY_REQUEST_DOCK
        event.xclient.data.l[2] = (long) reinterpret_cast<uintptr_t> (windowHandle);
        // With no event mask, the server delivers the message to the client that created the
        // tray's window.
        XSendEvent (display, tray, False, NoEventMask, &event);
        XSync (display, False);
    }

    XCloseDisplay (display);
    // True means that a tray was there to ask, not that it has docked the icon: the tray acts on
    // the message in its own time. isEmbeddedWindow tells whether the window has been taken in.
    return tray != None;
}

bool isEmbeddedWindow (void* windowHandle)
{
    if (windowHandle == nullptr)
        return false;

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int numChildren = 0;
    const auto window = (::Window) reinterpret_cast<uintptr_t> (windowHandle);
    const bool found = XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0;

    if (children != nullptr)
        XFree (children);

    XCloseDisplay (display);
    // An ordinary top-level window has the root as parent and gives false, and the root itself has
    // parent 0. Any other parent counts, so a window manager's frame around the window gives true
    // just as a tray does.
    return found && parent != 0 && parent != root;
}

} // namespace flox::native
