// What a surface does without a GPU: what each mode and flag of the stage view draws of it (white
// geometry, the source's picture, the renderer's lit look, or nothing), the side it answers through
// reference renderers, its hit-test geometry, its default name, and the older surfaces it loads.

#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/Type/GeometryType.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/ExecutionContext.h"

#include <gtest/gtest.h>

namespace palvo::stagetest
{
namespace
{

/** Notes each of its draws among the renderer's calls ("draw triangles"). */
class SurfaceTestsGeometry : public Geometry
{
public:
    bool hasProperty (juce::int32 property) override    { return property == GeometryProperty::triangles; }
    juce::int64 getNumPoints() override                 { return 4; }
    juce::int64 getNumLines() override                  { return 0; }
    juce::int64 getNumTriangles() override              { return 2; }

    bool draw (GraphicsRenderer& renderer, juce::int64, juce::int64) override
    {
        note (renderer, "draw triangles");
        return true;
    }

    static void note (GraphicsRenderer& renderer, const juce::String& call)
    {
        if (auto* recording = dynamic_cast<HelpersRecordingRenderer*> (&renderer))
            recording->calls.add (call);
    }
};

/** A generator of the one geometry above. */
class SurfaceTestsGenerator : public GeometryGenerator
{
public:
    Geometry* generate (GraphicsRenderer&) override     { return &geometry; }
    SurfaceTestsGeometry geometry;
};

/** A renderer with a side, noting how it is asked to draw: with or without lights, through which
    pipeline renderer. */
class SurfaceTestsUser : public GeometryLayerUser
{
public:
    SurfaceTestsUser()                                  { side.setParent (this); }
    SurfaceSide side;

    bool acceptsGeometryType (juce::int64) override     { return true; }

    void renderGeometry (GraphicsRenderer& renderer, LayerInterpreter& interpreter, Geometry&, double opacityFactor) override
    {
        auto* pure = dynamic_cast<Pure3dLayerInterpreter*> (&interpreter);
        lastPipelineRenderer = interpreter.getPipelineRenderer();
        SurfaceTestsGeometry::note (renderer, juce::String ("user ") + (pure != nullptr ? "3d" : "other")
                                                  + (interpreter.skipsLights() ? " unlit" : " lit")
                                                  + (interpreter.entersNestedCompos() ? " compos" : "")
                                                  + " at " + juce::String (opacityFactor));
    }

    PipelineRenderer* lastPipelineRenderer = nullptr;
};

/** The same under the name older surfaces listed among their renderables. */
class SurfaceTestsLegacyUser : public SurfaceTestsUser {};

class SurfaceTestsGeneratorClass : public zek::CppClassOf<SurfaceTestsGenerator, SurfaceTestsGeneratorClass>
{ public: SurfaceTestsGeneratorClass() : CppClassOf ({ "GeometryGenerator", false, {}, {} }) {} };

class SurfaceTestsUserClass : public zek::CppClassOf<SurfaceTestsUser, SurfaceTestsUserClass>
{
public:
    SurfaceTestsUserClass()
        : CppClassOf ({ "GeometryLayerUser", false, {}, { ZEK_VARIABLE (SurfaceTestsUser, side, "SurfaceSide", false) } }) {}
};

class SurfaceTestsLegacyUserClass : public zek::CppClassOf<SurfaceTestsLegacyUser, SurfaceTestsLegacyUserClass>
{ public: SurfaceTestsLegacyUserClass() : CppClassOf ({ "SurfaceTestsUser", false, {}, {} }) {} };

/** Records the draws' shaders (the white colorizer, the texture colorizer or another) and the
    blending pushes besides the helpers and the model matrices. */
class SurfaceTestsRenderer : public HelpersRecordingRenderer
{
public:
    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        auto* white = &getStandardResources()->getColorizer();
        calls.add (juce::String ("begin ") + (shader == white ? "white" : shader == textureColorizer ? "texture" : "other"));
        return true;
    }

    void endDraw() override                                 { calls.add ("end"); }
    void pushBlendingMode (juce::int64 mode) override       { calls.add ("blend " + juce::String (mode)); }
    void popBlendingMode() override                         { calls.add ("pop blend"); }

    const FragmentColorShader* textureColorizer = nullptr;
};

juce::String surfaceTestsModeName (int mode)
{
    return mode == StageRenderingMode::preview ? "preview" : mode == StageRenderingMode::simulation ? "simulation" : "illumination";
}

//==============================================================================
class PalvoSDKSurfaceTest : public StageTest
{
protected:
    PalvoSDKSurfaceTest()
    {
        // Generators make their geometry on the rendering service with a renderer of its context.
        service.graphicsContext.set (&inertContext, false);
        surface.reset (makeElement<Surface> ("Surface", "Wall"));
        renderer.showsHelpers = false;
    }

