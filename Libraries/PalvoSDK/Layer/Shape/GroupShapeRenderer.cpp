#include "PalvoSDK/Layer/Shape/GroupShapeRenderer.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/matrix.hpp>

#include <vector>

namespace palvo
{

GroupShapeRenderer::GroupShapeRenderer()
{
    interleaveRenderers.setParent (this);
    renderers.setParent (this);
    currentShape.setParent (this);
}

GroupShapeRenderer::~GroupShapeRenderer() = default;

void GroupShapeRenderer::renderShapes (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double drawnOpacity)
{
    std::vector<ShapeRenderer*> active;

    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* child = renderers.getTypedElement (i); child != nullptr && child->activation.getValue() == zek::ActivationState::active)
            active.push_back (child);

    if (active.empty())
        return;

    if (interleaveRenderers.getValue())
    {
        for (auto* child : active)
            child->render (graphicsRenderer, list, matrix, drawnOpacity);

        return;
    }

    // Each shape, as placed by the list, is handed to every child as a list of its own.
    const auto resolution = glm::vec2 (graphicsRenderer.getTargetResolution());
    const auto toNormalised = resolution.x > 0.0f && resolution.y > 0.0f
                                  ? glm::inverse (ShapeList::getResolutionScaling (resolution)) : glm::mat4 (1.0f);

    list.forEachShape (resolution, matrix, [&] (Shape& shape)
    {
        currentShape.set (toNormalised * shape.placement.getMatrix(), &shape);

        for (auto* child : active)
            child->render (graphicsRenderer, currentShape, glm::mat4 (1.0f), drawnOpacity);

        return true;
    });

    currentShape.shape.set (nullptr, false);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (GroupShapeRenderer)

GroupShapeRendererClass::GroupShapeRendererClass()
    : CppClassOf ({ "ShapeRenderer", false, {},
                    { ZEK_VARIABLE (GroupShapeRenderer, interleaveRenderers, "Boolean", false),
                      ZEK_VARIABLE (GroupShapeRenderer, renderers, "OwnedVector(ShapeRenderer)", false) } })
{
}

} // namespace palvo
