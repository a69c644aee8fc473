#pragma once

// What the layer tests draw with: a renderer that draws nothing and records what the layers ask of
// it, a layer and a light that record how they are walked, a placement whose matrix a stand-in of
// the placement hook reads, and the test classes registered for the lifetime of a fixture.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace palvo::layertest
{

//==============================================================================
/** Draws nothing; keeps the camera state, the lights, the model matrices, the blending modes and
    the helpers as a renderer would. */
class SpyGraphicsRenderer : public DummyGraphicsRenderer
{
public:
    bool isInsideCamera() const override                            { return inside; }
    void enterCamera() override                                     { inside = true; ++cameraEntries; }
    void leaveCamera() override                                     { inside = false; ++cameraExits; }
    void pushLights (const std::vector<LightShader*>& added) override   { lights.insert (lights.end(), added.begin(), added.end()); }
    void popLights (int count) override                             { lights.resize (lights.size() - (size_t) count); }
    void getLights (bool, std::vector<LightShader*>& result) const override   { result = lights; }
    void pushModelMatrix (const glm::mat4& matrix) override         { models.push_back (models.back() * matrix); }
    void popModelMatrix() override                                  { models.pop_back(); }
    glm::mat4 getModelMatrix() const override                       { return models.back(); }
    void pushBlendingMode (juce::int64 mode) override               { blendingModes.push_back (mode); }
    void popBlendingMode() override                                 { blendingModes.pop_back(); }
    void addHelper (Element& element) override                      { helpers.push_back (&element); }

    bool inside = false;
    int cameraEntries = 0, cameraExits = 0;
    std::vector<LightShader*> lights;
    std::vector<glm::mat4> models { glm::mat4 (1.0f) };
    std::vector<juce::int64> blendingModes;
    std::vector<Element*> helpers;
};

/** A spy of helper drawings: logs each draw opened (the colour of a uniform colorizer, -1 for any
    other shader, and the model matrix) and each point; draws are accepted while `accepting`. Its
    standard resources are its own, made in the test's object model: they hold a helper mesh only
    where the test's helper pack has one. */
class HelperDrawSpyRenderer : public SpyGraphicsRenderer
{
public:
    struct Draw { glm::vec4 colour; glm::mat4 model; };
    struct Point { glm::vec3 position; float size; glm::mat4 model; };

    GraphicsStandardResources* getStandardResources() override      { return &resources; }

    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        glm::vec4 colour (-1.0f);

        if (auto* uniform = dynamic_cast<UniformColorizer*> (shader))
            colour = { (float) uniform->color.red.getValue(), (float) uniform->color.green.getValue(),
                       (float) uniform->color.blue.getValue(), (float) uniform->color.alpha.getValue() };

        draws.push_back ({ colour, getModelMatrix() });
        return accepting;
    }

    void drawPoint (const glm::vec3& position, float size) override  { points.push_back ({ position, size, getModelMatrix() }); }

    bool accepting = true;
    std::vector<Draw> draws;
    std::vector<Point> points;
    GraphicsStandardResources resources;
};

//==============================================================================
/** A geometry that records, instead of drawing, each render and whether it ran inside the camera.
    It carries the properties listed (triangles unless changed). */
class SpyGeometry : public Geometry
{
public:
    bool hasProperty (juce::int32 property) override
    {
        return std::find (properties.begin(), properties.end(), property) != properties.end();
    }

    bool draw (GraphicsRenderer&, juce::int64, juce::int64) override    { return false; }
    juce::int64 getNumPoints() override                             { return 0; }
    juce::int64 getNumLines() override                              { return 0; }
    juce::int64 getNumTriangles() override                          { return 0; }

    void render (GraphicsRenderer& renderer, FragmentColorShader*, graphics::GeometryShader*, juce::int64, int) override
    {
        ++renders;
        renderedInsideCamera = renderer.isInsideCamera();
    }

    std::vector<juce::int32> properties { GeometryProperty::triangles };
    int renders = 0;
    bool renderedInsideCamera = false;
};

//==============================================================================
/** A layer that records how it is walked: its draws (with the lights the renderer held meanwhile),
    the questions it is asked, and what its geometry draw answered. It has the content kinds, depth
    use and geometry it is given; with throws set, its draw throws. */
class TestLayer : public Layer
{
public:
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override
    {
        ++kindQuestions;
        has2dContent = has2dContent || twoDimensional;
        has3dContent = has3dContent || threeDimensional;
    }

