// The geometry renderers' common road without a card: what it pushes around a draw and in which
// order (blending, depth state, alpha test, colour writes and lights of a depth-only pass), the
// element a material stands for, the canvas the maps of its components see, the built-in helpers
// that draw its own layer's geometry, and the default renderer of each geometry type, made by name.

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/Tests/SurfaceComponentTestClasses.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponent.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/PluginClassNames.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace palvo
{
namespace
{

using RoadJournal = std::vector<std::string>;

/** A context that writes each colour mask set into a journal ("colour 0000"). */
class RoadJournalContext : public graphics::test::InertGraphicsContext
{
public:
    // Keeps a reference, not a copy, so the journal handed in has to outlive the context.
    explicit RoadJournalContext (RoadJournal& j) : journal (j) {}

    void setColorMask (bool red, bool green, bool blue, bool alpha) override
    {
        // One digit per channel in the order red, green, blue, alpha: everything off reads "colour
        // 0000", red alone "colour 1000".
        journal.push_back (std::string ("colour ") + (red ? "1" : "0") + (green ? "1" : "0") + (blue ? "1" : "0") + (alpha ? "1" : "0"));
        // The base still gets the mask, because the depth-only test reads it back with
        // getColorMask.
        InertGraphicsContext::setColorMask (red, green, blue, alpha);
    }

    RoadJournal& journal;
};

/** The layer tests' spy renderer, with every push and pop of the road written into a journal:
    "blend 2", "depth 1 0", "alpha 0.25", "lights with default", "pop alpha", "pop depth",
    "pop blend"; its context writes the colour masks into the same journal. */
class RoadJournalRenderer : public layertest::SpyGraphicsRenderer
{
public:
    // Hands out a non-const pointer from a const method, which is why `context` is mutable.
    graphics::GraphicsContext* getGraphicsContext() const override     { return &context; }

    void pushBlendingMode (juce::int64 mode) override
    {
        // The spy's own stack is kept going beside the journal: the first test expects
        // `blendingModes` to be empty after the draw, so both push and pop have to reach the base.
        SpyGraphicsRenderer::pushBlendingMode (mode);
        journal.push_back ("blend " + std::to_string (mode));
    }

    void popBlendingMode() override
    {
        SpyGraphicsRenderer::popBlendingMode();
        journal.push_back ("pop blend");
    }

    void pushDepthState (bool test, bool write) override
    {
        // The test flag comes first and the write flag second, so a renderer that writes depth
        // without testing it gives "depth 0 1". Unlike the blending mode, this goes to the journal
        // alone.
        journal.push_back ("depth " + std::to_string ((int) test) + " " + std::to_string ((int) write));
    }

    void popDepthState() override                                   { journal.push_back ("pop depth"); }

    void pushFragmentModifier (FragmentModifier& modifier) override
    {
        // Only an alpha test is written with its threshold. Any other modifier gets a text that no
        // expected journal contains, so it fails the comparison instead of passing unnoticed.
        // juce::String keeps the number short: 1.0 reads "alpha 1", where std::to_string would
        // give "alpha 1.000000".
        auto* alphaTest = dynamic_cast<AlphaTestFragmentModifier*> (&modifier);
        journal.push_back (alphaTest != nullptr ? "alpha " + juce::String (alphaTest->threshold.getValue()).toStdString()
                                                : std::string ("another modifier"));
    }

    // A pop does not say which modifier it removes, so this entry is the same for any of them; the
    // matching push entry tells what it was.
    void popFragmentModifier() override                             { journal.push_back ("pop alpha"); }

    void getLights (bool addDefault, std::vector<LightShader*>& result) const override
    {
        SpyGraphicsRenderer::getLights (addDefault, result);
        // The flag is what the road asked for, not what it got: the entry reads "lights with
        // default" even when the scene's own lights are the ones returned.
        journal.push_back (addDefault ? "lights with default" : "lights");
    }

    // Declared before `context`, which is initialised with a reference to it, and so destroyed
    // after it. Mutable because getLights is const and still writes an entry.
    mutable RoadJournal journal;
    mutable RoadJournalContext context { journal };
};

/** The lit test renderer, writing "draw" into the graphics renderer's journal. */
class RoadTestRenderer : public test::TestLitGeometryRenderer
{
protected:
    void drawGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                       FragmentColorShader& drawnShader) override
    {
        // Written before the base draws, so its place in the journal shows what was already pushed
        // at that moment. With any other graphics renderer the cast gives null and the drawing
        // goes on without an entry.
        if (auto* journalled = dynamic_cast<RoadJournalRenderer*> (&graphicsRenderer))
            journalled->journal.push_back ("draw");

        TestLitGeometryRenderer::drawGeometry (graphicsRenderer, interpreter, geometry, drawnShader);
    }
};

class RoadTestRendererClass : public zek::CppClassOf<RoadTestRenderer, RoadTestRendererClass>
{ public: RoadTestRendererClass() : CppClassOf ({ "GeometryRenderer", false, { { "geometryRequirement", "\"triangles\"" } }, {} }) {} };

/** A material holding a surface component as its "map", and one whose "map" holds no element. */
class RoadTestMaterial : public test::TestGeometryRenderer
{
public:
    // Ties the map to the material as its parent. The canvas test depends on this link: it starts
    // from a generator inside the component's map and expects to arrive at this material.
    RoadTestMaterial()                              { map.setParent (this); }
    zek::OwnedPointer<SurfaceComponent> map;
};

class RoadTestMaterialClass : public zek::CppClassOf<RoadTestMaterial, RoadTestMaterialClass>
{
public:
    // The material overrides nothing to say what it stands for. Listing `map` as a variable here
    // is what makes it visible by name to the common renderer code, so the name and the type text
    // have to agree with the member.
    RoadTestMaterialClass()
        : CppClassOf ({ "GeometryRenderer", false, {}, { ZEK_VARIABLE (RoadTestMaterial, map, "OwnedPointer(SurfaceComponent)", false) } }) {}
};

class RoadTestPlainMapRenderer : public test::TestGeometryRenderer
{
public:
    RoadTestPlainMapRenderer()                      { map.setParent (this); }
    // Typed as a plain Object, so that the map can be filled and still hold something that is not
    // an element.
    zek::OwnedPointer<zek::Object> map;
};

class RoadTestPlainMapRendererClass : public zek::CppClassOf<RoadTestPlainMapRenderer, RoadTestPlainMapRendererClass>
{
public:
    RoadTestPlainMapRendererClass()
        : CppClassOf ({ "GeometryRenderer", false, {}, { ZEK_VARIABLE (RoadTestPlainMapRenderer, map, "OwnedPointer(Object)", false) } }) {}
};

/** A generator of one spy geometry (none when told). */
class RoadTestGenerator : public GeometryGenerator
{
public:
    // The geometry is a member, so the caller gets a borrowed pointer that is good for as long as
    // the generator lives. Null is the answer for "no geometry".
    Geometry* generate (GraphicsRenderer&) override       { return makesNothing ? nullptr : &geometry; }

    layertest::SpyGeometry geometry;
    bool makesNothing = false;
};

class RoadTestGeneratorClass : public zek::CppClassOf<RoadTestGenerator, RoadTestGeneratorClass>
{ public: RoadTestGeneratorClass() : CppClassOf ({ "GeometryGenerator", false, {}, {} }) {} };

/** Stand-ins for the plug-ins' default renderers: the points renderer has the `sprites` object of
    the real one, whose `selector` holds the mask that picks the sprites; and the age mask. */
class RoadTestSprites : public zek::Object
{
public:
    RoadTestSprites()                               { selector.setParent (this); }
    // Empty from the start; the last test relies on that to tell points without an age (still
    // null) from points with one.
    zek::OwnedPointer<GeometryMask> selector;
};

class RoadTestSpritesClass : public zek::CppClassOf<RoadTestSprites, RoadTestSpritesClass>
{
public:
    RoadTestSpritesClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (RoadTestSprites, selector, "OwnedPointer(GeometryMask)", false) } }) {}
};

