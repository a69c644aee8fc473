/*
 * Draws a stage point and makes it pickable, both through one helper mesh looked up by class.
 * Loading makes a text generator for the name, the highlighted drawing uses it and unloading
 * releases it. Drawing and picking share the placement matrix and the mesh scale, so the mesh is
 * hit where it is seen.
 */
#include "PalvoSDK/Project/Stage/PointLocator.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/LabelHelpers.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

namespace
{
    // The helper mesh is modelled at a tenth of its drawn size.
    constexpr float pointLocatorMeshScale = 10.0f;
}

PointLocator::PointLocator() = default;

PointLocator::~PointLocator()
{
    textLabel.set (nullptr, false);
}

bool PointLocator::preload()
{
    // Without a space no generator can be made, so a label from an earlier preload is dropped
    // instead of kept.
    if (auto* space = getSpace())
        createLabelTextGenerator (textLabel, *space, findEngine (*this), labelTextSize);
    else
        textLabel.set (nullptr, false);

    return true;
}

void PointLocator::unload()
{
    textLabel.set (nullptr, false);
}

void PointLocator::renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted)
{
    // Pushed and popped outside the highlight test, which keeps the matrix stack balanced either
    // way.
    renderer.pushModelMatrix (getPlacementMatrix());

    if (highlighted)
    {
        if (renderer.beginHelperDraw (colorLabel))
        {
            renderer.drawPoint (glm::vec3 (0.0f), 7.0f);
            renderer.endHelperDraw();
        }

        drawHelperMesh (renderer, getClass(), pointLocatorMeshScale);
        drawLabel (textLabel.get(), renderer, glm::vec3 (0.0f), getName(), getLabelTextColour (colorLabel));
    }

    renderer.popModelMatrix();
}

Geometry* PointLocator::getGeometry (glm::mat4& matrix)
{
    // The scale is on the right, so it acts before the placement: a mesh vertex at (0.1, 0, 0)
    // becomes (1, 0, 0) and is then placed. The matrix is written even when null is returned.
    matrix = getPlacementMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (pointLocatorMeshScale));
    auto* resources = GraphicsStandardResources::get();
    return resources != nullptr ? resources->getHelperGeometry (getClass()) : nullptr;
}

PALVO_DEFINE_STATIC_CLASS (PointLocator)

PointLocatorClass::PointLocatorClass()
    : CppClassOf ({ "Locator", false })
{
}

} // namespace palvo