    void render (GraphicsRenderer& renderer, LayerInterpreter& interpreter) override
    {
        ++draws;
        fillsChannels = interpreter.fillsChannels();
        rasterizerSeen = interpreter.getVideoRasterizer();
        std::vector<LightShader*> held;
        renderer.getLights (false, held);
        lightsWhileDrawn = (int) held.size();
        modelWhileDrawn = renderer.getModelMatrix();

        if (geometry != nullptr)
            geometryDrawn = interpreter.renderGeometry (renderer, *geometry, primitiveKind, shader, 1, Geometry::bothSides);

        if (throws)
            throw std::runtime_error ("a draw that fails");
    }

    bool usesDepthBuffer() override                                 { ++depthQuestions; return depth; }

    bool twoDimensional = false, threeDimensional = false, depth = false, throws = false;
    Geometry* geometry = nullptr;
    FragmentColorShader* shader = nullptr;
    juce::int64 primitiveKind = 3;
    int draws = 0, kindQuestions = 0, depthQuestions = 0, lightsWhileDrawn = -1;
    bool geometryDrawn = false, fillsChannels = false;
    VideoRasterizer* rasterizerSeen = nullptr;
    glm::mat4 modelWhileDrawn { 1.0f };
};

/** A light with its own light shader and a list of further lights (`lights`). */
class TestLight : public Light
{
public:
    TestLight()                                                     { lights.setParent (this); shader.setParent (this); }

    LightShader* getLightShader() override                          { return &shader; }

    zek::OwnedVector<Layer> lights;
    DefaultLightShader shader;
};

/** A 3D placement of a matrix given whole (read afresh each time), which the stand-in placement
    hook answers too. */
class TestPlacement : public Placement3d
{
public:
    explicit TestPlacement (const glm::mat4& placementMatrix = glm::mat4 (1.0f)) : matrix (placementMatrix) {}
    glm::mat4 matrix;

    glm::mat4 computeMatrix() override                              { return matrix; }
    void setFromMatrix (const glm::mat4& newMatrix) override        { matrix = newMatrix; }
    bool isMatrixCacheable() const override                         { return false; }

    /** The stand-in of the placement hook: the matrix of a TestPlacement. */
    static bool matrixOf (zek::Object& placement, glm::mat4& result)
    {
        auto* test = dynamic_cast<TestPlacement*> (&placement);

        if (test == nullptr)
            return false;

        result = test->matrix;
        return true;
    }
};

/** The 3D group whose lights are kept (registered under the plug-in name). */
class TestPushGroup : public Group3dLayer {};

class TestLayerClass : public zek::CppClassOf<TestLayer, TestLayerClass>
{ public: TestLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };
class TestLightClass : public zek::CppClassOf<TestLight, TestLightClass>
{ public: TestLightClass() : CppClassOf ({ "Light", false, {}, { ZEK_VARIABLE (TestLight, lights, "OwnedVector(Layer)", false) } }) {} };
class TestPlacementClass : public zek::CppClassOf<TestPlacement, TestPlacementClass>
{ public: TestPlacementClass() : CppClassOf ({ "Placement3d", false, {}, {} }) {} };
class TestPushGroupClass : public zek::CppClassOf<TestPushGroup, TestPushGroupClass>
{ public: TestPushGroupClass() : CppClassOf ({ "Group3dLayer", false, {}, {} }) {} };

//==============================================================================
/** The test classes, registered while the object lives, and the stand-in placement hook: a member
    of the layer tests' fixtures, made once the object model is up. */
struct LayerTestClasses
{
    const enginetest::ScopedTestClasses classes { "LayerTests",
        { zek::registerClass<TestLayerClass> ("LayerTestLayer"),
          zek::registerClass<TestLightClass> ("LayerTestLight"),
          zek::registerClass<TestPlacementClass> ("LayerTestPlacement"),
          zek::registerClass<TestPushGroupClass> (pluginClassNames::push3dContentLayer) } };

    const zek::ScopedHookReplacement<bool (zek::Object&, glm::mat4&)> placements { layerservices::getPlacementMatrix,
                                                                                   &TestPlacement::matrixOf };
};

/** A new object of the registered class name as a T (owned by the caller; null when it is none). */
template <class T>
T* makeLayerTestObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

/** The SDK's object model with the test classes, and the stand-in placement hook. */
class LayerTest : public test::SdkObjectModelTest
{
protected:
    template <class T>
    static T* make (const juce::String& className)      { return makeLayerTestObject<T> (className); }

    LayerTestClasses testClasses;
};

} // namespace palvo::layertest
