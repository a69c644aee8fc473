/*
 * Runs a post-processing pass as a drawing into a frame buffer. process lets beginPass prepare and
 * clear the buffer, calls the subclass's render, ends the rendering and returns the buffer's
 * texture. If no pass can begin, the input texture goes on unchanged. beginPass returns true only
 * once beginRendering has succeeded, so whoever gets true must call endRendering.
 */
#include "PalvoSDK/Project/Pipeline/RenderedVideoPostProcessor.h"

#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RenderedVideoPostProcessor::RenderedVideoPostProcessor() = default;
RenderedVideoPostProcessor::~RenderedVideoPostProcessor() = default;

bool RenderedVideoPostProcessor::beginPass (VideoRasterizer& rasterizer)
{
    // The frame buffer is set up on the first pass that finds a graphics context, and tried again
    // on every pass until one does.
    if (! initialized)
    {
        renderer.initialize (getGraphicsContext(), this, {}, false);
        auto& parameters = renderer.getFrameBufferParameters();

        // A set-up that found no context runs again on the next pass; this test keeps it from
        // adding a second colour target.
        if (parameters.renderTargets.getNumElements() == 0)
            parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::color,
                                             graphics::PixelType::clamped8Bits, true, true, graphics::CubeFace::positiveX);

        initialized = renderer.getGraphicsContext() != nullptr;
    }

    if (! initialized)
        return false;

    const auto resolution = glm::ivec2 (rasterizer.getResolution());

    if (resolution.y <= 0)
        return false;

    // Configured on each pass, so a rasterizer whose size, quality or alpha setting has changed is
    // followed without a new set-up.
    renderer.configure (rasterizer.quality, glm::vec2 (resolution), rasterizer.alphaLayer.getValue(), false);

    if (! renderer.beginRendering())
        return false;

    renderer.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
    return true;
}

Texture* RenderedVideoPostProcessor::process (VideoRasterizer& rasterizer, Texture* texture, DepthMap*)
{
    if (! beginPass (rasterizer))
        return texture;

    // Without a graphics renderer nothing is drawn, but the pass is still ended and the buffer's
    // texture returned.
    if (auto* graphicsRenderer = renderer.getGraphicsRenderer())
        render (*graphicsRenderer, rasterizer, texture);

    renderer.endRendering (-1);
    return renderer.getFirstOutputTexture();
}

PALVO_DEFINE_STATIC_CLASS (RenderedVideoPostProcessor)

RenderedVideoPostProcessorClass::RenderedVideoPostProcessorClass() : CppClassOf ({ "VideoPostProcessor", true }) {}

} // namespace palvo
