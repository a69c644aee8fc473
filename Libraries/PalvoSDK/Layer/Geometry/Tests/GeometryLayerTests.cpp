// Geometry layers and their users without a card: what new ones hold, the draw of a layer (the
// generator's geometry under the placement, the winding flipped around a mirrored draw, the renderer
// at opacity 1), groups and references of users, the renderers' common road, canvas and geometry
// types, material banks, the older name of the generator, and the 3D group's pipeline renderer.

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/LightFragmentColorShader.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

/** A generator of one spy geometry (none when told). */
class GeometryLayerTestGenerator : public GeometryGenerator
{
public:
    Geometry* generate (GraphicsRenderer&) override { return makesNothing ? nullptr : &geometry; }

    layertest::SpyGeometry geometry;
    bool makesNothing = false;
};

class GeometryLayerTestGeneratorClass : public zek::CppClassOf<GeometryLayerTestGenerator, GeometryLayerTestGeneratorClass>
{ public: GeometryLayerTestGeneratorClass() : CppClassOf ({ "GeometryGenerator", false, {}, {} }) {} };

/** A geometry modifier that leaves nothing to draw. */
class GeometryLayerTestVoidModifier : public GeometryModifier
{
public:
    Geometry* modifyGeometry (Geometry&) override   { return nullptr; }
};

class GeometryLayerTestVoidModifierClass : public zek::CppClassOf<GeometryLayerTestVoidModifier, GeometryLayerTestVoidModifierClass>
{ public: GeometryLayerTestVoidModifierClass() : CppClassOf ({ "GeometryModifier", false, {}, {} }) {} };

/** A lit colour shader, and a renderer that draws through one. */
class GeometryLayerTestLitShader : public LightFragmentColorShader {};

class GeometryLayerTestLitShaderClass : public zek::CppClassOf<GeometryLayerTestLitShader, GeometryLayerTestLitShaderClass>
{ public: GeometryLayerTestLitShaderClass() : CppClassOf ({ "LightFragmentColorShader", false, {}, {} }) {} };

class GeometryLayerTestLitRenderer : public test::TestGeometryRenderer
{
public:
    std::unique_ptr<GeometryLayerTestLitShader> shader { layertest::makeLayerTestObject<GeometryLayerTestLitShader> ("GeometryLayerTestLitShader") };

protected:
    FragmentColorShader* prepareShader (GraphicsRenderer&, Geometry&, double opacity) override
    {
        lastOpacity = opacity;
        return shader.get();
    }
};

class GeometryLayerTestLitRendererClass : public zek::CppClassOf<GeometryLayerTestLitRenderer, GeometryLayerTestLitRendererClass>
{ public: GeometryLayerTestLitRendererClass() : CppClassOf ({ "GeometryRenderer", false, {}, {} }) {} };

/** Renderers whose classes name the geometry type they are made for (none for the first). */
template <class Self>
class GeometryLayerTestTypedClassOf : public zek::CppClassOf<test::TestGeometryRenderer, Self>
{
public:
    explicit GeometryLayerTestTypedClassOf (const char* requirementText)
        : zek::CppClassOf<test::TestGeometryRenderer, Self> ({ "GeometryRenderer", false, makeAttributes (requirementText) }) {}

private:
    static std::vector<std::pair<juce::String, juce::String>> makeAttributes (const char* text)
    {
        if (text == nullptr)
            return {};
        return { { "geometryRequirement", text } };
    }
};

