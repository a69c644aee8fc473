#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"

namespace graphics
{

//==============================================================================
/**
    One native rendering context of the platform (a window's, a pooled off-screen one, one bound to
    a single GPU, or one the host made current), with its own GPU function table. Platform layers
    derive from it; the rest of the graphics layer sees only this interface.

    A context is current on at most one thread at a time, from makeCurrent to doneCurrent. Contexts
    are made and released through their NativeGraphicsContextManager, which owns them.
*/
class NativeGraphicsContext
{
public:
    virtual ~NativeGraphicsContext() = default;

    /** Makes this context current on the calling thread; false when it cannot. */
    virtual bool makeCurrent() = 0;
    /** Makes no context current on the calling thread (this one was current). */
    virtual void doneCurrent() = 0;
    /** The platform's rendering-context handle; null until the context is created. */
    virtual NativeHandle getHandle() = 0;
    /** The handle of the context this one shares its objects with; null by default. */
    virtual NativeHandle getSharedHandle()                  { return nullptr; }
    virtual void swapBuffers() = 0;
    /** Presents a frame for a VerticalSynchronizationInterval value; one swapBuffers() by default. */
    virtual void present (int /*interval*/)                 { swapBuffers(); }
    /** Sets the swap interval for a VerticalSynchronizationInterval value; false when it cannot. */
    virtual bool setSwapInterval (int interval) = 0;
    /** The GPU function table of this context. */
    virtual GLFunctionTable& getFunctionTable() = 0;

    /** Sharing with another graphics API's device: platforms without it keep these defaults, which
        open nothing and fail. */
    virtual NativeHandle openDXDevice (NativeHandle /*device*/)                              { return nullptr; }
    virtual bool closeDXDevice (NativeHandle /*interopDevice*/)                              { return false; }
    virtual NativeHandle registerDXObject (NativeHandle /*interopDevice*/, NativeHandle /*resource*/,
                                           juce::uint32 /*name*/, juce::uint32 /*type*/,
                                           juce::uint32 /*access*/)                          { return nullptr; }
    virtual bool unregisterDXObject (NativeHandle /*interopDevice*/, NativeHandle /*object*/) { return false; }
    virtual bool lockDXObjects (NativeHandle /*interopDevice*/, int /*count*/, NativeHandle* /*objects*/)   { return false; }
    virtual bool unlockDXObjects (NativeHandle /*interopDevice*/, int /*count*/, NativeHandle* /*objects*/) { return false; }
};

} // namespace graphics
