#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "PalvoSDK/Type/GraphicsRenderer.h"

#include <juce_core/juce_core.h>
#include <memory>

namespace graphics { class GraphicsContext; }

namespace palvo
{

//==============================================================================
/**
    The renderer elements draw with, on one graphics context at a rendering gamma. This form keeps
    the context and the gamma and draws nothing: its begin calls refuse, so values and tools skip
    their helper drawings. Used on the rendering thread; the context must outlive the renderer.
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

private:
    ConcreteGraphicsRenderer (graphics::GraphicsContext& context, bool drawHelpers);

    graphics::GraphicsContext& context;
    bool helpersWanted;

    JUCE_DECLARE_NON_COPYABLE (ConcreteGraphicsRenderer)
};

} // namespace palvo