struct GeometryLayerTestAnyTypeClass : GeometryLayerTestTypedClassOf<GeometryLayerTestAnyTypeClass>
{ GeometryLayerTestAnyTypeClass() : GeometryLayerTestTypedClassOf (nullptr) {} };
struct GeometryLayerTestLinesClass : GeometryLayerTestTypedClassOf<GeometryLayerTestLinesClass>
{ GeometryLayerTestLinesClass() : GeometryLayerTestTypedClassOf ("\"lines\"") {} };
struct GeometryLayerTestLinesAdjacencyClass : GeometryLayerTestTypedClassOf<GeometryLayerTestLinesAdjacencyClass>
{ GeometryLayerTestLinesAdjacencyClass() : GeometryLayerTestTypedClassOf ("\"linesAdjacency\"") {} };
struct GeometryLayerTestPointsClass : GeometryLayerTestTypedClassOf<GeometryLayerTestPointsClass>
{ GeometryLayerTestPointsClass() : GeometryLayerTestTypedClassOf ("\"points\"") {} };
struct GeometryLayerTestVolumeClass : GeometryLayerTestTypedClassOf<GeometryLayerTestVolumeClass>
{ GeometryLayerTestVolumeClass() : GeometryLayerTestTypedClassOf ("\"volume\"") {} };

/** The spy renderer of the layer tests, which also keeps the front-face winding and the depth and
    fragment-modifier stacks. */
class GeometryLayerSpyRenderer : public layertest::SpyGraphicsRenderer
{
public:
    void invertFrontFace() override                                 { clockwise = ! clockwise; ++flips; }
    bool isFrontFaceClockwise() const override                      { return clockwise; }
    void pushDepthState (bool test, bool write) override            { depthStates.push_back ({ test, write }); ++depthPushes; }
    void popDepthState() override                                   { depthStates.pop_back(); }
    void pushFragmentModifier (FragmentModifier&) override          { ++fragmentModifiers; }
    void popFragmentModifier() override                             { --fragmentModifiers; }

    bool clockwise = false;
    int flips = 0, depthPushes = 0, fragmentModifiers = 0;
    std::vector<std::pair<bool, bool>> depthStates;
};

/** An interpreter of 3D passes that may refuse 3D content. */
class GeometryLayerTestInterpreter : public Pure3dLayerInterpreter
{
public:
    explicit GeometryLayerTestInterpreter (bool draws3d = true)
        : Pure3dLayerInterpreter (nullptr, Lights::use, NestedCompos::skip), threeDimensional (draws3d) {}

    bool renders3d() const override                                 { return threeDimensional; }

private:
    bool threeDimensional;
};

class PalvoSDKGeometryLayerTest : public layertest::LayerTest
{
protected:
    /** A new layer (kept for the test) of a test generator and a test renderer, unless told. */
    GeometryLayer& makeLayer (bool withGenerator = true, bool withRenderer = true)
    {
        layers.emplace_back (make<GeometryLayer> ("GeometryLayer"));
        auto& layer = *layers.back();

        if (withGenerator)
            layer.generator.set (make<GeometryLayerTestGenerator> ("GeometryLayerTestGenerator"), true);

        if (withRenderer)
            layer.renderer.set (make<test::TestGeometryRenderer> ("TestGeometryRenderer"), true);

        return layer;
    }

    static GeometryLayerTestGenerator& generatorOf (GeometryLayer& layer)
    {
        return dynamic_cast<GeometryLayerTestGenerator&> (*layer.generator.get());
    }

    /** A PositionOrientationSize3dPlacement of that size, unlinked. */
    PositionOrientationSize3dPlacement* sizedPlacement (const glm::vec3& size)
    {
        auto* placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
        placement->size.linked.setValue (false);
        placement->size.setSize (size.x, size.y, size.z);
        return placement;
    }

    static void draw (Layer& layer, GraphicsRenderer& renderer, bool draws3d = true)
    {
        GeometryLayerTestInterpreter interpreter (draws3d);
        renderLayer (interpreter, renderer, layer);
    }

