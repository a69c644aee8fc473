#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

GeometryGenerator::GeometryGenerator()
{
    modifiers.setParent (this);
    placement.setParent (this);
}

GeometryGenerator::~GeometryGenerator() = default;

void GeometryGenerator::collectHelpers (HelpersHost& host)
{
    host.addHelper (*this);

    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i); modifier != nullptr && modifier->activation.getValue() == zek::ActivationState::active)
            modifier->collectHelpers (host);
}

Geometry* GeometryGenerator::getModifiedGeometry()
{
    auto* geometry = getGeneratedGeometry();

    if (modifiers.getNumElements() == 0)
        return geometry;

    // Asked without a renderer: the modifiers run with one that draws nothing.
    DummyGraphicsRenderer renderer;
    return applyGeometryModifiers (modifiers, renderer, geometry);
}

Geometry* GeometryGenerator::generateGeometry (GraphicsRenderer& renderer)
{
    juce::ignoreUnused (renderer);
    return getGeometry();
}

Geometry* GeometryGenerator::getGeometry()
{
    auto* modified = getModifiedGeometry();

    if (modified == nullptr || placement.get() == nullptr)
        return modified;

    const auto matrix = getPlacementMatrix();

    if (placedGeometry.localMatrix.getMatrix() != matrix)
        placedGeometry.localMatrix.setMatrix (matrix);

    if (placedGeometry.geometry.get() != modified)
        placedGeometry.geometry.set (modified, false);

    return &placedGeometry;
}

Geometry* GeometryGenerator::getGeometry (glm::mat4& placementMatrix)
{
    placementMatrix = getPlacementMatrix();
    return getModifiedGeometry();
}

glm::mat4 GeometryGenerator::getPlacementMatrix()
{
    auto* held = placement.get();
    return held != nullptr ? held->getMatrix() : glm::mat4 (1.0f);
}

PALVO_DEFINE_STATIC_CLASS (GeometryGenerator)

GeometryGeneratorClass::GeometryGeneratorClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    { { "friendlyName", "\"3D Generator\"" }, { "documentExtension", "\"3dg\"" } },
                    { ZEK_VARIABLE (GeometryGenerator, modifiers, "OwnedVector(GeometryModifier)", false, { { "showAtBottom", "true" } }),
                      ZEK_VARIABLE (GeometryGenerator, placement, "OwnedPointer(Placement3d)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
