/*
 * Reduces a list of masks to one texture by the cheapest route that fits. With no active mask it
 * answers a uniform mask, and a lone add or replace mask is usually handed on as its own texture;
 * otherwise the active masks are drawn one after another into a grayscale frame buffer, which is
 * kept until a change count differs. The three embedded mask textures are reused from call to
 * call, so an answer holds only until the next one. A separate static function estimates the
 * covered area from the masks' bounds alone.
 */
#include "PalvoSDK/Layer/Texture/TextureMaskFrameBufferRenderer.h"

#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"

#include <algorithm>

namespace palvo
{

namespace
{
    /** What each active mask adds to the stack's change count. */
    constexpr juce::uint64 maskChangeCountStep = 166451;

    bool isActive (const TextureMask* mask)
    {
        return mask != nullptr && mask->activation.getValue() == zek::ActivationState::active;
    }

    double clampToUnit (double value)
    {
        return juce::jlimit (0.0, 1.0, value);
    }
}

TextureMaskFrameBufferRenderer::TextureMaskFrameBufferRenderer() = default;
TextureMaskFrameBufferRenderer::~TextureMaskFrameBufferRenderer() = default;

Texture* TextureMaskFrameBufferRenderer::getUniformMask (double intensity)
{
    // Without a mask the effect applies evenly, so the intensity alone becomes the mask value.
    fullMask.opacity.setValue (clampToUnit (intensity));
    return &fullMask;
}

Texture* TextureMaskFrameBufferRenderer::wrap (Texture& texture, double factor)
{
    if (auto* mask = dynamic_cast<MaskTexture*> (&texture))
    {
        // Only an exact 1 passes the mask through untouched. A factor of 1.5 goes through
        // normalizeMask and is clamped to 1 there.
        if (factor == 1.0)
            return mask;

        normalizeMask.maskTexture.set (mask, true);
        normalizeMask.opacity.setValue (clampToUnit (factor));
        return &normalizeMask;
    }

    // Other textures are wrapped even at factor 1, because callers expect a mask texture rather
    // than an arbitrary picture.
    textureMask.texture.set (&texture, true);
    textureMask.opacity.setValue (clampToUnit (factor));
    return &textureMask;
}

Texture* TextureMaskFrameBufferRenderer::renderMaskStack (const TextureGenerationResult& result,
                                                          const zek::OwnedVector<TextureMask>& masks, double intensity)
{
    TextureMask* single = nullptr;
    int numActive = 0;

    for (int i = 0; i < masks.getNumElements(); ++i)
    {
        if (auto* mask = masks.getTypedElement (i); isActive (mask))
        {
            // Holds the last active mask found, so it is meaningful as the only one just when
            // numActive is 1.
            single = mask;
            ++numActive;
        }
    }

    if (numActive == 0)
        return getUniformMask (intensity);

    if (numActive == 1 && ! single->requiresFrameBuffer())
    {
        const auto mode = single->blendingMode.getValue();
        const auto addsOrReplaces = mode == TextureMaskBlendingMode::add || mode == TextureMaskBlendingMode::replace;

        // On a target cleared to 0, adding and replacing both leave the mask's own values, so
        // drawing it would gain nothing. A mask that cannot be used directly falls through to the
        // stack.
        if (addsOrReplaces && single->canBeUsedDirectly())
        {
            auto* texture = single->createMaskTexture (result);
            single->setLastMaskTexture (texture);

            if (texture == nullptr)
                return getUniformMask (intensity);

            // Intensity and opacity are folded into one factor: 0.5 and 0.5 weight the texture by
            // 0.25.
            return wrap (*texture, intensity * single->opacity.getValue());
        }

        // Alone, a mask that takes away from or multiplies the cleared target would leave nothing:
        // such a mask is not applied.
        if (mode == TextureMaskBlendingMode::remove || mode == TextureMaskBlendingMode::multiply)
            return getUniformMask (intensity);
    }

    if (auto* combined = renderStack (result, masks, intensity))
        return combined;

    return getUniformMask (intensity);
}

Texture* TextureMaskFrameBufferRenderer::renderStack (const TextureGenerationResult& result,
                                                      const zek::OwnedVector<TextureMask>& masks, double intensity)
{
    auto& parameters = getFrameBufferParameters();

    // The single colour target is added on the first call only; later calls find it and reuse it.
    if (parameters.renderTargets.getNumElements() == 0)
        parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::grayscale,
                                         graphics::PixelType::clamped8Bits, true, true, graphics::CubeFace::positiveX);