    const enginetest::ScopedTestClasses geometryLayerClasses { "GeometryLayerTests",
        { test::testGeometryRendererRegistration(),
          zek::registerClass<GeometryLayerTestGeneratorClass> ("GeometryLayerTestGenerator"),
          zek::registerClass<GeometryLayerTestVoidModifierClass> ("GeometryLayerTestVoidModifier"),
          zek::registerClass<GeometryLayerTestLitShaderClass> ("GeometryLayerTestLitShader"),
          zek::registerClass<GeometryLayerTestLitRendererClass> ("GeometryLayerTestLitRenderer"),
          zek::registerClass<GeometryLayerTestAnyTypeClass> ("GeometryLayerTestAnyType"),
          zek::registerClass<GeometryLayerTestLinesClass> ("GeometryLayerTestLines"),
          zek::registerClass<GeometryLayerTestLinesAdjacencyClass> ("GeometryLayerTestLinesAdjacency"),
          zek::registerClass<GeometryLayerTestPointsClass> ("GeometryLayerTestPoints"),
          zek::registerClass<GeometryLayerTestVolumeClass> ("GeometryLayerTestVolume") } };

    std::vector<std::unique_ptr<GeometryLayer>> layers;
};

//==============================================================================
TEST_F (PalvoSDKGeometryLayerTest, NewLayersUsersAndGroupsHoldTheirDeclaredStart)
{
    std::unique_ptr<GeometryLayer> layer (make<GeometryLayer> ("GeometryLayer"));
    ASSERT_NE (layer, nullptr);
    EXPECT_EQ (layer->generator.get(), nullptr);
    EXPECT_EQ (layer->renderer.get(), nullptr);
    ASSERT_NE (layer->placement.get(), nullptr);
    EXPECT_EQ (layer->placement->getClassName(), "PositionOrientation3dPlacement");
    EXPECT_EQ (layer->getClass()->getStringAttribute ("mainValue", {}), "generator");
    EXPECT_EQ (layer->getClass()->getStringAttribute ("secondValue", {}), "renderer");

    std::unique_ptr<GroupGeometryLayerUser> group (make<GroupGeometryLayerUser> ("GroupGeometryLayerUser"));
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->opacity.getValue(), 1.0);
    ASSERT_NE (group->placement.get(), nullptr);
    EXPECT_EQ (group->placement->getClassName(), "PositionOrientationSize3dPlacement");
    EXPECT_TRUE (group->modifiers.isEmpty() && group->effects.isEmpty() && group->renderers.isEmpty());

    std::unique_ptr<ReferenceGeometryLayerUser> reference (make<ReferenceGeometryLayerUser> ("ReferenceGeometryLayerUser"));
    ASSERT_NE (reference, nullptr);
    EXPECT_EQ (reference->referencer.address.getTarget(), nullptr);
    EXPECT_EQ (reference->getClass()->getStringAttribute ("secondValue", {}), "referencer");

    std::unique_ptr<Group3dLayer> group3d (make<Group3dLayer> ("Group3dLayer"));
    ASSERT_NE (group3d, nullptr);
    EXPECT_TRUE (group3d->layers.isEmpty() && group3d->cameras.isEmpty() && group3d->fields.isEmpty());
    ASSERT_NE (group3d->placement.get(), nullptr);
    EXPECT_EQ (group3d->placement->getClassName(), "PositionOrientationSize3dPlacement");
    EXPECT_TRUE (group3d->passesThrough());

    std::unique_ptr<test::TestGeometryRenderer> renderer (make<test::TestGeometryRenderer> ("TestGeometryRenderer"));
    ASSERT_NE (renderer, nullptr);
    EXPECT_EQ (renderer->blendingMode.getValue(), BlendingMode::normal);
    EXPECT_TRUE (renderer->depthBuffer.test.getValue());
    EXPECT_TRUE (renderer->depthBuffer.write.getValue());
    EXPECT_EQ (renderer->depthBuffer.alphaThreshold.getValue(), 0.01);
    EXPECT_EQ (renderer->autoIlluminate.getValue(), 0.0);

    for (auto* abstract : { "GeometryLayerUser", "GeometryRenderer", "PBRBasedGeometryRenderer" })
        EXPECT_EQ (make<zek::Object> (abstract), nullptr) << abstract;
}

