/*
 * Gives a content-free 3D layer a visible helper in the views. Preload makes the text generator of
 * its label and unload releases it; in between, render only hands the layer to the renderer, and
 * renderBuiltinHelpers does the drawing as the display mode says. Drawing and hit testing take
 * their position from the same placement matrix, so they agree on the place even where their
 * scales differ.
 */
#include "PalvoSDK/Layer/NullLayer.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/LabelHelpers.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

NullLayerDisplay::NullLayerDisplay (juce::int64 initialValue)
    : Enumeration (NullLayerDisplayClass::getInstance(), initialValue)
{
}

PALVO_DEFINE_STATIC_CLASS (NullLayerDisplay)

NullLayerDisplayClass::NullLayerDisplayClass()
{
    // The index in this array is the element's value: the loop pairs names[2], "sphereAndText",
    // with 2. A new enumerator before numDisplays needs its name at the same index, or the loop
    // reads past the end.
    static const char* const names[] = { "none", "sphere", "sphereAndText" };
    reserveElements (NullLayerDisplay::numDisplays);

    for (int value = 0; value < NullLayerDisplay::numDisplays; ++value)
        addElement (names[value], {}, value, {});
}

//==============================================================================
NullLayer::NullLayer()
    : radius (0.1)
{
    display.setParent (this);
    radius.setParent (this);
}

NullLayer::~NullLayer()
{
    helperLabel.set (nullptr, false);
}

bool NullLayer::preload()
{
    // Without a space no label can be made, so one left by an earlier preload is dropped rather
    // than kept.
    if (auto* space = getSpace())
        createLabelTextGenerator (helperLabel, *space, findEngine (*this), labelTextSize);
    else
        helperLabel.set (nullptr, false);

    return Placed3dLayer::preload();
}

void NullLayer::unload()
{
    helperLabel.set (nullptr, false);
}

void NullLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter&)
{
    // Recorded inside the camera, whatever the pass: the helper pass draws it in the 3D scene. A
    // renderer already inside stays so.
    const auto entered = ! graphicsRenderer.isInsideCamera();

    if (entered)
        graphicsRenderer.enterCamera();

    graphicsRenderer.addHelper (*this);

    if (entered)
        graphicsRenderer.leaveCamera();
}

glm::mat4 NullLayer::getPlacementMatrix()
{
    // A layer without placement sits at the origin of its parent, unscaled.
    auto* placed = placement.get();
    return placed != nullptr ? placed->getMatrix() : glm::mat4 (1.0f);
}

void NullLayer::renderBuiltinHelpers (GraphicsRenderer& renderer, bool)
{
    const auto shown = display.getValue();

    if (shown == NullLayerDisplay::none)
        return;

    // Mesh and label share this matrix, so any new exit below must still reach the pop.
    renderer.pushModelMatrix (getPlacementMatrix());

    // The default radius 0.1 gives 0.1 × 100 = 10, the fixed scale that getGeometry uses.
    drawHelperMesh (renderer, getClass(), getHelperScale());

    if (shown == NullLayerDisplay::sphereAndText)
        drawLabel (helperLabel.get(), renderer, glm::vec3 (0.0f), getName(), getLabelTextColour (colorLabel));

    renderer.popModelMatrix();
}

Geometry* NullLayer::getGeometry (glm::mat4& matrix)
{
    // Picked at the size drawn at the default radius, whatever radius and display are.
    matrix = getPlacementMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (10.0f));
    auto* resources = GraphicsStandardResources::get();
    return resources != nullptr ? resources->getHelperGeometry (getClass()) : nullptr;
}

PALVO_DEFINE_STATIC_CLASS (NullLayer)

NullLayerClass::NullLayerClass()
    : CppClassOf ({ "Placed3dLayer", false, { { "mainValue", "\"placement\"" } },
                    { ZEK_VARIABLE (NullLayer, display, "NullLayerDisplay", false, { { "default", "\"sphere\"" } }),
                      ZEK_VARIABLE (NullLayer, radius, "PositiveMeters", false, { { "default", "0.1" } }) } })
{
}

} // namespace palvo
