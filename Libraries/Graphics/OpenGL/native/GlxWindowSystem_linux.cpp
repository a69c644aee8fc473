#include "Graphics/OpenGL/native/GlxWindowSystem.h"

#include <GL/glx.h>
#include <GL/glxext.h>

#include <mutex>

namespace graphics
{

namespace
{
    // X errors are reported to a process-wide handler: a refused interval is caught by a handler of
    // our own for the duration of one request, one request at a time.
    std::mutex glxErrorLock;
    bool glxRequestFailed = false;

    int recordGlxError (Display*, XErrorEvent*)
    {
        glxRequestFailed = true;
        return 0;
    }
} // namespace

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

    auto* x = static_cast<Display*> (display);
    const std::lock_guard<std::mutex> guard (glxErrorLock);
    XSync (x, False);
    glxRequestFailed = false;
    auto* previous = XSetErrorHandler (recordGlxError);
    swapInterval (x, (GLXDrawable) drawable, interval);
    XSync (x, False);
    XSetErrorHandler (previous);
    return ! glxRequestFailed;
}

} // namespace graphics
