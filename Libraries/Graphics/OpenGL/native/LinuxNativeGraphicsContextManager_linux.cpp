/*
 * Chooses a platform, makes the root context on it and fills a pool of contexts that share with
 * the root. Two locks divide the state: rootLock covers the root handle and the making of contexts
 * that share with it, madeContextsLock covers the list of contexts handed out on request. Contexts
 * in that list pass through keep when made and takeBack when released, while pool entries stay in
 * the pool and are only lent. A reset rebuilds platform, root and pool but leaves the list alone.
 */
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"

#include "Graphics/OpenGL/native/GlxWindowSurface.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxOffscreenNativeGraphicsContext.h"
#include "Graphics/Type/GraphicsDeviceParameters.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>

namespace graphics
{

LinuxNativeGraphicsContextManager::LinuxNativeGraphicsContextManager (LinuxGraphicsDevice& deviceToServe)
    : device (deviceToServe)
{
    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Initialize GL");
    initialise (context);
}

LinuxNativeGraphicsContextManager::~LinuxNativeGraphicsContextManager()
{
    {
        // Contexts handed out go before the root they may share with. Their destructors also
        // unregister from this manager, so they must run while it still exists.
        const juce::ScopedLock lock (madeContextsLock);
        madeContexts.clear();
    }

    releaseAll();
}

void LinuxNativeGraphicsContextManager::initialise (zek::ExecutionContext&)
{
    NativeHandle shareSource = nullptr;
    auto* window = device.getMainWindow();

    if (device.usesCurrentContext())
    {
        platform = LinuxGLPlatform::createForCurrentContext (shareSource);
        // The platform does not say which kind it is here, so its entry-point lookup is compared
        // with the GLX one.
        glx = platform != nullptr && platform->getProcAddressFunction() == LinuxGLPlatform::getGlxProcAddressFunction();
    }
    else if (window != nullptr)
    {
        platform = LinuxGLPlatform::createGlx (window->getXDisplay(), window->getFBConfig());
        glx = true;
    }

    // Reached when there is no main window as well as when the chosen platform could not be made.
    if (platform == nullptr)
    {
        platform = LinuxGLPlatform::createEglSurfaceless();
        glx = false;
    }

    options = window != nullptr ? GLContextOptions::from (window->getDeviceParameters()) : GLContextOptions();

    // Without a platform the root stays null and the pool empty, so getNextPooledContext and
    // createOffscreenContext give null.
    if (platform == nullptr)
        return;

    {
        const juce::ScopedLock lock (rootLock);
        root = platform->createContext (shareSource, options);
    }

    // Every slot is tried; one that fails stays empty.
    pool.resize ((size_t) device.getPoolSize());

    for (auto& slot : pool)
        slot = createOffscreen();
}

void LinuxNativeGraphicsContextManager::releaseAll()
{
    // Each context is destroyed under its own lock, so one current on another thread is waited for.
    pool.clear();

    // Taken only after the pool is cleared. A thread with a pooled context current may be waiting
    // for rootLock, for example in createOffscreenContext; holding it while waiting for that
    // context's own lock would deadlock.
    const juce::ScopedLock lock (rootLock);

    if (platform != nullptr && root != nullptr)
        platform->destroyContext (root);

    root = nullptr;
}

// The root must be destroyed before the platform is dropped, because destroyContext goes through
// it. Pointers to pool entries obtained earlier are dangling afterwards, whereas contexts in
// madeContexts live on.
void LinuxNativeGraphicsContextManager::reset (zek::ExecutionContext& context)
{
    releaseAll();
    platform.reset();
    poolCounter = 0;
    const zek::ScopedExecutionSection section (context, "Initialize GL");
    initialise (context);
}

std::unique_ptr<LinuxOffscreenNativeGraphicsContext> LinuxNativeGraphicsContextManager::createOffscreen()
{
    // Waits while another thread holds the root through lockSharedContext. The lock is re-entrant,
    // so the thread that holds the root can still make contexts.
    const juce::ScopedLock lock (rootLock);

    if (platform == nullptr || root == nullptr)
        return nullptr;

    auto context = std::make_unique<LinuxOffscreenNativeGraphicsContext> (*this, platform);
    return context->initialise (root, options) ? std::move (context) : nullptr;
}

NativeGraphicsContext* LinuxNativeGraphicsContextManager::keep (std::unique_ptr<NativeGraphicsContext> context)
{
    if (context == nullptr)
        return nullptr;

    const juce::ScopedLock lock (madeContextsLock);
    madeContexts.push_back (std::move (context));
    return madeContexts.back().get();
}

std::unique_ptr<NativeGraphicsContext> LinuxNativeGraphicsContextManager::takeBack (NativeGraphicsContext* context)
{
    const juce::ScopedLock lock (madeContextsLock);
    auto entry = std::find_if (madeContexts.begin(), madeContexts.end(),
                               [context] (const auto& made) { return made.get() == context; });

    if (entry == madeContexts.end())
        return nullptr;

    // Moved out of the list so that the caller destroys it after madeContextsLock is released. The
    // destructor may wait for another thread to be done with the context, and that wait should not
    // block keep.
    auto taken = std::move (*entry);
    madeContexts.erase (entry);
    return taken;
}

// The lock stays held on return, even when the root is null, so each call needs an
// unlockSharedContext on the same thread.
NativeHandle LinuxNativeGraphicsContextManager::lockSharedContext()
{
    rootLock.enter();
    return root;
}

bool LinuxNativeGraphicsContextManager::unlockSharedContext (NativeHandle)
{
    rootLock.exit();
    return true;
}

// With no current context the wrapper gets a null handle, the EGL lookup and no window system.
// Each call makes a new wrapper, which stays in the list until the manager is destroyed.
NativeGraphicsContext* LinuxNativeGraphicsContextManager::createReferenceContext()
{
    NativeHandle current = nullptr;
    auto currentPlatform = LinuxGLPlatform::createForCurrentContext (current);
    const auto procAddress = currentPlatform != nullptr ? currentPlatform->getProcAddressFunction()
                                                        : LinuxGLPlatform::getEglProcAddressFunction();

    return keep (std::make_unique<LinuxReferenceNativeGraphicsContext> (*this, current, procAddress,
                                                                        currentPlatform != nullptr ? currentPlatform->createWindowSystem()
                                                                                                   : nullptr));
}

int LinuxNativeGraphicsContextManager::getPoolSize() const
{
    return (int) pool.size();
}

NativeGraphicsContext* LinuxNativeGraphicsContextManager::getPooledContext (int index) const
{
    return juce::isPositiveAndBelow (index, (int) pool.size()) ? pool[(size_t) index].get() : nullptr;
}

NativeGraphicsContext* LinuxNativeGraphicsContextManager::getNextPooledContext()
{
    if (pool.empty())
        return nullptr;

    // The counter may wrap: the modulo of its unsigned value keeps the index in the pool.
    const auto next = (juce::uint32) (poolCounter.fetch_add (1) + 1);
    return pool[next % (juce::uint32) pool.size()].get();
}

NativeGraphicsContext* LinuxNativeGraphicsContextManager::createOffscreenContext()
{
    return keep (createOffscreen());
}

// The context must be null or still alive, since the cast reads its type before the list is
// searched.
bool LinuxNativeGraphicsContextManager::releaseOffscreenContext (NativeGraphicsContext* context)
{
    if (dynamic_cast<LinuxOffscreenNativeGraphicsContext*> (context) == nullptr)
        return false;

    // Only contexts handed out by createOffscreenContext go; the pool keeps its own.
    return takeBack (context) != nullptr;
}

NativeGraphicsContext* LinuxNativeGraphicsContextManager::createGPUAffinityContext (int gpuIndex)
{
    auto context = std::make_unique<EglDeviceNativeGraphicsContext> (*this, gpuIndex);

    if (context->initialise (options))
        return keep (std::move (context));

    context.reset();
    zek::getCurrentExecutionContext().warning ("NVGPUAffinityNativeGraphicsContext creation failure, use shared offscreen context instead");
    return createOffscreenContext();
}

// A reference context is refused with false, and so is a pool entry, which passes the type test
// but is not in the list.
bool LinuxNativeGraphicsContextManager::releaseContext (NativeGraphicsContext* context)
{
    if (dynamic_cast<EglDeviceNativeGraphicsContext*> (context) == nullptr
         && dynamic_cast<LinuxOffscreenNativeGraphicsContext*> (context) == nullptr)
        return false;

    return takeBack (context) != nullptr;
}

} // namespace graphics