class RoadTestPointsRenderer : public test::TestGeometryRenderer
{
public:
    RoadTestPointsRenderer()                        { sprites.setParent (this); }
    // Held by value, so it exists as soon as the renderer does, and only the selector inside it
    // can be missing.
    RoadTestSprites sprites;
};

class RoadTestPointsRendererClass : public zek::CppClassOf<RoadTestPointsRenderer, RoadTestPointsRendererClass>
{
public:
    // The type text "RoadTestSprites" is the name under which roadClasses registers that class, so
    // the two have to change together. The code under test does not know this C++ type; the listed
    // variables are its way to the selector.
    RoadTestPointsRendererClass()
        : CppClassOf ({ "GeometryRenderer", false, { { "geometryRequirement", "\"points\"" } },
                        { ZEK_VARIABLE (RoadTestPointsRenderer, sprites, "RoadTestSprites", false) } }) {}
};

// Adds nothing to the base: the test looks only at the class name of the mask that was made.
class RoadTestAgeMask : public GeometryMask {};

class RoadTestAgeMaskClass : public zek::CppClassOf<RoadTestAgeMask, RoadTestAgeMaskClass>
{ public: RoadTestAgeMaskClass() : CppClassOf ({ "GeometryMask", false, {}, {} }) {} };

//==============================================================================
class PalvoSDKGeometryRendererTest : public layertest::LayerTest
{
protected:
    // Static because it runs while the fixture's members are still being initialised, to fill
    // `classes`. The plug-ins' names must stay out of these rows: the last test first expects that
    // no type has a default renderer.
    static std::vector<zek::LibraryRegistration> roadClasses()
    {
        auto rows = test::testSurfaceComponentRegistrations();
        const auto lit = test::testLitGeometryRendererRegistrations();
        rows.insert (rows.end(), lit.begin(), lit.end());
        rows.push_back (test::testGeometryRendererRegistration());
        rows.push_back (zek::registerClass<RoadTestRendererClass> ("RoadTestRenderer"));
        rows.push_back (zek::registerClass<RoadTestMaterialClass> ("RoadTestMaterial"));
        rows.push_back (zek::registerClass<RoadTestPlainMapRendererClass> ("RoadTestPlainMapRenderer"));
        rows.push_back (zek::registerClass<RoadTestGeneratorClass> ("RoadTestGenerator"));
        rows.push_back (zek::registerClass<RoadTestSpritesClass> ("RoadTestSprites"));
        return rows;
    }

