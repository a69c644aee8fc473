// Texture generators produce a texture per frame through their modifiers into a generation result,
// and texture layers draw it under the interpreter's rules.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/Texture/Tests/TextureModifierTestSupport.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A generator of one uniform texture, 64 × 32, that counts what it produced. */
class TextureTestGenerator : public TextureGenerator
{
public:
    // The texture is a plain member, not an element held by a variable, so the constructor links
    // it to its generator as parent by hand.
    TextureTestGenerator()                                          { texture.setParent (this); }

    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return { 64.0f, 32.0f }; }

    // The count goes up before the outcome is decided, so a refused production counts too. The
    // texture pointer and the return value agree: null goes with false.
    bool produceTexture (TextureGenerationResult& result) override
    {
        ++produced;
        result.texture = produces ? &texture : nullptr;
        return produces;
    }

    // Public so that tests can compare addresses: a result that carries this very object has
    // passed through no modifier.
    UniformTexture texture { 1.0, 0.0, 0.0, 1.0 };
    bool produces = true;
    int produced = 0;
};

/** A modifier that replaces the texture with its own, or fails; it counts its calls. */
class TextureTestModifier : public layertest::CountingTextureModifier<TextureModifier> {};

/** A single renderer that records the textures it is handed and the generation result current then. */
class TextureTestRenderer : public SingleTextureRenderer
{
public:
    // The scope is read inside the call because it is current only during the draw. Read after
    // render() it would give the idle tag, and the test could not tell whether a result had been
    // published.
    void drawTexture (GraphicsRenderer&, const TextureGenerationResult& result, double opacityFactor) override
    {
        drawn.push_back (result.texture);
        factorSeen = opacityFactor;
        currentTag = TextureGenerationScope::getCurrentTag();
        currentTexture = TextureGenerationScope::getCurrentResult().texture;
    }

    // Non-owning pointers, one per call in order, kept for comparing identity and for counting
    // draws.
    std::vector<Texture*> drawn;
    double factorSeen = 0.0;
    // Starts at -1, the same tag the scope reports when no result is current. A draw outside a
    // scope would therefore leave -1 here and fail the tag check.
    juce::int64 currentTag = -1;
    Texture* currentTexture = nullptr;
};

// The string names the base class in the engine's class system. The name the class itself is
// created by is given where the fixture registers it.
class TextureTestGeneratorClass : public zek::CppClassOf<TextureTestGenerator, TextureTestGeneratorClass>
{ public: TextureTestGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };
class TextureTestModifierClass : public zek::CppClassOf<TextureTestModifier, TextureTestModifierClass>
{ public: TextureTestModifierClass() : CppClassOf ({ "TextureModifier", false, {}, {} }) {} };
class TextureTestRendererClass : public zek::CppClassOf<TextureTestRenderer, TextureTestRendererClass>
{ public: TextureTestRendererClass() : CppClassOf ({ "SingleTextureRenderer", false, {}, {} }) {} };

/** An element test (a rendering service current on the test's thread, with an engine) with the
    test generator, modifier and renderer. */
class PalvoSDKTextureLayerTest : public elementtest::ElementTest
{
protected:
    // The class name must be one registered for T or a class built on it. The caller takes the raw
    // pointer over, either in a unique_ptr or by handing it to a variable or list.
    template <class T>
    static T* makeAs (const juce::String& className)
    {
        return make<T> (className);
    }

    /** A texture layer of the test generator and renderer (a renderer of the class's default). */
    std::unique_ptr<TextureLayer> makeLayer()
    {
        // Each call overwrites the fixture's generator and renderer pointers, so they refer to the
        // parts of the layer made last and are good only while that layer keeps them.
        std::unique_ptr<TextureLayer> layer (makeAs<TextureLayer> ("TextureLayer"));
        generator = makeAs<TextureTestGenerator> ("TextureTestGenerator");
        renderer = makeAs<TextureTestRenderer> ("TextureTestRenderer");
        layer->generator.set (generator, true);
        layer->setRenderer (renderer);
        return layer;
    }

