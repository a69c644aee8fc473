// X11's headers clash with JUCE's and GoogleTest's names: this file includes neither (and is built
// on its own, outside the test program's unity batches).
#include "Pedid/Tests/RandrTestSession.h"

#if defined(__linux__)

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <thread>

namespace pedid::test
{

RandrTestSession::RandrTestSession()
{
    // Tries up to 50 times with 100 ms between tries, so the pauses add up to 4.9 seconds at most.
    // The first try comes at once, and display stays null if all fail.
    for (int attempt = 0; attempt < 50 && display == nullptr; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (100));

        display = XOpenDisplay (nullptr);
    }
}

RandrTestSession::~RandrTestSession()
{
    if (auto* connection = static_cast<Display*> (display))
    {
        // The monitors belong to the server and not to this connection, so they are deleted while
        // it is still open.
        for (auto name : monitors)
            XRRDeleteMonitor (connection, DefaultRootWindow (connection), (Atom) name);

        XSync (connection, False);
        XCloseDisplay (connection);
    }
}

bool RandrTestSession::setMonitor (const std::string& name, int x, int y, int width, int height)
{
    auto* connection = static_cast<Display*> (display);
    int major = 0, minor = 0;

    // The order of the tests matters: the version query needs a connection, and major and minor
    // mean something only once it has succeeded.
    if (connection == nullptr || ! XRRQueryVersion (connection, &major, &minor) || (major == 1 && minor < 5))
        return false;

    XRRMonitorInfo* monitor = XRRAllocateMonitor (connection, 0);
    monitor->name = XInternAtom (connection, name.c_str(), False);
    monitor->x = x;
    monitor->y = y;
    monitor->width = width;
    monitor->height = height;
    monitor->mwidth = width / 4;
    monitor->mheight = height / 4;
    XRRSetMonitor (connection, DefaultRootWindow (connection), monitor);
    // Ensures the server has the monitor before the code under test asks for it through another
    // connection.
    XSync (connection, False);
    // Remembers the atom for the destructor before the block that holds it is freed.
    monitors.push_back (monitor->name);
    XFree (monitor);
    return true;
}

} // namespace pedid::test

#else

namespace pedid::test
{

RandrTestSession::RandrTestSession() = default;
RandrTestSession::~RandrTestSession() = default;
bool RandrTestSession::setMonitor (const std::string&, int, int, int, int) { return false; }

} // namespace pedid::test

#endif