    /** The plug-ins' default renderers and the age mask, registered under their names. */
    static std::unique_ptr<enginetest::ScopedTestClasses> registerDefaultRenderers()
    {
        // The classes are registered for as long as the returned object lives, so the caller has
        // to keep it. Three of the names share one class, which is why the test tells them apart
        // by getClassName and not by C++ type.
        return std::make_unique<enginetest::ScopedTestClasses> ("GeometryRendererTestsPlugin", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<RoadTestPointsRendererClass> (pluginClassNames::spritePointsGeometryRenderer),
            zek::registerClass<test::TestGeometryRendererClass> (pluginClassNames::thickLinesGeometryRenderer),
            zek::registerClass<test::TestGeometryRendererClass> (pluginClassNames::pbrSurfaceGeometryRenderer),
            zek::registerClass<test::TestGeometryRendererClass> (pluginClassNames::volumeMaterial),
            zek::registerClass<RoadTestAgeMaskClass> (pluginClassNames::ageGeometryMask),
        });
    }

    /** Draws spyGeometry through renderer as a user does, in a pass that skips lights or not. */
    void draw (GeometryLayerUser& renderer, RoadJournalRenderer& graphics, bool depthOnly = false)
    {
        // Skipping the lights is what makes the pass depth-only; nothing on the renderer itself
        // changes between the two kinds of pass.
        Pure3dLayerInterpreter interpreter (nullptr, depthOnly ? Pure3dLayerInterpreter::Lights::skip : Pure3dLayerInterpreter::Lights::use,
                                            Pure3dLayerInterpreter::NestedCompos::skip);
        // The pass's opacity of 1 leaves the renderer's own as it is: a renderer set to 0.5 is
        // asked for its shader at 0.5.
        renderer.render (graphics, interpreter, spyGeometry, 1.0);
    }

    // As a fixture member this outlives the locals of a test body, so the classes are still
    // registered while the objects made from them are destroyed.
    const enginetest::ScopedTestClasses classes { "GeometryRendererTests", roadClasses() };
    layertest::SpyGeometry spyGeometry;
};

