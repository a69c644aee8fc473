#pragma once

// For the tests of shape renderers and the shape layer: the fill renderer of the shape tests
// registered as "DefaultShapeRenderer" (the class a new shape layer makes, which plug-ins bring),
// recording every shape it draws; a generator of the test circle with a box of its own; and a
// graphics renderer that draws nothing but keeps the window matrices a renderer pushes.
// Register shapeRendererTestRegistrations() before a context loads the shader sources.

#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGeneratorTestClasses.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/PluginClassNames.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace palvo::test
{

//==============================================================================
/** What a recording renderer was asked to draw for one shape. */
struct ShapeTestDraw
{
    std::string renderer;
    Shape* shape;
    int index, count;
    double edgePosition, length, overall, opacity;
    /** The current matrix of the graphics renderer when the area is drawn (before the area's own). */
    glm::mat4 window;
};

/** The fill renderer through the test colorizer: it draws `area` (the zero matrix, the whole
    target, unless set) and appends to `draws`, when set, what each shape is drawn with. */
class ShapeTestDefaultRenderer : public ShaderBasedShapeRenderer
{
public:
    std::string tag;
    std::vector<ShapeTestDraw>* draws = nullptr;
    glm::mat4 area { 0.0f };
    std::vector<Element*> targets;

    glm::mat4 computeDrawArea (Shape&) override     { return area; }

    void renderShape (GraphicsRenderer& graphicsRenderer, Shape& shape, ShapeColorizer& colorizer) override
    {
        if (draws != nullptr)
        {
            auto* c = colorizer.shapeContext.get();
            draws->push_back ({ tag, &shape, c != nullptr ? (int) c->shapeIndex.getValue() : -1,
                                c != nullptr ? (int) c->numShapes.getValue() : -1,
                                c != nullptr ? c->shapeEdgePosition.getValue() : -1.0, c != nullptr ? c->shapeLength.getValue() : -1.0,
                                c != nullptr ? c->overallLength.getValue() : -1.0, colorizer.opacity.getValue(),
                                graphicsRenderer.getWindowMatrix() });
        }

        ShaderBasedShapeRenderer::renderShape (graphicsRenderer, shape, colorizer);
    }

    void setTargetElement (Element* element) override
    {
        targets.push_back (element);
        ShaderBasedShapeRenderer::setTargetElement (element);
    }
};

class ShapeTestDefaultRendererClass : public zek::CppClassOf<ShapeTestDefaultRenderer, ShapeTestDefaultRendererClass>
{ public: ShapeTestDefaultRendererClass() : CppClassOf ({ "ShaderBasedShapeRenderer(ShapeTestFillColorizer)", false }) {} };

/** A generator of the test circle whose box is `box` (in its own coordinates). */
class ShapeTestBoxGenerator : public ShaderBasedShapeGenerator
{
public:
    Box2d box { Box2d::Initial::unit };
    Box2d computeBoundingBox() override             { return box; }
};

class ShapeTestBoxGeneratorClass : public zek::CppClassOf<ShapeTestBoxGenerator, ShapeTestBoxGeneratorClass>
{ public: ShapeTestBoxGeneratorClass() : CppClassOf ({ "ShaderBasedShapeGenerator(TestCircleShape)", false }) {} };

/** The shape tests' classes with these. */
inline std::vector<zek::LibraryRegistration> shapeRendererTestRegistrations()
{
    auto registrations = shapeGeneratorTestRegistrations();
    registrations.push_back (zek::registerClass<ShapeTestDefaultRendererClass> (pluginClassNames::defaultShapeRenderer));
    registrations.push_back (zek::registerClass<ShapeTestBoxGeneratorClass> ("ShapeTestBoxGenerator"));
    return registrations;
}

//==============================================================================
/** Normalised canvas coordinates (y down) to clip space: the bottom window matrix of a target. */
inline glm::mat4 shapeTestCanvasToClip()
{
    return { { 2.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, -2.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f, 0.0f }, { -1.0f, 1.0f, 0.0f, 1.0f } };
}

/** A graphics renderer of a target of `resolution` pixels that draws nothing: it keeps the window
    matrices pushed on it (from the bottom one of a target), the matrix of every quad drawn and of
    every helper recorded, and collects helpers while `collecting` is set. */
class ShapeTestSpyRenderer : public layertest::SpyGraphicsRenderer
{
public:
    glm::ivec2 resolution { 64, 32 };
    bool collecting = false;
    std::vector<glm::mat4> windows { shapeTestCanvasToClip() };
    std::vector<glm::mat4> quads, helperWindows;

    glm::ivec2 getTargetResolution() const override { return resolution; }
    bool areHelpersEnabled() const override         { return collecting; }
    glm::mat4 getWindowMatrix() const override      { return windows.back(); }
    void pushWindowMatrix (const glm::mat4& matrix) override    { windows.push_back (windows.back() * matrix); }
    void popWindowMatrix() override                 { windows.pop_back(); }
    void drawQuad() override                        { quads.push_back (windows.back()); }

    void addHelper (Element& element) override
    {
        SpyGraphicsRenderer::addHelper (element);
        helperWindows.push_back (windows.back());
    }
};

} // namespace palvo::test
