/*
 * Swaps in a process-wide Xlib error handler that keeps the first error code, with a mutex
 * serialising the traps; a second trap on the same thread would block on itself.
 */
#include "Graphics/OpenGL/native/X11ErrorTrap.h"

#include <X11/Xlib.h>

#include <mutex>

namespace graphics
{

namespace
{
    std::mutex xErrorTrapMutex;
    int trappedXErrorCode = 0;

    int recordXError (Display*, XErrorEvent* event)
    {
        if (trappedXErrorCode == 0)
            trappedXErrorCode = event->error_code;

        return 0;
    }
} // namespace

struct X11ErrorTrap::Held
{
    std::lock_guard<std::mutex> lock { xErrorTrapMutex };
    int (*previousHandler) (Display*, XErrorEvent*) = nullptr;
};

X11ErrorTrap::X11ErrorTrap (void* displayToSync) : held (std::make_unique<Held>()), display (displayToSync)
{
    trappedXErrorCode = 0;
    held->previousHandler = XSetErrorHandler (recordXError);
}

// Does not sync, so call sync first to catch late errors. The mutex is released after the old
// handler is back.
X11ErrorTrap::~X11ErrorTrap()
{
    XSetErrorHandler (held->previousHandler);
}

int X11ErrorTrap::sync()
{
    if (display != nullptr)
        XSync (static_cast<Display*> (display), False);

    return trappedXErrorCode;
}

} // namespace graphics
