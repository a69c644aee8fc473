// X11's headers clash with JUCE's and GoogleTest's names: this file includes neither (and is built
// on its own, outside the test program's unity batches).
#include "Pedid/Tests/RandrTestMonitor.h"

#if defined(__linux__)

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace pedid::test
{

RandrTestMonitor::RandrTestMonitor (const std::string& monitorName, int x, int y, int width, int height)
{
    Display* connection = XOpenDisplay (nullptr);
    int major = 0, minor = 0;

    if (connection == nullptr)
        return;

    // RandR monitors need version 1.5. Leaving here keeps display null, so isSet() is false and
    // the destructor has nothing to delete or close.
    if (! XRRQueryVersion (connection, &major, &minor) || (major == 1 && minor < 5))
    {
        XCloseDisplay (connection);
        return;
    }

    XRRMonitorInfo* monitor = XRRAllocateMonitor (connection, 0);
    monitor->name = XInternAtom (connection, monitorName.c_str(), False);
    monitor->x = x;
    monitor->y = y;
    monitor->width = width;
    monitor->height = height;
    // The physical size is in millimetres: a width of 1920 pixels becomes 480 mm, a quarter of the
    // pixels, rounded down.
    monitor->mwidth = width / 4;
    monitor->mheight = height / 4;
    XRRSetMonitor (connection, DefaultRootWindow (connection), monitor);
    // Waits until the server has handled the request, so that other connections find the monitor
    // once the constructor returns.
    XSync (connection, False);

    // The atom is kept because the destructor deletes the monitor by it, after this block is
    // freed.
    name = monitor->name;
    display = connection;
    XFree (monitor);
}

RandrTestMonitor::~RandrTestMonitor()
{
    if (auto* connection = static_cast<Display*> (display))
    {
        XRRDeleteMonitor (connection, DefaultRootWindow (connection), (Atom) name);
        XSync (connection, False);
        XCloseDisplay (connection);
    }
}

} // namespace pedid::test

#else

namespace pedid::test
{

RandrTestMonitor::RandrTestMonitor (const std::string&, int, int, int, int) {}
RandrTestMonitor::~RandrTestMonitor() = default;

} // namespace pedid::test

#endif