TEST_F (PalvoSDKGeometryLayerTest, ALayerDrawsItsGeneratorsGeometryThroughItsRendererUnderItsPlacement)
{
    auto& layer = makeLayer();
    auto& placement = dynamic_cast<PositionOrientation3dPlacement&> (*layer.placement.get());
    placement.position.setVector ({ 1.0f, 2.0f, 3.0f });
    auto& renderer = dynamic_cast<test::TestGeometryRenderer&> (*layer.renderer.get());
    renderer.opacity.setValue (0.5);
    renderer.placement.set (sizedPlacement ({ 2.0f, 2.0f, 2.0f }), true);

    GeometryLayerSpyRenderer graphics;
    draw (layer, graphics);

    EXPECT_EQ (renderer.draws, 1);
    EXPECT_EQ (renderer.lastGeometry, &generatorOf (layer).getTransformGeometry()) << "the raw geometry in its generator's transform";
    EXPECT_EQ (generatorOf (layer).getTransformGeometry().geometry.get(), &generatorOf (layer).geometry);
    EXPECT_DOUBLE_EQ (renderer.lastOpacity, 0.5) << "the layer draws at opacity 1, times the renderer's own";
    EXPECT_EQ (renderer.lastModelMatrix, glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 2.0f, 3.0f))
                                             * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)))
        << "the layer's placement, then the renderer's";
    EXPECT_EQ (graphics.models.size(), (size_t) 1) << "both matrices popped";
    EXPECT_EQ (graphics.flips, 0);

    // The road of the renderer: its blending mode and depth state around the draw, popped after.
    EXPECT_TRUE (graphics.blendingModes.empty());
    EXPECT_TRUE (graphics.depthStates.empty());
    EXPECT_EQ (graphics.depthPushes, 1);
    EXPECT_EQ (graphics.fragmentModifiers, 0);

    // Without a placement the geometry is drawn at the renderer's matrix.
    layer.placement.set (nullptr, true);
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 2);
    EXPECT_EQ (renderer.lastModelMatrix, glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)));
}

TEST_F (PalvoSDKGeometryLayerTest, ALitShaderReceivesTheLightsOfTheDraw)
{
    auto& layer = makeLayer (true, false);
    auto* renderer = make<GeometryLayerTestLitRenderer> ("GeometryLayerTestLitRenderer");
    ASSERT_NE (renderer, nullptr);
    ASSERT_NE (renderer->shader, nullptr);
    layer.renderer.set (renderer, true);

    DefaultLightShader first, second;
    GeometryLayerSpyRenderer graphics;
    graphics.pushLights ({ &first, &second });
    draw (layer, graphics);
    EXPECT_EQ (renderer->draws, 1);
    EXPECT_EQ (renderer->shader->lights.getObjects(), (std::vector<zek::Object*> { &first, &second }));

    graphics.popLights (1);
    draw (layer, graphics);
    EXPECT_EQ (renderer->shader->lights.getObjects(), (std::vector<zek::Object*> { &first }));
}

TEST_F (PalvoSDKGeometryLayerTest, ALayerDrawsNothingWithoutGeneratorGeometryRendererOr3dPass)
{
    struct Case { const char* what; bool generator, renderer, geometry, pass3d; };
    const Case cases[] =
    {
        { "a new layer",                 false, false, true,  true },
        { "no generator",                false, true,  true,  true },
        { "no renderer",                 true,  false, true,  true },
        { "a generator that makes none", true,  true,  false, true },
        { "a pass without 3D content",   true,  true,  true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& layer = makeLayer (c.generator, c.renderer);

        if (c.generator)
            generatorOf (layer).makesNothing = ! c.geometry;

        GeometryLayerSpyRenderer graphics;
        draw (layer, graphics, c.pass3d);

        if (auto* renderer = dynamic_cast<test::TestGeometryRenderer*> (layer.renderer.get()))
            EXPECT_EQ (renderer->draws, 0);

        if (c.generator)
            EXPECT_EQ (generatorOf (layer).geometry.renders, 0);

        EXPECT_EQ (graphics.models.size(), (size_t) 1);
    }

    // A renderer whose modifier leaves nothing draws nothing, and pushes nothing.
    auto& layer = makeLayer();
    auto& renderer = dynamic_cast<test::TestGeometryRenderer&> (*layer.renderer.get());
    renderer.modifiers.append (make<GeometryModifier> ("GeometryLayerTestVoidModifier"), true);
    GeometryLayerSpyRenderer graphics;
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 0);
    EXPECT_EQ (graphics.depthPushes, 0);
    EXPECT_EQ (graphics.models.size(), (size_t) 1);

    // An inactive modifier is passed over.
    renderer.modifiers.getTypedElement (0)->activation.setValue (zek::ActivationState::inactive);
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 1);
}

