#include "PalvoSDK/Graphics/UVRenderer.h"

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"

namespace palvo
{
namespace
{
    bool hasDepthTarget (const graphics::FrameBufferParameters& parameters)
    {
        const auto& targets = parameters.renderTargets;

        for (int i = 0; i < targets.getNumElements(); ++i)
            if (dynamic_cast<graphics::DepthRenderTargetParameters*> (targets.getElement (i)) != nullptr)
                return true;

        return false;
    }
}

UVRenderer::UVRenderer() = default;
UVRenderer::~UVRenderer() = default;

bool UVRenderer::needsDepth (zek::Object&)
{
    return false;
}

bool UVRenderer::isUpToDate (zek::Object& scene, glm::vec2 size)
{
    return getLastRenderedFrame() == getSceneVersion (scene)
        && ! getOutputTextures().empty()
        && (float) getWidth() == size.x && (float) getHeight() == size.y
        && hasDepthTarget (getFrameBufferParameters()) == needsDepth (scene);
}

void UVRenderer::prepareRenderTargets (bool withDepth)
{
    auto& parameters = getFrameBufferParameters();
    auto& targets = parameters.renderTargets;

    if (targets.getNumElements() == 0)
        parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::color,
                                         graphics::PixelType::clamped16Bits, false, true, graphics::CubeFace::positiveX);

    // The depth target follows the scene's need: left as it was, a scene that comes to need depth
    // would be drawn without a depth buffer, and one that no longer needs it would never be up to date.
    if (hasDepthTarget (parameters) == withDepth)
        return;

    if (withDepth)
    {
        parameters.addDepthRenderTarget (graphics::RenderTargetType::buffer, graphics::DepthPixelType::clamped24Bits,
                                         true, graphics::CubeFace::positiveX);
        return;
    }

    for (int i = targets.getNumElements(); --i >= 0;)
        if (dynamic_cast<graphics::DepthRenderTargetParameters*> (targets.getElement (i)) != nullptr)
            targets.removeAt (i, true);
}

Sampler2dTexture* UVRenderer::renderUVMap (zek::Object& scene, glm::vec2 size)
{
    if (! rendering && ! isUpToDate (scene, size))
    {
        const juce::ScopedValueSetter<bool> guard (rendering, true);
        prepareRenderTargets (needsDepth (scene));
        setResolution ((int) size.x, (int) size.y);
        setRenderingGamma (1.0);

        if (beginRendering())
        {
            bindAndClear (graphics::GraphicsColor { 0.0f, 0.0f, 0.0f, 0.0f }, true);
            renderScene (scene);
            endRendering (getSceneVersion (scene));
        }
    }

    auto* map = getFirstOutputTexture();

    if (map == nullptr)
        return nullptr;

    // The map's texels are coordinates: read as they are, never converted to a reader's gamma.
    map->ignoreGamma.setValue (true);
    return map;
}

ApplyUVMapTexture* UVRenderer::applyUVMap (zek::Object& scene, glm::vec2 size, Texture& inputTexture,
                                           Texture* maskTexture, Texture* backgroundTexture)
{
    auto* map = renderUVMap (scene, size);

    if (map == nullptr)
        return nullptr;

    if (maskTexture == nullptr || backgroundTexture == nullptr)
    {
        // Outside a rendering service there are no standard textures to stand in: a chain with an
        // empty pointer could not be compiled, so there is no result.
        auto* resources = getGraphicsRenderer() != nullptr ? getGraphicsRenderer()->getStandardResources() : nullptr;

        if (resources == nullptr)
            return nullptr;

        if (maskTexture == nullptr)
            maskTexture = &resources->getFullMaskTexture();

        if (backgroundTexture == nullptr)
            backgroundTexture = &resources->getTransparentTexture();
    }

    appliedTexture.maskTexture.set (maskTexture, true);
    appliedTexture.backgroundTexture.set (backgroundTexture, true);
    appliedTexture.inputTexture.set (&inputTexture, true);
    appliedTexture.uvMapTexture.set (map, true);
    return &appliedTexture;
}

} // namespace palvo
