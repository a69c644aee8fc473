#pragma once

#include "Graphics/OpenGL/native/LinuxNativeGraphicsContext.h"

namespace zek
{
class ExecutionContext;
}

namespace graphics
{

class GlxWindowSurface;
class GraphicsDeviceParameters;

//==============================================================================
/**
    The native context of an output window: a GLX context on the window's connection and
    configuration, sharing its objects with the root, current on the window's drawable. It presents
    the window's frames. Made by the window (initializeWindowContext) on the window's rendering
    thread, used there.
*/
class GlxNativeGraphicsContext : public LinuxNativeGraphicsContext
{
public:
    explicit GlxNativeGraphicsContext (GLNativeGraphicsContextManager& manager);
    ~GlxNativeGraphicsContext() override;

    /** Makes it current on the window's drawable; then, on every call, reads whether the renderer
        is NVIDIA's and whether it is a Quadro from the table's vendor and renderer texts. */
    bool makeCurrent() override;
    void doneCurrent() override;
    NativeHandle getSharedHandle() override     { return sharedHandle; }
    void swapBuffers() override;
    /** One swap; on a renderer that is not a Quadro, half adds one swap and quarter two (three on
        an NVIDIA renderer), as the interval cannot do it there. */
    void present (int interval) override;
    /** active 1, adaptive -1, half and quarter 2 and 4 on a Quadro else 1, anything else 0; true when
        the drawable's interval (as the table knows it) is that already or GLX_EXT_swap_control sets it. */
    bool setSwapInterval (int interval) override;

    bool isVendorNvidia() const noexcept        { return vendorIsNvidia; }
    bool isRendererQuadro() const noexcept      { return rendererIsQuadro; }

    /** The swap interval setSwapInterval asks for interval on this renderer. */
    int getSwapIntervalTarget (int interval) const noexcept;
    /** How many swaps present (interval) makes on this renderer. */
    int getSwapCount (int interval) const noexcept;

private:
    friend bool initializeWindowContext (GlxNativeGraphicsContext&, zek::ExecutionContext&, GlxWindowSurface&,
                                         NativeHandle, const GraphicsDeviceParameters&);

    std::unique_ptr<LinuxGLPlatform> platform;
    NativeHandle display = nullptr;
    juce::uint64 drawable = 0;
    NativeHandle sharedHandle = nullptr;
    bool vendorIsNvidia = false;
    bool rendererIsQuadro = false;
};

/** Makes context's rendering context on window's connection and configuration, sharing with
    sharedHandle (the root, taken through lockSharedContext), with the debug flag of parameters
    (warning "Debug Graphics Context is On" into executionContext). False when it cannot be made. */
bool initializeWindowContext (GlxNativeGraphicsContext& context, zek::ExecutionContext& executionContext,
                              GlxWindowSurface& window, NativeHandle sharedHandle,
                              const GraphicsDeviceParameters& parameters);

} // namespace graphics
