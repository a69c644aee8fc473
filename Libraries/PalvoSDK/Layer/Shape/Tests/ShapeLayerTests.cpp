// The shape layer's draw: its generator's list handed to its renderer at opacity 1 and the identity,
// in the passes that draw 2D content only, with an active renderer and a generator; what a new
// layer holds, its name, its variables of the renderer, its change count, box and target element.

#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/PreloadLayerInterpreter.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeRendererTestClasses.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"

#include <functional>

namespace palvo
{
namespace
{

// Checks what a shape layer passes on when it is drawn, updated or asked for its properties. SetUp
// gives the layer a circle generator and a recording renderer that writes into the fixture's list
// of calls; draw() empties that list, draws the layer through one interpreter and returns what was
// recorded. The spy graphics renderer keeps the registered helpers across draws, so tests clear it
// before they compare. Later tests replace the generator or the renderer to look at the change
// count, the box and the order in which helpers register.
class PalvoSDKShapeLayerTest : public layertest::LayerTest
{
protected:
    void SetUp() override
    {
        layer.reset (make<ShapeLayer> ("ShapeLayer"));
        ASSERT_NE (layer, nullptr);
        auto* circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
        recorder = make<test::ShapeTestRecordingRenderer> ("ShapeTestRecordingRenderer");
        ASSERT_NE (circle, nullptr);
        ASSERT_NE (recorder, nullptr);
        test::setTestCircle (*circle, { 0.5f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f });
        layer->setGenerator (circle);
        layer->setRenderer (recorder);
        recorder->calls = &calls;
    }

    /** The calls of the renderer when the layer is drawn by interpreter. */
    std::vector<test::ShapeTestRecordingRenderer::Call> draw (LayerInterpreter& interpreter)
    {
        // The recorder appends to the fixture's list through a pointer, so without this the result
        // would include earlier draws. The caller gets a copy, which later draws leave alone.
        calls.clear();
        renderLayer (interpreter, graphics, *layer);
        return calls;
    }

