#pragma once

#include "Graphics/OpenGL/native/LinuxNativeGraphicsContext.h"

namespace graphics
{

//==============================================================================
/**
    A shared off-screen context: made on the manager's platform (GLX on the main window's connection
    and configuration, or EGL surfaceless) sharing its objects with the root, and made current without
    a drawable. The pool's contexts and those of createOffscreenContext are of this class.

    It is current on at most one thread at a time: its own lock is held from a successful makeCurrent
    to doneCurrent, so a second thread that makes it current waits for the first to be done.
*/
class LinuxOffscreenNativeGraphicsContext : public LinuxNativeGraphicsContext
{
public:
    /** An empty context (no handle) on platform, which it keeps alive (a reset manager moves on to
        another platform while contexts it handed out live on). */
    LinuxOffscreenNativeGraphicsContext (GLNativeGraphicsContextManager& manager, std::shared_ptr<LinuxGLPlatform> platform);
    /** Destroys the rendering context under the context's own lock. */
    ~LinuxOffscreenNativeGraphicsContext() override;

    /** Makes the rendering context, sharing with root; false on failure. */
    bool initialise (NativeHandle root, const GLContextOptions& options);

    /** False without a handle; else takes the lock, makes the context current, and keeps the lock
        only on success. */
    bool makeCurrent() override;
    /** Debug output off, no context current, the lock left. */
    void doneCurrent() override;
    NativeHandle getSharedHandle() override     { return sharedHandle; }
    void swapBuffers() override {}
    bool setSwapInterval (int) override         { return false; }

private:
    std::shared_ptr<LinuxGLPlatform> platform;
    juce::CriticalSection lock;
    NativeHandle sharedHandle = nullptr;
};

//==============================================================================
/**
    A context bound to one GPU: made on the display of one EGL device (EGL_EXT_platform_device),
    sharing nothing with the root or any other context. Made current without a drawable.
*/
class EglDeviceNativeGraphicsContext : public LinuxNativeGraphicsContext
{
public:
    EglDeviceNativeGraphicsContext (GLNativeGraphicsContextManager& manager, int deviceIndex);
    ~EglDeviceNativeGraphicsContext() override;

    /** Opens the device's display and makes the context; false when the index is -1 or names no
        device, or the context cannot be made. */
    bool initialise (const GLContextOptions& options);

    bool makeCurrent() override;
    void doneCurrent() override;
    void swapBuffers() override {}
    bool setSwapInterval (int) override         { return false; }

    /** The EGL device index given at construction. */
    int getDeviceIndex() const noexcept         { return deviceIndex; }

private:
    const int deviceIndex;
    std::unique_ptr<LinuxGLPlatform> platform;
};

//==============================================================================
/**
    The context a host made current on the calling thread (GLX or EGL), wrapped so that the graphics
    layer can use it through a table of its own. It is never made current or released here: the
    host keeps it.
*/
class LinuxReferenceNativeGraphicsContext : public LinuxNativeGraphicsContext
{
public:
    /** Wraps the calling thread's current context (handle null when there is none), loads the table
        and drains pending OpenGL errors; the table answers windowSystem's extensions. */
    LinuxReferenceNativeGraphicsContext (GLNativeGraphicsContextManager& manager, NativeHandle currentContext,
                                         GLProcAddressFunction procAddressFunction,
                                         std::shared_ptr<GLWindowSystem> windowSystem);

    bool makeCurrent() override                 { return true; }
    void doneCurrent() override {}
    void swapBuffers() override {}
    bool setSwapInterval (int) override         { return false; }
};

} // namespace graphics