TEST_F (PalvoSDKGeometryLayerTest, AMirroringMatrixFlipsTheWindingForTheDrawOnly)
{
    struct Case { float layerSizeX, rendererSizeX; bool flippedWhileDrawn; int flips; };
    const Case cases[] =
    {
        {  1.0f,  1.0f, false, 0 },
        { -1.0f,  1.0f, true,  2 },
        {  1.0f, -2.0f, true,  2 },
        { -1.0f, -1.0f, false, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.layerSizeX) + " " + juce::String (c.rendererSizeX));
        auto& layer = makeLayer();
        layer.placement.set (sizedPlacement ({ c.layerSizeX, 1.0f, 1.0f }), true);
        auto& renderer = dynamic_cast<test::TestGeometryRenderer&> (*layer.renderer.get());
        renderer.placement.set (sizedPlacement ({ c.rendererSizeX, 1.0f, 1.0f }), true);

        GeometryLayerSpyRenderer graphics;
        draw (layer, graphics);
        ASSERT_EQ (renderer.draws, 1);
        EXPECT_EQ (renderer.lastFrontFaceClockwise, c.flippedWhileDrawn);
        EXPECT_EQ (graphics.flips, c.flips);
        EXPECT_FALSE (graphics.clockwise) << "the winding is restored after the draw";
    }
}

TEST_F (PalvoSDKGeometryLayerTest, GroupsAndReferencesDrawTheirUsersAtTheProductOfTheOpacities)
{
    auto& layer = makeLayer (true, false);
    auto* group = make<GroupGeometryLayerUser> ("GroupGeometryLayerUser");
    layer.renderer.set (group, true);
    group->opacity.setValue (0.5);

    std::vector<test::TestGeometryRenderer*> users;

    for (auto opacity : { 1.0, 1.0, 0.5 })
    {
        users.push_back (make<test::TestGeometryRenderer> ("TestGeometryRenderer"));
        users.back()->opacity.setValue (opacity);
        group->renderers.append (users.back(), true);
    }

    users[1]->activation.setValue (zek::ActivationState::inactive);
    users[1]->depthBuffer.write.setValue (true);
    users[0]->depthBuffer.write.setValue (false);
    users[2]->depthBuffer.write.setValue (false);

    GeometryLayerSpyRenderer graphics;
    draw (layer, graphics);
    EXPECT_EQ (users[0]->draws, 1);
    EXPECT_EQ (users[1]->draws, 0) << "inactive";
    EXPECT_EQ (users[2]->draws, 1);
    EXPECT_DOUBLE_EQ (users[0]->lastOpacity, 0.5);
    EXPECT_DOUBLE_EQ (users[2]->lastOpacity, 0.25);
    EXPECT_FALSE (group->writesDepth()) << "the inactive user does not count";
    EXPECT_FALSE (layer.usesDepthBuffer());
    users[2]->depthBuffer.write.setValue (true);
    EXPECT_TRUE (group->writesDepth());
    EXPECT_TRUE (layer.usesDepthBuffer());

    // A reference at 0.5 to a group at 0.5 of a renderer at 1: a quarter.
    Scene holder;
    auto* shared = make<GroupGeometryLayerUser> ("GroupGeometryLayerUser");
    shared->opacity.setValue (0.5);
    auto* target = make<test::TestGeometryRenderer> ("TestGeometryRenderer");
    shared->renderers.append (target, true);
    holder.tools.append (make<MaterialBank> ("MaterialBank"), true);
    dynamic_cast<MaterialBank&> (*holder.tools.getElement (0)).materials.append (shared, true);

    auto& referencing = makeLayer (true, false);
    auto* reference = make<ReferenceGeometryLayerUser> ("ReferenceGeometryLayerUser");
    referencing.renderer.set (reference, true);
    reference->opacity.setValue (0.5);
    reference->referencer.shared.setValue (true);
    reference->referencer.address.setDirectPointer (shared);
    reference->referencer.address.resolveTarget();

    draw (referencing, graphics);
    EXPECT_EQ (target->draws, 1);
    EXPECT_DOUBLE_EQ (target->lastOpacity, 0.25);
    EXPECT_TRUE (reference->writesDepth());
    EXPECT_TRUE (reference->acceptsGeometryType (graphics::GeometryType::triangles));

    // Nothing referenced: nothing drawn, nothing answered.
    reference->referencer.address.setDirectPointer (nullptr);
    reference->referencer.address.resolveTarget();
    draw (referencing, graphics);
    EXPECT_EQ (target->draws, 1);
    EXPECT_FALSE (reference->writesDepth());
    EXPECT_FALSE (reference->acceptsGeometryType (graphics::GeometryType::triangles));
}

