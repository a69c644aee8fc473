#include "PalvoSDK/Graphics/GraphicsRenderer.h"

namespace palvo
{

GraphicsRenderer::GraphicsRenderer (graphics::GraphicsContext& graphicsContext, bool drawHelpers)
    : context (graphicsContext), helpersWanted (drawHelpers)
{
}

bool GraphicsRenderer::beginHelperDraw (juce::Colour)    { return false; }
void GraphicsRenderer::drawPoint3d (float, float, float, float) {}
void GraphicsRenderer::endHelperDraw() {}
void GraphicsRenderer::clearHelpers() {}

std::unique_ptr<ConcreteGraphicsRenderer> ConcreteGraphicsRenderer::create (graphics::GraphicsContext& context, bool drawHelpers)
{
    return std::unique_ptr<ConcreteGraphicsRenderer> (new ConcreteGraphicsRenderer (context, drawHelpers));
}

} // namespace palvo
