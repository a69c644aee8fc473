#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"

#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Real.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

PlaneGeometryGenerator::PlaneGeometryGenerator()
    : anchor (glm::vec2 (0.5f)),
      size (zek::PositiveMetersClass::getInstance(), 1.0, 1.0)
{
    anchor.setParent (this);
    size.setParent (this);
    size.linked.setValue (true, zek::Notify::no);
}

PlaneGeometryGenerator::~PlaneGeometryGenerator() = default;

PlaneGeometry* PlaneGeometryGenerator::getPlane()
{
    return dynamic_cast<PlaneGeometry*> (getParametricGeometry());
}

glm::mat4 PlaneGeometryGenerator::getPlaneMatrix() const
{
    const auto fractions = anchor.toVec2();
    const auto scale = glm::scale (glm::mat4 (1.0f), glm::vec3 ((float) size.getWidthValue(), 1.0f, (float) size.getHeightValue()));
    return glm::translate (scale, glm::vec3 (0.5f - fractions.x, 0.0f, 0.5f - fractions.y));
}

Geometry* PlaneGeometryGenerator::getGeneratedGeometry()
{
    auto* plane = getParametricGeometry();

    if (plane == nullptr)
        return nullptr;

    const auto matrix = getPlaneMatrix();

    if (sizedPlane.localMatrix.getMatrix() != matrix)
        sizedPlane.localMatrix.setMatrix (matrix);

    if (sizedPlane.geometry.get() != plane)
        sizedPlane.geometry.set (plane, false);

    return &sizedPlane;
}

PALVO_DEFINE_STATIC_CLASS (PlaneGeometryGenerator)

PlaneGeometryGeneratorClass::PlaneGeometryGeneratorClass()
    : CppClassOf ({ "ParametricGeometryGenerator(PlaneGeometry)", false, {},
                    { ZEK_VARIABLE (PlaneGeometryGenerator, anchor, "Canvas2dPosition", false, { { "default", "{x=0.5, y=0.5}" } }),
                      ZEK_VARIABLE (PlaneGeometryGenerator, size, "Size2d(PositiveMeters)", false,
                                    { { "default", "{width=1.0, height=1.0, linked=true}" }, { "oftenAnimated", "true" } }) } })
{
}

juce::String PlaneGeometryGeneratorClass::getDescription (const juce::String& language) const
{
    return language == "us-en" ? "Generates a simple mesh plane." : juce::String();
}

void PlaneGeometryGeneratorClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);
    // "geometry" is the class attribute of the generated base: the plane's class.
    appendVariableDeclarations ("geometry", 0, -1);
}

zek::Object* PlaneGeometryGeneratorClass::getVariable (zek::Object& object, int index)
{
    constexpr int ownVariables = 2;
    const auto appended = index - getNumInheritedVariables() - ownVariables;

    if (appended < 0)
        return CppClassOf::getVariable (object, index);

    auto* generator = dynamic_cast<PlaneGeometryGenerator*> (&object);
    auto* plane = generator != nullptr ? generator->getParametricGeometry() : nullptr;
    return plane != nullptr && appended < plane->getNumVariables() ? plane->getVariable (appended) : nullptr;
}

} // namespace palvo