TEST_F (PalvoSDKGeometryLayerTest, ARendererAcceptsTheGeometryTypeItsClassNamesAndIsTheCanvasOfItsMaps)
{
    using Type = graphics::GeometryType;
    struct Case { const char* rendererClass; juce::int64 type; bool accepted; };
    const Case cases[] =
    {
        { "TestGeometryRenderer",             Type::triangles,          true },
        { "TestGeometryRenderer",             Type::trianglesAdjacency, false },
        { "TestGeometryRenderer",             Type::lines,              false },
        { "GeometryLayerTestLines",           Type::lines,              true },
        { "GeometryLayerTestLines",           Type::linesAdjacency,     false },
        { "GeometryLayerTestLinesAdjacency",  Type::lines,              true },
        { "GeometryLayerTestLinesAdjacency",  Type::linesAdjacency,     true },
        { "GeometryLayerTestPoints",          Type::points,             true },
        { "GeometryLayerTestVolume",          Type::volume,             true },
        { "GeometryLayerTestVolume",          Type::points,             false },
        { "GeometryLayerTestVolume",          99,                       false },
        { "GeometryLayerTestAnyType",         Type::triangles,          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rendererClass) + " " + juce::String (c.type));
        std::unique_ptr<GeometryRenderer> renderer (make<GeometryRenderer> (c.rendererClass));
        ASSERT_NE (renderer, nullptr);
        EXPECT_EQ (renderer->acceptsGeometryType (c.type), c.accepted);
    }

    // A group accepts what one of its active users accepts.
    GroupGeometryLayerUser group;
    group.renderers.append (make<GeometryRenderer> ("GeometryLayerTestLines"), true);
    EXPECT_TRUE (group.acceptsGeometryType (Type::lines));
    EXPECT_FALSE (group.acceptsGeometryType (Type::triangles));
    group.renderers.getTypedElement (0)->activation.setValue (zek::ActivationState::inactive);
    EXPECT_FALSE (group.acceptsGeometryType (Type::lines));

    // The canvas of what the renderer holds (its maps; here a modifier): its default map resolution,
    // no size.
    std::unique_ptr<GeometryRenderer> renderer (make<GeometryRenderer> ("TestGeometryRenderer"));
    renderer->modifiers.append (make<GeometryModifier> ("GeometryLayerTestVoidModifier"), true);
    auto& canvas = getElementCanvas (*renderer->modifiers.getElement (0));
    EXPECT_EQ (&canvas, renderer.get());
    EXPECT_EQ (canvas.getResolution(), glm::vec2 (1024.0f, 1024.0f));
    EXPECT_FALSE (canvas.hasSize());
    EXPECT_DOUBLE_EQ (canvas.getAspectRatio(), 1.0);
    renderer->defaultMapResolution.setSize (640, 480);
    EXPECT_EQ (canvas.getResolution(), glm::vec2 (640.0f, 480.0f));
    EXPECT_DOUBLE_EQ (canvas.getAspectRatio(), 4.0 / 3.0);
}

