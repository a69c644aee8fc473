#pragma once

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/Texture/HelpersTextureWithOpacity.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/WrapMode/FrameWrapModes.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Layer/TextureRendererEffect.h"

namespace palvo
{

//==============================================================================
/**
    A renderer that draws its texture itself, once: blended by `blendingMode` ("normal"), with
    `wrapModes` (FrameWrapModes, all four sides transparent) saying what shows beyond its edges. The
    interpreters draw a 2D leaf through drawTexture2d: with transparent sides, the texture as a quad
    through the placement's transform; with any other side, over the whole target through the inverse
    transform, so that the sides repeat, mirror or stretch the texture. The drawing opacity is the
    factor times `opacity`, clamped to [0, 1].

    Its decorator textures (the moved input, the faded one and the full mask) are members, rebuilt at
    every draw and never saved. Abstract: the single and 3D kinds say where they draw. Rendering
    thread.
*/
class LeafTextureRenderer : public TextureRenderer
{
public:
    LeafTextureRenderer();
    ~LeafTextureRenderer() override;

    BlendingMode blendingMode;
    FrameWrapModes wrapModes;

    //==============================================================================
    /** The 2D draw of texture at opacityFactor × `opacity`: helpers recorded, depth test and write
        off meanwhile, the effects applied before and after (with the placement's matrix). */
    void drawTexture2d (GraphicsRenderer& graphicsRenderer, Texture* texture, double opacityFactor);
    /** The texture drawn over the whole target when wrap modes are in use: texture read through the
        inverse of transform (when it is one that moves anything) with modes beyond its edges, faded
        to opacity. A member of this renderer, valid until its next call. */
    Texture* makeDrawnTexture (Texture* texture, Transform2d* transform, const FrameWrapModes& modes, double opacity);
    /** makeDrawnTexture with the placement's transform, `wrapModes` and opacityFactor × `opacity`, the
        renderer's helpers added to it. */
    Texture* getPlacedTexture (Texture* texture, double opacityFactor);

    /** The placement the 2D draw goes through, or null: none here. */
    virtual Placement2d* getPlacement2d() const                     { return nullptr; }
    /** The effects applied around the 2D draw, or null: none here. */
    virtual zek::OwnedVector<TextureRendererEffect>* getEffects()   { return nullptr; }

    //==============================================================================
    /** drawTexture2d with result's texture. */
    void drawTexture (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor) override;
    /** `blendingMode`. */
    juce::int64 getBlendingMode() const override                    { return blendingMode.getValue(); }

    static zek::Class* getStaticClass() noexcept;

private:
    ModifyPositionTexture positionTexture;
    HelpersTextureWithOpacity opacityTexture;
    FullMaskTexture fullMask;

    void applyEffects (GraphicsRenderer& graphicsRenderer, Texture* texture, int pass, const glm::mat4& matrix);
};

/** The meta-class "LeafTextureRenderer": abstract, base "TextureRenderer", secondValue "blendingMode";
    blendingMode (BlendingMode, "normal"), wrapModes (FrameWrapModes, advanced). */
class LeafTextureRendererClass : public zek::CppClassOf<LeafTextureRenderer, LeafTextureRendererClass>
{ public: LeafTextureRendererClass(); };

} // namespace palvo
