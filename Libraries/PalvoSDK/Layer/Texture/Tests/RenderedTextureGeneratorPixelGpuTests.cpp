// A generator that renders into a frame buffer of its own, on llvmpipe: one pass per change of its
// change count however often it is asked, the pass's pixels, nothing without a resolution.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/RenderedTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "Zek/Network/Service.h"

namespace palvo
{
namespace
{

/** Clears its pass to `clear` and draws `texture` over the left half; counts its passes and records
    the camera the pass was given (clearing drops it). */
class RenderedTestGenerator : public RenderedTextureGenerator
{
public:
    // The texture is a plain member, so it has to be given its parent by hand.
    RenderedTestGenerator()                                         { texture.setParent (this); }

    void prepareFrameBuffer (FrameBufferRenderer& renderer) override
    {
        ++prepared;
        auto& graphicsRenderer = *renderer.getGraphicsRenderer();
        // Camera and matrices have to be read before bindAndClear below, or the test would see the
        // state after clearing.
        cameraSeen = graphicsRenderer.getCamera();
        projectionSeen = graphicsRenderer.getProjectionMatrix();
        viewSeen = graphicsRenderer.getViewMatrix();
        renderer.bindAndClear ({ clear.r, clear.g, clear.b, clear.a }, false);
    }

    void renderContent (GraphicsRenderer& renderer) override
    {
        ++rendered;
        // Pushed and popped as a pair, so the renderer gets back the blending mode it had. The
        // texture is opaque, so under normal blending it replaces the clear colour.
        renderer.pushBlendingMode (GraphicsRenderer::normalBlending);
        renderer.renderTexture (&texture, 1.0);
        renderer.popBlendingMode();
    }

    // Opaque blue over the opaque red of clear: a pixel that the drawing missed would stay red.
    UniformTexture texture { 0.0, 0.0, 1.0, 1.0 };
    glm::vec4 clear { 1.0f, 0.0f, 0.0f, 1.0f };
    // Counted separately, so that a pass which clears without drawing, or draws without clearing,
    // would show.
    int prepared = 0, rendered = 0;
    Camera* cameraSeen = nullptr;
    glm::mat4 projectionSeen { 1.0f }, viewSeen { 1.0f };
};

class RenderedTestGeneratorClass : public zek::CppClassOf<RenderedTestGenerator, RenderedTestGeneratorClass>
{ public: RenderedTestGeneratorClass() : CppClassOf ({ "RenderedTextureGenerator", false, {}, {} }) {} };

class PalvoSDKRenderedTextureGeneratorPixelGpuTest : public layertest::LayerGpuTest
{
protected:
    void TearDown() override
    {
        // The generator's frame buffer renderer was set up on the test's context, so it must go
        // before the base class tears down.
        generator.reset();
        LayerGpuTest::TearDown();
    }

    /** A generator of size × size drawing on the test's context. */
    RenderedTestGenerator& makeGenerator (int size)
    {
        // Deletes the generator of an earlier call, so a reference returned before is no longer
        // valid.
        generator.reset (make<RenderedTestGenerator> ("RenderedTestGenerator"));
        generator->resolution.setPixelSize (size, size);
        generator->frameBufferRenderer.initialize (gpu->context.get(), generator.get(), "RenderedTest", false);
        generator->frameBufferRenderer.getGraphicsRenderer()->setStandardResources (resources.get());
        return *generator;
    }

    // Empty until makeGenerator is called, and emptied again in TearDown.
    std::unique_ptr<RenderedTestGenerator> generator;

