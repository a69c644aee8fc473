#pragma once

#include "Graphics/OpenGL/GLNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/LinuxGLPlatform.h"

#include <atomic>
#include <memory>
#include <vector>

namespace graphics
{

class LinuxGraphicsDevice;
class LinuxOffscreenNativeGraphicsContext;

//==============================================================================
/**
    The native-context manager of a LinuxGraphicsDevice. Its platform is GLX on the main window's
    connection and configuration once the device has had a main window, the platform of the host's
    current context when the device uses it (the root then shares with that context), else EGL
    surfaceless. On it, a root context that every pool and off-screen context shares its objects with,
    and a pool of off-screen contexts (as many as the device's pool-size option says, enabled or not)
    handed out in rotation. Contexts bound to one GPU are made on EGL devices and share nothing.

    The manager owns every context it makes: those not given back are destroyed with it. Any thread.
*/
class LinuxNativeGraphicsContextManager : public GLNativeGraphicsContextManager
{
public:
    /** Makes the root and the pool at once, reporting into the calling thread's execution context. */
    explicit LinuxNativeGraphicsContextManager (LinuxGraphicsDevice& device);
    /** Destroys every context it made, the pool's and the root last. */
    ~LinuxNativeGraphicsContextManager() override;

    NativeHandle lockSharedContext() override;
    bool unlockSharedContext (NativeHandle rootHandle) override;
    NativeGraphicsContext* createReferenceContext() override;
    /** Null when the pool is empty; else the entry after the one handed out last (the first call
        gives entry 1 of the pool); a slot whose creation failed gives null. */
    NativeGraphicsContext* getNextPooledContext() override;
    NativeGraphicsContext* createOffscreenContext() override;
    bool releaseOffscreenContext (NativeGraphicsContext* context) override;
    /** A context on the EGL device at gpuIndex; when there is none (or gpuIndex is -1), the warning
        "NVGPUAffinityNativeGraphicsContext creation failure, use shared offscreen context instead"
        and a new off-screen context instead. */
    NativeGraphicsContext* createGPUAffinityContext (int gpuIndex) override;
    bool releaseContext (NativeGraphicsContext* context) override;
    void reset (zek::ExecutionContext& context) override;

    /** The number of pool slots (filled or not). */
    int getPoolSize() const;
    /** The pool's entry at index; null for an empty slot or an index outside the pool. */
    NativeGraphicsContext* getPooledContext (int index) const;
    /** Whether the contexts are made through GLX (else EGL). */
    bool usesGlx() const noexcept               { return glx; }
    /** The platform the root and the off-screen contexts are made on; null when none could be had. */
    LinuxGLPlatform* getPlatform() const noexcept   { return platform.get(); }

private:
    LinuxGraphicsDevice& device;
    std::shared_ptr<LinuxGLPlatform> platform;
    bool glx = false;
    GLContextOptions options;
    std::vector<std::unique_ptr<LinuxOffscreenNativeGraphicsContext>> pool;
    std::atomic<juce::int32> poolCounter { 0 };
    NativeHandle root = nullptr;
    juce::CriticalSection rootLock;
    std::vector<std::unique_ptr<NativeGraphicsContext>> madeContexts;
    juce::CriticalSection madeContextsLock;

    void initialise (zek::ExecutionContext& context);
    void releaseAll();
    std::unique_ptr<LinuxOffscreenNativeGraphicsContext> createOffscreen();
    NativeGraphicsContext* keep (std::unique_ptr<NativeGraphicsContext> context);
    std::unique_ptr<NativeGraphicsContext> takeBack (NativeGraphicsContext* context);

    JUCE_DECLARE_NON_COPYABLE (LinuxNativeGraphicsContextManager)
};

} // namespace graphics
