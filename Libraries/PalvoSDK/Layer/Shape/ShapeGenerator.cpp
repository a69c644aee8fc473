/*
 * Turns the list a subclass produces into the placed, modified list that a layer draws. The work
 * happens in generate, which places the produced shapes in canvas pixels, runs the modifiers over
 * them and keeps the outcome in placedShapes, so each generation overwrites the one before. The
 * remaining methods pass the target element to the modifiers, register helpers and answer which
 * canvas a child works in.
 */
#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

// The values for mergeOpacity and rasterizeMergedShape repeat the defaults declared in
// ShapeGeneratorClass, so a change to one belongs in both.
ShapeGenerator::ShapeGenerator()
    : merger (SdfMerger::passThrough), mergeOpacity (1.0), rasterizeMergedShape (true)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &modifiers, &placement, &edgeLength, &merger, &mergeOpacity,
                                                               &rasterizeMergedShape, &placedShapes })
        variable->setParent (this);
}

ShapeGenerator::~ShapeGenerator() = default;

ShapeList* ShapeGenerator::generate (glm::vec2 canvasResolution)
{
    auto* produced = produceShapes (canvasResolution);
    // Set before the early return, so that getGeneratedShapes gives null after a generation
    // without shapes.
    generated = produced != nullptr;

    if (produced == nullptr)
    {
        // Drops the list of the previous generation, which placedShapes would otherwise still
        // point to.
        placedShapes.subList.set (nullptr, false);
        edgeLength.setValue (0.0);
        return nullptr;
    }

    const auto toPixels = glm::scale (glm::mat4 (1.0f), glm::vec3 (canvasResolution, 1.0f));
    // A canvas without width or height has no inverse scale, so the identity stands in and the
    // division by zero is avoided.
    const auto fromPixels = canvasResolution.x > 0.0f && canvasResolution.y > 0.0f
                                ? glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / canvasResolution, 1.0f))
                                : glm::mat4 (1.0f);
    // Read from right to left: produced coordinates to pixels, pixels to normalised, the placement
    // in normalised space, then back to pixels. On an 800 x 600 canvas the point (0.5, 0.5)
    // becomes (400, 300), returns to (0.5, 0.5), is placed, and is scaled by 800 and 600 again.
    // Going through pixels lets a subclass with another coordinate system override only
    // getProducedShapesMatrix.
    const auto matrix = toPixels * getPlacementMatrix() * fromPixels * getProducedShapesMatrix (canvasResolution);

    // The modifiers see the shapes placed as they will be drawn, with this generation's edge lengths.
    produced->placeShapes (matrix, canvasResolution);
    auto* modified = ShapeModifier::applyShapeModifiers (modifiers, *produced, canvasResolution);

    placedShapes.subList.set (modified, false);
    placedShapes.placement.setMatrix (matrix);

    // A list made by a modifier may hold shapes that the placing above never reached, so they are
    // placed now, after the sub-list and its matrix are set. When the produced list came back
    // itself, its shapes already carry this matrix.
    if (modified != produced)
        placedShapes.placeShapes (glm::mat4 (1.0f), canvasResolution);

    // Comes last because the sum reads the edge lengths of the shapes as they were just placed.
    edgeLength.setValue (placedShapes.getTotalEdgeLength());
    return &placedShapes;
}

ShapeList* ShapeGenerator::getOutputList (glm::vec2 resolution, bool)
{
    return generate (resolution);
}

void ShapeGenerator::setTargetElement (Element* element)
{
    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i))
            modifier->setTargetElement (element);
}

bool ShapeGenerator::registerHelpers (HelpersHost& host)
{
    host.addHelper (*this);
    return false;
}

// ShapeLayer::getBoundingBox sends this box through the placement, so an override returns it
// without the placement applied.
Box2d ShapeGenerator::computeBoundingBox()
{
    return {};
}

ShapeList* ShapeGenerator::getGeneratedShapes() noexcept
{
    return generated ? &placedShapes : nullptr;
}

glm::mat4 ShapeGenerator::getPlacementMatrix()
{
    return placement.get() != nullptr ? placement->getMatrix() : glm::mat4 (1.0f);
}

glm::mat4 ShapeGenerator::getProducedShapesMatrix (glm::vec2 canvasResolution)
{
    return glm::scale (glm::mat4 (1.0f), glm::vec3 (canvasResolution, 1.0f));
}

Canvas* ShapeGenerator::getSourceCanvas() const
{
    return &getElementCanvas (*this);
}

// Only modifiers get the generator as their canvas. Other children, such as the placement, must
// not, since the generator's canvas is itself extracted through that placement.
Canvas* ShapeGenerator::getCanvasOfChild (zek::Object& child)
{
    if (dynamic_cast<ShapeModifier*> (&child) != nullptr)
        return this;

    return DefaultCanvasProvider<AnnotatedElement>::getCanvasOfChild (child);
}

juce::Colour ShapeGenerator::getDisplayColour() const
{
    return juce::Colour (120, 200, 140);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ShapeGenerator)

ShapeGeneratorClass::ShapeGeneratorClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    { { "documentExtension", "\"shg\"" }, { "mainValue", "\"merger\"" }, { "secondValue", "\"mergeOpacity\"" } },
                    { ZEK_VARIABLE (ShapeGenerator, modifiers, "OwnedVector(ShapeModifier)", false, { { "showAtBottom", "true" } }),
                      ZEK_VARIABLE (ShapeGenerator, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement void" }, { "showAtBottom", "true" },
                                      { "parametersSection", "true" } }),
                      ZEK_VARIABLE (ShapeGenerator, edgeLength, "PositivePixels", true),
                      ZEK_VARIABLE (ShapeGenerator, merger, "SdfMerger", false),
                      ZEK_VARIABLE (ShapeGenerator, mergeOpacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (ShapeGenerator, rasterizeMergedShape, "Boolean", false,
                                    { { "default", "true" }, { "advanced", "true" } }) } })
{
}

} // namespace palvo
