#pragma once

#include "Graphics/Context/NativeGraphicsContext.h"

namespace graphics
{

//==============================================================================
/**
    Owns the native contexts of one graphics device: the root context every other one shares its
    objects with, a pool of shared off-screen contexts for worker threads, contexts bound to one
    GPU, and the table of which native context is current on which thread. The platform layer
    implements it; a graphics context answers it through GraphicsContext::getNativeContextManager().

    Every operation may be called from any thread.
*/
class NativeGraphicsContextManager
{
public:
    virtual ~NativeGraphicsContextManager() = default;

    /** Takes the root lock and returns the root context's handle; pair with unlockSharedContext. */
    virtual NativeHandle lockSharedContext() = 0;
    /** Leaves the root lock taken by lockSharedContext; true. */
    virtual bool unlockSharedContext (NativeHandle rootHandle) = 0;
    /** Wraps the context the host made current on the calling thread; registered, owned by the manager. */
    virtual NativeGraphicsContext* createReferenceContext() = 0;
    /** The next context of the pool, in rotation; null when the pool is empty. */
    virtual NativeGraphicsContext* getNextPooledContext() = 0;
    /** A new off-screen context sharing objects with the root; null when it cannot be made. Give it
        back with releaseOffscreenContext. */
    virtual NativeGraphicsContext* createOffscreenContext() = 0;
    /** Destroys an off-screen context made by createOffscreenContext; false for any other context. */
    virtual bool releaseOffscreenContext (NativeGraphicsContext* context) = 0;
    /** A context bound to one GPU, or an off-screen context when that GPU cannot have one. */
    virtual NativeGraphicsContext* createGPUAffinityContext (int gpuIndex) = 0;
    /** Destroys a GPU-bound or off-screen context; false for any other context. */
    virtual bool releaseContext (NativeGraphicsContext* context) = 0;
    /** Records context (null: none) as the calling thread's current native context. */
    virtual void setThreadCurrentContext (NativeGraphicsContext* context) = 0;
    /** The calling thread's current native context as last recorded; null when none. */
    virtual NativeGraphicsContext* getThreadCurrentContext() = 0;
    /** Whether context is a live context of this manager. */
    virtual bool isContextAlive (NativeGraphicsContext* context) = 0;
};

} // namespace graphics