    ~PalvoSDKSurfaceTest() override
    {
        surface.reset();
        service.dataSpace.clear();
        service.graphicsContext.release();
    }

    SurfaceTestsGenerator* giveGenerator()
    {
        auto* generator = makeElement<SurfaceTestsGenerator> ("SurfaceTestsGenerator", "Plane");
        surface->setGeometryGenerator (generator);
        return generator;
    }

    SurfaceTestsUser* giveUser (int side = SurfaceSide::front)
    {
        auto* user = makeElement<SurfaceTestsUser> ("SurfaceTestsUser", "Look");
        user->side.setValue (side);
        surface->setRenderer (user);
        return user;
    }

    /** The calls of one stage drawing of the surface in mode with the flags. */
    juce::String draw (int mode, bool depthOnly = false, bool geometryOnly = false, PipelineRenderer* pipelineRenderer = nullptr)
    {
        renderer.calls.clear();
        options.renderingMode.setValue (mode);
        StageRenderingContext context (options, pipelineRenderer, depthOnly, geometryOnly);
        surface->renderOnStage (renderer, context);
        return renderer.calls.joinIntoString (", ");
    }

    static bool loadSurfaceText (zek::Object& object, const juce::String& text, juce::String& reported)
    {
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "SurfaceTests");
        zek::ObjectImporter importer (context, state, false);
        return importer.importObject (object);
    }

    const enginetest::ScopedTestClasses surfaceClasses { "SurfaceTests",
        { zek::registerClass<SurfaceTestsGeneratorClass> ("SurfaceTestsGenerator"),
          zek::registerClass<SurfaceTestsUserClass> ("SurfaceTestsUser"),
          zek::registerClass<SurfaceTestsLegacyUserClass> (pluginClassNames::surfaceGeometryRenderer) } };

    graphics::test::InertGraphicsContext inertContext;
    std::unique_ptr<Surface> surface;
    StageRenderingOptions options;
    SurfaceTestsRenderer renderer;
    PipelineRenderer pipelineRenderer { nullptr, nullptr };
};

TEST_F (PalvoSDKSurfaceTest, WithoutGeneratorNothingIsDrawnInAnyModeAndTheVersionIsThePointers)
{
    giveUser();

    for (const auto mode : { StageRenderingMode::preview, StageRenderingMode::simulation, StageRenderingMode::illumination })
        for (const auto flags : { 0, 1, 2, 3 })
        {
            SCOPED_TRACE (surfaceTestsModeName (mode) + " depthOnly " + juce::String (flags & 1) + " geometryOnly " + juce::String (flags >> 1));
            EXPECT_EQ (draw (mode, (flags & 1) != 0, (flags & 2) != 0, &pipelineRenderer), "push 0 0 0, pop");
        }

    EXPECT_EQ (surface->getGeometryVersion(), surface->geometry.getNumChanges());
    glm::mat4 placed (2.0f);
    EXPECT_EQ (surface->getGeometry (placed), nullptr);

    // A generator, then none again: each change of the pointer is a new version.
    const auto before = surface->getGeometryVersion();
    auto* generator = giveGenerator();
    EXPECT_EQ (surface->getGeometryVersion(), surface->geometry.getNumChanges() + generator->getChangeCount() + 166451);
    surface->setGeometryGenerator (nullptr);
    EXPECT_GT (surface->getGeometryVersion(), before);
    EXPECT_EQ (surface->getGeometryVersion(), surface->geometry.getNumChanges());
}

TEST_F (PalvoSDKSurfaceTest, DepthOnlyDrawsWhiteOnItsSideAndGeometryOnlyDrawsPlainWhiteFirst)
{
    giveGenerator();
    auto* user = giveUser (SurfaceSide::back);
    place (*surface, { 1.0f, 2.0f, 3.0f });
    surface->updateWorldMatrices();

    for (const auto mode : { StageRenderingMode::preview, StageRenderingMode::simulation, StageRenderingMode::illumination })
    {
        SCOPED_TRACE (surfaceTestsModeName (mode));
        // The side draw of a back side culls the front faces and draws once, in white, no renderer.
        EXPECT_EQ (draw (mode, true, false, &pipelineRenderer), "push 1 2 3, begin white, draw triangles, end, pop");
        // The plain white geometry, also when depth only is asked too: never the renderer's look.
        EXPECT_EQ (draw (mode, false, true, &pipelineRenderer), "push 1 2 3, begin white, draw triangles, end, pop");
        EXPECT_EQ (draw (mode, true, true, &pipelineRenderer), "push 1 2 3, begin white, draw triangles, end, pop");
    }

    // Both sides are two draws.
    user->side.setValue (SurfaceSide::both);
    EXPECT_EQ (draw (StageRenderingMode::simulation, true), "push 1 2 3, begin white, draw triangles, draw triangles, end, pop");
}

