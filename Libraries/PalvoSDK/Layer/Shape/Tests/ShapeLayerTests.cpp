// The shape layer's draw: its generator's list handed to its renderer at opacity 1 and the identity,
// in the passes that draw 2D content only, with an active renderer and a generator.

#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/PreloadLayerInterpreter.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGeneratorTestClasses.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"

#include <functional>

namespace palvo
{
namespace
{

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
        calls.clear();
        renderLayer (interpreter, graphics, *layer);
        return calls;
    }

    const enginetest::ScopedTestClasses shapeClasses { "ShapeLayerTests", test::shapeGeneratorTestRegistrations() };
    std::unique_ptr<ShapeLayer> layer;
    test::ShapeTestRecordingRenderer* recorder = nullptr;
    std::vector<test::ShapeTestRecordingRenderer::Call> calls;
    layertest::SpyGraphicsRenderer graphics;
    CompoVideoRasterizer rasterizer;
};

TEST_F (PalvoSDKShapeLayerTest, OnlyPassesOf2dContentDrawTheGeneratorsListThroughTheRenderer)
{
    using Pure3d = Pure3dLayerInterpreter;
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
        graphics.helpers.clear();
        const auto drawn = draw (*c.make());

        if (c.draws)
        {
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
    ASSERT_EQ (draw (twoDimensional).size(), 1u);

    recorder->activation.setValue (zek::ActivationState::inactive);
    EXPECT_TRUE (draw (twoDimensional).empty());
    recorder->activation.setValue (zek::ActivationState::active);

    layer->setGenerator (nullptr);
    graphics.helpers.clear();
    EXPECT_TRUE (draw (twoDimensional).empty());
    EXPECT_EQ (graphics.helpers, std::vector<Element*> { layer.get() }) << "the helpers still are";
}

} // namespace
} // namespace palvo