    TextureTestModifier* addModifier (TextureGenerator& target)
    {
        // Appending puts the modifier at the end of the chain, so the order of the calls to this
        // method is the order in which modifiers run. The generator's list takes it over, and the
        // returned pointer is for inspection.
        auto* modifier = makeAs<TextureTestModifier> ("TextureTestModifier");
        target.modifiers.append (modifier, true);
        return modifier;
    }

    // These names are what makeAs() and the state texts refer to. As a member of the fixture, the
    // registration is made after the base fixture is constructed and ends before the base is
    // destroyed.
    const enginetest::ScopedTestClasses textureClasses { "TextureLayerTests",
        { zek::registerClass<TextureTestGeneratorClass> ("TextureTestGenerator"),
          zek::registerClass<TextureTestModifierClass> ("TextureTestModifier"),
          zek::registerClass<TextureTestRendererClass> ("TextureTestRenderer"),
          zek::registerClass<layertest::TestLayerClass> ("LayerTestLayer") } };

    // Both pointers are non-owning and stay null in tests that don't call makeLayer().
    TextureTestGenerator* generator = nullptr;
    TextureTestRenderer* renderer = nullptr;
};

TEST_F (PalvoSDKTextureLayerTest, ALayerWithoutGeneratorOrRendererReportsItAndDrawsNothing)
{
    std::unique_ptr<TextureLayer> fresh (makeAs<TextureLayer> ("TextureLayer"));
    EXPECT_NE (dynamic_cast<SingleTextureRenderer*> (fresh->getRenderer()), nullptr) << "a new layer's renderer is a single one";

    layertest::SpyGraphicsRenderer graphics;
    CompoLayerInterpreter pass (nullptr, nullptr, true);

    // The expected message is part of each case. With both parts missing the generator's message
    // is expected, which fixes the order of the checks: generator first, then renderer.
    struct Case { const char* name; bool withGenerator, withRenderer; const char* error; };
    const Case cases[] =
    {
        { "no generator", false, true, "No generator" },
        { "no renderer", true, false, "No renderer" },
        { "neither", false, false, "No generator" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new layer for each case brings a new generator and renderer, so their counters start
        // from zero.
        auto bare = makeLayer();

        if (! c.withGenerator)
            bare->generator.set (nullptr, true);

        if (! c.withRenderer)
            bare->setRenderer (nullptr);

        zek::SuccessStatus status;
        EXPECT_FALSE (bare->checkStatus (status));
        EXPECT_EQ (status.getMessage(), c.error);

        // render() is called although the status check has just failed. The layer has to turn the
        // draw down by itself, before it generates a texture or records a helper.
        bare->render (graphics, pass);
        EXPECT_TRUE (graphics.helpers.empty());

        // A part is inspected only in the cases where the layer still holds it. Replacing it by
        // null gave it up, so the fixture's pointer must not be read then.
        if (c.withGenerator)
            EXPECT_EQ (generator->produced, 0);

        if (c.withRenderer)
            EXPECT_TRUE (renderer->drawn.empty());
    }
}

TEST_F (PalvoSDKTextureLayerTest, ADrawnLayerHandsItsGeneratorsTextureToItsRendererUnderTheCurrentResult)
{
    // A renderer without a target is drawn inside a composition.
    std::unique_ptr<Compo> compo (makeAs<Compo> ("Compo"));
    // The composition takes the released layer over, and the raw pointer stays good as long as
    // compo lives.
    auto* layer = makeLayer().release();
    compo->layers.append (layer, true);
    layertest::SpyGraphicsRenderer graphics;
    CompoLayerInterpreter pass (nullptr, nullptr, true);
    layer->render (graphics, pass);

    // An assertion that ends the test, because front() on an empty vector is undefined.
    ASSERT_EQ (renderer->drawn.size(), 1u);
    EXPECT_EQ (renderer->drawn.front(), &generator->texture);
    EXPECT_EQ (renderer->factorSeen, 1.0);
    EXPECT_EQ (renderer->lastInputTexture.get(), &generator->texture);
    EXPECT_EQ (renderer->currentTexture, &generator->texture);
    // During the draw the tag is the generator's change count. While modifiers run it is the frame
    // number instead, as the modifier test below checks.
    EXPECT_EQ (renderer->currentTag, generator->getChangeCount());
    EXPECT_EQ (TextureGenerationScope::getCurrentTag(), -1) << "the scope ends with the draw";
    EXPECT_EQ (graphics.helpers, std::vector<Element*> { layer });
    EXPECT_EQ (graphics.blendingModes.size(), 0u) << "the blending mode is popped again";

    // A pass without 2D content draws no 2D renderer's texture.
    Pure3dLayerInterpreter threeDimensional (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::enter);
    // Both counts stay at 1: this pass turns the layer down before generation, so the generator is
    // not even asked.
    layer->render (graphics, threeDimensional);
    EXPECT_EQ (renderer->drawn.size(), 1u);
    EXPECT_EQ (generator->produced, 1);

    // An inactive renderer is not handed the texture, though it was generated.
    renderer->activation.setValue (zek::ActivationState::inactive);
    // Here the refusal comes later than in the 3D pass. The generator runs again and produced goes
    // from 1 to 2, while the renderer's list stays at one entry.
    layer->render (graphics, pass);
    EXPECT_EQ (renderer->drawn.size(), 1u);
    EXPECT_EQ (generator->produced, 2);
}

TEST_F (PalvoSDKTextureLayerTest, APassWithout2dContentWalksACompositionGeneratorsLayersInPlace)
{
    std::unique_ptr<TextureLayer> layer (makeAs<TextureLayer> ("TextureLayer"));
    auto* compo = makeAs<Compo> ("Compo");
    auto* inner = makeAs<layertest::TestLayer> ("LayerTestLayer");
    // Compo serves as the generator here, so the layer's content is itself a list of layers that
    // an interpreter can walk.
    layer->generator.set (compo, true);
    ASSERT_NE (inner, nullptr);
    compo->layers.append (inner, true);

    layertest::SpyGraphicsRenderer graphics;
    using Pure3d = Pure3dLayerInterpreter;
    // With enter, the interpreter goes into the generator's composition and draws the inner layer
    // itself, so draws goes from 0 to 1.
    Pure3d entering (nullptr, Pure3d::Lights::use, Pure3d::NestedCompos::enter);
    layer->render (graphics, entering);
    EXPECT_EQ (inner->draws, 1);

    Pure3d passingBy (nullptr, Pure3d::Lights::use, Pure3d::NestedCompos::skip);
    // The counter is not reset between the passes, so a value still at 1 means that skip left the
    // inner layer alone.
    layer->render (graphics, passingBy);
    EXPECT_EQ (inner->draws, 1);
}

TEST_F (PalvoSDKTextureLayerTest, AModifierThatGivesNoTextureLeavesTheGeneratorsOwnAndStopsTheChain)
{
    auto layer = makeLayer();
    // The failing modifier has to be added first. The second one's call count can then show
    // whether the chain went on after the failure.
    auto* failing = addModifier (*generator);
    auto* after = addModifier (*generator);
    failing->fails = true;

    TextureGenerationResult result;
    // A failing modifier is not a failed generation: generate() still answers true and the result
    // holds the last good texture, here the generator's own.
    EXPECT_TRUE (generator->generate (result));
    EXPECT_EQ (result.texture, &generator->texture) << "unmodified";
    EXPECT_EQ (result.canvas, generator);
    EXPECT_EQ (after->calls, 0) << "the chain stops at the failure";
    EXPECT_EQ (failing->tagSeen, generator->getFrameNumber()) << "the modifier sees its result published";

    // Working modifiers apply in order, each once a frame for one input; a skipped one is left out.
    failing->fails = false;
    // A requested activation is enough to leave the modifier out. Its count stays at the 1 from
    // the failing run above, and the generator's texture goes straight to the second modifier.
    failing->activation.setValue (zek::ActivationState::activationRequested);
    TextureGenerationResult modified;
    EXPECT_TRUE (generator->generate (modified));
    EXPECT_EQ (modified.texture, &after->output);
    TextureGenerationResult again;
    // Same frame and same input texture as the call before, so the second modifier's count stays
    // at 1 although generate() ran twice since it was first reached.
    generator->generate (again);
    EXPECT_EQ (after->calls, 1) << "served from the frame's cache";
    EXPECT_EQ (failing->calls, 1);
    EXPECT_TRUE (hasActiveModifiers (generator->modifiers));
    // Zero intensity makes a modifier count as inactive. The other one is already left out by its
    // activation state, so none remains active.
    after->intensity.setValue (0.0);
    EXPECT_FALSE (hasActiveModifiers (generator->modifiers));

    // A generator that produces nothing answers false.
    generator->produces = false;
    TextureGenerationResult none;
    EXPECT_FALSE (generator->generate (none));
    // The shortcut that returns a texture directly reports the same failure as a null pointer.
    EXPECT_EQ (generateTexture (*generator), nullptr);
}

TEST_F (PalvoSDKTextureLayerTest, WhileHelpersAreDrawnTheResultIsTheHelpersTextureOverTheModifiedOne)
{
    auto layer = makeLayer();
    auto* modifier = addModifier (*generator);
    // The setting belongs to the rendering service, not to the generator, so it is switched back
    // at the end of the test.
    service.setHelpersEnabled (true);

    TextureGenerationResult result;
    ASSERT_TRUE (generator->generate (result));
    // Three textures are stacked here: the generator's own is the modifier's input, the modifier's
    // output is wrapped by helpersTexture, and the wrapper is what the result hands out.
    EXPECT_EQ (result.texture, &generator->helpersTexture);
    EXPECT_EQ (generator->helpersTexture.texture.get(), &modifier->output);

    std::vector<zek::Object*> recorded;

    for (const auto& record : generator->helpersTexture.getHelpers())
        recorded.push_back (record.getElement());

    // The order matters: the generator is recorded before its modifier. The extra parentheses keep
    // the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ (recorded, (std::vector<zek::Object*> { generator, modifier }));
    service.setHelpersEnabled (false);
}

TEST_F (PalvoSDKTextureLayerTest, ToolsGivenToALayerMoveToItsGeneratorLastFirst)
{
    auto layer = makeLayer();
    auto* first = makeAs<Tool> ("DescriptionTool");
    auto* second = makeAs<Tool> ("DescriptionTool");
    // Changing the layer's list is what triggers the move. The list { first, second } arrives in
    // the generator as { second, first }, and the layer's own list ends up empty.
    layer->tools.setElements ({ first, second }, true);

    EXPECT_TRUE (layer->tools.isEmpty());
    ASSERT_EQ (generator->tools.getNumElements(), 2);
    EXPECT_EQ (generator->tools.getElement (0), second);
    EXPECT_EQ (generator->tools.getElement (1), first);
    EXPECT_EQ (first->getParent(), &generator->tools);

    zek::IgnoreVariableDependenciesDeclarator ignored;
    // While a generator holds the tools, the layer's own list is hidden. The declarator is needed
    // for the call, and this one discards the dependencies it is told.
    EXPECT_FALSE (layer->isVariableVisible (layer->tools, ignored));

    // Without a generator they stay.
    layer->generator.set (nullptr, true);
    layer->tools.append (makeAs<Tool> ("DescriptionTool"), true);
    EXPECT_EQ (layer->tools.getNumElements(), 1);
}

TEST_F (PalvoSDKTextureLayerTest, TheLayerNamesItsPartsVariablesAndAnswersItsGeneratorsCanvasToItsRenderer)
{
    auto layer = makeLayer();
    // The layer finds names that belong to its parts: "modifiers" leads to the generator,
    // "opacity" and "blendingMode" to the renderer. Addresses are compared, so a copy with equal
    // values would fail.
    EXPECT_EQ (layer->findVariable ("modifiers"), &generator->modifiers);
    EXPECT_EQ (layer->findVariable ("opacity"), &renderer->opacity);
    EXPECT_EQ (layer->findVariable ("blendingMode"), &renderer->blendingMode);
    EXPECT_EQ (layer->findVariable ("generator"), &layer->generator);
    EXPECT_EQ (layer->getProxiedElement(), generator);
    EXPECT_EQ (layer->getSecondCanvasOfChild (layer->renderer), generator);
    EXPECT_EQ (&getElementCanvas (*renderer), &EmptyCanvas::getInstance()) << "no provider above the layer";

    // This overload gives two canvases: the returned one is where the element is placed, and
    // source receives the one its content comes from. For the renderer they differ.
    Canvas* source = nullptr;
    EXPECT_EQ (&getElementCanvas (*renderer, source), &EmptyCanvas::getInstance());
    EXPECT_EQ (source, generator);

    // The generator's parts are placed in the generator, its modifiers' content comes from it.
    auto* modifier = addModifier (*generator);
    EXPECT_EQ (&getElementCanvas (*modifier, source), generator);
    EXPECT_EQ (source, generator);

    // Both flags must start as false, since the 3D one is expected to be left untouched or cleared
    // and the 2D one to be set.
    bool has2d = false, has3d = false;
    layer->collectContentKinds (has2d, has3d);
    EXPECT_TRUE (has2d);
    EXPECT_FALSE (has3d);
    EXPECT_FALSE (layer->usesDepthBuffer());
    EXPECT_EQ (layer->getBoundingBox(), Box2d (Box2d::Initial::unit));

    // A generator's canvas changing reaches the layer and its renderer (the trip of the generator's
    // trigger, a change of the generator, tells them again).
    const auto generatorCount = generator->canvasChangedTrigger.getCount();
    const auto layerCount = layer->canvasChanged.getCount();
    const auto rendererCount = renderer->canvasChanged.getCount();
    generator->signalCanvasChanged();
    // The generator's own trigger has an exact count of one more. The layer and renderer may be
    // told more than once for one signal, so only an increase is required of them.
    EXPECT_EQ (generator->canvasChangedTrigger.getCount(), generatorCount + 1);
    EXPECT_GT (layer->canvasChanged.getCount(), layerCount);
    EXPECT_GT (renderer->canvasChanged.getCount(), rendererCount);
}

TEST_F (PalvoSDKTextureLayerTest, TheDefaultResultIsAlways1024By1024AndALoneGeneratorRendersAtGammaOne)
{
    auto& first = getDefaultCanvasAndTexture();
    ASSERT_NE (first.canvas, nullptr);
    // The shared result's canvas is spoiled on purpose. The next call returns the same object, so
    // finding 1024 by 1024 again shows that the call restores the resolution.
    dynamic_cast<SimpleCanvas&> (*first.canvas).resolution = { 5.0f, 5.0f };
    auto& second = getDefaultCanvasAndTexture();
    EXPECT_EQ (&second, &first);
    EXPECT_EQ (second.canvas->getResolution(), glm::vec2 (1024.0f, 1024.0f));
    EXPECT_EQ (second.getPixelResolution(), glm::ivec2 (1024, 1024));
    EXPECT_EQ (second.hasCamera, 0);
    EXPECT_EQ (second.cameraId, -1);

    std::unique_ptr<TextureTestGenerator> lone (makeAs<TextureTestGenerator> ("TextureTestGenerator"));
    EXPECT_EQ (lone->getRenderingGamma(), 1.0);

    // Inside a composition, the composition's gamma.
    std::unique_ptr<Compo> compo (makeAs<Compo> ("Compo"));
    auto* layer = makeAs<TextureLayer> ("TextureLayer");
    compo->layers.append (layer, true);
    // After release() lone is null and the layer holds the generator, which is why the checks
    // below reach it through getGenerator().
    layer->generator.set (lone.release(), true);
    EXPECT_DOUBLE_EQ (layer->getGenerator()->getRenderingGamma(), compo->rasterizer.quality.gammaValue.getValue());

    juce::String name;
    // The call returns the element that decides the resolution and writes the label for it into
    // name.
    EXPECT_EQ (layer->getGenerator()->findResolutionSource (name), compo.get());
    EXPECT_EQ (name, "Parent Compo");
}

TEST_F (PalvoSDKTextureLayerTest, ALayerDrawingIntoAContentMapTakesItsGammaAndIsRequiredWhereTheMapIs)
{
    std::unique_ptr<ContentMap> map (makeAs<ContentMap> ("ContentMap"));
    // The value differs from the 1.0 of a generator drawn nowhere, so the check below can tell the
    // map's gamma from that one.
    map->rasterizer.quality.gammaValue.setValue (1.8);
    auto layer = makeLayer();
    // The target points into map. The map is declared before the layer and so outlives it, and the
    // test clears the target again at its end.
    layer->setTarget (&map->rootArea);

    SceneTargetSet targets;
    layer->collectTargets (targets, true);
    EXPECT_EQ (targets, SceneTargetSet { &map->rootArea });
    EXPECT_DOUBLE_EQ (generator->getRenderingGamma(), 1.8);

    juce::String name;
    EXPECT_EQ (generator->findResolutionSource (name), &map->rootArea);
    EXPECT_EQ (name, "Scene Target");

    EXPECT_FALSE (isAnyContentMapRequiredLocally (targets));
    map->isRequiredLocally.setValue (true, zek::Notify::no);
    EXPECT_TRUE (isAnyContentMapRequiredLocally (targets));

    // An inactive renderer draws into no target, and a generator drawn nowhere renders at its own gamma.
    renderer->activation.setValue (zek::ActivationState::inactive);
    // Emptied first, so that the area collected earlier can't be taken for a result of this call.
    targets.clear();
    layer->collectTargets (targets, true);
    EXPECT_TRUE (targets.empty());
    EXPECT_DOUBLE_EQ (generator->getRenderingGamma(), 1.0);
    layer->setTarget (nullptr);
}

TEST_F (PalvoSDKTextureLayerTest, AnOlderLayersToolsAndRenderersGoWhereTheyAreKeptNow)
{
    zek::ExecutionContext context;
    // The layout of an older layer: tools, a list of renderers and an opacity kept on the layer
    // itself. The generator stands last in the text, so the move can't rely on the written order.
    const auto state = zek::State::readFromText (context, "{tools = {=> 'DescriptionTool {author = \"a\"}, => 'DescriptionTool {author = \"b\"}}, "
                                                          "renderers = {=> 'TextureTestRenderer void}, opacity = 0.5, "
                                                          "generator = => 'TextureTestGenerator void}", "test");
    ASSERT_NE (state, nullptr);

    std::unique_ptr<TextureLayer> layer (makeAs<TextureLayer> ("TextureLayer"));
    EXPECT_TRUE (zek::loadObjectFromState (*layer, context, state, false));

    // The generator was read first: the older lists moved into it.
    auto* loaded = layer->getGenerator();
    ASSERT_NE (loaded, nullptr);
    ASSERT_EQ (loaded->tools.getNumElements(), 2);
    // Loading keeps the stored order, so "a" stays first, unlike tools set on a live layer, which
    // arrive reversed.
    EXPECT_EQ (dynamic_cast<DescriptionTool&> (*loaded->tools.getElement (0)).author.get(), "a");
    EXPECT_TRUE (layer->tools.isEmpty());
    EXPECT_NE (dynamic_cast<TextureTestRenderer*> (layer->getRenderer()), nullptr) << "one stored renderer is the renderer";
}

} // namespace
} // namespace palvo

