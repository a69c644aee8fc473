#pragma once

// For the tests of shape generators and renderers: a generator of the test circle, a fill
// colorizer (the concrete colorizers are other libraries' classes) and a renderer through it, a
// renderer that records what it is asked to draw, and a parallel modifier that records the contexts
// it is given. Register shapeGeneratorTestRegistrations() before a context loads the shader sources.

#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/ParallelShapeModifier.h"
#include "PalvoSDK/Layer/Shape/ShaderBasedShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShaderBasedShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"
#include "PalvoSDK/Layer/Shape/Tests/TestCircleShape.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <memory>
#include <vector>

namespace palvo::test
{

//==============================================================================
// The fill of the shape (its own fill colour over `color`) covered by getFillFeather; with `probe`
// on, (getFillFeather (probeDistance, featherWidth, featherExponent), 0, 0, 1) instead; with
// `showContext` on, the shape's context inside it: ((index + 4 count) / 16, edge position / overall
// length, length / overall length, 1), nothing outside.
inline const char* const shapeTestFillColorizerSource = R"(#include "ShapeColorizer.pglsl"
struct ShapeTestFillColorizer : ShapeColorizer
{
  vec4 color;
  float featherWidth;
  float featherExponent;
  bool probe;
  float probeDistance;
  bool showContext;

  vec4 computeShapeColor(const in FragmentAttributes attributes, vec2 pixelPosition, float signedDistance,
                         float edgePosition)
  {
    if (showContext)
      return vec4((float(shapeContext.shapeIndex) + 4.0 * float(shapeContext.numShapes)) / 16.0,
                  shapeContext.shapeEdgePosition / shapeContext.overallLength, shapeContext.shapeLength / shapeContext.overallLength,
                  signedDistance < 0.0 ? 1.0 : 0.0);

    if (probe)
      return vec4(getFillFeather(probeDistance, featherWidth, featherExponent), 0.0, 0.0, 1.0);

    vec4 fill = color;
    shape.computeFillAttributes(shapeContext, pixelPosition, signedDistance, edgePosition, fill);
    return vec4(fill.rgb, fill.a * getFillFeather(signedDistance, featherWidth, featherExponent));
  }
};
)";

class ShapeTestFillColorizer : public ShapeColorizer
{
public:
    ShapeTestFillColorizer()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &color, &featherWidth, &featherExponent, &probe, &probeDistance,
                                                                     &showContext })
            variable->setParent (this);

        color.setRGBA (1.0f, 1.0f, 1.0f, 1.0f);
    }

    zek::ColorWithAlpha color;
    zek::Real featherWidth { 0.0 }, featherExponent { 1.0 };
    zek::Boolean probe;
    zek::Real probeDistance;
    zek::Boolean showContext;
};

class ShapeTestFillColorizerClass : public PglslTestClassOf<ShapeTestFillColorizer, ShapeTestFillColorizerClass>
{
public:
    ShapeTestFillColorizerClass()
        : PglslTestClassOf ({ "ShapeColorizer", false, {},
                              { ZEK_VARIABLE (ShapeTestFillColorizer, color, "ColorWithAlpha", false),
                                ZEK_VARIABLE (ShapeTestFillColorizer, featherWidth, "Real", false),
                                ZEK_VARIABLE (ShapeTestFillColorizer, featherExponent, "Real", false),
                                ZEK_VARIABLE (ShapeTestFillColorizer, probe, "Boolean", false),
                                ZEK_VARIABLE (ShapeTestFillColorizer, probeDistance, "Real", false),
                                ZEK_VARIABLE (ShapeTestFillColorizer, showContext, "Boolean", false) } },
                            "shaderSourceCode", shapeTestFillColorizerSource) {}
};

/** "ShapeTestCircleGenerator": a concrete generator of the generated class of the test circle. */
class ShapeTestCircleGeneratorClass : public zek::CppClassOf<ShaderBasedShapeGenerator, ShapeTestCircleGeneratorClass>
{ public: ShapeTestCircleGeneratorClass() : CppClassOf ({ "ShaderBasedShapeGenerator(TestCircleShape)", false }) {} };

