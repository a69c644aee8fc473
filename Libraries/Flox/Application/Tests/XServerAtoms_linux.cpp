#include "Flox/Application/Tests/XServerAtoms.h"

#include "Flox/Application/native/XServer.h"

// X11's headers clash with JUCE's names: this file includes no JUCE header.
#include <X11/Xlib.h>

#include <cstdint>

namespace flox::test
{

// The tests make the atoms as the program does.
void* createWindowManagerAtoms()                    { return native::createWindowManagerAtoms(); }
void closeWindowManagerAtoms (void* display)        { native::closeWindowManagerAtoms (display); }

bool hasParentOtherThanRoot (void* windowHandle)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr || windowHandle == nullptr)
    {
        if (display != nullptr)
            XCloseDisplay (display);

        return false;
    }

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int numChildren = 0;
    const auto window = (::Window) reinterpret_cast<uintptr_t> (windowHandle);
    const bool found = XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0;

    if (children != nullptr)
        XFree (children);

    XCloseDisplay (display);
    return found && parent != 0 && parent != root;
}

} // namespace flox::test