    const auto resolution = result.canvas != nullptr ? result.canvas->getResolution() : glm::vec2();
    setResolution ((int) resolution.x, (int) resolution.y);

    int samples = 1;
    // The count sums the list's changes, a change count and a fixed step for each active mask, and
    // the parameters' changes. The step makes switching a mask on or off shift the sum even if
    // that mask's own count is 0.
    auto count = (juce::uint64) masks.getNumChanges();

    for (int i = 0; i < masks.getNumElements(); ++i)
    {
        if (auto* mask = masks.getTypedElement (i); isActive (mask))
        {
            samples = std::max (samples, mask->getRequiredMultiSampling());
            count += (juce::uint64) mask->getChangeCount() + maskChangeCountStep;
        }
    }

    // Set only when different, and before the parameters' changes are counted, so that a new
    // sample count enters this call's sum and an unchanged one causes no redraw.
    if (parameters.multiSampling.getValue() != samples)
        parameters.multiSampling.setValue (samples);

    count += (juce::uint64) parameters.getNumChanges();
    const auto changeCount = (juce::int64) count;

    // The change count stands where a frame number would: an equal value means the buffer still
    // holds this stack. Intensity is not part of it, since it is applied when the output is
    // wrapped, so animating it does not redraw the masks.
    if (getFrameBuffer() != nullptr && getLastRenderedFrame() == changeCount)
    {
        // No mask is drawn in this case, so none may go on showing as rendered in the profile.
        for (int i = 0; i < masks.getNumElements(); ++i)
            if (auto* mask = masks.getTypedElement (i))
                mask->frameProfileRendered.setValue (false);
    }
    else
    {
        // Returns before passEnd exists, so a pass that did not begin is not ended either.
        if (! beginRendering())
            return nullptr;

        // The pass ends also when a mask's draw throws, so that the next frame can begin one.
        struct PassEnd
        {
            ~PassEnd()      { renderer.endRendering (count); }
            FrameBufferRenderer& renderer;
            juce::int64 count;
        } passEnd { *this, changeCount };

        // Starting from 0 lets the first mask add to nothing. List order must be kept from here
        // on, since remove, multiply and replace act on what is already drawn.
        bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
        auto& graphicsRenderer = *getGraphicsRenderer();

        for (int i = 0; i < masks.getNumElements(); ++i)
        {
            if (auto* mask = masks.getTypedElement (i); isActive (mask))
            {
                const ElementGpuTimerScope profiling (*mask);
                mask->renderMask (graphicsRenderer, result);
            }
        }
    }

    auto* output = getFirstOutputTexture();

    if (output == nullptr)
        return nullptr;

    // Mask values are no colours: whatever gamma the reader renders in, they are read as drawn.
    output->ignoreGamma.setValue (true);
    // Each mask's opacity went in when it was drawn, so only the overall intensity is left to
    // apply.
    return wrap (*output, intensity);
}

Box2d TextureMaskFrameBufferRenderer::computeMaskStackBox (const zek::OwnedVector<TextureMask>& masks)
{
    // Stays the unit box when no mask is active, matching the uniform mask that covers the whole
    // canvas.
    Box2d box (Box2d::Initial::unit);
    bool first = true;

    for (int i = 0; i < masks.getNumElements(); ++i)
    {
        auto* mask = masks.getTypedElement (i);

        if (! isActive (mask))
            continue;

        // A mask that tells no bounds may cover the whole canvas.
        const auto bounds = mask->hasBoundingBox() ? Box2d::fromBox3d (mask->getBoundingBox()) : Box2d (Box2d::Initial::unit);

        if (first)
        {
            box = bounds;
            first = false;
            continue;
        }

        // For example, with x ranges 0 to 0.4 and then 0.3 to 0.8, add gives 0 to 0.8, multiply
        // 0.3 to 0.4, and replace 0.3 to 0.8.
        switch (mask->blendingMode.getValue())
        {
            case TextureMaskBlendingMode::add:       box.addBox (bounds); break;
            case TextureMaskBlendingMode::multiply:  box.intersect (bounds); break;
            case TextureMaskBlendingMode::replace:   box = bounds; break;
            // What a mask takes away is known only by its values, not by its bounds: what the
            // masks before it cover stays covered.
            default:                                 break;
        }
    }

    return box;
}

} // namespace palvo