    // Members are destroyed in reverse order, so being declared first keeps these classes
    // registered from before SetUp makes its objects until after the layer is destroyed.
    const enginetest::ScopedTestClasses shapeClasses { "ShapeLayerTests", test::shapeRendererTestRegistrations() };
    std::unique_ptr<ShapeLayer> layer;
    // The same renderer that SetUp hands to the layer, kept with its own type for access to what
    // it records. A test that gives the layer another renderer must not use this pointer
    // afterwards.
    test::ShapeTestRecordingRenderer* recorder = nullptr;
    std::vector<test::ShapeTestRecordingRenderer::Call> calls;
    layertest::SpyGraphicsRenderer graphics;
    CompoVideoRasterizer rasterizer;
};

TEST_F (PalvoSDKShapeLayerTest, OnlyPassesOf2dContentDrawTheGeneratorsListThroughTheRenderer)
{
    using Pure3d = Pure3dLayerInterpreter;
    // make is a factory, so each interpreter is built only when its case runs; draws says whether
    // that pass should reach the renderer.
    struct Case { const char* pass; std::function<std::unique_ptr<LayerInterpreter>()> make; bool draws; };
    const Case cases[] = {
        { "compo, 2D",      [this] { return std::make_unique<CompoLayerInterpreter> (&rasterizer, nullptr, true); },  true },
        { "preload",        [] { return std::make_unique<PreloadLayerInterpreter>(); },                              true },
        { "compo, 3D only", [this] { return std::make_unique<CompoLayerInterpreter> (&rasterizer, nullptr, false); }, false },
        { "pure 3D",        [] { return std::make_unique<Pure3d> (nullptr, Pure3d::Lights::use, Pure3d::NestedCompos::enter); }, false },
    };

    // The renderer's own opacity is what reaches its kind: the layer adds a factor of 1.
    recorder->opacity.setValue (0.5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pass);
        // The helpers of the previous case would otherwise still be in the list and break the
        // exact comparisons below.
        graphics.helpers.clear();
        // The interpreter is a temporary that lives until this statement ends, which is long
        // enough because draw returns recorded calls and not the interpreter.
        const auto drawn = draw (*c.make());

        if (c.draws)
        {
            // Has to be an assertion that stops the test, since the next lines read the first
            // element.
            ASSERT_EQ (drawn.size(), 1u);
            EXPECT_EQ (drawn[0].renderer, recorder);
            EXPECT_EQ (drawn[0].numShapes, 1);
            EXPECT_DOUBLE_EQ (drawn[0].opacity, 0.5);
            EXPECT_EQ (graphics.helpers, (std::vector<Element*> { layer.get(), recorder })) << "the layer's and the renderer's helpers are recorded";
        }
        else
        {
            EXPECT_TRUE (drawn.empty());
            EXPECT_TRUE (graphics.helpers.empty());
        }
    }
}

TEST_F (PalvoSDKShapeLayerTest, NothingIsDrawnWithoutAGeneratorOrWithAnInactiveRenderer)
{
    CompoLayerInterpreter twoDimensional (&rasterizer, nullptr, true);
    // The starting point: this layer does draw in this pass, so the empty results below come from
    // the one thing changed each time.
    ASSERT_EQ (draw (twoDimensional).size(), 1u);

    recorder->activation.setValue (zek::ActivationState::inactive);
    EXPECT_TRUE (draw (twoDimensional).empty());
    // Active again, so that the missing generator alone explains the next empty result.
    recorder->activation.setValue (zek::ActivationState::active);

    layer->setGenerator (nullptr);
    graphics.helpers.clear();
    EXPECT_TRUE (draw (twoDimensional).empty());
    EXPECT_EQ (graphics.helpers, std::vector<Element*> { layer.get() }) << "the helpers still are";
}

TEST_F (PalvoSDKShapeLayerTest, ANewLayerHasTheDefaultRendererNoGeneratorAndTheNameShape)
{
    // A layer of its own, because SetUp has already given the fixture's layer a generator and a
    // renderer.
    std::unique_ptr<ShapeLayer> fresh (make<ShapeLayer> ("ShapeLayer"));
    ASSERT_NE (fresh, nullptr);
    ASSERT_NE (fresh->getRenderer(), nullptr);
    EXPECT_EQ (fresh->getRenderer()->getClass(), zek::findClass (pluginClassNames::defaultShapeRenderer));
    EXPECT_EQ (fresh->getGenerator(), nullptr);
    EXPECT_EQ (fresh->getDefaultName(), "Shape");
    EXPECT_EQ (fresh->getBoundingBox().toMatrix(), Box2d (Box2d::Initial::unit).toMatrix()) << "without generator, the whole canvas";

    // Its opacity and blending mode are its renderer's.
    auto* renderer = dynamic_cast<AtomicShapeRenderer*> (fresh->getRenderer());
    ASSERT_NE (renderer, nullptr);
    // Addresses are compared, so the layer has to return the renderer's own variable and not a
    // copy with an equal value.
    EXPECT_EQ (fresh->findVariable ("opacity"), &renderer->opacity);
    EXPECT_EQ (fresh->findVariable ("blendingMode"), &renderer->blendingMode);
    // With the renderer gone the layer has no opacity of its own to fall back on, and the lookup
    // gives null.
    fresh->setRenderer (nullptr);
    EXPECT_EQ (fresh->findVariable ("opacity"), nullptr);

    // With a generator, the layer is named after it.
    auto* generator = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
    ASSERT_NE (generator, nullptr);
    generator->label.setValue ("Disc");
    fresh->setGenerator (generator);
    EXPECT_EQ (fresh->getDefaultName(), "Disc");
}

TEST_F (PalvoSDKShapeLayerTest, EveryReplacementOfTheGeneratorMovesTheChangeCountBy1664)
{
    // The part of the count that the generator pointer adds, beyond the layer's own and its parts'.
    const auto pointerPart = [this] { return layer->computeChangeCount() - layer->Layer::computeChangeCount(); };
    // SetUp has already set a generator once, so the count does not start at zero and only
    // differences from here mean anything.
    const auto before = pointerPart();

    layer->setGenerator (make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator"));
    EXPECT_EQ (pointerPart() - before, 1664);
    // Setting null counts as a replacement too: one generator, then null, then another make 3
    // steps, 3 * 1664 = 4992.
    layer->setGenerator (nullptr);
    layer->setGenerator (make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator"));
    EXPECT_EQ (pointerPart() - before, 3 * 1664);
}

TEST_F (PalvoSDKShapeLayerTest, TheBoxIsTheGeneratorsBoxThroughItsPlacement)
{
    auto* generator = make<test::ShapeTestBoxGenerator> ("ShapeTestBoxGenerator");
    ASSERT_NE (generator, nullptr);
    generator->box = Box2d::fromCorners ({ 0.25f, 0.0f }, { 0.75f, 0.5f });
    layer->setGenerator (generator);

    // At half the size, centred a quarter from the right edge: x 0.5 + (0.25 .. 0.75 - 0.5) / 2 + 0.25.
    setParametricPlacement (generator->placement, { 0.5f, 0.5f }, { 0.75f, 0.5f }, { 0.5f, 0.5f }, PlacementScaleKind::factors);
    const auto box = layer->getBoundingBox();
    EXPECT_NEAR (box.minimum.x, 0.625f, 1e-5f);
    EXPECT_NEAR (box.maximum.x, 0.875f, 1e-5f);
    // The y axis goes the same way: 0 .. 0.5 less the anchor 0.5 is -0.5 .. 0, halved -0.25 .. 0,
    // and moved to 0.5 it is 0.25 .. 0.5.
    EXPECT_NEAR (box.minimum.y, 0.25f, 1e-5f);
    EXPECT_NEAR (box.maximum.y, 0.5f, 1e-5f);

    // A default box is empty, and the placement still in force must not turn it into one with an
    // extent.
    generator->box = Box2d();
    EXPECT_TRUE (layer->getBoundingBox().isEmpty()) << "a generator without shapes covers nothing";
}

TEST_F (PalvoSDKShapeLayerTest, ThePreUpdateHandsTheLayerToTheRendererAndTheGeneratorRegistersHelpersWhenCollected)
{
    auto* renderer = make<test::ShapeTestDefaultRenderer> (pluginClassNames::defaultShapeRenderer);
    ASSERT_NE (renderer, nullptr);
    layer->setRenderer (renderer);
    FrameInformation frame;
    layer->preUpdate (frame);
    // The renderer has its target from preUpdate alone, as nothing has been drawn at this point.
    EXPECT_EQ (renderer->targets, std::vector<Element*> { layer.get() });

    // The generator's helpers join only in a pass that collects helpers.
    CompoLayerInterpreter twoDimensional (&rasterizer, nullptr, true);
    test::ShapeTestSpyRenderer spy;
    renderLayer (twoDimensional, spy, *layer);
    EXPECT_EQ (spy.helpers, (std::vector<Element*> { layer.get(), renderer }));

    spy.helpers.clear();
    spy.collecting = true;
    renderLayer (twoDimensional, spy, *layer);
    // The order matters: the generator registers after the layer and before the renderer.
    EXPECT_EQ (spy.helpers, (std::vector<Element*> { layer.get(), layer->getGenerator(), renderer }));

    // Without renderer the generator still registers, and nothing is drawn.
    spy.helpers.clear();
    // The draws above went through a renderer and may have left quads, which would hide whether
    // this draw adds one.
    spy.quads.clear();
    layer->setRenderer (nullptr);
    renderLayer (twoDimensional, spy, *layer);
    EXPECT_EQ (spy.helpers, (std::vector<Element*> { layer.get(), layer->getGenerator() }));
    EXPECT_TRUE (spy.quads.empty());
}

} // namespace
} // namespace palvo