    // Destroyed before the generator pointer, being declared after it. TearDown has already
    // emptied that pointer, so no object outlives its class.
    const enginetest::ScopedTestClasses renderedClasses { "RenderedTextureGeneratorPixelGpuTests",
        { zek::registerClass<RenderedTestGeneratorClass> ("RenderedTestGenerator") } };
};

TEST_F (PalvoSDKRenderedTextureGeneratorPixelGpuTest, AskedTwiceInAFrameItRendersOnceAndHandsOutTheSameTexture)
{
    RenderingService service { "rendering", { true, {} } };
    // Makes the service current until the end of the test. Declared after the service, it ends
    // before the service does.
    const zek::Service::ScopedCurrent onRendering { &service };
    auto* engine = new Engine();
    // The engine lives in its own space and the generator in the data space. The test keeps raw
    // pointers to both and deletes neither.
    service.engineSpace.setRootObject (engine, true);

    auto* rendered = make<RenderedTestGenerator> ("RenderedTestGenerator");
    service.dataSpace.setRootObject (rendered, true);
    // Ties the generator to the engine whose frame number is advanced below.
    rendered->attachToEngine (engine, false);
    rendered->resolution.setPixelSize (8, 8);
    rendered->frameBufferRenderer.initialize (gpu->context.get(), rendered, "RenderedTest", false);
    rendered->frameBufferRenderer.getGraphicsRenderer()->setStandardResources (resources.get());

    auto& frame = engine->renderingContext.frameInformation;
    // Advances the frame by hand, so the test decides which requests fall into the same frame.
    auto nextFrame = [&frame] { frame.number.setValue (frame.number.getValue() + 1); };

    nextFrame();
    // Separate results, so that the two requests can be compared by the texture each was handed.
    TextureGenerationResult first, second;
    ASSERT_TRUE (rendered->generate (first));
    ASSERT_TRUE (rendered->generate (second));
    EXPECT_EQ (rendered->rendered, 1);
    EXPECT_EQ (rendered->prepared, 1);
    ASSERT_NE (first.texture, nullptr);
    EXPECT_EQ (second.texture, first.texture);
    EXPECT_EQ (rendered->frameBufferRenderer.getResolution(), glm::ivec2 (8, 8));

    // The pass drew the texture over the cleared frame buffer: all blue.
    const std::array<juce::uint8, 4> blue { 0, 0, 255, 255 };
    const auto pixels = readPixels (rendered->frameBufferRenderer);
    // 8 × 8 pixels. Without this check an empty read would pass the loop below.
    ASSERT_EQ (pixels.size(), 64u);

    for (const auto& pixel : pixels)
        EXPECT_EQ (pixel, blue);

    // The next frame without a change renders nothing; a change renders again, once.
    nextFrame();
    TextureGenerationResult unchanged;
    ASSERT_TRUE (rendered->generate (unchanged));
    EXPECT_EQ (unchanged.texture, first.texture);
    EXPECT_EQ (rendered->rendered, 1);

    // A new size counts as a change. Two more requests in the next frame take the count from 1 to
    // 2, not to 3.
    rendered->resolution.setPixelSize (4, 4);
    nextFrame();
    TextureGenerationResult third, fourth;
    ASSERT_TRUE (rendered->generate (third));
    ASSERT_TRUE (rendered->generate (fourth));
    EXPECT_EQ (rendered->rendered, 2);
    EXPECT_EQ (rendered->frameBufferRenderer.getResolution(), glm::ivec2 (4, 4));

    // Unloaded, the frame buffer goes; the next request makes it again.
    rendered->unload();
    EXPECT_EQ (rendered->frameBufferRenderer.getFrameBuffer(), nullptr);
    TextureGenerationResult fifth;
    ASSERT_TRUE (rendered->generate (fifth));
    EXPECT_EQ (rendered->rendered, 3);
    // The data space goes first, so that the generator leaves while the engine it is attached to
    // still exists.
    service.dataSpace.clear();
    service.engineSpace.clear();
}

TEST_F (PalvoSDKRenderedTextureGeneratorPixelGpuTest, InsideACompoItRendersThroughTheCompoCameraAtTheCompoQuality)
{
    makeRenderingServiceCurrent();
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    // Expected further down in the generator's own rendering parameters, which take it from the
    // compo's quality.
    compo->rasterizer.quality.gammaValue.setValue (1.8);
    auto* layer = make<TextureLayer> ("TextureLayer");
    compo->layers.append (layer, true);
    auto* rendered = make<RenderedTestGenerator> ("RenderedTestGenerator");
    // Compo, layer and generator now form one chain of owners, by which the generator finds the
    // compo's camera and quality.
    layer->generator.set (rendered, true);
    rendered->resolution.setPixelSize (8, 8);
    rendered->frameBufferRenderer.initialize (gpu->context.get(), rendered, "RenderedTest", false);
    rendered->frameBufferRenderer.getGraphicsRenderer()->setStandardResources (resources.get());

    TextureGenerationResult result;
    // Asks for the texture directly, not through generate, so one call means one pass.
    ASSERT_TRUE (rendered->produceTexture (result));
    auto& camera = compo->getCurrentCamera();
    EXPECT_EQ (rendered->cameraSeen, &camera);
    EXPECT_EQ (rendered->projectionSeen, camera.getProjectionMatrix());
    // The view is the inverse of the camera's world matrix: it takes world coordinates into the
    // camera's.
    EXPECT_EQ (rendered->viewSeen, glm::inverse (camera.getWorldMatrix()));
    EXPECT_DOUBLE_EQ (rendered->renderingParameters.gammaValue.getValue(), 1.8);

    // Alone, it sees through no camera and renders with fresh parameters.
    auto& lone = makeGenerator (8);
    // Set beforehand to show that the pass replaces it: afterwards the value is that of newly made
    // parameters.
    lone.renderingParameters.gammaValue.setValue (1.8);
    ASSERT_TRUE (lone.produceTexture (result));
    EXPECT_EQ (lone.cameraSeen, nullptr);
    EXPECT_DOUBLE_EQ (lone.renderingParameters.gammaValue.getValue(), RenderingParameters().gammaValue.getValue());
}

TEST_F (PalvoSDKRenderedTextureGeneratorPixelGpuTest, WithoutAResolutionItRendersNothing)
{
    makeRenderingServiceCurrent();
    auto& rendered = makeGenerator (8);
    // The frame buffer renderer is already set up, so the empty size is the only thing left to
    // stop the pass.
    rendered.resolution.setPixelSize (0, 0);

    TextureGenerationResult result;
    EXPECT_FALSE (rendered.produceTexture (result));
    EXPECT_EQ (rendered.rendered, 0);
    // The request gives up before a frame buffer is made, not merely before drawing.
    EXPECT_EQ (rendered.frameBufferRenderer.getFrameBuffer(), nullptr);
}

} // namespace
} // namespace palvo