/** "ShapeTestFillRenderer": a concrete renderer of the generated class of the test colorizer. */
class ShapeTestFillRendererClass : public zek::CppClassOf<ShaderBasedShapeRenderer, ShapeTestFillRendererClass>
{ public: ShapeTestFillRendererClass() : CppClassOf ({ "ShaderBasedShapeRenderer(ShapeTestFillColorizer)", false }) {} };

//==============================================================================
/** A renderer that records, for each list it is asked to draw, its count of shapes and the opacity
    it draws at (the one given times its own). */
class ShapeTestRecordingRenderer : public ShapeRenderer
{
public:
    struct Call { ShapeTestRecordingRenderer* renderer; int numShapes; double opacity; };
    std::vector<Call>* calls = nullptr;

    void render (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double drawnOpacity) override
    {
        ShapeRenderer::render (graphicsRenderer, list, matrix, drawnOpacity);

        if (calls != nullptr)
            calls->push_back ({ this, list.getNumShapes(), drawnOpacity * opacity.getValue() });
    }
};

class ShapeTestRecordingRendererClass : public zek::CppClassOf<ShapeTestRecordingRenderer, ShapeTestRecordingRendererClass>
{ public: ShapeTestRecordingRendererClass() : CppClassOf ({ "ShapeRenderer", false }) {} };

/** A parallel modifier that records the context of each shape and makes an empty shape of it. */
class ShapeTestRecordingModifier : public ParallelShapeModifier
{
public:
    struct Context { int index, count; double edgePosition, length, overall; int distanceType; double maxAbsDistance; };
    std::vector<Context> contexts;
    std::vector<std::unique_ptr<EmptyShape>> made;

    Shape* modifyShape (const ShapeContext& c, Shape&) override
    {
        contexts.push_back ({ (int) c.shapeIndex.getValue(), (int) c.numShapes.getValue(), c.shapeEdgePosition.getValue(),
                              c.shapeLength.getValue(), c.overallLength.getValue(), (int) c.distanceType.getValue(),
                              c.maxAbsDistance.getValue() });
        made.push_back (std::make_unique<EmptyShape>());
        return made.back().get();
    }
};

class ShapeTestRecordingModifierClass : public zek::CppClassOf<ShapeTestRecordingModifier, ShapeTestRecordingModifierClass>
{ public: ShapeTestRecordingModifierClass() : CppClassOf ({ "ParallelShapeModifier", false }) {} };

inline std::vector<zek::LibraryRegistration> shapeGeneratorTestRegistrations()
{
    return { testCircleShapeRegistration(),
             zek::registerClass<ShapeTestFillColorizerClass> ("ShapeTestFillColorizer"),
             zek::registerClass<ShapeTestCircleGeneratorClass> ("ShapeTestCircleGenerator"),
             zek::registerClass<ShapeTestFillRendererClass> ("ShapeTestFillRenderer"),
             zek::registerClass<ShapeTestRecordingRendererClass> ("ShapeTestRecordingRenderer"),
             zek::registerClass<ShapeTestRecordingModifierClass> ("ShapeTestRecordingModifier") };
}

/** The circle of generator (a ShapeTestCircleGenerator), set to centre, radius and colour. */
inline TestCircleShape* setTestCircle (ShaderBasedShapeGenerator& generator, glm::vec2 centre, double radius, glm::vec4 colour)
{
    auto* circle = dynamic_cast<TestCircleShape*> (generator.getShape());

    if (circle != nullptr)
    {
        circle->center.x.setValue (centre.x);
        circle->center.y.setValue (centre.y);
        circle->radius.setValue (radius);
        circle->color.setRGBA (colour.r, colour.g, colour.b, colour.a);
    }

    return circle;
}

} // namespace palvo::test
