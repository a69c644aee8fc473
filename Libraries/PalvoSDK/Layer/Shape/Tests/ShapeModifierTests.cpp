// Shape modifiers inside a shape layer: before each frame the layer tells its generator's modifiers
// that they work for it, and the modifiers rework the list the renderer is given.

#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGeneratorTestClasses.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"

namespace palvo
{
namespace
{

// Renders one shape layer and checks which shape modifiers learn of it and which take part. The
// layer's preUpdate hands the layer to its generator's modifiers as their target element, and a
// CompoLayerInterpreter then draws the layer, which makes the generator's list pass through the
// active modifier on its way to the recording renderer. The fixture holds what a test has to
// supply for that: the registered test classes, a spy graphics renderer and a rasterizer.
class PalvoSDKShapeModifierTest : public layertest::LayerTest
{
protected:
    const enginetest::ScopedTestClasses shapeClasses { "ShapeModifierTests", test::shapeGeneratorTestRegistrations() };
    layertest::SpyGraphicsRenderer graphics;
    CompoVideoRasterizer rasterizer;
};

TEST_F (PalvoSDKShapeModifierTest, TheLayerMakesItselfTheTargetOfEveryModifierOfItsGenerator)
{
    std::unique_ptr<ShapeLayer> layer (make<ShapeLayer> ("ShapeLayer"));
    ASSERT_NE (layer, nullptr);
    auto* circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
    auto* recorder = make<test::ShapeTestRecordingRenderer> ("ShapeTestRecordingRenderer");
    auto* active = make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier");
    auto* inactive = make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier");
    ASSERT_TRUE (circle != nullptr && recorder != nullptr && active != nullptr && inactive != nullptr);
    test::setTestCircle (*circle, { 0.5f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f });
    // An inactive modifier sits beside an active one so that two things are told apart: being
    // given a target, which both are, and reworking the list, which this one must not do.
    inactive->activation.setValue (zek::ActivationState::inactive);
    circle->modifiers.append (active, false);
    circle->modifiers.append (inactive, false);
    layer->setGenerator (circle);
    layer->setRenderer (recorder);
    std::vector<test::ShapeTestRecordingRenderer::Call> calls;
    recorder->calls = &calls;

    // Appending a modifier and setting the generator give it no target yet; it has to come from
    // preUpdate, so this check must stay ahead of that call.
    EXPECT_EQ (active->getTargetElement(), nullptr);
    FrameInformation frame;
    layer->preUpdate (frame);
    CompoLayerInterpreter interpreter (&rasterizer, nullptr, true);
    renderLayer (interpreter, graphics, *layer);

    EXPECT_EQ (active->getTargetElement(), layer.get());
    EXPECT_EQ (inactive->getTargetElement(), layer.get()) << "active or not";
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].numShapes, 1);
    EXPECT_FALSE (active->contexts.empty()) << "the renderer's list went through the active modifier";
    EXPECT_TRUE (inactive->contexts.empty());
}

} // namespace
} // namespace palvo
