/*
 * Runs a GLX context on a window's drawable and turns a requested vertical-sync interval into
 * driver settings and buffer swaps. initializeWindowContext supplies the platform, display,
 * drawable and handle; makeCurrent then binds them and records what the vendor and renderer
 * strings say. Those two flags steer getSwapIntervalTarget and getSwapCount, so setSwapInterval
 * and present rely on a successful makeCurrent having come first.
 */
#include "Graphics/OpenGL/native/GlxNativeGraphicsContext.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/MakeCurrentErrorLog.h"
#include "Graphics/OpenGL/native/GlxWindowSurface.h"
#include "Graphics/Type/GraphicsDeviceParameters.h"
#include "Graphics/Type/VerticalSynchronizationInterval.h"
#include "Pedid/Vendor.h"
#include "Zek/Core/ExecutionContext.h"

namespace graphics
{

GlxNativeGraphicsContext::GlxNativeGraphicsContext (GLNativeGraphicsContextManager& managerToUse)
    : LinuxNativeGraphicsContext (managerToUse, LinuxGLPlatform::getGlxProcAddressFunction())
{
}

GlxNativeGraphicsContext::~GlxNativeGraphicsContext()
{
    // platform is null until initializeWindowContext has run, and a failed creation leaves handle
    // null, which destroyContext ignores.
    if (platform != nullptr)
        platform->destroyContext (handle);
}

bool GlxNativeGraphicsContext::makeCurrent()
{
    juce::int64 errorCode = 0;

    // A null handle must stop here: passed on, it would release the thread's current context and
    // count as success.
    if (handle == nullptr || ! LinuxGLPlatform::glxMakeCurrentOnDrawable (display, drawable, handle, errorCode))
    {
        if (handle != nullptr)
            MakeCurrentErrorLog::record (display, handle, errorCode);

        return false;
    }

    contextBecameCurrent();

    // The vendor and renderer strings describe the current context, so they are read only once the
    // bind has succeeded.
    auto& table = getFunctionTable();
    const juce::String vendor (table.getVendor());
    const juce::String renderer (table.getRenderer());
    vendorIsNvidia = pedid::isVendorNvidia (vendor);
    rendererIsQuadro = renderer.containsIgnoreCase ("quadro");
    return true;
}

void GlxNativeGraphicsContext::doneCurrent()
{
    // Called while the context is still bound; the release below has to come after it.
    contextBecomesNotCurrent();
    juce::int64 errorCode = 0;

    if (! LinuxGLPlatform::glxMakeCurrentOnDrawable (display, 0, nullptr, errorCode))
        MakeCurrentErrorLog::record (display, nullptr, errorCode);
}

void GlxNativeGraphicsContext::swapBuffers()
{
    LinuxGLPlatform::glxSwapBuffers (display, drawable);
}

// Works as a pair with getSwapCount: half on a Quadro is interval 2 with one swap, elsewhere
// interval 1 with two swaps, so both last two refreshes.
int GlxNativeGraphicsContext::getSwapIntervalTarget (int interval) const noexcept
{
    switch (interval)
    {
        case VerticalSynchronizationInterval::active:       return 1;
        // A negative interval asks for adaptive sync, where a late frame swaps at once instead of
        // waiting for the next refresh.
        case VerticalSynchronizationInterval::adaptive:     return -1;
        case VerticalSynchronizationInterval::half:         return rendererIsQuadro ? 2 : 1;
        case VerticalSynchronizationInterval::quarter:      return rendererIsQuadro ? 4 : 1;
        default:                                            return 0;
    }
}

int GlxNativeGraphicsContext::getSwapCount (int interval) const noexcept
{
    if (rendererIsQuadro)
        return 1;

    if (interval == VerticalSynchronizationInterval::half)
        return 2;

    if (interval == VerticalSynchronizationInterval::quarter)
        return vendorIsNvidia ? 4 : 3;

    return 1;
}

void GlxNativeGraphicsContext::present (int interval)
{
    for (int i = getSwapCount (interval); --i >= 0;)
        swapBuffers();
}

bool GlxNativeGraphicsContext::setSwapInterval (int interval)
{
    // The table reads the drawable's interval once and keeps what it set (forgets it on a refusal).
    auto& table = getFunctionTable();
    const auto target = getSwapIntervalTarget (interval);
    // Equal targets skip the driver call: going from active to half on a non-Quadro renderer keeps
    // interval 1, and only the swap count changes.
    return table.getSwapInterval() == target || table.setSwapInterval (target);
}

bool initializeWindowContext (GlxNativeGraphicsContext& context, zek::ExecutionContext& executionContext,
                              GlxWindowSurface& window, NativeHandle sharedHandle,
                              const GraphicsDeviceParameters& parameters)
{
    const auto options = GLContextOptions::from (parameters);

    if (options.debugContext)
        executionContext.warning ("Debug Graphics Context is On");

    context.platform = LinuxGLPlatform::createGlx (window.getXDisplay(), window.getFBConfig());
    context.display = window.getXDisplay();
    context.drawable = window.getXWindow();
    context.sharedHandle = sharedHandle;
    context.debugFlag = options.debugContext;
    context.getFunctionTable().setWindowSystem (LinuxGLPlatform::createGlxWindowSystem (context.display, context.drawable));
    context.handle = context.platform->createContext (sharedHandle, options);
    return context.handle != nullptr;
}

} // namespace graphics
