// A pipeline renderer over a scene: its channel walk, its rasterizers rendered on demand or every
// frame, as they ask and when their count moved, the picture their post-processing makes of their
// frame buffer, the frame buffers it gives back, and the hooks through which the engine reaches it.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/ProjectServices.h"
#include "PalvoSDK/Layer/Scene.h"
#include "Zek/Atomic/Integer.h"

namespace palvo
{
namespace
{

/** A layer that records the pipeline renderer current while the channel walk draws it. */
class PipelineTestLayer : public layertest::TestLayer
{
public:
    void render (GraphicsRenderer& renderer, LayerInterpreter& interpreter) override
    {
        currentRenderer = PipelineRenderer::getCurrent();
        TestLayer::render (renderer, interpreter);
    }

    PipelineRenderer* currentRenderer = nullptr;
};

class PipelineTestLayerClass : public zek::CppClassOf<PipelineTestLayer, PipelineTestLayerClass>
{ public: PipelineTestLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

/** A rasterizer that counts its passes, uses a depth target when told, has a variable of its own
    and shows a picture of its own once it is handed the one rendered. */
class PipelineTestRasterizer : public VideoRasterizer
{
public:
    PipelineTestRasterizer()                                { level.setParent (this); }

    zek::Integer level;

    bool renderContent (PipelineRenderer*, GraphicsRenderer&) override  { ++passes; return true; }
    bool usesDepthBuffer() override                         { return depth; }

    Texture* postProcessOutput (Texture* texture, DepthMap* depthMap) override
    {
        handed = texture;
        handedDepth = depthMap;
        return &shown;
    }

    int passes = 0;
    bool depth = false;
    Texture* handed = nullptr;
    DepthMap* handedDepth = nullptr;
    UniformTexture shown;
};

class PipelineTestRasterizerClass : public zek::CppClassOf<PipelineTestRasterizer, PipelineTestRasterizerClass>
{ public: PipelineTestRasterizerClass() : CppClassOf ({ "VideoRasterizer", false, {}, { ZEK_VARIABLE (PipelineTestRasterizer, level, "Integer", false) } }) {} };

class PalvoSDKPipelineRendererGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        scene.reset (make<Scene> ("Scene"));
        layer = make<PipelineTestLayer> ("PipelineTestLayer");
        scene->layers.append (layer, true);
        map.reset (make<ContentMap> ("ContentMap"));
        map->rasterizer.resolution.setSize (32, 16);
    }

    void TearDown() override
    {
        renderer.reset();
        map.reset();
        scene.reset();
        LayerGpuTest::TearDown();
    }

    const enginetest::ScopedTestClasses pipelineClasses { "PipelineRendererTests",
        { zek::registerClass<PipelineTestLayerClass> ("PipelineTestLayer"),
          zek::registerClass<PipelineTestRasterizerClass> ("PipelineTestRasterizer") } };

    std::unique_ptr<Scene> scene;
    PipelineTestLayer* layer = nullptr;
    std::unique_ptr<ContentMap> map;
    std::unique_ptr<PipelineRenderer> renderer;
};

TEST_F (PalvoSDKPipelineRendererGpuTest, EachFrameTheRootIsWalkedForTheChannelsWithTheRendererCurrent)
{
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    EXPECT_EQ (renderer->getLastFrame(), -1);
    renderer->processFrame (7, false);

    EXPECT_EQ (renderer->getLastFrame(), 7);
    EXPECT_EQ (layer->draws, 1);
    EXPECT_TRUE (layer->fillsChannels);
    EXPECT_EQ (layer->currentRenderer, renderer.get());
    EXPECT_EQ (PipelineRenderer::getCurrent(), nullptr) << "only during the walk";

    // Without its root the walk is skipped; the frame still counts.
    scene.reset();
    renderer->processFrame (8, false);
    EXPECT_EQ (renderer->getLastFrame(), 8);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, AContentMapIsRenderedOnceAFrameThroughTheSceneAndItsBufferGoesAfterThirtyIdleFrames)
{
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);

    auto* output = renderer->getRasterizerOutput (map->rasterizer, false);
    ASSERT_NE (output, nullptr);
    ASSERT_NE (output->getFrameBuffer(), nullptr);
    EXPECT_EQ (output->getResolution(), glm::ivec2 (32, 16));
    // The picture leaves through the map's opacity and its signal monitor (which shows nothing
    // without an engine).
    renderer->getRasterizerTexture (map->rasterizer);
    EXPECT_EQ (map->rasterizer.getOpacityTexture().texture.get(), output->getFirstOutputTexture());
    EXPECT_EQ (layer->rasterizerSeen, &map->rasterizer) << "the map's pass walks the scene with its interpreter";
    const auto drawsAfterRender = layer->draws;

    // Asked again in the same frame: not rendered again.
    renderer->getRasterizerOutput (map->rasterizer, false);
    EXPECT_EQ (layer->draws, drawsAfterRender);

    for (juce::int64 frame = 2; frame <= 1 + PipelineRenderer::framesBeforeRelease; ++frame)
        renderer->processFrame (frame, false);

    EXPECT_NE (output->getFrameBuffer(), nullptr) << "30 frames unused: kept";
    renderer->processFrame (2 + PipelineRenderer::framesBeforeRelease, false);
    EXPECT_EQ (output->getFrameBuffer(), nullptr) << "31 frames unused: given back";

