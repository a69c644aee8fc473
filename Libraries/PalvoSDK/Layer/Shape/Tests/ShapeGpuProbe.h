#pragma once

// For the shape GPU tests: a probe fragment shader that holds a shape and a shape context and
// writes, to its output named outputName, what the shape answers at one pixel position.

#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"

#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Tests/ShaderProbePixel.h"

#include "Graphics/Context/FragmentShader.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/Library.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/vec4.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace palvo::test
{

// mode 0: (distance, edge position, isEmpty, isClosed); 1: the fill colour, starting from a colour
// no shape here writes; 2 and 3: the context through shapeContextToMatrix and shapeContextFromMatrix;
// 4: the edge thickness 0.625 set in the context through both; 5: (thickness, centering) of the edge
// attributes from 2 and 0.25, with the edge colour's red and alpha.
inline std::string shapeGpuProbeSource (const std::string& outputName)
{
    return R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "Shape.pglsl"
struct ShapeGpuOutput { vec4 )" + outputName + R"(; };
struct ShapeGpuProbe
{
  Shape shape;
  ShapeContext context;
  vec2 position;
  int mode;
  ShapeGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    float d;
    float e;
    shape.computeDistanceFunction(position, true, d, true, e);

    if (mode == 1)
    {
      vec4 c = vec4(0.25, 0.5, 0.75, 1.0);
      shape.computeFillAttributes(context, position, d, e, c);
      return ShapeGpuOutput(c);
    }

    ShapeContext unpacked = shapeContextFromMatrix(shapeContextToMatrix(context));

    if (mode == 2)
      return ShapeGpuOutput(vec4(float(unpacked.shapeIndex), float(unpacked.numShapes), unpacked.shapeEdgePosition, unpacked.shapeLength));

    if (mode == 3)
      return ShapeGpuOutput(vec4(unpacked.overallLength, float(unpacked.distanceType), unpacked.maxAbsDistance, unpacked.edgeThickness));

    if (mode == 4)
    {
      ShapeContext thick = context;
      thick.edgeThickness = 0.625;
      return ShapeGpuOutput(vec4(shapeContextFromMatrix(shapeContextToMatrix(thick)).edgeThickness, 0.0, 0.0, 0.0));
    }

    if (mode == 5)
    {
      float thickness = 2.0;
      float centering = 0.25;
      vec4 c = vec4(0.5);
      shape.computeEdgeAttributes(context, position, d, e, thickness, centering, c);
      return ShapeGpuOutput(vec4(thickness, centering, c.r, c.a));
    }

    return ShapeGpuOutput(vec4(d, e, shape.isEmpty() ? 1.0 : 0.0, shape.isClosed() ? 1.0 : 0.0));
  }
};
)";
}

class ShapeGpuProbe : public graphics::FragmentShader
{
public:
    ShapeGpuProbe()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &shape, &context, &position, &mode })
            variable->setParent (this);
    }

    zek::ObjectWeakPointer shape, context;
    Canvas2dPosition position;
    zek::Integer mode;
};

/** The probe's meta-class, whose output is named outputName (the context's fragment output). */
template <const char* outputName>
class ShapeGpuProbeClassOf : public PglslTestClassOf<ShapeGpuProbe, ShapeGpuProbeClassOf<outputName>>
{
public:
    ShapeGpuProbeClassOf()
        : PglslTestClassOf<ShapeGpuProbe, ShapeGpuProbeClassOf<outputName>> ({ "Object", false, {},
                              { ZEK_VARIABLE (ShapeGpuProbe, shape, "WeakPointer(Shape)", false),
                                ZEK_VARIABLE (ShapeGpuProbe, context, "WeakPointer(ShapeContext)", false),
                                ZEK_VARIABLE (ShapeGpuProbe, position, "Canvas2dPosition", false),
                                ZEK_VARIABLE (ShapeGpuProbe, mode, "Integer", false) } },
                            "shaderSourceCode", source.c_str()) {}

private:
    // The base keeps a pointer to the text: it lives here, made before any test registers the class.
    static inline const std::string source = shapeGpuProbeSource (outputName);
};

/** What probe writes in mode for shape at position (pixels), drawn into a 1 × 1 float target of
    gpu by the full-frame stage; nothing, with a failure, when it cannot be drawn, and a failure for
    each error reported. */
inline std::optional<glm::vec4> drawShapeProbe (ShaderTestGraphicsContext& gpu, Simple2dVertexShader& fullFrame,
                                                ShapeGpuProbe& probe, Shape& shape, glm::vec2 position, int mode)
{
    probe.shape.set (&shape, false);
    probe.position.setVec2 (position);
    probe.mode.setValue (mode);
    return drawProbePixel (gpu, fullFrame, probe);
}

} // namespace palvo::test
