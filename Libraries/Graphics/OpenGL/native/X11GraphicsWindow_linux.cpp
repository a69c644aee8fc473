/*
 * Creates an X11 window with a GLX context, keeps it in step with its configuration, and handles
 * its events and the cursor while frames are rendered. Creation goes in two passes: a window is
 * made from a plain GLX visual, then made again if a framebuffer configuration with more criteria
 * turns out to be a different one. The Native structure holds the X handles, and window 0 means
 * that nothing exists, which nearly every method tests first. The display connection is shared, so
 * each window takes only its own events and removes those left behind when it goes.
 */
#include "Graphics/OpenGL/native/X11GraphicsWindow.h"

#include "Graphics/OpenGL/native/GlxNativeGraphicsContext.h"
#include "Graphics/OpenGL/native/LinuxGLPlatform.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/X11ErrorTrap.h"
#include "Graphics/Type/VerticalSynchronizationInterval.h"
#include "Pedid/GraphicsCard.h"
#include "Pedid/GraphicsEnvironment.h"
#include "Pedid/GraphicsEnvironmentFactory.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>
#include <GL/glx.h>

#ifndef GLX_SWAP_METHOD_OML
 // Fallbacks for a glx.h that does not define the tokens of the swap method extension.
 #define GLX_SWAP_METHOD_OML   0x8060
 #define GLX_SWAP_EXCHANGE_OML 0x8061
 #define GLX_SWAP_COPY_OML     0x8062
#endif

#ifndef GLX_RGBA_FLOAT_BIT_ARB
 #define GLX_RGBA_FLOAT_BIT_ARB 0x00000004
#endif

