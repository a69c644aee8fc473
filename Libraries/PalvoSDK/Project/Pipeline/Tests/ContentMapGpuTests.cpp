// A content map of a project rendered by a pipeline renderer of its master scene on a real context:
// the pass keeps a depth target only when the scene asks for one, and the camera the map follows
// reaches the frame metadata while the pass draws.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/HelperRecord.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"
#include "PalvoSDK/Project/Project.h"

namespace palvo
{
namespace
{

// Builds a project whose master scene holds one test layer and whose pipeline holds one 32 × 16
// content map, then renders that map through a pipeline renderer made for the scene. Most tests
// step the renderer with processFrame under a new frame number and then ask for the rasterizer's
// output or texture; one calls the pass's renderContent directly. Results are judged by the
// layer's counters, the rasterizer's metadata and the identity of the textures, not by pixels. The
// layer and map pointers reach into the project, which the fixture holds until a test hands it to
// the rendering service.
class PalvoSDKContentMapGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        project.reset (make<Project> ("Project"));
        ASSERT_NE (project, nullptr);
        layer = make<layertest::TestLayer> ("LayerTestLayer");
        ASSERT_NE (layer, nullptr);
        project->masterScene.layers.append (layer, true);
        map = make<ContentMap> ("ContentMap");
        ASSERT_NE (map, nullptr);
        map->rasterizer.resolution.setSize (32, 16);
        project->pipeline.contentMaps.append (map, true);
        // The renderer gets the raw address of the master scene. Handing the project to the
        // service later moves only its ownership, so that address stays good.
        renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), &project->masterScene);
    }

    /** Makes the project part of a rendering service's engine (the service owns them from then on). */
    Engine& attachProjectToEngine()
    {
        // Has to come first, as the next lines dereference the service.
        makeRenderingServiceCurrent();
        auto* engine = new Engine();
        service->engineSpace.setRootObject (engine, true);
        // Releasing empties the fixture's pointer, so TearDown's reset does nothing and the
        // project is not deleted twice. From here on a test reaches the project's parts through
        // map and layer, since project is null.
        auto* held = project.release();
        service->dataSpace.setRootObject (held, true);
        held->attachToEngine (engine, false);
        return *engine;
    }

    void TearDown() override
    {
        // The renderer goes before the project because it was built on a pointer to the project's
        // scene, and before the base TearDown because it was built on the GPU context.
        renderer.reset();
        project.reset();

        if (service != nullptr)
        {
            // The project was attached to the engine, so it is cleared while the engine still
            // exists.
            service->dataSpace.clear();
            service->engineSpace.clear();
        }

        LayerGpuTest::TearDown();
    }

    std::unique_ptr<Project> project;
    layertest::TestLayer* layer = nullptr;
    ContentMap* map = nullptr;
    std::unique_ptr<PipelineRenderer> renderer;
};

TEST_F (PalvoSDKContentMapGpuTest, ThePassKeepsADepthTargetOnlyWhenTheSceneAsksForOne)
{
    renderer->processFrame (1, false);
    auto* output = renderer->renderRasterizer (map->rasterizer, false);
    ASSERT_NE (output, nullptr);
    ASSERT_NE (output->getFrameBuffer(), nullptr);
    EXPECT_EQ (output->getDepthMap().getPixelBuffer(), nullptr);
    // Shows that the missing depth target follows from the layer's answer and not from a scene
    // that was never asked.
    EXPECT_GT (layer->depthQuestions, 0) << "the scene's layers were asked";

    layer->depth = true;
    EXPECT_TRUE (map->rasterizer.usesDepthBuffer());
    renderer->processFrame (2, false);
    // The output is fetched again rather than reused, so the check looks at what the second
    // frame's pass gave.
    output = renderer->renderRasterizer (map->rasterizer, false);
    ASSERT_NE (output, nullptr);
    EXPECT_NE (output->getDepthMap().getPixelBuffer(), nullptr);
    EXPECT_EQ (layer->rasterizerSeen, &map->rasterizer) << "the scene was drawn for the map";
}

