#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"

#include <juce_graphics/juce_graphics.h>
#include <memory>

namespace graphics { class GraphicsContext; }

namespace palvo
{

//==============================================================================
/**
    Draws for elements on one graphics context, at a rendering gamma. This form keeps the context
    and the gamma and draws no helpers: beginHelperDraw refuses, so tools skip their helper
    drawings. Used on the rendering thread; the context must outlive the renderer.
*/
class GraphicsRenderer
{
public:
    virtual ~GraphicsRenderer() = default;

    graphics::GraphicsContext& getGraphicsContext() const noexcept  { return context; }

    double getGamma() const noexcept                { return gamma; }
    void setGamma (double newGamma) noexcept        { gamma = newGamma; }

    /** Whether this renderer was asked to draw helpers. */
    bool wantsHelpers() const noexcept              { return helpersWanted; }

    /** Starts a helper drawing in colour; false (draw nothing) when the renderer draws no helpers,
        which this form never does. */
    virtual bool beginHelperDraw (juce::Colour colour);
    /** Draws a point of size (pixels) at position inside a helper drawing. */
    virtual void drawPoint3d (float x, float y, float z, float size);
    /** Ends the helper drawing begun last. */
    virtual void endHelperDraw();
    /** Forgets the helpers drawn so far. */
    virtual void clearHelpers();

protected:
    GraphicsRenderer (graphics::GraphicsContext& context, bool drawHelpers);

private:
    graphics::GraphicsContext& context;
    double gamma = 2.2;
    bool helpersWanted;

    JUCE_DECLARE_NON_COPYABLE (GraphicsRenderer)
};

//==============================================================================
/** The renderer elements draw with; create makes one on a context. */
class ConcreteGraphicsRenderer : public GraphicsRenderer
{
public:
    /** A renderer on context (which must outlive it), drawing helpers when drawHelpers is true and
        the renderer can. */
    static std::unique_ptr<ConcreteGraphicsRenderer> create (graphics::GraphicsContext& context, bool drawHelpers);

private:
    using GraphicsRenderer::GraphicsRenderer;
};

} // namespace palvo
