/*
 * Draws a texture in 2D with an optional placement, wrap modes, opacity and effects, or returns it
 * wrapped as another texture. Both paths can go through makeDrawnTexture, which chains two
 * decorators owned by the renderer: one moves the input, the next fades it. They are refilled on
 * each call, so a texture returned earlier changes with the next one.
 */
#include "PalvoSDK/Layer/Texture/LeafTextureRenderer.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/StaticClass.h"

#include <cmath>

namespace palvo
{

namespace
{
    /** Whether matrix is the identity within 1e-9 on every element. */
    bool isLeafIdentity (const glm::mat4& matrix)
    {
        // The matrix is indexed by column first. Floats next to 1 lie about 6e-8 or more apart, so
        // on the diagonal this tolerance demands exactly 1, while elsewhere a residue such as
        // 1e-10 still passes.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                if (std::abs ((double) matrix[column][row] - (column == row ? 1.0 : 0.0)) > 1.0e-9)
                    return false;

        return true;
    }
}

LeafTextureRenderer::LeafTextureRenderer() : blendingMode (BlendingMode::normal)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &blendingMode, &wrapModes, &positionTexture, &opacityTexture, &fullMask })
        variable->setParent (this);
}

LeafTextureRenderer::~LeafTextureRenderer() = default;

//==============================================================================
void LeafTextureRenderer::applyEffects (GraphicsRenderer& graphicsRenderer, Texture* texture, int pass, const glm::mat4& matrix)
{
    auto* effects = getEffects();

    if (effects == nullptr)
        return;

    for (int i = 0; i < effects->getNumElements(); ++i)
        if (auto* effect = effects->getTypedElement (i); effect != nullptr && effect->activation.getValue() == zek::ActivationState::active)
            effect->applyEffect (graphicsRenderer, texture, pass, matrix);
}

void LeafTextureRenderer::drawTexture2d (GraphicsRenderer& graphicsRenderer, Texture* texture, double opacityFactor)
{
    graphicsRenderer.addHelper (*this);
    // This state also covers the effects before and after the draw; a return added before the pop
    // would leave it on the stack.
    graphicsRenderer.pushDepthState (false, false);

    // Holds the transform alive while its raw pointer is passed to the draw calls below.
    std::shared_ptr<Transform2d> transform;

    if (auto* placement = getPlacement2d())
        transform = placement->getTransform();

    const auto matrix = transform != nullptr ? transform->getMatrix() : glm::mat4 (1.0f);
    applyEffects (graphicsRenderer, texture, TextureRendererEffect::beforeDraw, matrix);

    // A factor of 1.5 with an opacity of 0.8 gives 1.2, which is drawn at 1.0.
    const auto drawingOpacity = juce::jlimit (0.0, 1.0, opacityFactor * opacity.getValue());

    // With transparent wrap modes the renderer draws the texture directly and takes the opacity
    // itself. Otherwise the decorators apply the wrap modes and already contain the opacity, so
    // 1.0 is passed to avoid applying it twice.
    if (wrapModes.isAllTransparent())
        graphicsRenderer.renderTransformedTexture (texture, transform.get(), drawingOpacity);
    else
        graphicsRenderer.renderTexture (makeDrawnTexture (texture, transform.get(), wrapModes, drawingOpacity), 1.0);

    applyEffects (graphicsRenderer, texture, TextureRendererEffect::afterDraw, matrix);
    graphicsRenderer.popDepthState();
}

Texture* LeafTextureRenderer::makeDrawnTexture (Texture* texture, Transform2d* transform, const FrameWrapModes& modes, double drawnOpacity)
{
    Texture* drawn = texture;

    // A placement that moves nothing is drawn through the fade alone.
    if (transform != nullptr && ! isLeafIdentity (transform->getMatrix()))
    {
        // A lookup goes from the drawn position back to the input, hence the inverse: a placement
        // that halves the image needs coordinates that are doubled.
        positionTexture.transform.set (transform->getInverse().get(), true);
        modes.copyTo (positionTexture.wrapModes);
        positionTexture.inputTexture.set (texture, true);
        positionTexture.maskTexture.set (&fullMask, true);
        // The decorator is reused, so helpers of the previous input must go before those of this
        // one are added.
        positionTexture.clearHelpers();
        positionTexture.addHelpersOf (texture);
        drawn = &positionTexture;
    }

    // The fade is applied even at full opacity, so the answer is never the caller's own texture
    // and getPlacedTexture can add its helper without touching the input.
    opacityTexture.setTextureAndOpacity (drawn, drawnOpacity, DecoratorTexture::ImportHelpers::yes);
    return &opacityTexture;
}

Texture* LeafTextureRenderer::getPlacedTexture (Texture* texture, double opacityFactor)
{
    std::shared_ptr<Transform2d> transform;

    if (auto* placement = getPlacement2d())
        transform = placement->getTransform();

    auto* placed = makeDrawnTexture (texture, transform.get(), wrapModes, opacityFactor * opacity.getValue());
    placed->addHelper (*this);
    return placed;
}

void LeafTextureRenderer::drawTexture (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor)
{
    drawTexture2d (graphicsRenderer, result.texture, opacityFactor);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (LeafTextureRenderer)

LeafTextureRendererClass::LeafTextureRendererClass()
    : CppClassOf ({ "TextureRenderer", true, { { "secondValue", "\"blendingMode\"" } },
                    { ZEK_VARIABLE (LeafTextureRenderer, blendingMode, "BlendingMode", false, { { "default", "\"normal\"" } }),
                      ZEK_VARIABLE (LeafTextureRenderer, wrapModes, "FrameWrapModes", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