TEST_F (PalvoSDKGeometryLayerTest, AMaterialBankKeepsGroupAndReferenceUsersAndNothingElse)
{
    zek::ExecutionContext context;
    const auto state = zek::State::readFromText (context,
        "{materials = {=> 'GroupGeometryLayerUser {opacity = 0.5, renderers = {=> 'TestGeometryRenderer void}}, "
        "=> 'ReferenceGeometryLayerUser void, => 'NullLayer void, => 'TestGeometryRenderer void}}", "bank");
    ASSERT_NE (state, nullptr);

    std::unique_ptr<MaterialBank> bank (make<MaterialBank> ("MaterialBank"));
    ASSERT_NE (bank, nullptr);
    zek::loadObjectFromState (*bank, context, state, false);
    juce::StringArray loaded;

    for (int i = 0; i < bank->materials.getNumElements(); ++i)
        loaded.add (bank->materials.getElement (i)->getClassName());

    EXPECT_EQ (loaded.joinIntoString (" "), "GroupGeometryLayerUser ReferenceGeometryLayerUser TestGeometryRenderer")
        << "a layer is no material";
    auto* group = dynamic_cast<GroupGeometryLayerUser*> (bank->materials.getElement (0));
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->opacity.getValue(), 0.5);
    EXPECT_EQ (group->renderers.getNumElements(), 1);
    EXPECT_EQ (&bank->getEntries(), &bank->materials);
}

TEST_F (PalvoSDKGeometryLayerTest, AStoredGeometryGeneratorLoadsAsTheGenerator)
{
    zek::ExecutionContext context;

    for (auto* name : { "geometryGenerator", "generator" })
    {
        SCOPED_TRACE (name);
        const auto state = zek::State::readFromText (context,
            juce::String ("{") + name + " = => 'PlaneGeometryGenerator {size = {width = 2.0, height = 3.0, linked = false}}}", "layer");
        ASSERT_NE (state, nullptr);
        std::unique_ptr<GeometryLayer> layer (make<GeometryLayer> ("GeometryLayer"));
        EXPECT_TRUE (zek::loadObjectFromState (*layer, context, state, false));
        auto* plane = dynamic_cast<PlaneGeometryGenerator*> (layer->generator.get());
        ASSERT_NE (plane, nullptr);
        EXPECT_EQ (plane->size.getWidthValue(), 2.0);
        EXPECT_EQ (plane->size.getHeightValue(), 3.0);
        EXPECT_EQ (plane->getParent(), &layer->generator);
        EXPECT_EQ (layer->placement->getClassName(), "PositionOrientation3dPlacement") << "what was not stored stays";
    }
}

TEST_F (PalvoSDKGeometryLayerTest, AGroup3dLayersPipelineRendererProcessesEveryFrameOfTheGroup)
{
    std::unique_ptr<Group3dLayer> group (make<Group3dLayer> ("Group3dLayer"));
    ASSERT_NE (group, nullptr);
    FrameInformation frame;
    group->postUpdate (frame);

    graphics::test::InertGraphicsContext context;
    group->createPipelineRenderers (&context);
    auto* content = group->getContentPipelineRenderer();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getLastFrame(), -1);
    group->postUpdate (frame);
    EXPECT_EQ (content->getLastFrame(), group->getFrameNumber());
    group->unload();
    EXPECT_EQ (group->getContentPipelineRenderer(), nullptr);
}

} // namespace
} // namespace palvo