TEST_F (PalvoSDKSurfaceTest, SimulationAndIlluminationDrawThroughTheRendererUnderTheLights)
{
    giveGenerator();
    auto* user = giveUser();
    place (*surface, { 0.0f, 0.0f, -4.0f });
    surface->updateWorldMatrices();

    for (const auto mode : { StageRenderingMode::simulation, StageRenderingMode::illumination })
    {
        SCOPED_TRACE (surfaceTestsModeName (mode));
        // The renderer's own placement is pushed inside the surface's world matrix.
        EXPECT_EQ (draw (mode, false, false, &pipelineRenderer), "push 0 0 -4, push 0 0 0, user 3d lit compos at 1, pop, pop");
        EXPECT_EQ (user->lastPipelineRenderer, &pipelineRenderer);
        EXPECT_EQ (draw (mode), "push 0 0 -4, push 0 0 0, user 3d lit compos at 1, pop, pop") << "no pipeline renderer needed";
        EXPECT_EQ (user->lastPipelineRenderer, nullptr);
    }

    EXPECT_EQ (draw (StageRenderingMode::preview), "push 0 0 -4, pop") << "preview does not ask the renderer";

    // Without renderer only the display's part is left: its locators.
    auto* locator = makeElement<PointLocator> ("PointLocator", "Corner");
    surface->locators.append (locator, true);
    renderer.showsHelpers = true;
    surface->setRenderer (nullptr);
    EXPECT_EQ (draw (StageRenderingMode::simulation, false, false, &pipelineRenderer), "push 0 0 -4, pop, push 0 0 -4, helper Corner, pop");
    EXPECT_EQ (surface->getSide(), SurfaceSide::front);
}

TEST_F (PalvoSDKSurfaceTest, PreviewShowsTheContentOnlyWithAPipelineRendererAndRegistersTheGenerator)
{
    giveGenerator();
    giveUser();
    renderer.showsHelpers = true;

    // Without pipeline renderer: neither content nor the generator's helpers (the display's own
    // helpers follow: no locators here).
    EXPECT_EQ (draw (StageRenderingMode::preview), "push 0 0 0, pop, push 0 0 0, pop");
    // A source that gives no picture (none here) draws nothing, but the generator is registered.
    EXPECT_EQ (draw (StageRenderingMode::preview, false, false, &pipelineRenderer), "push 0 0 0, helper Plane, pop, push 0 0 0, pop");

    // An area of a map that the pipeline renderer cannot draw gives no picture either.
    std::unique_ptr<ContentMap> map (make<ContentMap> ("ContentMap", "Map"));
    ASSERT_NE (map, nullptr);
    surface->source.set (&map->rootArea, true);
    EXPECT_EQ (draw (StageRenderingMode::preview, false, false, &pipelineRenderer), "push 0 0 0, helper Plane, pop, push 0 0 0, pop");

    renderer.showsHelpers = false;
    EXPECT_EQ (draw (StageRenderingMode::preview, false, false, &pipelineRenderer), "push 0 0 0, pop");
    surface->source.set (nullptr, true);
}

TEST_F (PalvoSDKSurfaceTest, TheSideIsTheRenderersFollowingReferences)
{
    auto* user = giveUser (SurfaceSide::back);
    EXPECT_EQ (surface->getSide(), SurfaceSide::back);

    // A reference renderer answers the side of the renderer it references, through a chain of
    // references too; a reference to nothing answers front.
    std::unique_ptr<MaterialBank> bank (make<MaterialBank> ("MaterialBank"));
    ASSERT_NE (bank, nullptr);
    auto* referenced = makeElement<SurfaceTestsUser> ("SurfaceTestsUser", "Shared");
    referenced->side.setValue (SurfaceSide::both);
    bank->materials.append (referenced, true);
    auto* middle = createReferenceGeometryLayerUser (*referenced, true);
    bank->materials.append (middle, true);

    struct Case { const char* what; GeometryLayerUser* target; int side; };
    const Case cases[] = { { "a reference", referenced, SurfaceSide::both },
                           { "a reference to a reference", middle, SurfaceSide::both } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        surface->setRenderer (createReferenceGeometryLayerUser (*c.target, true));
        EXPECT_EQ (surface->getSide(), c.side);
    }

    referenced->side.setValue (SurfaceSide::back);
    EXPECT_EQ (surface->getSide(), SurfaceSide::back) << "asked afresh";

    surface->setRenderer (makeElement<ReferenceGeometryLayerUser> ("ReferenceGeometryLayerUser", "Nothing"));
    EXPECT_EQ (surface->getSide(), SurfaceSide::front);
    (void) user;
    surface->setRenderer (nullptr);
}

