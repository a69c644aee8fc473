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

    // The overall length is known before the first draw; each shape is drawn as the list hands it
    // out (a rasterising list hands out one shape object in turn).
    const auto resolution = glm::vec2 (graphicsRenderer.getTargetResolution());
    const auto numShapes = list.getNumShapes();
    const double overallLength = list.computeOverallLength (resolution);

    graphicsRenderer.pushDepthState (false, false);
    graphicsRenderer.pushBlendingMode (blendingMode.getValue());
    double edgePosition = 0.0;
    int index = 0;

    list.forEachShape (resolution, matrix, [&] (Shape& shape)
    {
        const auto length = shape.getEdgeLength().getValue();
        context.set (index++, numShapes, edgePosition, length, overallLength, signedDistances, maxAbsDistance);
        colorizer->setDrawnShape (drawnOpacity, &shape, &context, enableAntiAliasing.getValue());
        graphicsRenderer.renderQuad (*colorizer);
        edgePosition += length;
        return true;
    });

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
