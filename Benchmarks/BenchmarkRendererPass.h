#pragma once

// For the benchmarks that draw as the rendering service does: a context whose programs write the
// blend shaders' "color0" and "color1" and take "Common.pglsl" first, its standard resources, and an
// off-screen pass that draws with them into an 8-bit colour target with alpha.

#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

namespace zek::benchmarks
{

/** Adds the colour target the renderers' passes draw into: 8 bits a channel, with alpha. */
inline void addColourTarget (graphics::FrameBufferParameters& parameters)
{
    parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha,
                                     graphics::PixelType::clamped8Bits, true, true, graphics::CubeFace::positiveX);
}

/** Gives pass the colour target and a size of width × height, makes it on context for owner under
    passName and has its renderer draw with resources, without helpers. False when the pass has no
    renderer. */
inline bool initialiseRendererPass (palvo::FrameBufferRenderer& pass, graphics::GraphicsContext* context, zek::Object* owner,
                                    const juce::String& passName, int width, int height, palvo::GraphicsStandardResources& resources)
{
    addColourTarget (pass.getFrameBufferParameters());
    pass.setResolution (width, height);
    pass.initialize (context, owner, passName, false);

    auto* renderer = pass.getGraphicsRenderer();

    if (renderer == nullptr)
        return false;

    renderer->setStandardResources (&resources);
    renderer->setHelperRecording (palvo::ConcreteGraphicsRenderer::HelperRecording::never);
    return true;
}

/** The context, its standard resources and a pass of width × height named passName, drawing without
    helpers. problem says what could not be made (empty when all went). Made while the object model
    lives; its context is current on the making thread while it lives. */
struct RendererPassContext
{
    palvo::test::ShaderTestGraphicsContext gpu;
    palvo::GraphicsStandardResources resources;
    zek::Object owner;
    palvo::FrameBufferRenderer pass;
    juce::String problem;

    RendererPassContext (const juce::String& folderName, int width, int height, const juce::String& passName)
        : gpu (folderName, "Common.pglsl", { "color0", "color1" })
    {
        if (! gpu.isInitialised())
        {
            problem = "no EGL surfaceless context";
            return;
        }

        gpu.properties.videoRamUsage.setBound (8ull << 30);

        if (! resources.initialize (*gpu.context))
        {
            problem = "the standard resources could not be made";
            return;
        }

        gpu.context->resetRenderState();

        if (! initialiseRendererPass (pass, gpu.context.get(), &owner, passName, width, height, resources))
            problem = "the pass has no renderer";
    }

    ~RendererPassContext()
    {
        if (gpu.context == nullptr)
            return;

        pass.releaseFrameBuffer();
        resources.release (*gpu.context);
    }

    RendererPassContext (const RendererPassContext&) = delete;
    RendererPassContext& operator= (const RendererPassContext&) = delete;

    GladGLContext& gl()     { return gpu.native->getFunctionTable().gl(); }
};

} // namespace zek::benchmarks
