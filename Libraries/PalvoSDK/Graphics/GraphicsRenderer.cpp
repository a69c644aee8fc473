#include "PalvoSDK/Graphics/GraphicsRenderer.h"

namespace palvo
{

ConcreteGraphicsRenderer::ConcreteGraphicsRenderer (graphics::GraphicsContext& graphicsContext, bool drawHelpers)
    : context (graphicsContext), helpersWanted (drawHelpers)
{
}

bool ConcreteGraphicsRenderer::renderWithColor (const glm::vec4&)    { return false; }
void ConcreteGraphicsRenderer::endDraw() {}
bool ConcreteGraphicsRenderer::beginHelperDraw (const glm::vec4&)    { return false; }
void ConcreteGraphicsRenderer::endHelperDraw() {}
void ConcreteGraphicsRenderer::drawLine (const glm::vec3&, const glm::vec3&) {}
void ConcreteGraphicsRenderer::drawPoint (const glm::vec3&, float) {}
void ConcreteGraphicsRenderer::drawArc (const glm::vec3&, const glm::vec3&, const glm::vec3&, float, float) {}
void ConcreteGraphicsRenderer::clearHelpers() {}

std::unique_ptr<ConcreteGraphicsRenderer> ConcreteGraphicsRenderer::create (graphics::GraphicsContext& context, bool drawHelpers)
{
    return std::unique_ptr<ConcreteGraphicsRenderer> (new ConcreteGraphicsRenderer (context, drawHelpers));
}

} // namespace palvo