//==============================================================================
TEST_F (PalvoSDKGeometryRendererTest, TheRoadPushesBlendingDepthAndAlphaTestAroundTheDrawAndPopsThemInReverse)
{
    struct Case
    {
        const char* what;
        juce::int64 blendingMode;
        bool test, write;
        double threshold;
        RoadJournal journal;
    };

    const auto normal = std::to_string ((int) GraphicsRenderer::normalBlending);
    // Entries come and go in pairs: a threshold of 0 drops both "alpha" and "pop alpha", while 1.5
    // is limited to 1 and keeps both. The lights are read after the last push and just before the
    // draw, and have no closing entry because they are not pushed. A lit pass leaves the colour
    // mask alone, so no "colour" entry appears.
    const Case cases[] =
    {
        { "the defaults: an alpha test at 1 %", BlendingMode::normal, true, true, 0.01,
          { "blend " + normal, "depth 1 1", "alpha 0.01", "lights with default", "draw", "pop alpha", "pop depth", "pop blend" } },
        { "no threshold: no alpha test", BlendingMode::normal, false, true, 0.0,
          { "blend " + normal, "depth 0 1", "lights with default", "draw", "pop depth", "pop blend" } },
        { "a threshold past 1 tests at 1", BlendingMode::normal, true, false, 1.5,
          { "blend " + normal, "depth 1 0", "alpha 1", "lights with default", "draw", "pop alpha", "pop depth", "pop blend" } },
        { "pass-through blends as normal", BlendingMode::passThrough, true, true, 0.0,
          { "blend " + normal, "depth 1 1", "lights with default", "draw", "pop depth", "pop blend" } },
        { "another mode is pushed as it is", GraphicsRenderer::replaceBlending, true, true, 0.0,
          { "blend " + std::to_string ((int) GraphicsRenderer::replaceBlending), "depth 1 1", "lights with default", "draw",
            "pop depth", "pop blend" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new renderer and a new journal for each case, so no setting or entry carries over from
        // the one before.
        std::unique_ptr<RoadTestRenderer> renderer (make<RoadTestRenderer> ("RoadTestRenderer"));
        ASSERT_NE (renderer, nullptr);
        renderer->blendingMode.setValue (c.blendingMode);
        renderer->depthBuffer.test.setValue (c.test);
        renderer->depthBuffer.write.setValue (c.write);
        renderer->depthBuffer.alphaThreshold.setValue (c.threshold);
        // Follows the write setting alone: the second case turns the depth test off and still
        // writes depth, the third tests without writing.
        EXPECT_EQ (renderer->writesDepth(), c.write);

        RoadJournalRenderer graphics;
        draw (*renderer, graphics);
        // Compares the whole journal, so an extra, missing or reordered entry fails as well.
        EXPECT_EQ (graphics.journal, c.journal);
        EXPECT_EQ (renderer->draws, 1);
        EXPECT_TRUE (graphics.blendingModes.empty());
    }
}

TEST_F (PalvoSDKGeometryRendererTest, ARendererWithoutAShaderPushesAndDrawsNothing)
{
    std::unique_ptr<RoadTestRenderer> renderer (make<RoadTestRenderer> ("RoadTestRenderer"));
    ASSERT_NE (renderer, nullptr);
    renderer->preparesNothing = true;
    // Any value other than 1 would do; it makes the last check tell this opacity from the 1.0 that
    // the pass hands in.
    renderer->opacity.setValue (0.5);

    RoadJournalRenderer graphics;
    draw (*renderer, graphics);
    // The shader is asked for before anything is pushed, so leaving early has nothing to pop.
    EXPECT_TRUE (graphics.journal.empty());
    EXPECT_EQ (renderer->draws, 0);
    EXPECT_DOUBLE_EQ (renderer->lastOpacity, 0.5) << "asked at the user's opacity";
}

TEST_F (PalvoSDKGeometryRendererTest, ADepthOnlyPassWritesNoColourEmptiesTheLightsAndStillAppliesTheDepthState)
{
    std::unique_ptr<RoadTestRenderer> renderer (make<RoadTestRenderer> ("RoadTestRenderer"));
    ASSERT_NE (renderer, nullptr);
    ASSERT_NE (renderer->shader, nullptr);
    // Test and write are set to opposite values so that swapping them would show: the journal must
    // read "depth 0 1". The alpha threshold keeps its default, hence "alpha 0.01" below.
    renderer->depthBuffer.write.setValue (true);
    renderer->depthBuffer.test.setValue (false);

    DefaultLightShader first, second;
    RoadJournalRenderer graphics;
    // These are borrowed pointers to the two locals, which are declared before `graphics` and so
    // outlive it.
    graphics.pushLights ({ &first, &second });

    // A lit pass first: the scene's lights.
    draw (*renderer, graphics);
    // The default light is not added once the scene has lights. This also fills the shader's list,
    // without which the later check for an empty one would prove nothing.
    EXPECT_EQ (renderer->shader->lights.getObjects(), (std::vector<zek::Object*> { &first, &second }));

    // Depth only: colour off around the draw, inside the depth state; the lights emptied.
    graphics.journal.clear();
    draw (*renderer, graphics, true);
    // There is no "lights" entry, since this pass does not ask for them. The alpha test stays, so
    // that fragments it discards leave no depth either.
    EXPECT_EQ (graphics.journal, (RoadJournal { "blend " + std::to_string ((int) GraphicsRenderer::normalBlending), "depth 0 1",
                                                "alpha 0.01", "colour 0000", "draw", "colour 1111", "pop alpha", "pop depth",
                                                "pop blend" }));
    // The lights of the earlier lit pass have to be removed, not just left unrefreshed.
    EXPECT_TRUE (renderer->shader->lights.getObjects().empty());
    EXPECT_EQ (renderer->draws, 2);

    // A shader without lights draws depth only just the same.
    std::unique_ptr<test::TestGeometryRenderer> flat (make<test::TestGeometryRenderer> ("TestGeometryRenderer"));
    ASSERT_NE (flat, nullptr);
    graphics.journal.clear();
    draw (*flat, graphics, true);
    EXPECT_EQ (flat->draws, 1);
    // Counted instead of comparing the whole journal: this renderer is not a RoadTestRenderer and
    // writes no "draw" entry.
    EXPECT_EQ (std::count (graphics.journal.begin(), graphics.journal.end(), "colour 0000"), 1);
    EXPECT_EQ (std::count (graphics.journal.begin(), graphics.journal.end(), "colour 1111"), 1);

    // Inside a drawing that already writes no colour, the colour stays off after the draw.
    graphics.context.setColorMask (false, false, false, false);
    // Cleared after the mask was set by hand, as that call wrote a "colour 0000" of its own.
    graphics.journal.clear();
    draw (*flat, graphics, true);
    // What comes back after the draw is the mask found before it, not a fixed "all on"; otherwise
    // a nested draw would turn colour on again for the drawing around it.
    EXPECT_EQ (std::count (graphics.journal.begin(), graphics.journal.end(), "colour 1111"), 0);
    EXPECT_EQ (graphics.context.getColorMask(), (std::array<bool, 4> { false, false, false, false }));
}

TEST_F (PalvoSDKGeometryRendererTest, AMaterialStandsForTheElementItsMapHoldsAndIsTheCanvasOfTheMapsOfItsComponents)
{
    std::unique_ptr<RoadTestMaterial> material (make<RoadTestMaterial> ("RoadTestMaterial"));
    ASSERT_NE (material, nullptr);
    EXPECT_TRUE (material->isRenderable());
    EXPECT_EQ (material->getProxiedElement(), material.get()) << "an empty map";

    // A raw pointer, unlike the material above: the map takes ownership of it in the set below, so
    // a unique_ptr here would delete it twice.
    auto* component = make<TextureLayerBasedSurfaceComponent> ("TextureLayerBasedSurfaceComponent(TestTextureComponentShader)");
    ASSERT_NE (component, nullptr);
    material->map.set (component, true);
    EXPECT_EQ (material->getProxiedElement(), component);

    // The map inside the component sees the material's map resolution.
    auto* generator = make<test::TestCoordinatesTextureGenerator> ("TestCoordinatesTextureGenerator");
    ASSERT_NE (generator, nullptr);
    component->map.set (generator, true);
    auto& canvas = getElementCanvas (*generator);
    // The cast picks the Canvas part of the material, whose address can differ from that of the
    // material itself.
    EXPECT_EQ (&canvas, static_cast<Canvas*> (material.get()));
    EXPECT_EQ (canvas.getResolution(), glm::vec2 (1024.0f, 1024.0f));
    EXPECT_DOUBLE_EQ (canvas.getAspectRatio(), 1.0);
    material->defaultMapResolution.setSize (2048, 512);
    // 2048 / 512 = 4. The same reference is read again, so the canvas follows the setting and is
    // no copy made when it was looked up.
    EXPECT_DOUBLE_EQ (canvas.getAspectRatio(), 4.0);

    // Without a provider above, a child's second canvas is nobody's.
    EXPECT_EQ (material->getSecondCanvasOfChild (*component), nullptr);

    // A "map" that holds no element, and a renderer without one, stand for themselves.
    std::unique_ptr<RoadTestPlainMapRenderer> plain (make<RoadTestPlainMapRenderer> ("RoadTestPlainMapRenderer"));
    ASSERT_NE (plain, nullptr);
    plain->map.set (new RendererDepthSettings(), true);
    // Needed for the next check to mean anything: an empty map would also make the renderer stand
    // for itself.
    ASSERT_NE (plain->map.get(), nullptr);
    EXPECT_EQ (plain->getProxiedElement(), plain.get());
    std::unique_ptr<test::TestGeometryRenderer> bare (make<test::TestGeometryRenderer> ("TestGeometryRenderer"));
    EXPECT_EQ (bare->getProxiedElement(), bare.get());
}

TEST_F (PalvoSDKGeometryRendererTest, BuiltinHelpersDrawTheGeometryOfTheRenderersOwnLayerThroughItsRoad)
{
    std::unique_ptr<GeometryLayer> layer (make<GeometryLayer> ("GeometryLayer"));
    ASSERT_NE (layer, nullptr);
    auto* generator = make<RoadTestGenerator> ("RoadTestGenerator");
    auto* group = make<GroupGeometryLayerUser> ("GroupGeometryLayerUser");
    auto* renderer = make<RoadTestRenderer> ("RoadTestRenderer");
    ASSERT_NE (generator, nullptr);
    ASSERT_NE (group, nullptr);
    ASSERT_NE (renderer, nullptr);
    // Set apart from 1 so that the check of `lastOpacity` shows whose opacity was used.
    renderer->opacity.setValue (0.5);

    // Outside any layer: nothing.
    RoadJournalRenderer graphics;
    renderer->renderBuiltinHelpers (graphics, true);
    EXPECT_EQ (renderer->draws, 0);

    // In a group of a layer without a generator: nothing either.
    group->renderers.append (renderer, true);
    // The renderer now sits two levels down, layer to group to renderer, so finding its layer
    // means climbing past the group. From here the layer owns them all, which is why they are raw
    // pointers.
    layer->renderer.set (group, true);
    renderer->renderBuiltinHelpers (graphics, true);
    EXPECT_EQ (renderer->draws, 0);

    // With a generator: its geometry, drawn through the road at the renderer's own opacity, colour
    // written and lit; only while the renderer's helpers are enabled (it is selected).
    layer->generator.set (generator, true);
    // The false flag is tried with everything else in place, so the flag alone accounts for the
    // missing draw.
    renderer->renderBuiltinHelpers (graphics, false);
    EXPECT_EQ (renderer->draws, 0);
    renderer->renderBuiltinHelpers (graphics, true);
    EXPECT_EQ (renderer->draws, 1);
    // The renderer is given the generator's transform geometry, not the spy geometry directly; the
    // next line checks that the one wraps the other.
    EXPECT_EQ (renderer->lastGeometry, &generator->getTransformGeometry());
    EXPECT_EQ (generator->getTransformGeometry().geometry.get(), &generator->geometry);
    EXPECT_DOUBLE_EQ (renderer->lastOpacity, 0.5);
    ASSERT_FALSE (graphics.journal.empty());
    EXPECT_EQ (graphics.journal.front(), "blend " + std::to_string ((int) GraphicsRenderer::normalBlending));
    // The journal was never cleared, so a count of one also shows that the three calls before the
    // draw asked for no lights.
    EXPECT_EQ (std::count (graphics.journal.begin(), graphics.journal.end(), "lights with default"), 1);
    EXPECT_EQ (std::count (graphics.journal.begin(), graphics.journal.end(), "colour 0000"), 0);

    // A generator that makes nothing: no draw.
    generator->makesNothing = true;
    // The count stays at 1: the null geometry stops the helpers before the road begins.
    renderer->renderBuiltinHelpers (graphics, true);
    EXPECT_EQ (renderer->draws, 1);
}

TEST_F (PalvoSDKGeometryRendererTest, EachGeometryTypeHasItsDefaultRendererByNameWhenALibraryBringsIt)
{
    using Type = graphics::GeometryType;

    // No library brings them: no default renderer for any type.
    for (juce::int64 type = Type::points; type <= Type::volume; ++type)
        EXPECT_EQ (createDefaultGeometryRenderer (type, false), nullptr) << type;

    // Has to stay in scope to the end of the test. The users made below are declared after it and
    // so are destroyed while their classes are still registered.
    const auto plugins = registerDefaultRenderers();

    struct Case
    {
        juce::int64 type;
        const char* className;
        const char* label;
        std::array<double, 3> colour;
        // Only the points go without a depth test; all four types write depth, which is why that
        // is checked without a column here.
        bool depthTested;
    };

    const Case cases[] =
    {
        { Type::points,    pluginClassNames::spritePointsGeometryRenderer, "Default Points",  { 1.0, 1.0, 0.75 }, false },
        { Type::lines,     pluginClassNames::thickLinesGeometryRenderer,   "Default Lines",   { 1.0, 1.0, 1.0 },  true },
        { Type::triangles, pluginClassNames::pbrSurfaceGeometryRenderer,   "Default Surface", { 0.5, 0.5, 0.5 },  true },
        { Type::volume,    pluginClassNames::volumeMaterial,               "Default Volume",  { 0.2, 0.4, 0.6 },  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto user = createDefaultGeometryRenderer (c.type, false);
        ASSERT_NE (user, nullptr);
        EXPECT_EQ (user->getClassName(), c.className);
        // The new user belongs to the caller and has no place in a document until someone gives it
        // a parent.
        EXPECT_EQ (user->getParent(), nullptr);
        EXPECT_EQ (user->label.getValue(), c.label);
        EXPECT_NEAR (user->colorLabel.red.getValue(), c.colour[0], 1.0e-9);
        EXPECT_NEAR (user->colorLabel.green.getValue(), c.colour[1], 1.0e-9);
        EXPECT_NEAR (user->colorLabel.blue.getValue(), c.colour[2], 1.0e-9);
        // Label and colour are reached through the returned type, but the depth settings belong to
        // GeometryRenderer, hence the cast.
        auto* renderer = dynamic_cast<GeometryRenderer*> (user.get());
        ASSERT_NE (renderer, nullptr);
        EXPECT_EQ (renderer->depthBuffer.test.getValue(), c.depthTested);
        EXPECT_TRUE (renderer->depthBuffer.write.getValue());
    }

    // The types without a row.
    for (juce::int64 type : { (juce::int64) Type::linesAdjacency, (juce::int64) Type::trianglesAdjacency, (juce::int64) 9 })
        EXPECT_EQ (createDefaultGeometryRenderer (type, true), nullptr) << type;

    // Points of particles with an age: the sprites are selected by a new age mask; without, none.
    auto plainPoints = createDefaultGeometryRenderer (Type::points, false);
    auto agedPoints = createDefaultGeometryRenderer (Type::points, true);
    ASSERT_NE (plainPoints, nullptr);
    ASSERT_NE (agedPoints, nullptr);
    // A reference cast throws on the wrong type instead of giving null, so a wrong renderer cannot
    // be mistaken for an empty selector.
    EXPECT_EQ (dynamic_cast<RoadTestPointsRenderer&> (*plainPoints).sprites.selector.get(), nullptr);
    auto* selector = dynamic_cast<RoadTestPointsRenderer&> (*agedPoints).sprites.selector.get();
    ASSERT_NE (selector, nullptr);
    // The mask is made by its registered name too, so it can only appear while the library that
    // brings it is registered.
    EXPECT_EQ (selector->getClassName(), pluginClassNames::ageGeometryMask);

    // An age asked of another type changes nothing.
    auto agedLines = createDefaultGeometryRenderer (Type::lines, true);
    ASSERT_NE (agedLines, nullptr);
    // The lines keep the depth test of their row in the table, so asking for an age does not turn
    // them into the points' case.
    EXPECT_TRUE (dynamic_cast<GeometryRenderer&> (*agedLines).depthBuffer.test.getValue());
}

} // namespace
} // namespace palvo