namespace palvo
{
namespace
{

/** A texture layer loaded from text. */
std::unique_ptr<TextureLayer> loadTextureLayer (const juce::String& text)
{
    // Declared before the context, which writes its messages here. The checks below print them, so
    // a text that fails to load says why.
    juce::String reported;
    zek::ToStringExecutionContext context (reported);
    auto state = zek::State::readFromText (context, text, "TextureLayerTests");
    // EXPECT instead of ASSERT, because a fatal assertion needs a function that returns void and
    // this one returns the layer.
    EXPECT_NE (state.get(), nullptr) << reported;
    std::unique_ptr<TextureLayer> layer (dynamic_cast<TextureLayer*> (zek::findClass ("TextureLayer")->createObject()));
    zek::ObjectImporter importer (context, state, false);
    EXPECT_TRUE (importer.importObject (*layer)) << reported;
    return layer;
}

TEST_F (PalvoSDKTextureLayerTest, OlderLayersLoadTheirListsOfRenderersAndTheirOpacity)
{
    // Two stored renderers become a group of both.
    auto grouped = loadTextureLayer ("{generator = => 'TestPatternTextureGenerator void, "
                                     "renderers={=> 'SingleTextureRenderer {opacity=0.25}, => 'SingleTextureRenderer void}}");
    auto* group = dynamic_cast<GroupTextureRenderer*> (grouped->getRenderer());
    ASSERT_NE (group, nullptr);
    ASSERT_EQ (group->renderers.getNumElements(), 2);
    EXPECT_NE (dynamic_cast<SingleTextureRenderer*> (group->renderers.getElement (0)), nullptr);
    // The text gives the layer no opacity, so the stored 0.25 has to come through unchanged inside
    // the group.
    EXPECT_DOUBLE_EQ (group->renderers.getTypedElement (0)->opacity.getValue(), 0.25);

    // One stored renderer is the renderer, and the modifiers it kept move to the generator.
    auto single = loadTextureLayer ("{generator = => 'TestPatternTextureGenerator void, "
                                    "renderers={=> 'SingleTextureRenderer {modifiers={=> 'TextureTestModifier void}}}}");
    // This local hides the fixture's renderer, which is null here because makeLayer() isn't
    // called.
    auto* renderer = dynamic_cast<SingleTextureRenderer*> (single->getRenderer());
    ASSERT_NE (renderer, nullptr);
    // The modifier is moved, not copied: the renderer's list is empty and the generator's holds
    // one.
    EXPECT_TRUE (renderer->modifiers.isEmpty());
    ASSERT_EQ (single->getGenerator()->modifiers.getNumElements(), 1);
    EXPECT_NE (dynamic_cast<TextureTestModifier*> (single->getGenerator()->modifiers.getElement (0)), nullptr);

    // A layer's opacity multiplies its renderer's, clamped to [0, 1].
    struct Case { const char* text; double opacity; };
    // Worked through: 0.5 × 0.8 gives 0.4; 3.0 × 1.0 would be 3.0 and is limited to 1.0; without
    // an opacity on the layer the renderer's 0.8 stays. None of the texts has a generator, so the
    // opacity moves without one.
    const Case cases[] =
    {
        { "{opacity=0.5, renderer = => 'SingleTextureRenderer {opacity=0.8}}", 0.4 },
        { "{opacity=3.0, renderer = => 'SingleTextureRenderer {opacity=1.0}}", 1.0 },
        { "{renderer = => 'SingleTextureRenderer {opacity=0.8}}", 0.8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto layer = loadTextureLayer (c.text);
        ASSERT_NE (layer->getRenderer(), nullptr);
        // Compared with a tolerance, because a product such as 0.5 × 0.8 need not equal the
        // literal 0.4 to the last bit.
        EXPECT_NEAR (layer->getRenderer()->opacity.getValue(), c.opacity, 1.0e-9);
    }
}

} // namespace
} // namespace palvo
