/*
 * Implements three kinds of context that differ in who owns the platform and who guards the
 * context. The off-screen one shares its platform with the manager and holds its own lock while
 * current; the EGL device one owns its platform alone and has no lock, so callers must keep it to
 * one thread at a time; the reference one only wraps the host's handle and never destroys it.
 */
#include "Graphics/OpenGL/native/LinuxOffscreenNativeGraphicsContext.h"

#include "Graphics/OpenGL/GLFunctionTable.h"

namespace graphics
{

// The platform must not be null. The base class is initialised first, so the lookup is read before
// the pointer is moved into the member.
LinuxOffscreenNativeGraphicsContext::LinuxOffscreenNativeGraphicsContext (GLNativeGraphicsContextManager& managerToUse,
                                                                          std::shared_ptr<LinuxGLPlatform> platformToUse)
    : LinuxNativeGraphicsContext (managerToUse, platformToUse->getProcAddressFunction()),
      platform (std::move (platformToUse))
{
    getFunctionTable().setWindowSystem (platform->createWindowSystem());
}

LinuxOffscreenNativeGraphicsContext::~LinuxOffscreenNativeGraphicsContext()
{
    // Waits until a thread that has the context current calls doneCurrent. The base class does not
    // destroy the handle, so it has to happen here.
    const juce::ScopedLock scopedLock (lock);
    platform->destroyContext (handle);
    handle = nullptr;
}

bool LinuxOffscreenNativeGraphicsContext::initialise (NativeHandle root, const GLContextOptions& options)
{
    sharedHandle = root;
    debugFlag = options.debugContext;
    handle = platform->createContext (root, options);
    return handle != nullptr;
}

bool LinuxOffscreenNativeGraphicsContext::makeCurrent()
{
    if (handle == nullptr)
        return false;

    // The lock is re-entrant: two makeCurrent calls on one thread need two doneCurrent calls
    // before another thread gets in.
    lock.enter();

    if (! makeCurrentLogged (*platform, handle))
    {
        lock.exit();
        return false;
    }

    contextBecameCurrent();
    return true;
}

// Call it only after a successful makeCurrent on the same thread, as the lock is left
// unconditionally. It is left last, so no other thread can take the context while it is still
// current here.
void LinuxOffscreenNativeGraphicsContext::doneCurrent()
{
    contextBecomesNotCurrent();
    makeCurrentLogged (*platform, nullptr);
    lock.exit();
}

//==============================================================================
EglDeviceNativeGraphicsContext::EglDeviceNativeGraphicsContext (GLNativeGraphicsContextManager& managerToUse, int index)
    : LinuxNativeGraphicsContext (managerToUse, LinuxGLPlatform::getEglProcAddressFunction()),
      deviceIndex (index)
{
}

EglDeviceNativeGraphicsContext::~EglDeviceNativeGraphicsContext()
{
    // The platform is null if initialise was never called or found no device. As a member it
    // outlives this body, so the context goes before its display.
    if (platform != nullptr)
        platform->destroyContext (handle);
}

bool EglDeviceNativeGraphicsContext::initialise (const GLContextOptions& options)
{
    platform = LinuxGLPlatform::createEglDevice (deviceIndex);

    if (platform == nullptr)
        return false;

    getFunctionTable().setWindowSystem (platform->createWindowSystem());
    debugFlag = options.debugContext;
    handle = platform->createContext (nullptr, options);
    return handle != nullptr;
}

bool EglDeviceNativeGraphicsContext::makeCurrent()
{
    if (handle == nullptr || platform == nullptr || ! makeCurrentLogged (*platform, handle))
        return false;

    contextBecameCurrent();
    return true;
}

void EglDeviceNativeGraphicsContext::doneCurrent()
{
    if (platform == nullptr)
        return;

    contextBecomesNotCurrent();
    makeCurrentLogged (*platform, nullptr);
}

//==============================================================================
LinuxReferenceNativeGraphicsContext::LinuxReferenceNativeGraphicsContext (GLNativeGraphicsContextManager& managerToUse,
                                                                          NativeHandle currentContext,
                                                                          GLProcAddressFunction procAddressFunction,
                                                                          std::shared_ptr<GLWindowSystem> windowSystem)
    : LinuxNativeGraphicsContext (managerToUse, procAddressFunction)
{
    handle = currentContext;
    getFunctionTable().setWindowSystem (std::move (windowSystem));

    // debugFlag stays false here, so only the table is loaded and the host's debug output is left
    // alone.
    if (handle != nullptr)
    {
        contextBecameCurrent();
        getFunctionTable().clearErrors();
    }
}

} // namespace graphics
