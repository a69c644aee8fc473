/*
 * Reads the extension string of a GLX screen and gets or sets the swap interval of one drawable,
 * treating a null display or a zero drawable as nothing to ask.
 */
#include "Graphics/OpenGL/native/GlxWindowSystem.h"

#include "Graphics/OpenGL/native/X11ErrorTrap.h"

#include <GL/glx.h>
#include <GL/glxext.h>

namespace graphics
{

GlxWindowSystem::GlxWindowSystem (void* displayToUse, int screenToUse, unsigned long drawableToUse)
    : display (displayToUse), screen (screenToUse), drawable (drawableToUse)
{
}

GlxWindowSystem::~GlxWindowSystem() = default;

juce::String GlxWindowSystem::getExtensionsString()
{
    if (display == nullptr)
        return {};

    const auto* text = glXQueryExtensionsString (static_cast<Display*> (display), screen);
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}

int GlxWindowSystem::getSwapInterval()
{
    if (display == nullptr || drawable == 0)
        return 1;

    // Starts at 1 so that a query which writes nothing gives the same answer as a missing
    // drawable.
    unsigned int interval = 1;
    glXQueryDrawable (static_cast<Display*> (display), (GLXDrawable) drawable, GLX_SWAP_INTERVAL_EXT, &interval);
    return (int) interval;
}

bool GlxWindowSystem::setSwapInterval (int interval)
{
    if (display == nullptr || drawable == 0)
        return false;

    auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC> (
        glXGetProcAddressARB (reinterpret_cast<const GLubyte*> ("glXSwapIntervalEXT")));
    if (swapInterval == nullptr)
        return false;

    // The extension call returns no result; a refusal arrives as an X error, so the trap must be
    // in place before the call and sync must come after it.
    X11ErrorTrap trap (display);
    swapInterval (static_cast<Display*> (display), (GLXDrawable) drawable, interval);
    return trap.sync() == 0;
}

} // namespace graphics
