#pragma once

#include "Graphics/OpenGL/native/GlxWindowSurface.h"
#include "Graphics/Output/GraphicsWindow.h"

#include <memory>

namespace graphics
{

class GlxNativeGraphicsContext;
class LinuxGraphicsDevice;

/** What the driver says of the frame-buffer configuration a window was made with. */
struct WindowPixelFormatReport
{
    int doubleBuffer = 0, stereo = 0, colourBits = 0, redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0,
        depthBits = 0, stencilBits = 0, auxBuffers = 0, samples = 0;
};

/** Names description after name and adds the window's size, its multisampling, its colour type and one
    block per frame buffer the reported format holds (front/back, left/right, multisample, depth,
    stencil, auxiliary), each width × height × max (samples, 1) × component size bytes. */
void describeWindowFrameBuffers (zek::MemoryBlockDescription& description, const juce::String& name,
                                 int width, int height, const WindowPixelFormatReport& report);

/** Where the cursor check moves a cursor at (x, y) inside the window area [left, right) × [top, bottom):
    out through the nearer of the left and right edges (20 pixels further on the left), or of the top
    and bottom edges, whichever lands closer to the window's left and top. Answers (x, y) moved. */
std::pair<int, int> getEjectedCursorPosition (int left, int top, int right, int bottom, int x, int y);

//==============================================================================
/**
    An output window on Linux: a borderless, override-redirect X window of class "OpenGL" on the X
    connection that the layer's windows share (never JUCE's), with a GLX context that shares its
    objects with the device's root. The first window made through a device is the device's main window: the root and
    pool contexts are made on its connection and configuration.

    The pixel format is chosen twice: first the closest visual to the device parameters (colour,
    alpha and depth bits), then the frame-buffer configuration that also matches samples, floating
    point and swap method; when the second differs, the window and its context are made again on it
    once (and the device's contexts with it when it is the main window).

    While it exists the window keeps the screen saver from starting. Each render reads the window's
    X events (a screen change triggers the "shouldRestart" trigger of the nearest owner that has
    one) and, every 20 ms, moves the mouse cursor out of the main window when it is shown and asked
    to eject the cursor. The window follows later changes of its name, bounds and enableOutput.

    Its reflected class is GraphicsWindow. Created, rendered and destroyed on the rendering thread
    that owns it.
*/
class X11GraphicsWindow : public GraphicsWindow, public GlxWindowSurface
{
public:
    explicit X11GraphicsWindow (LinuxGraphicsDevice& device);
    ~X11GraphicsWindow() override;

    bool create (zek::ExecutionContext& context) override;
    void destroy (zek::ExecutionContext& context) override;
    /** Sets the swap interval, calls the callback, then reads the waiting X events. */
    void render (GraphicsContext& graphicsContext) override;
    /** The X window id (as a handle); null without a window. */
    NativeHandle getNativeWindowHandle() override;
    NativeGraphicsContext* getNativeContext() override;
    /** From the pixel-format report once created; before, as a plain GraphicsWindow. */
    void describeMemory (zek::MemoryBlockDescription& description) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    NativeHandle getXDisplay() override;
    juce::uint64 getXWindow() override;
    NativeHandle getFBConfig() override;
    const GraphicsDeviceParameters& getDeviceParameters() override;

    const WindowPixelFormatReport& getPixelFormatReport() const noexcept    { return report; }
    /** How many X windows create() has made since construction (a recreation counts). */
    int getNumWindowsMade() const noexcept                                   { return windowsMade; }
    /** Runs the cursor check now (render runs it every 20 ms). */
    void checkMouseCursor();
    /** Reads the X events waiting for the window. */
    void processPendingEvents();

private:
    struct Native;

    LinuxGraphicsDevice& device;
    std::unique_ptr<Native> native;
    std::unique_ptr<GlxNativeGraphicsContext> nativeContext;
    WindowPixelFormatReport report;
    int windowsMade = 0;
    juce::uint32 lastCursorCheck = 0;

    bool makeWindowAndContext (zek::ExecutionContext& context, NativeHandle fbConfig, bool recreate);
    bool makeXWindow (zek::ExecutionContext& context);
    void destroyWindowAndContext();
    /** Tells the device the window goes, then destroys it and its context. */
    void forgetWindow();
    void place();
    void triggerRestart();

    JUCE_DECLARE_NON_COPYABLE (X11GraphicsWindow)
};

} // namespace graphics
