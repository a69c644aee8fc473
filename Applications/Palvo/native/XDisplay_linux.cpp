#include "native/XDisplay.h"

#include <X11/Xlib.h>

namespace palvo::native
{

bool canOpenXDisplay()
{
    // XOpenDisplay reads $DISPLAY; without one, or with a server that does not answer, it fails.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}

} // namespace palvo::native