TEST_F (PalvoSDKSurfaceTest, TheHitTestGeometryIsTheGeneratorsPlacedByThePlacement)
{
    auto* generator = giveGenerator();
    place (*surface, { 0.0f, 1.0f, -6.0f }, { 0.0f, 0.5f, 0.0f });

    glm::mat4 placed (0.0f);
    auto* geometry = surface->getGeometry (placed);
    ASSERT_NE (geometry, nullptr);
    EXPECT_EQ (geometry, surface->getGeometry());
    EXPECT_TRUE (near (placed, surface->getPlacementMatrix())) << text (placed);
    EXPECT_FALSE (near (placed, glm::mat4 (1.0f)));

    surface->placement.set (nullptr, true);
    EXPECT_TRUE (near (placed = glm::mat4 (3.0f), placed));
    surface->getGeometry (placed);
    EXPECT_TRUE (near (placed, glm::mat4 (1.0f))) << "identity without placement";
    (void) generator;
}

TEST_F (PalvoSDKSurfaceTest, TheDefaultNameIsThatOfTheContentAreaItShows)
{
    const auto plain = surface->getDefaultName();

    std::unique_ptr<ContentMap> map (make<ContentMap> ("ContentMap", "Map"));
    ASSERT_NE (map, nullptr);
    auto* area = makeElement<ContentArea> ("ContentArea", "Area");
    map->rootArea.areas.append (area, true);
    surface->source.set (area, true);
    EXPECT_EQ (surface->getDefaultName(), "Surface Map -> Area");

    // Another kind of source keeps the element's name.
    surface->source.set (&surface->processor, true);
    EXPECT_EQ (surface->getDefaultName(), plain);
    surface->source.set (nullptr, true);
    EXPECT_EQ (surface->getDefaultName(), plain);

    // The name depends on the source and on what the area's name depends on.
    struct Recorder : zek::VariableDependenciesDeclarator
    {
        void declareDependency (zek::Object& variable) override    { declared.push_back (&variable); }
        std::vector<zek::Object*> declared;
    };

    surface->source.set (area, true);
    Recorder withArea, areaAlone;
    surface->declareVariableDependencies (withArea);
    area->declareVariableDependencies (areaAlone);
    ASSERT_FALSE (withArea.declared.empty());
    EXPECT_EQ (withArea.declared.front(), &surface->source);

    for (auto* declared : areaAlone.declared)
        EXPECT_NE (std::find (withArea.declared.begin(), withArea.declared.end(), declared), withArea.declared.end());

    surface->source.set (nullptr, true);
}

TEST_F (PalvoSDKSurfaceTest, OlderSurfacesGiveTheirSideAndTheirSurfaceRendererToTheRenderer)
{
    juce::String reported;

    // The side goes to the renderer's side variable.
    auto* user = giveUser (SurfaceSide::front);
    EXPECT_TRUE (loadSurfaceText (*surface, "{side=\"back\", targetIlluminance=250.0}", reported));
    EXPECT_TRUE (reported.isEmpty()) << reported;
    EXPECT_EQ (user->side.getValue(), SurfaceSide::back);
    EXPECT_EQ (surface->getSide(), SurfaceSide::back);

    // Without a renderer it has nowhere to go and is dropped.
    surface->setRenderer (nullptr);
    EXPECT_TRUE (loadSurfaceText (*surface, "{side=\"back\"}", reported));
    EXPECT_TRUE (reported.isEmpty()) << reported;

    // The first surface renderer among the renderables becomes the renderer, with what it stored.
    EXPECT_TRUE (loadSurfaceText (*surface, "{renderables={=> 'SurfaceTestsUser {side=\"back\"}, "
                                            "=> 'SurfaceGeometryRenderer {side=\"both\"}, "
                                            "=> 'SurfaceGeometryRenderer {side=\"back\"}}}", reported));
    EXPECT_TRUE (reported.isEmpty()) << reported;
    auto* legacy = dynamic_cast<SurfaceTestsLegacyUser*> (surface->renderer.get());
    ASSERT_NE (legacy, nullptr);
    EXPECT_EQ (legacy->side.getValue(), SurfaceSide::both);

    // No surface renderer among them: the renderer stays.
    EXPECT_TRUE (loadSurfaceText (*surface, "{renderables={=> 'SurfaceTestsUser {side=\"back\"}}}", reported));
    EXPECT_EQ (surface->renderer.get(), legacy);
}

} // namespace
} // namespace palvo::stagetest
