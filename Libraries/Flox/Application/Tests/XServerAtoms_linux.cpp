/*
 * Asks the X server itself which windows exist, whom they belong to and how large they are, so
 * that tests need not rely on what JUCE reports. Atom handling and the embedding check are
 * forwarded to the native helpers. The other queries each open a display connection of their own
 * and close it before returning, so calls share no state. Searches for top-level windows walk the
 * root's direct children through childrenOf and filter them with isViewable.
 */
#include "Flox/Application/Tests/XServerAtoms.h"

#include "Flox/Application/native/XServer.h"

// X11's headers clash with JUCE's names: this file includes no JUCE header.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace flox::test
{

// The tests make the atoms as the program does.
void* createWindowManagerAtoms()                    { return native::createWindowManagerAtoms(); }
void closeWindowManagerAtoms (void* display)        { native::closeWindowManagerAtoms (display); }

bool hasParentOtherThanRoot (void* windowHandle)    { return native::isEmbeddedWindow (windowHandle); }

bool getWindowSize (void* windowHandle, int& width, int& height)
{
    // A null handle leaves display null as well, so the one check below covers both failures and
    // no connection is opened for nothing.
    auto* display = windowHandle != nullptr ? XOpenDisplay (nullptr) : nullptr;

    if (display == nullptr)
        return false;

    XWindowAttributes attributes {};
    const bool found = XGetWindowAttributes (display, (::Window) reinterpret_cast<uintptr_t> (windowHandle), &attributes) != 0;
    XCloseDisplay (display);

    // On failure width and height keep the caller's values, so the result must be checked before
    // they are read.
    if (found)
    {
        width = attributes.width;
        height = attributes.height;
    }

    return found;
}

namespace
{
    // Copies the array Xlib allocates into a vector, so that it can be freed here and callers own
    // nothing. A failed query gives an empty list and a parent of 0.
    std::vector<::Window> childrenOf (Display* display, ::Window window, ::Window* parentOut = nullptr)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int numChildren = 0;
        std::vector<::Window> list;

        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0)
            list.assign (children, children + numChildren);

        if (children != nullptr)
            XFree (children);

        if (parentOut != nullptr)
            *parentOut = parent;

        return list;
    }

    // The attributes stay filled for the caller, which findViewableTopLevelWindow relies on for
    // the place and size.
    bool isViewable (Display* display, ::Window window, XWindowAttributes& attributes)
    {
        return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }
}

int countViewableTopLevelWindows()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 0;

    int count = 0;
    XWindowAttributes attributes {};

    for (auto child : childrenOf (display, DefaultRootWindow (display)))
        if (isViewable (display, child, attributes))
            ++count;

    XCloseDisplay (display);
    return count;
}

int countViewableTopLevelWindowsOfProcess (int pid)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 0;

    // True means look up only. If the atom does not exist, no window can carry the property, so
    // the loop skips every child and the count stays 0.
    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", True);
    int count = 0;
    XWindowAttributes attributes {};

    for (auto child : childrenOf (display, DefaultRootWindow (display)))
    {
        if (pidAtom == None || ! isViewable (display, child, attributes))
            continue;

        Atom type = None;
        int format = 0;
        unsigned long numItems = 0, bytesAfter = 0;
        unsigned char* data = nullptr;

        // Xlib delivers format 32 items as longs, which are 8 bytes wide on 64-bit Linux, so the
        // value is read as unsigned long and not as a 32-bit integer. The checks before the read
        // rule out a missing property or one of another type.
        if (XGetWindowProperty (display, child, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &numItems, &bytesAfter, &data) == Success
             && data != nullptr && type == XA_CARDINAL && format == 32 && numItems == 1
             && (int) *reinterpret_cast<unsigned long*> (data) == pid)
            ++count;

        if (data != nullptr)
            XFree (data);
    }

    XCloseDisplay (display);
    return count;
}

bool findViewableTopLevelWindow (const char* name, int& x, int& y, int& width, int& height)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    bool found = false;
    XWindowAttributes attributes {};

    for (auto child : childrenOf (display, DefaultRootWindow (display)))
    {
        char* windowName = nullptr;

        if (XFetchName (display, child, &windowName) != 0 && windowName != nullptr)
        {
            // A window of the right name that is not viewable leaves found false, so the search
            // goes on to a later one with the same name.
            found = std::strcmp (windowName, name) == 0 && isViewable (display, child, attributes);
            XFree (windowName);
        }

        if (found)
        {
            x = attributes.x;
            y = attributes.y;
            width = attributes.width;
            height = attributes.height;
            break;
        }
    }

    XCloseDisplay (display);
    return found;
}

} // namespace flox::test