    // An inactive rasterizer gives nothing.
    map->rasterizer.activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (renderer->getRasterizerOutput (map->rasterizer, false), nullptr);
    EXPECT_EQ (renderer->getRasterizerTexture (map->rasterizer), nullptr);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, ARasterizerIsRenderedAsItAsksAgainWhenItsCountMovedAndHandsWhatItsPostProcessingMakes)
{
    // The rasterizer's count is computed once a frame of the engine it works for.
    makeRenderingServiceCurrent();
    auto* engine = new Engine();
    service->engineSpace.setRootObject (engine, true);
    auto* rasterizer = make<PipelineTestRasterizer> ("PipelineTestRasterizer");
    ASSERT_NE (rasterizer, nullptr);
    service->dataSpace.setRootObject (rasterizer, true);
    rasterizer->attachToEngine (engine, false);
    auto nextFrame = [&frame = engine->renderingContext.frameInformation] { frame.number.setValue (frame.number.getValue() + 1); };
    rasterizer->resolution.setSize (16, 8);
    rasterizer->depth = true;
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);

    auto* output = renderer->getRasterizerOutput (*rasterizer, false);
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (rasterizer->passes, 1);
    EXPECT_NE (output->getDepthMap().getPixelBuffer(), nullptr) << "a depth target, as the rasterizer asks";

    // What goes on is what the rasterizer makes of the picture and depth rendered for it.
    EXPECT_EQ (renderer->getRasterizerTexture (*rasterizer), &rasterizer->shown);
    EXPECT_EQ (rasterizer->handed, output->getFirstOutputTexture());
    EXPECT_EQ (rasterizer->handedDepth, &output->getDepthMap());

    // A frame in which nothing changed renders nothing; a variable of the rasterizer's own kind
    // moves its count, and the next frame renders it again.
    nextFrame();
    renderer->processFrame (2, false);
    renderer->getRasterizerOutput (*rasterizer, false);
    EXPECT_EQ (rasterizer->passes, 1);
    rasterizer->level.setValue (3);
    nextFrame();
    renderer->processFrame (3, false);
    renderer->getRasterizerOutput (*rasterizer, false);
    EXPECT_EQ (rasterizer->passes, 2);

    renderer.reset();
    service->dataSpace.clear();
    service->engineSpace.clear();
}

TEST_F (PalvoSDKPipelineRendererGpuTest, AProcessorAskingForPrePassRenderingIsRenderedEveryFrame)
{
    std::unique_ptr<ProcessorCompo> processor (make<ProcessorCompo> ("ProcessorCompo"));
    processor->rasterizer.resolution.setSize (16, 16);
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);
    auto* output = renderer->getRasterizerOutput (processor->rasterizer, false);
    ASSERT_NE (output, nullptr);

    processor->prepassRendering.setValue (true);

    for (juce::int64 frame = 2; frame <= 40; ++frame)
    {
        renderer->processFrame (frame, false);
        EXPECT_EQ (output->getLastUsedFrame(), frame);
    }

    EXPECT_NE (output->getFrameBuffer(), nullptr);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, TheProjectHookMakesARendererOfTheMasterScene)
{
    std::unique_ptr<Project> project (make<Project> ("Project"));
    auto* inMaster = make<PipelineTestLayer> ("PipelineTestLayer");
    project->masterScene.layers.append (inMaster, true);

    auto* create = projectservices::createPipelineRenderer.get();
    ASSERT_NE (create, nullptr);
    zek::Object notAProject;
    EXPECT_EQ (create (*gpu->context, *project, notAProject), nullptr);

    auto made = create (*gpu->context, *project, *project);
    ASSERT_NE (made, nullptr);
    made->processFrame (3, false);
    EXPECT_EQ (inMaster->draws, 1);
    EXPECT_TRUE (inMaster->fillsChannels);

    // The project's own renderer is its master scene's, which the scene makes at its preload: none
    // before, none for what is not a project.
    EXPECT_EQ (projectservices::getPipelineRenderer.callOr (nullptr, *project), nullptr);
    EXPECT_EQ (projectservices::getPipelineRenderer.callOr (nullptr, notAProject), nullptr);
}

//==============================================================================
class PalvoSDKPipelineHooksTest : public test::SdkObjectModelTest {};

TEST_F (PalvoSDKPipelineHooksTest, WhileTheLibrariesAreThereTheyLendTheirHooksAndWithoutThemEveryHookFallsBack)
{
    EXPECT_NE (projectservices::createPipelineRenderer.get(), nullptr);
    EXPECT_NE (projectservices::getPipelineRenderer.get(), nullptr);
    EXPECT_NE (layerservices::generateTexture.get(), nullptr);
    EXPECT_NE (layerservices::getCanvasSize.get(), nullptr);
    EXPECT_NE (layerservices::getRenderingGamma.get(), nullptr);

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    topLevel->removeLibrary ("PalvoSDK");
    EXPECT_EQ (projectservices::createPipelineRenderer.get(), nullptr);
    EXPECT_EQ (projectservices::getPipelineRenderer.get(), nullptr);
    EXPECT_EQ (layerservices::generateTexture.get(), nullptr);
    EXPECT_EQ (layerservices::getCanvasSize.get(), nullptr);
    EXPECT_EQ (layerservices::getRenderingGamma.get(), nullptr);
    zek::Object anything;
    EXPECT_EQ (layerservices::getRenderingGamma.callOr (2.2, anything), 2.2);

    topLevel->addLibrary (std::make_unique<PalvoSDKLibrary>());
}

} // namespace
} // namespace palvo
