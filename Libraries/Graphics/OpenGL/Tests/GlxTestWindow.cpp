/*
 * Opens an X connection, picks a GLX configuration and makes a small window on it, trying again
 * while no window exists. A failed try leaves its reason in the failure text; a successful one
 * stores the display, configuration and window that the getters hand out and clears that text. The
 * window id doubles as the success flag for the retry loop and ok().
 */
#include "Graphics/OpenGL/Tests/GlxTestWindow.h"

#include "Graphics/OpenGL/native/LinuxGLPlatform.h"

#include <X11/Xlib.h>
#include <GL/glx.h>

namespace graphics::test
{

GlxTestWindow::GlxTestWindow()
{
    // Xlib's locking takes effect only when it is set up before the other Xlib calls, so this
    // comes ahead of the first XOpenDisplay.
    LinuxGLPlatform::initialiseXThreads();

    // A virtual server busy with the shards beside it has now and then answered a first try without
    // its GLX configurations: a few more tries, a little apart, before giving up.
    for (int attempt = 0; attempt < 20 && window == 0; ++attempt)
    {
        if (attempt > 0)
            juce::Thread::sleep (100);

        create();
    }
}

void GlxTestWindow::create()
{
    auto* x = XOpenDisplay (nullptr);

    if (x == nullptr)
    {
        failure = "XOpenDisplay failed";
        return;
    }

    const int attributes[] = { GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                               GLX_DOUBLEBUFFER, True, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                               GLX_DEPTH_SIZE, 24, None };
    int count = 0;
    auto* configs = glXChooseFBConfig (x, DefaultScreen (x), attributes, &count);
    auto* visual = configs != nullptr && count > 0 ? glXGetVisualFromFBConfig (x, configs[0]) : nullptr;

    if (visual == nullptr)
    {
        failure = configs == nullptr || count == 0 ? "no GLX configuration" : "no visual for the GLX configuration";

        if (configs != nullptr)
            XFree (configs);

        XCloseDisplay (x);
        return;
    }

    display = x;
    // The array from glXChooseFBConfig is a list of handles: freeing it leaves the chosen handle
    // valid while the display is open.
    config = configs[0];
    XFree (configs);

    // The visual may differ from the root window's, and X then rejects a window without its own
    // colormap and border pixel.
    XSetWindowAttributes windowAttributes {};
    windowAttributes.colormap = XCreateColormap (x, RootWindow (x, visual->screen), visual->visual, AllocNone);
    windowAttributes.border_pixel = 0;
    window = XCreateWindow (x, RootWindow (x, visual->screen), 0, 0, 64, 64, 0, visual->depth, InputOutput,
                            visual->visual, CWColormap | CWBorderPixel, &windowAttributes);
    XFree (visual);
    // Waits until the server has handled the creation.
    XSync (x, False);
    failure = window != 0 ? juce::String() : juce::String ("XCreateWindow failed");
}

GlxTestWindow::~GlxTestWindow()
{
    auto* x = static_cast<Display*> (display);

    if (x == nullptr)
        return;

    if (window != 0)
        XDestroyWindow (x, (Window) window);

    XCloseDisplay (x);
}

} // namespace graphics::test
