/*
 * Draws a display's geometry flattened into its UV space to record positions, using the geometry
 * version to tell whether the result is still current.
 */
#include "PalvoSDK/Project/Stage/GeometryPositionUVRenderer.h"

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"

namespace palvo
{

GeometryPositionUVRenderer::GeometryPositionUVRenderer()
{
    side.setValue (SurfaceSide::front);
    vertexModifier.halfPixelFix.setValue (true);
}

GeometryPositionUVRenderer::~GeometryPositionUVRenderer() = default;

juce::int64 GeometryPositionUVRenderer::getSceneVersion (zek::Object& element)
{
    // Any other element gives a constant, so it never signals a change through this number.
    if (auto* display = dynamic_cast<StageDisplay*> (&element))
        return display->getGeometryVersion();

    return 0;
}

void GeometryPositionUVRenderer::renderScene (zek::Object&)
{
    auto* renderer = getGraphicsRenderer();
    auto* shown = geometry.get();

    // This must stay ahead of the pushes, because leaving after them would unbalance the
    // renderer's state stacks.
    if (renderer == nullptr || shown == nullptr || shown->getNumTriangles() <= 0)
        return;

    renderer->pushDepthState (false, false);
    // The colours written are coordinates, so blending them with what is already there would give
    // false positions.
    renderer->pushBlendingMode (BlendingMode::replace);

    // The vertex modifier and endDraw belong to a draw that has begun, while the two outer states
    // are popped even when beginDraw fails.
    if (renderer->beginDraw (&renderer->getColorAttributesShader(), nullptr))
    {
        renderer->pushVertexModifier (vertexModifier);
        shown->drawTriangles (*renderer, (int) side.getValue());
        renderer->popVertexModifier();
        renderer->endDraw();
    }

    renderer->popBlendingMode();
    renderer->popDepthState();
}

} // namespace palvo
