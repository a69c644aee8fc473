#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/OpenGL/GLWindowSystem.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>
#include <optional>

namespace graphics
{

class GraphicDeviceContextParameters;

/** The creation options of a context, read from GraphicDeviceContextParameters. */
struct GLContextOptions
{
    bool debugContext = false;
    bool compatibilityProfile = false;
    bool forwardCompatible = true;

    /** The options of parameters. */
    static GLContextOptions from (const GraphicDeviceContextParameters& parameters);
};

/** How a function table finds the entry points of the context current on its thread
    (glXGetProcAddressARB or eglGetProcAddress). */
using GLProcAddressFunction = void* (*) (const char* name);

//==============================================================================
/**
    One way of making OpenGL rendering contexts on Linux, behind opaque handles so that no X, GLX or
    EGL header reaches the rest of the module:

    - GLX on an X connection and a frame-buffer configuration (a device with a main window: the
      window's connection, which the layer's windows share, and its configuration);
    - EGL on Mesa's surfaceless platform (a device without a window);
    - EGL on one device of EGL_EXT_platform_device (contexts bound to one GPU).

    Contexts made here are made current without a drawable (GL 3.3 core contexts allow it). A
    platform object is used by the threads of its manager; the calls it makes are thread-safe as
    the drivers' are (XInitThreads runs before any X connection is opened here).
*/
class LinuxGLPlatform
{
public:
    virtual ~LinuxGLPlatform() = default;

    /** A new GL 3.3 context (core or compatibility profile and forward-compatible flag as options
        say; the debug flag when options ask for it and the platform's contexts report
        GL_ARB_debug_output) sharing its objects with shareWith when it is not null; null on failure. */
    NativeHandle createContext (NativeHandle shareWith, const GLContextOptions& options);
    /** The same with the debug flag exactly as debugFlag says, whatever options ask. */
    virtual NativeHandle createContextWithFlags (NativeHandle shareWith, const GLContextOptions& options, bool debugFlag) = 0;
    /** Whether the contexts made here report GL_ARB_debug_output: asked once per platform object,
        through the function table of a context made like options say (without the debug flag) and
        current on a thread of its own, so that nothing changes on the calling thread. */
    virtual bool reportsDebugOutput (const GLContextOptions& options);
    /** Destroys a context made by createContext (not current on any thread). */
    virtual void destroyContext (NativeHandle context) = 0;
    /** Makes context current on the calling thread without a drawable; a null context makes none
        current. False on failure, with the platform's error code in errorCode. */
    virtual bool makeCurrent (NativeHandle context, juce::int64& errorCode) = 0;
    /** The connection or display the contexts live on, for messages. */
    virtual NativeHandle getDisplay() const = 0;
    virtual GLProcAddressFunction getProcAddressFunction() const = 0;
    /** The window system of the contexts made here, for their function tables: GLX's extensions
        of the connection's screen, or the EGL display's; neither has a drawable whose swap interval
        could be set. */
    virtual std::shared_ptr<GLWindowSystem> createWindowSystem() = 0;

    //==============================================================================
    /** XInitThreads, once per process; every X connection of the graphics layer is opened after it. */
    static void initialiseXThreads();
    /** The X connection (a Display*) that the layer's output windows share, never JUCE's: opened on
        the first call and kept open to the end of the process, since contexts made on it may outlive
        any one window. Null when no X server answers (the next call tries again). */
    static NativeHandle getSharedXDisplay();

    /** GLX on xDisplay (a Display*) with fbConfig (a GLXFBConfig). Neither is owned. */
    static std::unique_ptr<LinuxGLPlatform> createGlx (NativeHandle xDisplay, NativeHandle fbConfig);
    /** EGL on Mesa's surfaceless platform; null when it cannot be initialised. */
    static std::unique_ptr<LinuxGLPlatform> createEglSurfaceless();
    /** EGL on the device at index among EGL_EXT_device_enumeration's devices; null when the index is
        -1 or out of range, or the device's display cannot be initialised. */
    static std::unique_ptr<LinuxGLPlatform> createEglDevice (int index);
    /** The platform of the context a host made current on the calling thread (GLX first, then EGL),
        with that context in currentContext; null (and no context) when none is current. */
    static std::unique_ptr<LinuxGLPlatform> createForCurrentContext (NativeHandle& currentContext);
    /** glXGetProcAddressARB, for contexts made through GLX. */
    static GLProcAddressFunction getGlxProcAddressFunction();
    /** eglGetProcAddress, for contexts made on an EGL display. */
    static GLProcAddressFunction getEglProcAddressFunction();
    /** The number of EGL devices (0 without EGL_EXT_device_enumeration). */
    static int countEglDevices();

    //==============================================================================
    // The window context's own calls (GLX, a drawable of the window).

    /** glXMakeContextCurrent on drawable (draw and read), or none for a null context. */
    static bool glxMakeCurrentOnDrawable (NativeHandle xDisplay, juce::uint64 drawable, NativeHandle context,
                                          juce::int64& errorCode);
    static void glxSwapBuffers (NativeHandle xDisplay, juce::uint64 drawable);
    /** GLX as the window system of a context current on drawable of xDisplay's default screen: its
        extensions, and the drawable's swap interval (GLX_EXT_swap_control). */
    static std::shared_ptr<GLWindowSystem> createGlxWindowSystem (NativeHandle xDisplay, juce::uint64 drawable);

private:
    std::mutex debugOutputLock;
    std::optional<bool> debugOutputReported;
};

} // namespace graphics
