#pragma once

// For the shape tests: a concrete shape (the concrete shapes are other libraries' classes), a
// filled circle of `center` and `radius` in the shape's normalised coordinates, painted `color`. Its
// placement maps it to pixels; its edge runs counter-clockwise from the point left of the centre.
// Register it with testCircleShapeRegistration() before a context loads the shader sources.

#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/Library.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <glm/glm.hpp>

namespace palvo::test
{

inline const char* const testCircleShapeSource = R"(#include "Shape.pglsl"
struct TestCircleShape : Shape
{
  vec2 center;
  float radius;
  vec4 color;

  bool isClosed()
  {
    return true;
  }

  void computeDistanceFunction(in vec2 position, in bool needsSignedDistance, out float signedDistance,
                               in bool needsEdgePosition, out float edgePosition)
  {
    vec2 c = homogeneousTransform(placement, vec3(center, 0.0)).xy;
    float r = length(homogeneousTransform(placement, vec3(center + vec2(radius, 0.0), 0.0)).xy - c);
    vec2 d = position - c;
    signedDistance = needsSignedDistance ? length(d) - r : 0.0;
    edgePosition = needsEdgePosition ? (atan(d.y, d.x) + M_PI) * r : 0.0;
  }

  void computeFillAttributes(in ShapeContext context, in vec2 position, in float signedDistance, in float edgePosition,
                             inout vec4 fillColor)
  {
    fillColor = color;
  }
};
)";

class TestCircleShape : public Shape
{
public:
    TestCircleShape()
    {
        center.setParent (this);
        radius.setParent (this);
        color.setParent (this);
    }

    Canvas2dPosition center;
    zek::Real radius;
    zek::ColorWithAlpha color;

    /** The circle's radius in pixels under matrix (along its x axis). */
    float getPixelRadius (const glm::mat4& matrix) const
    {
        return (float) radius.getValue() * glm::length (glm::vec3 (matrix[0]));
    }

    bool isClosed() const override      { return true; }

    /** A new radius makes a new edge. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        Shape::variableChanged (variable, changedObject);

        if (&variable == &radius)
            setEdgeLengthDirty();
    }

    float computeEdgeLength() override
    {
        return 2.0f * juce::MathConstants<float>::pi * getPixelRadius (placement.getMatrix());
    }
};

class TestCircleShapeClass : public PglslTestClassOf<TestCircleShape, TestCircleShapeClass>
{
public:
    TestCircleShapeClass()
        : PglslTestClassOf ({ "Shape", false, {},
                              { ZEK_VARIABLE (TestCircleShape, center, "Canvas2dPosition", false),
                                ZEK_VARIABLE (TestCircleShape, radius, "Real", false),
                                ZEK_VARIABLE (TestCircleShape, color, "ColorWithAlpha", false) } },
                            "shaderSourceCode", testCircleShapeSource) {}
};

inline zek::LibraryRegistration testCircleShapeRegistration()
{
    return zek::registerClass<TestCircleShapeClass> ("TestCircleShape");
}

} // namespace palvo::test
