#include "PalvoSDK/Layer/Shape/AtomicShapeRenderer.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/StaticClass.h"

#include <vector>

namespace palvo
{

namespace
{
    // The distances a drawn shape is asked for: signed, within 100 pixels (as parallel modifiers ask).
    constexpr int signedDistances = 2;
    constexpr double maxAbsDistance = 100.0;
}

AtomicShapeRenderer::AtomicShapeRenderer() : blendingMode (BlendingMode::normal), enableAntiAliasing (true)
{
    blendingMode.setParent (this);
    enableAntiAliasing.setParent (this);
    context.setParent (this);
}

AtomicShapeRenderer::~AtomicShapeRenderer() = default;

void AtomicShapeRenderer::renderShapes (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double drawnOpacity)
{
    auto* colorizer = getColorizer();

    if (colorizer == nullptr)
        return;

    // The shapes are placed first, so that every edge length is known before the first draw.
    const auto resolution = glm::vec2 (graphicsRenderer.getTargetResolution());
    std::vector<Shape*> shapes;

    list.forEachShape (matrix, [&] (Shape& shape, const glm::mat4& placementMatrix)
    {
        shape.placeShape (placementMatrix, resolution);
        shapes.push_back (&shape);
        return true;
    });

    double overallLength = 0.0;

    for (auto* shape : shapes)
        overallLength += shape->getEdgeLength().getValue();

    graphicsRenderer.pushDepthState (false, false);
    graphicsRenderer.pushBlendingMode (blendingMode.getValue());
    double edgePosition = 0.0;

    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const auto length = shapes[i]->getEdgeLength().getValue();
        context.set ((int) i, (int) shapes.size(), edgePosition, length, overallLength, signedDistances, maxAbsDistance);
        colorizer->setDrawnShape (drawnOpacity, shapes[i], &context, enableAntiAliasing.getValue());
        graphicsRenderer.renderQuad (*colorizer);
        edgePosition += length;
    }

    graphicsRenderer.popBlendingMode();
    graphicsRenderer.popDepthState();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (AtomicShapeRenderer)

AtomicShapeRendererClass::AtomicShapeRendererClass()
    : CppClassOf ({ "ShapeRenderer", true, { { "secondValue", "\"blendingMode\"" } },
                    { ZEK_VARIABLE (AtomicShapeRenderer, blendingMode, "BlendingMode", false, { { "default", "\"normal\"" } }),
                      ZEK_VARIABLE (AtomicShapeRenderer, enableAntiAliasing, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
