#pragma once

// For the tests and benchmarks that draw geometry layers (the concrete geometry renderers are other
// libraries' classes): a renderer that draws the triangles of its geometry, front faces only, in
// one plain colour through the graphics renderer's uniform colorizer, at the opacity the common road
// gives it. It records each draw: how many, the opacity, the model matrix, the front-face winding
// and the geometry. Register it with testGeometryRendererRegistration(). A lit form of it hands its
// draws a lit colour shader, whose `lights` the renderers' road fills.

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/GeometryRenderer.h"
#include "PalvoSDK/Layer/Geometry/LightFragmentColorShader.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "Zek/Core/Library.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace palvo::test
{

class TestGeometryRenderer : public GeometryRenderer
{
public:
    /** The colour drawn; its alpha is multiplied by the opacity of the draw. */
    glm::vec4 colour { 1.0f, 0.0f, 0.0f, 1.0f };

    int draws = 0;
    double lastOpacity = -1.0;
    glm::mat4 lastModelMatrix { 1.0f };
    bool lastFrontFaceClockwise = false;
    Geometry* lastGeometry = nullptr;

protected:
    FragmentColorShader* prepareShader (GraphicsRenderer& graphicsRenderer, Geometry&, double opacity) override
    {
        lastOpacity = opacity;
        return &graphicsRenderer.getUniformColorizer ({ colour.r, colour.g, colour.b, colour.a * (float) opacity });
    }

    void drawGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                       FragmentColorShader& shader) override
    {
        ++draws;
        lastModelMatrix = graphicsRenderer.getModelMatrix();
        lastFrontFaceClockwise = graphicsRenderer.isFrontFaceClockwise();
        lastGeometry = &geometry;
        interpreter.renderGeometry (graphicsRenderer, geometry, graphics::GeometryType::triangles, &shader, 1, SurfaceSide::front);
    }
};

class TestGeometryRendererClass : public zek::CppClassOf<TestGeometryRenderer, TestGeometryRendererClass>
{
public:
    TestGeometryRendererClass()
        : CppClassOf ({ "GeometryRenderer", false, { { "geometryRequirement", "\"triangles\"" } }, {} }) {}
};

inline zek::LibraryRegistration testGeometryRendererRegistration()
{
    return zek::registerClass<TestGeometryRendererClass> ("TestGeometryRenderer");
}

//==============================================================================
/** A lit colour shader with no code of its own: what a lit material hands the road. */
class TestLitShader : public LightFragmentColorShader {};

class TestLitShaderClass : public zek::CppClassOf<TestLitShader, TestLitShaderClass>
{ public: TestLitShaderClass() : CppClassOf ({ "LightFragmentColorShader", false, {}, {} }) {} };

/** The test renderer drawing through its own lit shader (made by name, so "TestLitShader" must be
    registered first), or through none when told. */
class TestLitGeometryRenderer : public TestGeometryRenderer
{
public:
    TestLitGeometryRenderer()
    {
        if (auto* cls = zek::findClass ("TestLitShader"))
            shader.reset (dynamic_cast<TestLitShader*> (cls->createObject()));
    }

    std::unique_ptr<TestLitShader> shader;
    bool preparesNothing = false;

protected:
    FragmentColorShader* prepareShader (GraphicsRenderer&, Geometry&, double opacity) override
    {
        lastOpacity = opacity;
        return preparesNothing ? nullptr : shader.get();
    }
};

class TestLitGeometryRendererClass : public zek::CppClassOf<TestLitGeometryRenderer, TestLitGeometryRendererClass>
{
public:
    TestLitGeometryRendererClass()
        : CppClassOf ({ "GeometryRenderer", false, { { "geometryRequirement", "\"triangles\"" } }, {} }) {}
};

/** "TestLitShader" and "TestLitGeometryRenderer", in that order. */
inline std::vector<zek::LibraryRegistration> testLitGeometryRendererRegistrations()
{
    return { zek::registerClass<TestLitShaderClass> ("TestLitShader"),
             zek::registerClass<TestLitGeometryRendererClass> ("TestLitGeometryRenderer") };
}

} // namespace palvo::test
