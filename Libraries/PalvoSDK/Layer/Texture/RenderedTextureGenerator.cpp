/*
 * Draws a generator's content into its own frame buffer and hands on the first output texture,
 * with the change count deciding between reuse and a new pass. preload ties the frame-buffer
 * renderer to the graphics context, so it has to come before produceTexture. A new pass then sets
 * the camera, configures, begins, lets the subclass prepare and draw, and ends under the current
 * change count. The frame-buffer renderer carries the state from one call to the next.
 */
#include "PalvoSDK/Layer/Texture/RenderedTextureGenerator.h"

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

RenderedTextureGenerator::RenderedTextureGenerator()
{
    renderingParameters.setParent (this);
}

RenderedTextureGenerator::~RenderedTextureGenerator()
{
    frameBufferRenderer.releaseFrameBuffer();
}

void RenderedTextureGenerator::fillRenderingParameters (RenderingParameters& parameters)
{
    juce::String name;
    auto* source = findResolutionSource (name);
    // A missing source and parameters of another type both end as null here, and the values of
    // `fresh` are copied instead.
    auto* given = source != nullptr ? dynamic_cast<RenderingParameters*> (source->getRenderingParameters()) : nullptr;
    const RenderingParameters fresh;
    auto& copied = given != nullptr ? *given : fresh;

    copied.copyClassTo (parameters);
    copied.copyTo (parameters);
}

bool RenderedTextureGenerator::produceTexture (TextureGenerationResult& result)
{
    if (! hasResolution())
        return false;

    // Read once, before drawing, so the pass is stored under the count it was started for. If the
    // count moves during the drawing, the next call renders again.
    const auto changeCount = getChangeCount();

    // Both tests are needed: a matching count alone does not tell that there is still a frame
    // buffer to take the texture from.
    if (frameBufferRenderer.getFrameBuffer() != nullptr && changeCount == frameBufferRenderer.getLastRenderedFrame())
    {
        result.texture = frameBufferRenderer.getFirstOutputTexture();
        auto& depthMap = frameBufferRenderer.getDepthMap();

        if (depthMap.getPixelBuffer() != nullptr)
            result.depthMap = &depthMap;

        return true;
    }

    if (auto* parent = getParent())
    {
        auto* compo = dynamic_cast<Compo*> (parent);

        // The parent may itself be the composition, so it is tested first and its ancestors are
        // searched only after that.
        if (compo == nullptr)
            compo = zek::findAncestorOfType<Compo> (*parent, -1);

        if (compo != nullptr)
            if (auto* graphicsRenderer = frameBufferRenderer.getGraphicsRenderer())
            {
                auto& camera = compo->getCurrentCamera();
                graphicsRenderer->setCamera (camera.getProjectionMatrix(), camera.getViewMatrix(), &camera);
            }
    }

    fillRenderingParameters (renderingParameters);
    // Configured again for each new pass, because the resolution and the inherited parameters may
    // have changed since the last one.
    frameBufferRenderer.configure (renderingParameters, getResolution(), true, false);

    if (! frameBufferRenderer.beginRendering())
        return false;

    prepareFrameBuffer (frameBufferRenderer);
    renderContent (*frameBufferRenderer.getGraphicsRenderer());

    auto* texture = frameBufferRenderer.endRenderingAndGetTextures (changeCount);

    if (texture == nullptr)
        return false;

    result.texture = texture;
    return true;
}

bool RenderedTextureGenerator::preload()
{
    frameBufferRenderer.initialize (getGraphicsContext(), this, {}, false);
    return ConfigurableResolutionTextureGenerator::preload();
}

void RenderedTextureGenerator::unload()
{
    frameBufferRenderer.releaseFrameBuffer();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (RenderedTextureGenerator)

RenderedTextureGeneratorClass::RenderedTextureGeneratorClass()
    : CppClassOf ({ "ConfigurableResolutionTextureGenerator", true, {}, {} })
{
}

} // namespace palvo
