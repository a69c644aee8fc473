/*
 * Gives tests their own X connection as an untyped pointer; for a null one the screen query
 * answers 0 and closing does nothing.
 */
#include "Graphics/OpenGL/Tests/GlxTestDisplay.h"

#include <X11/Xlib.h>

namespace graphics::test
{

void* openGlxTestDisplay()
{
    return XOpenDisplay (nullptr);
}

int getGlxTestDisplayScreen (void* display)
{
    return display != nullptr ? DefaultScreen (static_cast<Display*> (display)) : 0;
}

void closeGlxTestDisplay (void* display)
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

} // namespace graphics::test
