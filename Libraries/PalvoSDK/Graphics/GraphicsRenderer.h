#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "PalvoSDK/Graphics/HelperRecord.h"
#include "PalvoSDK/Type/GraphicsRenderer.h"

#include <juce_core/juce_core.h>
#include <memory>

namespace graphics
{
class FrameBuffer;
class GraphicsContext;
}

namespace palvo
{

//==============================================================================
/**
    The renderer elements draw with, on one graphics context at a rendering gamma. This form keeps
    the context and the gamma; its begin calls refuse, so values and tools skip their helper
    drawings.

    renderTexture draws the textures whose pixels are on the graphics card already (a sampled pixel
    buffer, or a texture that shows one unmoved) by copying them into the target frame buffer, when
    one is set; every call is listed (getTextureDraws) with whether it was drawn, and the texture's
    helpers join the renderer's own when it draws helpers. Drawing any texture chain through its
    shader, with opacity and blending, comes with the full renderer.

    Used on the rendering thread; the context must outlive the renderer.
*/
class ConcreteGraphicsRenderer : public GraphicsRenderer
{
public:
    /** A renderer on context (which must outlive it), drawing helpers when drawHelpers is true and
        the renderer can. */
    static std::unique_ptr<ConcreteGraphicsRenderer> create (graphics::GraphicsContext& context, bool drawHelpers);

    graphics::GraphicsContext& getGraphicsContext() const noexcept  { return context; }

    /** Whether this renderer was asked to draw helpers. */
    bool wantsHelpers() const noexcept              { return helpersWanted; }

    using GraphicsRenderer::beginHelperDraw;

    bool renderWithColor (const glm::vec4& colour) override;
    void endDraw() override;
    bool beginHelperDraw (const glm::vec4& colour) override;
    void endHelperDraw() override;
    void drawLine (const glm::vec3& from, const glm::vec3& to) override;
    void drawPoint (const glm::vec3& point, float size) override;
    void drawArc (const glm::vec3& center, const glm::vec3& firstAxis, const glm::vec3& secondAxis,
                  float startAngle, float endAngle) override;
    void clearHelpers() override;
    void renderTexture (Texture* texture, double opacity) override;

    /** The frame buffer renderTexture draws into (null: none, nothing is drawn). The caller keeps
        it alive while it is set. */
    void setTargetFrameBuffer (graphics::FrameBuffer* target) noexcept     { targetFrameBuffer = target; }

    /** One renderTexture call: the texture (for comparison only: it may be gone since), the opacity,
        and whether its pixels were copied into the target. */
    struct TextureDraw
    {
        const Texture* texture = nullptr;
        double opacity = 0.0;
        bool drawn = false;
    };

    /** The renderTexture calls since the last clearTextureDraws, in order. */
    const std::vector<TextureDraw>& getTextureDraws() const noexcept       { return textureDraws; }
    void clearTextureDraws() noexcept                                       { textureDraws.clear(); }

    /** The helpers recorded while drawing (only when the renderer draws helpers). */
    const HelpersVector& getHelpers() const noexcept                       { return helpers; }

private:
    ConcreteGraphicsRenderer (graphics::GraphicsContext& context, bool drawHelpers);

    graphics::GraphicsContext& context;
    bool helpersWanted;
    graphics::FrameBuffer* targetFrameBuffer = nullptr;
    std::vector<TextureDraw> textureDraws;
    HelpersVector helpers;

    bool copyIntoTarget (graphics::Pixel2dBuffer& pixels);

    JUCE_DECLARE_NON_COPYABLE (ConcreteGraphicsRenderer)
};

} // namespace palvo
