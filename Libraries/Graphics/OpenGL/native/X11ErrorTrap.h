#pragma once

#include <memory>

namespace graphics
{

//==============================================================================
/**
    Records the X errors of the requests made while it lives, instead of letting Xlib's default
    handler end the process (a window that went away, a request the server refuses). Errors come
    asynchronously and the handler is process-wide: one trap at a time in the process, held from
    construction to destruction, which puts back the handler that was there before.

    The display is an X Display*, given untyped so that X11's headers stay out of this one.
*/
class X11ErrorTrap
{
public:
    explicit X11ErrorTrap (void* displayToSync);
    ~X11ErrorTrap();

    /** Waits for the server's answers to every request made so far, then gives the code of the
        first error seen since the trap was set (0: none). */
    int sync();

private:
    struct Held;
    std::unique_ptr<Held> held;
    void* display;
};

} // namespace graphics