TEST_F (PalvoSDKContentMapGpuTest, TheCameraTheMapFollowsReachesTheMetadataWhileThePassDraws)
{
    std::unique_ptr<AffineCamera> camera (make<AffineCamera> ("AffineCamera"));
    ASSERT_NE (camera, nullptr);
    camera->cameraId.setValue (5);
    // The test owns the camera, which dies when the body ends, before TearDown destroys the map.
    // The map's pointer is therefore set back to null on the last line.
    map->currentCamera.set (camera.get(), true);
    map->additionalOversize.enabled.setValue (true);
    // The cast is to a reference, so a value of another type throws std::bad_cast instead of being
    // written through.
    dynamic_cast<zek::Real&> (*map->additionalOversize.getValue()).setValue (1.0);
    // Starting from 0 proves that the 5 found after rendering was written by the frame and was not
    // there before.
    ASSERT_EQ (map->rasterizer.metadata.cameraId.getValue(), 0);

    renderer->processFrame (1, false);
    ASSERT_NE (renderer->renderRasterizer (map->rasterizer, false), nullptr);

    const auto& metadata = map->rasterizer.metadata;
    EXPECT_EQ (metadata.cameraId.getValue(), 5);
    EXPECT_EQ (metadata.projectionMatrix.getMatrix(), map->applyOversize (camera->getProjectionMatrix()));
    // Without this, the comparison above would also hold if applyOversize returned the matrix
    // unchanged.
    EXPECT_NE (metadata.projectionMatrix.getMatrix(), camera->getProjectionMatrix()) << "widened by the oversize";
    map->currentCamera.set (nullptr, true);
}

TEST_F (PalvoSDKContentMapGpuTest, ThePassRegistersTheAreasAsHelpersOnlyWhenTheRendererRecordsThem)
{
    auto* sub = new ContentArea();
    map->rootArea.areas.append (sub, true);
    auto* inactive = new ContentArea();
    inactive->activation.setValue (zek::ActivationState::inactive);
    map->rootArea.areas.append (inactive, true);
    auto graphicsRenderer = ConcreteGraphicsRenderer::create (*gpu->context);
    ASSERT_NE (graphicsRenderer, nullptr);

    auto registered = [&]
    {
        std::vector<Element*> elements;

        for (const auto& record : graphicsRenderer->getHelpers())
            elements.push_back (record.getElement());

        return elements;
    };

    graphicsRenderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
    EXPECT_TRUE (map->rasterizer.renderContent (renderer.get(), *graphicsRenderer));
    EXPECT_TRUE (registered().empty());

    graphicsRenderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::always);
    EXPECT_TRUE (map->rasterizer.renderContent (renderer.get(), *graphicsRenderer));
    // Comparing the whole list fixes the order, root area before its child, and fails on a
    // duplicate as well as on the inactive area turning up.
    EXPECT_EQ (registered(), (std::vector<Element*> { &map->rootArea, sub }));

    // A rasterizer of no map draws nothing and says so.
    ContentMapVideoRasterizer alone;
    // Counted only now, because the two passes above may have drawn the layer already.
    const auto draws = layer->draws;
    EXPECT_FALSE (alone.renderContent (renderer.get(), *graphicsRenderer));
    EXPECT_EQ (layer->draws, draws);
}

TEST_F (PalvoSDKContentMapGpuTest, AnUnchangedMapKeepsItsPictureAndItsCameraMovingRendersItAgain)
{
    // Change counts are taken once a frame of the engine the project works for.
    auto& frame = attachProjectToEngine().renderingContext.frameInformation;
    std::unique_ptr<AffineCamera> camera (make<AffineCamera> ("AffineCamera"));
    ASSERT_NE (camera, nullptr);
    map->currentCamera.set (camera.get(), true);

    // Runs one frame in a fixed order: the number is set first, so that preUpdate and processFrame
    // both work under it, and the map is asked for its picture last.
    auto renderFrame = [&] (int number)
    {
        frame.number.setValue (number);
        map->preUpdate (frame);
        renderer->processFrame (number, false);
        return renderer->renderRasterizer (map->rasterizer, false);
    };

    // The first frames settle what the first pass set up.
    ASSERT_NE (renderFrame (1), nullptr);
    renderFrame (2);
    const auto drawn = layer->draws;
    const auto viewBefore = map->rasterizer.metadata.viewMatrix.getMatrix();

    // Each frame the channel walk draws the scene once; a pass of the map would be one more.
    for (int number = 3; number <= 5; ++number)
        renderFrame (number);

    // Frames 3, 4 and 5 add one draw each. Had the map rendered in each of them too, the count
    // would be drawn + 6.
    EXPECT_EQ (layer->draws, drawn + 3) << "nothing changed: the picture is kept";
    EXPECT_FALSE (map->frameProfileRendered.getValue());

    ASSERT_NE (camera->placement.get(), nullptr);
    camera->placement->setPosition (glm::vec3 (0.0f, 0.0f, 4.0f));
    renderFrame (6);
    // Frame 6 adds two draws to the three before it: one from the channel walk and one from the
    // map's pass.
    EXPECT_EQ (layer->draws, drawn + 5) << "the camera moved: drawn again";
    EXPECT_NE (map->rasterizer.metadata.viewMatrix.getMatrix(), viewBefore);

    map->currentCamera.set (nullptr, true);
}

