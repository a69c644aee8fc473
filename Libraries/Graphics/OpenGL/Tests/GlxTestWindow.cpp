#include "Graphics/OpenGL/Tests/GlxTestWindow.h"

#include "Graphics/OpenGL/native/LinuxGLPlatform.h"

#include <X11/Xlib.h>
#include <GL/glx.h>

namespace graphics::test
{

GlxTestWindow::GlxTestWindow()
{
    LinuxGLPlatform::initialiseXThreads();
    auto* x = XOpenDisplay (nullptr);

    if (x == nullptr)
        return;

    display = x;
    const int attributes[] = { GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                               GLX_DOUBLEBUFFER, True, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                               GLX_DEPTH_SIZE, 24, None };
    int count = 0;
    auto* configs = glXChooseFBConfig (x, DefaultScreen (x), attributes, &count);

    if (configs == nullptr || count == 0)
        return;

    auto chosen = configs[0];
    XFree (configs);
    config = chosen;

    auto* visual = glXGetVisualFromFBConfig (x, chosen);

    if (visual == nullptr)
        return;

    XSetWindowAttributes windowAttributes {};
    windowAttributes.colormap = XCreateColormap (x, RootWindow (x, visual->screen), visual->visual, AllocNone);
    windowAttributes.border_pixel = 0;
    window = XCreateWindow (x, RootWindow (x, visual->screen), 0, 0, 64, 64, 0, visual->depth, InputOutput,
                            visual->visual, CWColormap | CWBorderPixel, &windowAttributes);
    XFree (visual);
    XSync (x, False);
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