namespace graphics
{

//==============================================================================
struct X11GraphicsWindow::Native
{
    // Shared and not owned: taken on the first create, kept across destroy, and not closed here.
    Display* display = nullptr;
    // 0 while there is no window.
    Window window = 0;
    GLXFBConfig config = nullptr;
    // Made by place when first needed and freed together with the window.
    Cursor blankCursor = 0;
    // First event number of the RandR extension; -1 when the server lacks it, which turns off the
    // screen change handling.
    int randrEventBase = -1;
    // Pairs each suspend with one resume, because the X server counts the suspend requests of a
    // client.
    bool screenSaverSuspended = false;
};

namespace
{

// Reads one attribute and turns a failed query into 0, so an attribute the server does not know
// looks like zero bits, zero samples or an empty bit mask.
int getWindowConfigAttribute (Display* display, GLXFBConfig config, int attribute)
{
    int value = 0;
    return glXGetFBConfigAttrib (display, config, attribute, &value) == Success ? value : 0;
}

/** The first window-capable configuration whose visual is visualId. */
GLXFBConfig findWindowConfigOfVisual (Display* display, VisualID visualId)
{
    // The loop condition stops at the first match. The array belongs to the caller and is freed,
    // but the configuration handles in it stay valid afterwards.
    int count = 0;
    auto* configs = glXGetFBConfigs (display, DefaultScreen (display), &count);
    GLXFBConfig found = nullptr;

    for (int i = 0; i < count && found == nullptr; ++i)
        if ((VisualID) getWindowConfigAttribute (display, configs[i], GLX_VISUAL_ID) == visualId
             && (getWindowConfigAttribute (display, configs[i], GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0
             && (getWindowConfigAttribute (display, configs[i], GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0)
            found = configs[i];

    if (configs != nullptr)
        XFree (configs);

    return found;
}

/** The first choice: the visual closest to the colour, alpha and depth bits, double-buffered RGBA. */
GLXFBConfig chooseWindowVisualConfig (Display* display, const GraphicsDeviceParameters& parameters)
{
    const int colour = parameters.colorDepthBits.getValue();
    // In this older list GLX_RGBA and GLX_DOUBLEBUFFER stand alone without a value, while the
    // sizes come in pairs; None ends it.
    int attributes[] = { GLX_RGBA, GLX_DOUBLEBUFFER,
                         GLX_RED_SIZE, colour, GLX_GREEN_SIZE, colour, GLX_BLUE_SIZE, colour,
                         GLX_ALPHA_SIZE, parameters.alphaDepthBits.getValue(),
                         GLX_DEPTH_SIZE, parameters.depthBufferBits.getValue(),
                         GLX_STENCIL_SIZE, 0, None };
    auto* visual = glXChooseVisual (display, DefaultScreen (display), attributes);

    if (visual == nullptr)
        return nullptr;

    // Window creation works from a framebuffer configuration, so the visual is mapped back to one.
    // If none fits, the null result counts as no visual found.
    auto config = findWindowConfigOfVisual (display, visual->visualid);
    XFree (visual);
    return config;
}

/** The second choice: a configuration that also matches samples, floating point and swap method. */
GLXFBConfig chooseWindowFBConfig (Display* display, const GraphicsDeviceParameters& parameters)
{
    const int colour = parameters.colorDepthBits.getValue();
    const int samples = parameters.multiSampling.getValue();
    // Unlike the visual list, every attribute here needs a value, the booleans too, or the pairs
    // after it would be read shifted by one.
    std::vector<int> attributes { GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_DOUBLEBUFFER, True,
                                  GLX_RENDER_TYPE, parameters.floatingPoint.getValue() ? GLX_RGBA_FLOAT_BIT_ARB : GLX_RGBA_BIT,
                                  GLX_RED_SIZE, colour, GLX_GREEN_SIZE, colour, GLX_BLUE_SIZE, colour,
                                  GLX_ALPHA_SIZE, parameters.alphaDepthBits.getValue(),
                                  GLX_DEPTH_SIZE, parameters.depthBufferBits.getValue(), GLX_STENCIL_SIZE, 0,
                                  GLX_ACCUM_RED_SIZE, 0, GLX_ACCUM_GREEN_SIZE, 0, GLX_ACCUM_BLUE_SIZE, 0,
                                  GLX_ACCUM_ALPHA_SIZE, 0 };

    // One sample is the same as no multisampling: 0 and 1 ask for no sample buffer, while 4 asks
    // for one buffer with at least 4 samples.
    if (samples >= 2)
        attributes.insert (attributes.end(), { GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, samples });
    else
        attributes.insert (attributes.end(), { GLX_SAMPLE_BUFFERS, 0 });

    attributes.insert (attributes.end(), { GLX_SWAP_METHOD_OML, parameters.swapExchange.getValue() ? GLX_SWAP_EXCHANGE_OML
                                                                                                      : GLX_SWAP_COPY_OML,
                                           None });
    int count = 0;
    // GLX sorts the matches best first, so the first entry is taken. Finding nothing is no
    // failure: create then keeps the window of the first choice.
    auto* configs = glXChooseFBConfig (display, DefaultScreen (display), attributes.data(), &count);
    GLXFBConfig chosen = (configs != nullptr && count > 0) ? configs[0] : nullptr;

    if (configs != nullptr)
        XFree (configs);

    return chosen;
}

// Reads what the configuration really offers, which can be more than was asked for, since GLX
// treats the sizes as minimums.
WindowPixelFormatReport readPixelFormatReport (Display* display, GLXFBConfig config)
{
    WindowPixelFormatReport r;
    r.doubleBuffer = getWindowConfigAttribute (display, config, GLX_DOUBLEBUFFER);
    r.stereo = getWindowConfigAttribute (display, config, GLX_STEREO);
    r.redBits = getWindowConfigAttribute (display, config, GLX_RED_SIZE);
    r.greenBits = getWindowConfigAttribute (display, config, GLX_GREEN_SIZE);
    r.blueBits = getWindowConfigAttribute (display, config, GLX_BLUE_SIZE);
    r.alphaBits = getWindowConfigAttribute (display, config, GLX_ALPHA_SIZE);
    r.colourBits = r.redBits + r.greenBits + r.blueBits;   // the colour bits exclude alpha
    r.depthBits = getWindowConfigAttribute (display, config, GLX_DEPTH_SIZE);
    r.stencilBits = getWindowConfigAttribute (display, config, GLX_STENCIL_SIZE);
    r.auxBuffers = getWindowConfigAttribute (display, config, GLX_AUX_BUFFERS);
    r.samples = getWindowConfigAttribute (display, config, GLX_SAMPLES);
    return r;
}

/** Whether event was sent to the window that windowToMatch points to. */
Bool isEventOfWindow (Display*, XEvent* event, XPointer windowToMatch)
{
    return event->xany.window == *reinterpret_cast<Window*> (windowToMatch) ? True : False;
}

// X has no request to hide the cursor, so this makes a 1 × 1 cursor whose mask has no bit set and
// which therefore draws nothing. The caller owns the result and must free it.
Cursor makeBlankCursor (Display* display, Window window)
{
    static const char noBits[1] = { 0 };
    auto pixmap = XCreateBitmapFromData (display, window, noBits, 1, 1);
    XColor black {};
    auto cursor = XCreatePixmapCursor (display, pixmap, pixmap, &black, &black, 0, 0);
    // The server keeps what the cursor needs, so the pixmap can go at once.
    XFreePixmap (display, pixmap);
    return cursor;
}

} // namespace

//==============================================================================
std::pair<int, int> getEjectedCursorPosition (int left, int top, int right, int bottom, int x, int y)
{
    // The extra 20 pixels make the left exit land at least 20 outside and favour the right one: in
    // a width of 100, x = 39 goes left to -59, but x = 40 goes right to 160. As right is
    // exclusive, x = 99 still lands outside, at 101.
    const int hx = (x - left + 20 < right - x) ? 2 * left - x - 20 : 2 * right - x;
    const int vy = (y - top + 20 < bottom - y) ? 2 * top - y - 20 : 2 * bottom - y;

    // Both distances are measured from the left and top edges, also for an exit on the right or at
    // the bottom; a tie moves the point vertically.
    if (std::abs (hx - left) < std::abs (vy - top))
        return { hx, y };

    return { x, vy };
}

// Fills description with the window's properties and adds one child block per buffer. The sizes
// are computed from the pixel format, not asked from the driver.
void describeWindowFrameBuffers (zek::MemoryBlockDescription& description, const juce::String& name,
                                 int width, int height, const WindowPixelFormatReport& r)
{
    description.identifier.setValue (name);
    description.addProperty ("Width", juce::String (width));
    description.addProperty ("Height", juce::String (height));
    description.addProperty ("Multi sampling", juce::String (r.samples));
    description.addProperty ("Color type", juce::StringArray { juce::String (r.redBits), juce::String (r.greenBits),
                                                               juce::String (r.blueBits), juce::String (r.alphaBits) }
                                               .joinIntoString ("_"));

    const auto addBuffer = [&] (const juce::String& bufferName, int samples, int componentSize)
    {
        // The factors are widened to 64 bits before multiplying, so large windows do not overflow.
        // Negative sizes count as 0 and 0 samples as 1: 1920 × 1080 with 3 bytes and no
        // multisampling gives 6220800 bytes.
        const auto bytes = (juce::uint64) juce::jmax (0, width) * (juce::uint64) juce::jmax (0, height)
                            * (juce::uint64) juce::jmax (1, samples) * (juce::uint64) juce::jmax (0, componentSize);
        auto block = std::make_unique<zek::MemoryBlockDescription> (bufferName, bytes);
        block->addProperty ("Width", juce::String (width));
        block->addProperty ("Height", juce::String (height));
        block->addProperty ("Component size", juce::String (componentSize));
        block->addProperty ("Multi sampling", juce::String (samples));
        description.addChild (std::move (block));
    };

    // Rounded up to whole bytes: 24 bits give 3, 30 bits give 4. Alpha is not part of colourBits
    // and so is not counted.
    const int colourSize = (r.colourBits + 7) / 8;
    juce::StringArray colourBuffers;

    if (r.doubleBuffer != 0 && r.stereo != 0)
        colourBuffers = { "Front Left Buffer", "Front Right Buffer", "Back Left Buffer", "Back Right Buffer" };
    else if (r.doubleBuffer != 0)
        colourBuffers = { "Front Buffer", "Back Buffer" };
    else if (r.stereo != 0)
        colourBuffers = { "Front Left Buffer", "Front Right Buffer" };
    else
        colourBuffers = { "Front Buffer" };

    for (auto& buffer : colourBuffers)
        addBuffer (buffer, 0, colourSize);

    // The front and back buffers above hold one sample per pixel; the samples are counted in this
    // separate buffer.
    if (r.samples != 0)
        addBuffer ("Multisample Buffer", r.samples, colourSize);

    // Rounded down here, so 24 bits give 3 bytes, and a depth below 8 bits adds no block.
    if (r.depthBits / 8 != 0)
        addBuffer ("Depth Buffer", r.samples, r.depthBits / 8);

    if (r.stencilBits / 8 != 0)
        addBuffer ("Stencil Buffer", r.samples, r.stencilBits / 8);

    for (int aux = 1; aux <= r.auxBuffers; ++aux)
        addBuffer ("Aux. Buffer " + juce::String (aux), 0, colourSize);
}

//==============================================================================
X11GraphicsWindow::X11GraphicsWindow (LinuxGraphicsDevice& deviceToUse)
    : device (deviceToUse), native (std::make_unique<Native>())
{
    // The platform window reports itself as a plain GraphicsWindow: it has no meta-class of its own.
    if (auto* cls = GraphicsWindowClass::getInstance())
        setClass (cls);
}

// The base class destructor does not destroy the output, so it has to happen here, while the
// native handles still exist. Without a window the call returns at once.
X11GraphicsWindow::~X11GraphicsWindow()
{
    destroy (zek::getCurrentExecutionContext());
}

// Display and configuration keep their last values after destroy; only the window goes back to 0.
NativeHandle X11GraphicsWindow::getXDisplay()                                { return native->display; }
juce::uint64 X11GraphicsWindow::getXWindow()                                 { return native->window; }
NativeHandle X11GraphicsWindow::getFBConfig()                                { return native->config; }
const GraphicsDeviceParameters& X11GraphicsWindow::getDeviceParameters()    { return configuration.graphicsDeviceParameters; }

NativeHandle X11GraphicsWindow::getNativeWindowHandle()
{
    return native->window != 0 ? reinterpret_cast<NativeHandle> ((juce::pointer_sized_uint) native->window) : nullptr;
}

// The context stays owned by this window. The pointer ends with destroy, and also within create
// when the second choice replaces the first window.
NativeGraphicsContext* X11GraphicsWindow::getNativeContext()
{
    return nativeContext.get();
}

//==============================================================================
bool X11GraphicsWindow::create (zek::ExecutionContext& context)
{
    const zek::ScopedExecutionSection section (context, "Create X11 OpenGL Window");
    const auto sync = configuration.verticalSynchronization.getValue();

    if (sync == VerticalSynchronizationInterval::half)
        context.warning ("Half vertical synchronization interval is on");
    else if (sync == VerticalSynchronizationInterval::quarter)
        context.warning ("Quarter vertical synchronization interval is on");

    // Done once per object: a later create finds the display and the RandR event base already set.
    if (native->display == nullptr)
    {
        // The layer's connection, never JUCE's: each window reads its own events on it, in render.
        native->display = static_cast<Display*> (LinuxGLPlatform::getSharedXDisplay());

        if (native->display == nullptr)
        {
            context.error ("Cannot open the X display");
            return false;
        }

        int errorBase = 0;

        if (! XRRQueryExtension (native->display, &native->randrEventBase, &errorBase))
            native->randrEventBase = -1;
    }

    auto* display = native->display;
    const auto& parameters = configuration.graphicsDeviceParameters;
    auto firstChoice = chooseWindowVisualConfig (display, parameters);

    if (firstChoice == nullptr)
    {
        context.error ("Cannot find a suitable pixel format");
        return false;
    }

    if (! makeWindowAndContext (context, firstChoice, false))
        return false;

    // The second choice can say more than a visual: samples, floating point, swap method.
    if (auto secondChoice = chooseWindowFBConfig (display, parameters); secondChoice != nullptr)
    {
        // Configurations are compared by their server-side id, not by handle, so that the window
        // is made again only for a really different one.
        const auto inUse = getWindowConfigAttribute (display, native->config, GLX_FBCONFIG_ID);

        if (getWindowConfigAttribute (display, secondChoice, GLX_FBCONFIG_ID) != inUse)
        {
            // Only the X and GLX parts go here. The device is not told that the window went, so it
            // is not dropped from the device between the two passes.
            destroyWindowAndContext();

            if (! makeWindowAndContext (context, secondChoice, true))
                return false;
        }
    }

    // Read from the configuration in use after both passes, so describeMemory reports the final
    // window.
    report = readPixelFormatReport (display, native->config);

    // While an output exists the screen saver stays off.
    int eventBase = 0, errorBase = 0;

    if (! native->screenSaverSuspended && XScreenSaverQueryExtension (display, &eventBase, &errorBase))
    {
        XScreenSaverSuspend (display, True);
        native->screenSaverSuspended = true;
    }

    // The window may still sit as 1 × 1 on the output of a graphics card; this brings it to its
    // configured bounds and visibility.
    place();
    XSync (display, False);
    lastCursorCheck = juce::Time::getMillisecondCounter();
    return true;
}

// Makes the X window, announces it to the device, then makes its context. Each failure ends in
// forgetWindow, so the caller has nothing to clean up. With recreate set, the main window also has
// the manager's contexts made again.
bool X11GraphicsWindow::makeWindowAndContext (zek::ExecutionContext& context, NativeHandle fbConfig, bool recreate)
{
    native->config = static_cast<GLXFBConfig> (fbConfig);

    if (! makeXWindow (context))
    {
        context.error ("Cannot create a Window");
        forgetWindow();   // a recreation's first window was the device's
        return false;
    }

    device.windowCreated (*this);
    // Asked after windowCreated, since the device has to know the window before it can name it as
    // the main one.
    const bool isMainWindow = device.getMainWindow() == this;
    auto& manager = device.getNativeContextManager();

    // The main window's contexts are made on its connection and configuration: a new configuration,
    // or a manager made before there was a main window (without GLX), makes them again.
    if (isMainWindow && (recreate || ! manager.usesGlx()))
        manager.reset (context);

    // Comes after the possible reset, so that the context is set up against the manager's current
    // shared context.
    nativeContext = std::make_unique<GlxNativeGraphicsContext> (manager);
    bool made = false;

    {
        // The shared context stays locked while the new one is made against it. The outcome goes
        // into made instead of an early return, so that the unlock below runs on failure too.
        auto root = manager.lockSharedContext();

        // A root made elsewhere than through GLX cannot be shared with.
        made = initializeWindowContext (*nativeContext, context, *this, manager.usesGlx() ? root : nullptr,
                                        configuration.graphicsDeviceParameters);
        manager.unlockSharedContext (root);
    }

    if (! made)
    {
        context.error ("Cannot initialize GL context");
        forgetWindow();
        return false;
    }

    return true;
}

// Makes and maps the X window for native->config. On failure native->window is 0 and the error has
// been reported.
bool X11GraphicsWindow::makeXWindow (zek::ExecutionContext& context)
{
    auto* display = native->display;
    // A configuration without an X visual yields null. The returned structure is ours to free, but
    // only after its depth and visual have been used below.
    auto* visual = glXGetVisualFromFBConfig (display, native->config);

    if (visual == nullptr)
    {
        context.error ("Could not create window");
        return false;
    }

    // Where the context is made: on the chosen card's first active output, 1 × 1, when the display
    // environment knows that card; else at the bounds.
    const auto& bounds = configuration.bounds;
    // X refuses a window of width or height 0, so both are at least 1.
    int x = bounds.position.x.getValue(), y = bounds.position.y.getValue();
    int width = juce::jmax (1, (int) bounds.size.width.getValue()), height = juce::jmax (1, (int) bounds.size.height.getValue());
    const auto cardName = configuration.graphicsCard.getValue();

    // If the environment, the card or an active output is not found, the configured bounds simply
    // stay in force.
    if (cardName.isNotEmpty())
    {
        pedid::GraphicsEnvironment environment;
        juce::String error;

        if (pedid::createConcreteGraphicsEnvironment (environment, error, configuration.graphicsCard.isOSEnvironmentEnforced()))
        {
            pedid::Position position;
            pedid::Resolution resolution;

            if (auto* card = environment.findGraphicsCardByName (cardName, false))
                if (card->getFirstActiveOutputArea (position, resolution))
                {
                    x = position.x;
                    y = position.y;
                    width = height = 1;
                }
        }
    }

    const auto root = RootWindow (display, visual->screen);
    // With a parent handle the position counts from the parent's corner, otherwise from that of
    // the root window.
    const auto parentHandle = (Window) (juce::pointer_sized_uint) configuration.parentWindow.getHandle();
    XSetWindowAttributes attributes {};
    // The visual can differ from the parent's. A colormap made for it and an explicit border pixel
    // are then required, or the server rejects the window with a match error.
    attributes.colormap = XCreateColormap (display, root, visual->visual, AllocNone);
    attributes.border_pixel = 0;
    // Without a background the server does not paint over the window before a frame is drawn.
    attributes.background_pixmap = None;
    attributes.override_redirect = True;
    // processPendingEvents fetches with the same three masks; an event kind added only here would
    // pile up in the queue.
    attributes.event_mask = StructureNotifyMask | PointerMotionMask | ExposureMask;

    {
        // A parent that names no window (or one that went away) is refused by the server: the window
        // id Xlib handed out then names nothing, and any later request on it would end the process.
        X11ErrorTrap trap (display);
        native->window = XCreateWindow (display, parentHandle != 0 ? parentHandle : root, x, y, (unsigned) width, (unsigned) height,
                                        0, visual->depth, InputOutput, visual->visual,
                                        CWColormap | CWBorderPixel | CWBackPixmap | CWOverrideRedirect | CWEventMask, &attributes);
        XFreeColormap (display, attributes.colormap);   // the window keeps its own reference
        XFree (visual);

        // XCreateWindow returns an id before the server has answered, so only this round trip
        // tells whether the window exists.
        if (trap.sync() != 0)
            native->window = 0;
    }

    if (native->window == 0)
    {
        context.error ("Could not create window");
        return false;
    }

    ++windowsMade;

    XClassHint classHint {};
    classHint.res_name = const_cast<char*> ("OpenGL");
    classHint.res_class = const_cast<char*> ("OpenGL");
    XSetClassHint (display, native->window, &classHint);

    const auto title = configuration.name.getValue();
    XStoreName (display, native->window, title.toRawUTF8());
    // XStoreName sets the older name property, which is not defined as UTF-8; this one carries the
    // UTF-8 text. The length is in bytes, without the terminating zero.
    XChangeProperty (display, native->window, XInternAtom (display, "_NET_WM_NAME", False),
                     XInternAtom (display, "UTF8_STRING", False), 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (title.toRawUTF8()), (int) title.getNumBytesAsUTF8());

    // Screen changes are chosen through RandR, separately from the core event mask. They arrive in
    // processPendingEvents.
    if (native->randrEventBase >= 0)
        XRRSelectInput (display, native->window, RRScreenChangeNotifyMask);

    // Mapped in any case at first; place unmaps it again when the output is disabled.
    XMapWindow (display, native->window);
    return true;
}

// Takes down the context, the window and the blank cursor without telling the device. It copes
// with a missing context, window or cursor but needs an open display.
void X11GraphicsWindow::destroyWindowAndContext()
{
    // The GLX context goes before its X window: Mesa raises errors outside any trap otherwise.
    nativeContext.reset();

    if (native->window != 0)
    {
        // The connection outlives the window: the events left for it would stay queued for good.
        auto window = native->window;
        XDestroyWindow (native->display, window);
        // Waits until the server has handled the destruction, so that its last events are in the
        // queue before the loop empties it.
        XSync (native->display, False);
        XEvent event;

        while (XCheckIfEvent (native->display, &event, isEventOfWindow, reinterpret_cast<XPointer> (&window)))
        {
        }

        native->window = 0;
    }

    if (native->blankCursor != 0)
    {
        XFreeCursor (native->display, native->blankCursor);
        native->blankCursor = 0;
    }

    XSync (native->display, False);
}

// Without a window this does nothing, so a second call is harmless. The screen saver is released
// last, once per successful suspend.
void X11GraphicsWindow::destroy (zek::ExecutionContext& context)
{
    if (native->window == 0)
        return;

    const zek::ScopedExecutionSection section (context, "Destroy X11 OpenGL Window");
    forgetWindow();

    if (native->screenSaverSuspended)
    {
        XScreenSaverSuspend (native->display, False);
        native->screenSaverSuspended = false;
        XSync (native->display, False);
    }
}

void X11GraphicsWindow::forgetWindow()
{
    // The device's root and pool stay where they are: they were made on the layer's connection,
    // which outlives every window.
    device.windowDestroyed (*this);
    destroyWindowAndContext();
}

//==============================================================================
void X11GraphicsWindow::place()
{
    auto* display = native->display;
    const auto window = native->window;

    if (display == nullptr || window == 0)
        return;

    const auto& bounds = configuration.bounds;
    XMoveResizeWindow (display, window, bounds.position.x.getValue(), bounds.position.y.getValue(),
                       (unsigned) juce::jmax (1, (int) bounds.size.width.getValue()),
                       (unsigned) juce::jmax (1, (int) bounds.size.height.getValue()));

    // Shown without taking the focus (override-redirect windows never get it from the window
    // manager); a top-most window is raised above its siblings.
    if (configuration.enableOutput.getValue())
    {
        // Mapping a window that is already shown has no effect. Turning topMost off does not lower
        // the window; it just is not raised again.
        XMapWindow (display, window);

        if (configuration.topMost.getValue())
            XRaiseWindow (display, window);
    }
    else
    {
        XUnmapWindow (display, window);
    }

    // Over the main window the cursor is hidden when it is to be ejected.
    const bool hideCursor = configuration.ejectMouseCursor.getValue() && device.getMainWindow() == this;

    // Made once and reused by later calls until the window is destroyed.
    if (hideCursor && native->blankCursor == 0)
        native->blankCursor = makeBlankCursor (display, window);

    if (hideCursor)
        XDefineCursor (display, window, native->blankCursor);
    else
        XUndefineCursor (display, window);

    // Sends the requests without waiting for the server to carry them out.
    XFlush (display);
}

void X11GraphicsWindow::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    GraphicsWindow::variableChanged (variable, changedObject);

    // Without a window there is nothing to update: the next create reads the whole configuration.
    if (native->window == 0 || &variable != &configuration)
        return;

    if (&changedObject == &configuration.name)
    {
        const auto title = configuration.name.getValue();
        XStoreName (native->display, native->window, title.toRawUTF8());
        XChangeProperty (native->display, native->window, XInternAtom (native->display, "_NET_WM_NAME", False),
                         XInternAtom (native->display, "UTF8_STRING", False), 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (title.toRawUTF8()), (int) title.getNumBytesAsUTF8());
        XFlush (native->display);
        return;
    }

    // Walks up from the changed object, so a change deep inside counts too: bounds.size.width
    // leads through size to bounds, and place runs. Settings outside these four, such as the
    // device parameters, leave the window as it is until it is created again.
    for (auto* o = &changedObject; o != nullptr && o != &configuration; o = o->getParent())
        if (o == &configuration.bounds || o == &configuration.enableOutput || o == &configuration.topMost
             || o == &configuration.ejectMouseCursor)
        {
            place();
            return;
        }
}

//==============================================================================
void X11GraphicsWindow::render (GraphicsContext& graphicsContext)
{
    // Set on every frame, so a changed interval takes effect without making the window again.
    if (nativeContext != nullptr)
        nativeContext->setSwapInterval (configuration.verticalSynchronization.getValue());

    GraphicsWindow::render (graphicsContext);

    const auto now = juce::Time::getMillisecondCounter();

    // The check waits for answers from the server, so it runs at most once every 20 ms and not on
    // each frame.
    if (now - lastCursorCheck >= 20)
    {
        lastCursorCheck = now;
        checkMouseCursor();
    }

    processPendingEvents();
}

// Empties the queue of this window's events, leaving those of other windows on the shared
// connection alone. Core events are dropped; they are taken out so that they do not collect.
void X11GraphicsWindow::processPendingEvents()
{
    auto* display = native->display;

    if (display == nullptr || native->window == 0)
        return;

    XEvent event;

    const auto screenChange = native->randrEventBase >= 0 ? native->randrEventBase + RRScreenChangeNotify : -1;

    // Extension events belong to no core mask, so the first call does not return them and a second
    // one asks for them by type.
    while (XCheckWindowEvent (display, native->window, StructureNotifyMask | PointerMotionMask | ExposureMask, &event)
           || (screenChange >= 0 && XCheckTypedWindowEvent (display, native->window, screenChange, &event)))
    {
        if (screenChange >= 0 && event.type == screenChange)
        {
            // Xlib caches the screen size and corrects it only through this call.
            XRRUpdateConfiguration (&event);
            triggerRestart();
        }
    }
}

// Fires the nearest trigger found under this name among the ancestors; without one, nothing
// happens.
void X11GraphicsWindow::triggerRestart()
{
    if (auto* found = findVariableInAncestors ("shouldRestart", zek::TriggerClass::getInstance()))
        if (auto* trigger = dynamic_cast<zek::Trigger*> (found))
            trigger->trig();
}

// Moves the pointer out of the main window when ejection and output are both on.
void X11GraphicsWindow::checkMouseCursor()
{
    auto* display = native->display;

    if (display == nullptr || native->window == 0 || ! configuration.enableOutput.getValue()
         || ! configuration.ejectMouseCursor.getValue() || device.getMainWindow() != this)
        return;

    XWindowAttributes attributes {};
    Window child = 0, rootReturn = 0;
    int left = 0, top = 0;

    // The window's own position is relative to its parent, so its corner is translated into root
    // coordinates, in which the pointer is read too.
    if (XGetWindowAttributes (display, native->window, &attributes) == 0
         || ! XTranslateCoordinates (display, native->window, attributes.root, 0, 0, &left, &top, &child))
        return;

    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;

    // Fails when the pointer is on another screen, and then there is nothing to eject.
    if (! XQueryPointer (display, attributes.root, &rootReturn, &child, &x, &y, &windowX, &windowY, &mask))
        return;

    const int right = left + attributes.width, bottom = top + attributes.height;

    // Right and bottom are exclusive: with left 100 and width 50, x = 149 is inside and 150 is
    // not. The new position lies outside, so the next check leaves the pointer alone until it
    // comes back.
    if (x < left || x >= right || y < top || y >= bottom)
        return;

    const auto target = getEjectedCursorPosition (left, top, right, bottom, x, y);
    // With no source window the move is unconditional, and the target counts from the root
    // window's corner.
    XWarpPointer (display, None, attributes.root, 0, 0, 0, 0, target.first, target.second);
    XSync (display, False);
}

//==============================================================================
void X11GraphicsWindow::describeMemory (zek::MemoryBlockDescription& description)
{
    // The report describes a window that exists, so without one the base class answers.
    if (native->window == 0)
    {
        GraphicsWindow::describeMemory (description);
        return;
    }

    const auto size = getSize();
    describeWindowFrameBuffers (description, configuration.name.getValue(), size.first, size.second, report);
}

} // namespace graphics