TEST_F (PalvoSDKContentMapGpuTest, ThePictureLeavesThroughTheMapsSignalMonitor)
{
    auto& frame = attachProjectToEngine().renderingContext.frameInformation;
    frame.number.setValue (1);
    renderer->processFrame (1, false);
    // The addresses are compared, so this tells which texture is handed out and not what it shows.
    EXPECT_EQ (renderer->getRasterizerTexture (map->rasterizer), &map->rasterizer.getOpacityTexture())
        << "the content signal: the faded picture";

    // The monitor's mode is part of the map: the next frame renders it again.
    map->signalMonitor.signalMode.setValue (VideoSignalMode::black);
    frame.number.setValue (2);
    renderer->processFrame (2, false);
    EXPECT_EQ (renderer->getRasterizerTexture (map->rasterizer), &map->signalMonitor.getSignalTexture());
}

TEST_F (PalvoSDKContentMapGpuTest, ASourceHandsOutTheMapsPictureWithItsResolutionAndGamma)
{
    auto& frame = attachProjectToEngine().renderingContext.frameInformation;
    map->rasterizer.quality.gammaValue.setValue (1.8);
    frame.number.setValue (1);
    renderer->processFrame (1, false);

    // Without a target, or with one of another kind, nothing comes and the outputs stay.
    PipelineSourceWeakPointer source;
    // No real resolution or gamma is -1, so a value still at -1 shows that the call left it alone.
    glm::vec2 resolution (-1.0f);
    double gamma = -1.0;
    EXPECT_EQ (source.getSourceTexture (*renderer, false, resolution, gamma), nullptr);
    source.set (layer, false);
    EXPECT_EQ (source.getSourceTexture (*renderer, false, resolution, gamma), nullptr);
    EXPECT_EQ (resolution, glm::vec2 (-1.0f));
    EXPECT_EQ (gamma, -1.0);

    source.set (&map->rasterizer, false);
    auto* picture = source.getSourceTexture (*renderer, false, resolution, gamma);
    EXPECT_EQ (picture, &map->rasterizer.getOpacityTexture());
    EXPECT_EQ (resolution, glm::vec2 (32.0f, 16.0f));
    EXPECT_EQ (gamma, 1.8);
    auto* pixelized = source.getSourceTexture (*renderer, true);
    EXPECT_NE (pixelized, nullptr);
    EXPECT_NE (pixelized, picture) << "the pixelized form on request";

    // An area gives its own texture, its canvas resolution and the gamma of its map.
    auto* area = new ContentArea();
    area->label.set ("Half");
    map->rootArea.areas.append (area, true);
    source.set (area, false);
    // Both outputs are reset so that the rasterizer's earlier 32 × 16 and 1.8 can't pass for the
    // area's answer.
    resolution = glm::vec2 (-1.0f);
    gamma = -1.0;
    auto* areaPicture = source.getSourceTexture (*renderer, false, resolution, gamma);
    EXPECT_NE (areaPicture, nullptr);
    EXPECT_EQ (areaPicture, area->getTexture (*renderer, false));
    EXPECT_EQ (resolution, area->getResolution());
    EXPECT_EQ (gamma, 1.8);
}

} // namespace
} // namespace palvo
