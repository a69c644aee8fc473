// A pipeline renderer over a scene: its channel walk, its rasterizers rendered on demand or every
// frame, as they ask and when their count moved, the picture their post-processing makes of their
// frame buffer, the frame buffers it gives back, and the hooks through which the engine reaches it.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Pipeline/VideoRasterizerInfo.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/ProjectServices.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Tests/ErrorsView.h"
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
        // Has to be recorded here, inside the draw: the current renderer is null again once
        // processFrame has returned.
        currentRenderer = PipelineRenderer::getCurrent();
        // Records the answer of the lookup from the element as well, which can find a renderer
        // through the project when none is current. The two are kept apart so tests can tell which
        // way gave the result.
        foundRenderer = findPipelineRenderer (*this);
        // Tests also read draws, fillsChannels and rasterizerSeen, which this override does not
        // set itself, so the call to the base has to stay.
        TestLayer::render (renderer, interpreter);
    }

    // Both are plain addresses kept for comparison after the walk. They own nothing and must not
    // be followed once the renderer is gone.
    PipelineRenderer* currentRenderer = nullptr;
    PipelineRenderer* foundRenderer = nullptr;
};

// Registers the layer as a kind of Layer without variables of its own. The fixture gives it the
// name under which make finds it.
class PipelineTestLayerClass : public zek::CppClassOf<PipelineTestLayer, PipelineTestLayerClass>
{ public: PipelineTestLayerClass() : CppClassOf ({ "Layer", false, {}, {} }) {} };

/** A rasterizer that counts its passes, uses a depth target when told, has a variable of its own
    and shows a picture of its own once it is handed the one rendered. */
class PipelineTestRasterizer : public VideoRasterizer
{
public:
    // The constructor ties level into the rasterizer's tree, so that a change to it is a change of
    // the rasterizer. The test that sets level to 3 relies on this to get another pass.
    PipelineTestRasterizer()                                { level.setParent (this); }

    zek::Integer level;

    // Stands in for real drawing: it notes that a pass took place and under which conditions, and
    // reports success. Tests count passes to tell a fresh rendering from a reused picture.
    bool renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer&) override
    {
        ++passes;
        // The state of helper recording is sampled during the pass because it is switched back
        // afterwards.
        helpersWhileRendered = areHelpersRecordedOnThisThread();
        // Done in each pass, on air or off. When the on-air test finds no helpers, that is due to
        // the way the pass was run and not to a pass that offered none.
        shown.addHelper (*this);

        // Asks for the rasterizer's own texture in the middle of its pass, which makes a cycle on
        // purpose. Without a renderer there is nobody to ask.
        if (feedsItself && pipelineRenderer != nullptr)
            selfTexture = pipelineRenderer->getRasterizerTexture (*this, false, false);

        return true;
    }

    bool usesDepthBuffer() override                         { return depth; }
    // A forced value bypasses the resolution variable, so a test can hand the renderer sizes such
    // as a negative side or one that is not a number.
    glm::vec2 getResolution() const override                { return forcedResolution ? *forcedResolution : VideoRasterizer::getResolution(); }

    // Keeps what it was handed and returns a texture of its own. By comparing addresses a test can
    // tell the post-processed picture from the raw output of the frame buffer.
    Texture* postProcessOutput (Texture* texture, DepthMap* depthMap) override
    {
        handed = texture;
        handedDepth = depthMap;
        return &shown;
    }

    int passes = 0;
    bool depth = false, feedsItself = false, helpersWhileRendered = false;
    std::optional<glm::vec2> forcedResolution;
    Texture* selfTexture = nullptr;
    Texture* handed = nullptr;
    DepthMap* handedDepth = nullptr;
    // A member, so the texture returned above stays valid exactly as long as the rasterizer does.
    UniformTexture shown;
};

// level is declared as a variable of the class here, beside being a member with a parent, which
// makes it part of what the rasterizer's state consists of.
class PipelineTestRasterizerClass : public zek::CppClassOf<PipelineTestRasterizer, PipelineTestRasterizerClass>
{ public: PipelineTestRasterizerClass() : CppClassOf ({ "VideoRasterizer", false, {}, { ZEK_VARIABLE (PipelineTestRasterizer, level, "Integer", false) } }) {} };

/** A generator that shows a processed rasterizer: its "processor" points at it. */
class PipelineTestProcessorGenerator : public test::BlankTextureGenerator
{
public:
    PipelineTestProcessorGenerator()                        { processor.setParent (this); }
    // Weak, so the generator refers to the rasterizer without owning it and can also point at
    // nothing, which the placement test uses for its first layer.
    zek::WeakPointer<VideoRasterizer> processor;
};

class PipelineTestProcessorGeneratorClass : public zek::CppClassOf<PipelineTestProcessorGenerator, PipelineTestProcessorGeneratorClass>
{
public:
    PipelineTestProcessorGeneratorClass()
        : CppClassOf ({ "TextureGenerator", false, {}, { ZEK_VARIABLE (PipelineTestProcessorGenerator, processor, "WeakPointer(VideoRasterizer)", false) } }) {}
};

/** A channel whose class names its data class, and the data that count their resets. */
class PipelineTestChannel : public Channel {};
// The data attribute carries the name of the data class as text. It has to be spelled like the
// name under which the fixture registers PipelineTestChannelData, as nothing else links the two.
class PipelineTestChannelClass : public zek::CppClassOf<PipelineTestChannel, PipelineTestChannelClass>
{ public: PipelineTestChannelClass() : CppClassOf ({ "Channel", false, { { "data", "PipelineTestChannelData" } }, {} }) {} };

/** A channel whose class names no data class. */
class PipelineTestBareChannel : public Channel {};
class PipelineTestBareChannelClass : public zek::CppClassOf<PipelineTestBareChannel, PipelineTestBareChannelClass>
{ public: PipelineTestBareChannelClass() : CppClassOf ({ "Channel", false, {}, {} }) {} };

class PipelineTestChannelData : public ChannelData
{
public:
    // Stores the frame numbers rather than a count, so a test can see that the resets came once
    // per frame and in order.
    void resetForFrame (juce::int64 frameNumber) override    { resetFrames.push_back (frameNumber); }
    void render (GraphicsRenderer&, PipelineRenderer&) override {}

    std::vector<juce::int64> resetFrames;
};

class PipelineTestChannelDataClass : public zek::CppClassOf<PipelineTestChannelData, PipelineTestChannelDataClass>
{ public: PipelineTestChannelDataClass() : CppClassOf ({ "ChannelData", false, {}, {} }) {} };

class PalvoSDKPipelineRendererGpuTest : public layertest::LayerGpuTest
{
protected:
    // The base set-up comes first because the objects below are made with what it provides. The
    // map gets 32 × 16, a size small enough to render quickly and uneven enough to reveal swapped
    // sides.
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        scene.reset (make<Scene> ("Scene"));
        layer = make<PipelineTestLayer> ("PipelineTestLayer");
        scene->layers.append (layer, true);
        map.reset (make<ContentMap> ("ContentMap"));
        map->rasterizer.resolution.setSize (32, 16);
    }

    // Undoes the set-up from the end: the renderer was given the scene and keeps records of
    // rasterizers, so it goes first, and the base's tear-down comes last, when nothing made with
    // its help is left.
    void TearDown() override
    {
        renderer.reset();
        map.reset();
        scene.reset();
        LayerGpuTest::TearDown();
    }

    // Initialised with the fixture, so the classes are known before SetUp makes the test layer by
    // name. Being declared ahead of the owning pointers, it is also destroyed after them, and no
    // object outlives the registration of its class.
    const enginetest::ScopedTestClasses pipelineClasses { "PipelineRendererTests",
        { zek::registerClass<PipelineTestLayerClass> ("PipelineTestLayer"),
          zek::registerClass<PipelineTestRasterizerClass> ("PipelineTestRasterizer"),
          zek::registerClass<PipelineTestChannelDataClass> ("PipelineTestChannelData"),
          zek::registerClass<PipelineTestChannelClass> ("PipelineTestChannel"),
          zek::registerClass<PipelineTestBareChannelClass> ("PipelineTestBareChannel"),
          zek::registerClass<PipelineTestProcessorGeneratorClass> ("PipelineTestProcessorGenerator") } };

    std::unique_ptr<Scene> scene;
    // Belongs to the scene, to which SetUp appended it. It dangles as soon as a test resets the
    // scene.
    PipelineTestLayer* layer = nullptr;
    std::unique_ptr<ContentMap> map;
    std::unique_ptr<PipelineRenderer> renderer;
};

TEST_F (PalvoSDKPipelineRendererGpuTest, EachFrameTheRootIsWalkedForTheChannelsWithTheRendererCurrent)
{
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    // Before any frame the last frame is -1, so even a frame numbered 0 would count as new.
    EXPECT_EQ (renderer->getLastFrame(), -1);
    renderer->processFrame (7, false);

    EXPECT_EQ (renderer->getLastFrame(), 7);
    EXPECT_EQ (layer->draws, 1);
    EXPECT_TRUE (layer->fillsChannels);
    EXPECT_EQ (layer->currentRenderer, renderer.get());
    EXPECT_EQ (PipelineRenderer::getCurrent(), nullptr) << "only during the walk";

    // Without its root the walk is skipped; the frame still counts.
    scene.reset();
    // The layer was destroyed together with the scene, so from here on the renderer alone can be
    // asked. It must notice by itself that its root is gone.
    renderer->processFrame (8, false);
    EXPECT_EQ (renderer->getLastFrame(), 8);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, AContentMapIsRenderedOnceAFrameThroughTheSceneAndItsBufferGoesAfterThirtyIdleFrames)
{
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);

    // The result is the renderer's record of the frame buffer and not a texture. It is still asked
    // further down, after its buffer has been given back.
    auto* output = renderer->renderRasterizer (map->rasterizer, false);
    ASSERT_NE (output, nullptr);
    ASSERT_NE (output->getFrameBuffer(), nullptr);
    EXPECT_EQ (output->getResolution(), glm::ivec2 (32, 16));
    // The picture leaves through the map's opacity and its signal monitor (which shows nothing
    // without an engine).
    renderer->getRasterizerTexture (map->rasterizer);
    EXPECT_EQ (map->rasterizer.getOpacityTexture().texture.get(), output->getFirstOutputTexture());
    EXPECT_EQ (layer->rasterizerSeen, &map->rasterizer) << "the map's pass walks the scene with its interpreter";
    // Taken as a base line instead of a fixed number, because the channel walk of processFrame has
    // already drawn the same layer.
    const auto drawsAfterRender = layer->draws;

    // Asked again in the same frame: not rendered again.
    renderer->renderRasterizer (map->rasterizer, false);
    EXPECT_EQ (layer->draws, drawsAfterRender);

    // The map was last used in frame 1. With 30 frames allowed the loop ends at frame 31, which
    // makes 30 idle frames and keeps the buffer; frame 32 makes 31 and releases it.
    for (juce::int64 frame = 2; frame <= 1 + PipelineRenderer::framesBeforeRelease; ++frame)
        renderer->processFrame (frame, false);

    EXPECT_NE (output->getFrameBuffer(), nullptr) << "30 frames unused: kept";
    renderer->processFrame (2 + PipelineRenderer::framesBeforeRelease, false);
    EXPECT_EQ (output->getFrameBuffer(), nullptr) << "31 frames unused: given back";

    // An inactive rasterizer gives nothing.
    map->rasterizer.activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (renderer->renderRasterizer (map->rasterizer, false), nullptr);
    // Both ways of asking are checked, the frame buffer and the texture. This part comes last
    // because it leaves the map inactive.
    EXPECT_EQ (renderer->getRasterizerTexture (map->rasterizer), nullptr);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, ARasterizerIsRenderedAsItAsksAgainWhenItsCountMovedAndHandsWhatItsPostProcessingMakes)
{
    // The rasterizer's count is computed once a frame of the engine it works for.
    makeRenderingServiceCurrent();
    // The engine is handed to the service's engine space, and the rasterizer below to its data
    // space. Neither is deleted by the test; clearing the spaces at the end does that.
    auto* engine = new Engine();
    service->engineSpace.setRootObject (engine, true);
    auto* rasterizer = make<PipelineTestRasterizer> ("PipelineTestRasterizer");
    ASSERT_NE (rasterizer, nullptr);
    service->dataSpace.setRootObject (rasterizer, true);
    rasterizer->attachToEngine (engine, false);
    // Moves the engine's own frame number, which is separate from the number given to
    // processFrame. Both have to advance: one lets the rasterizer compute its count anew, the
    // other starts a new frame for the renderer. The capture refers to the engine's frame
    // information and must not be used after the engine space is cleared.
    auto nextFrame = [&frame = engine->renderingContext.frameInformation] { frame.number.setValue (frame.number.getValue() + 1); };
    rasterizer->resolution.setSize (16, 8);
    rasterizer->depth = true;
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);

    auto* output = renderer->renderRasterizer (*rasterizer, false);
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (rasterizer->passes, 1);
    EXPECT_NE (output->getDepthMap().getPixelBuffer(), nullptr) << "a depth target, as the rasterizer asks";

    // What goes on is what the rasterizer makes of the picture and depth rendered for it.
    EXPECT_EQ (renderer->getRasterizerTexture (*rasterizer), &rasterizer->shown);
    EXPECT_EQ (rasterizer->handed, output->getFirstOutputTexture());
    EXPECT_EQ (rasterizer->handedDepth, &output->getDepthMap());

    // Two sources asking in the same frame: one pass, one texture.
    EXPECT_EQ (renderer->getRasterizerTexture (*rasterizer), &rasterizer->shown);
    // Still 1 after three requests in this frame: one for the frame buffer and two for the
    // texture.
    EXPECT_EQ (rasterizer->passes, 1);

    // A frame in which nothing changed renders nothing, keeps the texture and marks the scene as not
    // rendered; a variable of the rasterizer's own kind moves its count, and the next frame renders
    // it again.
    nextFrame();
    renderer->processFrame (2, false);
    // Set to true beforehand, so that finding false afterwards proves the renderer wrote it.
    scene->frameProfileRendered.setValue (true);
    EXPECT_EQ (renderer->getRasterizerTexture (*rasterizer, false, false), &rasterizer->shown);
    EXPECT_EQ (rasterizer->passes, 1);
    EXPECT_FALSE (scene->frameProfileRendered.getValue());
    // The change is made before the engine's frame moves on. The count is computed once per engine
    // frame, so it is the next frame that can see the new value.
    rasterizer->level.setValue (3);
    nextFrame();
    renderer->processFrame (3, false);
    renderer->renderRasterizer (*rasterizer, false);
    EXPECT_EQ (rasterizer->passes, 2);

    // A reset record renders again in the same frame.
    renderer->resetRasterizerInfo (*rasterizer);
    renderer->getRasterizerTexture (*rasterizer);
    EXPECT_EQ (rasterizer->passes, 3);

    // The renderer holds records of the rasterizer and goes before the space that owns it. The
    // rasterizer in turn works for the engine, so the data space is cleared ahead of the engine
    // space.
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
    // One ordinary request in frame 1 gives the output to watch. From here on nobody asks for the
    // rasterizer again.
    auto* output = renderer->renderRasterizer (processor->rasterizer, false);
    ASSERT_NE (output, nullptr);

    // Switched on after that request, so the frames below are kept going by this setting and not
    // by anyone asking.
    processor->prepassRendering.setValue (true);

    // Runs well past the release limit: last used in frame 1, the buffer would be given back in
    // frame 32. Here processFrame itself has to mark it as used each time, up to frame 40.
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
    // A plain object takes the place of the project. The hook must answer null for it instead of
    // assuming the type it was given.
    zek::Object notAProject;
    EXPECT_EQ (create (*gpu->context, *project, notAProject), nullptr);

    auto made = create (*gpu->context, *project, *project);
    ASSERT_NE (made, nullptr);
    made->processFrame (3, false);
    // The layer sits in the master scene alone, so a single draw shows which scene the made
    // renderer walks.
    EXPECT_EQ (inMaster->draws, 1);
    EXPECT_TRUE (inMaster->fillsChannels);

    // The project's own renderer is its master scene's, which the scene makes at its preload: none
    // before, none for what is not a project.
    EXPECT_EQ (projectservices::getPipelineRenderer.callOr (nullptr, *project), nullptr);
    EXPECT_EQ (projectservices::getPipelineRenderer.callOr (nullptr, notAProject), nullptr);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, ARasterizerThatShowsItselfIsCutWithACycleErrorAndStillRenders)
{
    std::unique_ptr<PipelineTestRasterizer> rasterizer (make<PipelineTestRasterizer> ("PipelineTestRasterizer"));
    rasterizer->resolution.setSize (8, 8);
    // Makes the pass ask for the rasterizer's own picture, as a processor would that is fed by its
    // own output.
    rasterizer->feedsItself = true;
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);

    // The outer request starts the pass, which counts itself and asks again. The inner request
    // gets null and sets the error, the pass carries on and reports success, and the outer request
    // still returns the post-processed texture.
    auto* texture = renderer->getRasterizerTexture (*rasterizer, false, false);
    EXPECT_EQ (texture, &rasterizer->shown) << "the outer pass goes on";
    EXPECT_EQ (rasterizer->passes, 1) << "the inner request did not render again";
    EXPECT_EQ (rasterizer->selfTexture, nullptr);
    EXPECT_TRUE (rasterizer->status.isError());
    EXPECT_EQ (rasterizer->status.getMessage(), "Cycle in video processors");
    // The mark of a running pass must be gone once the outer call has returned, even though a
    // cycle was met on the way.
    EXPECT_FALSE (renderer->getRasterizerInfo (*rasterizer).inRender);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, HelpersAreDrawnOnlyOffAirAndThePixelizedTextureCarriesThemAtThePixelSize)
{
    makeRenderingServiceCurrent();
    std::unique_ptr<PipelineTestRasterizer> rasterizer (make<PipelineTestRasterizer> ("PipelineTestRasterizer"));
    rasterizer->resolution.setSize (1920, 1080);
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);

    // The second argument asks for the pixelized form and the third says whether it is for air.
    // The cast fails if the plain texture comes back instead.
    auto* pixelized = dynamic_cast<PixelizedTexture*> (renderer->getRasterizerTexture (*rasterizer, true, false));
    ASSERT_NE (pixelized, nullptr);
    EXPECT_TRUE (rasterizer->helpersWhileRendered) << "off air";
    EXPECT_FALSE (service->areHelpersEnabled()) << "the switch is put back";
    EXPECT_EQ (pixelized->resolution.width.getValue(), 1920);
    EXPECT_EQ (pixelized->resolution.height.getValue(), 1080);
    EXPECT_EQ (pixelized->texture.get(), &rasterizer->shown);
    // The helper has changed hands and was not copied: one on the pixelized texture, none left on
    // the raw one. A copy would have it drawn twice wherever both are shown.
    EXPECT_EQ (pixelized->getHelpers().size(), 1u) << "the raw output's helper moved over";
    EXPECT_EQ (rasterizer->shown.getHelpers().size(), 0u);
    EXPECT_EQ (renderer->getRasterizerOutput (*rasterizer, false), &rasterizer->shown);

    // On air: rendered without helpers, and the pixelized texture carries none.
    renderer->resetRasterizerInfo (*rasterizer);
    renderer->processFrame (2, true);
    // Fetched again after the record was reset instead of reusing the earlier pointer, which
    // belonged to the record's former contents.
    pixelized = dynamic_cast<PixelizedTexture*> (renderer->getRasterizerTexture (*rasterizer, true, true));
    ASSERT_NE (pixelized, nullptr);
    // The second pass has to be confirmed first; otherwise the value of helpersWhileRendered below
    // could be left over from the pass off air.
    EXPECT_EQ (rasterizer->passes, 2);
    EXPECT_FALSE (rasterizer->helpersWhileRendered);
    EXPECT_EQ (pixelized->getHelpers().size(), 0u);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, AnEmptyNegativeOrOversizedResolutionIsRenderedClampedWithOneWarning)
{
    makeRenderingServiceCurrent();
    juce::StringArray warnings;
    service->getExecutionContext().addView (std::make_unique<test::ErrorsView> (warnings, test::ErrorsView::Kept::warnings));
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // warnings is the number expected over all three frames of a case. In rendered, -1 marks a
    // side whose value depends on the context and is worked out in the loop.
    struct Case { const char* name; glm::vec2 asked; glm::ivec2 rendered; int warnings; };
    // Each side is clamped for itself: -5 × 8 is rendered as 1 × 8 and 4 × not-a-number as 4 × 1,
    // while the good side keeps its value. The valid case makes sure that no warning comes without
    // cause.
    const Case cases[] =
    {
        { "valid",              { 16.0f, 8.0f },      { 16, 8 },     0 },
        { "empty",              { 0.0f, 0.0f },       { 1, 1 },      1 },
        { "negative",           { -5.0f, 8.0f },      { 1, 8 },      1 },
        { "not a number",       { 4.0f, nan },        { 4, 1 },      1 },
        { "beyond the largest", { 40000.0f, 2.0f },   { -1, 2 },     1 },
    };

    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        warnings.clear();
        // A new rasterizer for each case, so a warning already given for one case cannot silence
        // the next.
        std::unique_ptr<PipelineTestRasterizer> rasterizer (make<PipelineTestRasterizer> ("PipelineTestRasterizer"));
        rasterizer->forcedResolution = c.asked;

        // Resetting the record in each of the three frames forces a new rendering with the same
        // bad size. The single warning expected afterwards means that the reset does not bring the
        // warning back.
        for (juce::int64 frame = 1; frame <= 3; ++frame)
        {
            renderer->processFrame (frame, false);
            renderer->resetRasterizerInfo (*rasterizer);
            renderer->getRasterizerTexture (*rasterizer, false, false);
        }

        // -1: the largest side the context makes, never beyond 32768.
        auto& target = renderer->getRasterizerInfo (*rasterizer).frameBufferRenderer;
        // Takes the smaller of the renderer's own limit and what the context can make, so the case
        // of 40000 holds on devices with different limits.
        const auto largest = std::min (PipelineRenderer::maxResolution, target.getLargestSide());
        EXPECT_EQ (target.getResolution(), glm::ivec2 (c.rendered.x < 0 ? largest : c.rendered.x, c.rendered.y));
        EXPECT_NE (renderer->getRasterizerOutput (*rasterizer, false), nullptr) << "rendered";
        EXPECT_EQ (warnings.size(), c.warnings) << warnings.joinIntoString ("\n");
    }
}

TEST_F (PalvoSDKPipelineRendererGpuTest, AFrameBufferThatCannotBeginGivesNoTextureAndOneErrorAndIsTriedAgainNextFrame)
{
    std::unique_ptr<PipelineTestRasterizer> rasterizer (make<PipelineTestRasterizer> ("PipelineTestRasterizer"));
    rasterizer->resolution.setSize (16, 8);
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);
    // A successful pass comes first, which shows that the rasterizer is in order and that the
    // failure below is due to the frame buffer alone.
    ASSERT_EQ (renderer->getRasterizerTexture (*rasterizer, false, false), &rasterizer->shown);

    // The frame buffer refuses a pass (here: one is already open on it): no picture this frame, one
    // error however often it is asked.
    auto& target = renderer->resetRasterizerInfo (*rasterizer).frameBufferRenderer;
    renderer->processFrame (2, false);
    // The test opens the pass itself and leaves it open, so the renderer's own attempt to begin on
    // the same target is turned down.
    ASSERT_TRUE (target.beginRendering());
    EXPECT_EQ (renderer->getRasterizerTexture (*rasterizer, false, false), nullptr);
    EXPECT_TRUE (rasterizer->status.isError());
    EXPECT_EQ (rasterizer->status.getMessage(), "The frame buffer could not be created");
    // The error is wiped on purpose. If the second request in this frame reported it again, the
    // status would no longer be a success.
    rasterizer->status.setSuccess ({});
    EXPECT_EQ (renderer->getRasterizerTexture (*rasterizer, false, false), nullptr);
    EXPECT_TRUE (rasterizer->status.isSuccess()) << "reported once";
    // Still the single pass from frame 1: when the target cannot begin, the rasterizer's content
    // is not called at all.
    EXPECT_EQ (rasterizer->passes, 1);
    // Closes the pass that the test opened. Left open, it would make the attempt in the next frame
    // fail as well.
    target.endRendering (-5);

    // The next frame tries again and renders.
    renderer->processFrame (3, false);
    EXPECT_EQ (renderer->getRasterizerTexture (*rasterizer, false, false), &rasterizer->shown);
    EXPECT_EQ (rasterizer->passes, 2);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, AMapThatAProcessorPlacesInAnEarlierOutputIsShownAsThePartOfTheProcessorsPicture)
{
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);
    std::unique_ptr<Pipeline> pipeline (make<Pipeline> ("Pipeline"));
    ASSERT_NE (pipeline, nullptr);

    // A map without the test pattern of its class, whose monitor would want an engine.
    auto* shownMap = new ContentMap();
    shownMap->rasterizer.resolution.setSize (32, 16);
    pipeline->contentMaps.append (shownMap, false);

    // The processor shows the map through a layer at a quarter of its picture; another layer
    // shows nothing processed.
    auto* processor = make<ProcessorCompo> ("ProcessorCompo");
    pipeline->processors.append (processor, false);

    // The null comes first, so layer 0 refers to nothing and layer 1 to the map. The search has to
    // pass over the first layer and go on. The casts give both entries the same pointer type,
    // which the list needs.
    for (VideoRasterizer* shown : { (VideoRasterizer*) nullptr, (VideoRasterizer*) &shownMap->rasterizer })
    {
        auto* textureLayer = make<TextureLayer> ("TextureLayer");
        auto* generator = make<PipelineTestProcessorGenerator> ("PipelineTestProcessorGenerator");
        generator->processor.set (shown, false);
        textureLayer->generator.set (generator, false);
        auto* leaf = make<SingleTextureRenderer> ("SingleTextureRenderer");
        setParametricPlacement (leaf->placement, glm::vec2 (0.0f), { 0.5f, 0.25f }, { 0.5f, 0.5f }, PlacementScaleKind::factors);
        textureLayer->renderer.set (leaf, false);
        processor->layers.append (textureLayer, false);
    }

    auto* placed = dynamic_cast<SingleTextureRenderer*> (dynamic_cast<TextureLayer*> (processor->layers.getTypedElement (1))->getRenderer());
    const auto placementMatrix = placed->placement->getMatrix();
    // Guards the comparisons below: with an identity matrix a placement that was never applied
    // would look the same as one that was.
    ASSERT_NE (placementMatrix, glm::mat4 (1.0f));

    // Starts as a matrix that no placement here produces, so it shows whether the call wrote to
    // it. On a failed search it must still hold the same value.
    glm::mat4 found (2.0f);
    // The search is given the resolution, a variable inside the rasterizer, and has to climb to
    // the rasterizer before it can match a generator's pointer.
    EXPECT_TRUE (processor->findRasterizerPlacement (shownMap->rasterizer.resolution, found)) << "from inside the rasterizer";
    EXPECT_EQ (found, placementMatrix);
    found = glm::mat4 (2.0f);
    EXPECT_FALSE (processor->findRasterizerPlacement (*shownMap, found)) << "the map is no rasterizer and has none above";
    EXPECT_EQ (found, glm::mat4 (2.0f));

    // Outputs are appended in the order of the calls, and that order matters: the processor's
    // output comes first until the move further down.
    auto addOutput = [&] (VideoRasterizer& source)
    {
        auto* output = make<VideoOutput> ("VideoOutput");
        output->source.set (&source, false);
        pipeline->outputs.append (output, false);
    };

    // Before the processor has a picture, the map's own texture.
    addOutput (processor->rasterizer);
    addOutput (shownMap->rasterizer);
    auto* own = renderer->getRasterizerTexture (shownMap->rasterizer, false, false);
    ASSERT_NE (own, nullptr);
    // The processor's output is the earlier one, but its record holds no picture yet, so the
    // request falls back to the texture of the map.
    EXPECT_EQ (renderer->getProcessedRasterizerTexture (shownMap->rasterizer, false), own);

    UniformTexture processorPicture;
    // Puts a picture into the processor's record without rendering the processor, which is all
    // that the lookup needs to find.
    renderer->getRasterizerInfo (processor->rasterizer).cachedTexture.set (&processorPicture, false);
    // The result is a view on the processor's picture and not a rendering of the map: it refers to
    // that picture and carries the placement as its transform.
    auto* extracted = dynamic_cast<ExtractedTexture*> (renderer->getProcessedRasterizerTexture (shownMap->rasterizer, false));
    ASSERT_NE (extracted, nullptr);
    EXPECT_EQ (extracted->texture.get(), &processorPicture);
    auto* transform = dynamic_cast<Homogeneous2dTransform*> (extracted->transform.get());
    ASSERT_NE (transform, nullptr);
    EXPECT_EQ (transform->getMatrix(), placementMatrix) << "the placement over x, y and w";

    // An output showing the map itself comes first: its own texture.
    pipeline->outputs.move (1, 0, false);
    // Output 1 has become output 0, so the map is now shown directly before the processor's output
    // is reached. The processor's picture is still in place, which leaves the order as the reason
    // for the different result.
    EXPECT_EQ (renderer->getProcessedRasterizerTexture (shownMap->rasterizer, false), own);

    // processorPicture is a local of this test, so the renderer's record lets go of it before it
    // is destroyed.
    renderer->getRasterizerInfo (processor->rasterizer).cachedTexture.set (nullptr, false);
    EXPECT_EQ (renderer->getProcessedRasterizerTexture (map->rasterizer, false), nullptr) << "no pipeline above";
}

TEST_F (PalvoSDKPipelineRendererGpuTest, ChannelDataAreMadeByTheChannelsDataClassResetEachFrameAndDroppedWithTheirChannel)
{
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    std::unique_ptr<Channel> channel (make<PipelineTestChannel> ("PipelineTestChannel"));
    std::unique_ptr<Channel> bare (make<PipelineTestBareChannel> ("PipelineTestBareChannel"));
    ASSERT_NE (channel, nullptr);
    ASSERT_NE (bare, nullptr);

    // findChannelData just looks, while getChannelData makes the data when there are none. Asking
    // in this order shows that the search has not created anything.
    EXPECT_EQ (renderer->findChannelData (*channel), nullptr);
    auto* data = dynamic_cast<PipelineTestChannelData*> (renderer->getChannelData (*channel));
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (data->channel.get(), channel.get());
    EXPECT_EQ (renderer->findChannelData (*channel), data);
    EXPECT_EQ (renderer->getChannelData (*channel), data) << "made once";

    EXPECT_EQ (renderer->getChannelData (*bare), nullptr) << "no data class named";
    // A channel without a data class leaves no entry behind after the failed request.
    EXPECT_EQ (renderer->findChannelData (*bare), nullptr);

    renderer->processFrame (4, false);
    renderer->processFrame (5, false);
    // The data exist before frame 4, so both frames reach them. The exact list rules out a second
    // reset within one frame.
    EXPECT_EQ (data->resetFrames, (std::vector<juce::int64> { 4, 5 }));

    // A new channel at whatever address finds no data of the one that died.
    channel.reset();
    // The frame after the channel's end gives the renderer the chance to drop the data. From here
    // on the pointer data must not be used.
    renderer->processFrame (6, false);
    // A new object may be placed where the old one was. A lookup by bare address would then hand
    // it the data of a dead channel.
    std::unique_ptr<Channel> next (make<PipelineTestChannel> ("PipelineTestChannel"));
    EXPECT_EQ (renderer->findChannelData (*next), nullptr);
}

TEST_F (PalvoSDKPipelineRendererGpuTest, AnElementFindsTheCurrentRendererElseItsProjectsMasterSceneRenderer)
{
    std::unique_ptr<Project> project (make<Project> ("Project"));
    auto* inMaster = make<PipelineTestLayer> ("PipelineTestLayer");
    project->masterScene.layers.append (inMaster, true);
    EXPECT_EQ (findPipelineRenderer (*inMaster), nullptr) << "no renderer before the scene makes one";
    EXPECT_EQ (findPipelineRenderer (*layer), nullptr) << "no project above";

    // Done by hand here in place of the scene's preload. From now on the project has a renderer
    // that its elements can find.
    project->masterScene.createPipelineRenderers (gpu->context.get());
    auto* projectRenderer = project->masterScene.getPipelineRenderer();
    ASSERT_NE (projectRenderer, nullptr);
    EXPECT_EQ (findPipelineRenderer (*inMaster), projectRenderer);
    EXPECT_EQ (projectservices::getPipelineRenderer.callOr (nullptr, *project), projectRenderer);

    // While another renderer walks, that one is current for everybody.
    renderer = std::make_unique<PipelineRenderer> (gpu->context.get(), scene.get());
    renderer->processFrame (1, false);
    // The fixture's layer has no project and found nothing when asked above. During the walk it
    // does find this renderer, so the current one is what answered.
    EXPECT_EQ (layer->foundRenderer, renderer.get());
    projectRenderer->processFrame (1, false);
    EXPECT_EQ (inMaster->foundRenderer, projectRenderer);
    EXPECT_EQ (projectRenderer->getLastFrame(), 1);
}

//==============================================================================
class PalvoSDKPipelineHooksTest : public test::SdkObjectModelTest {};

TEST_F (PalvoSDKPipelineHooksTest, WhileTheLibrariesAreThereTheyLendTheirHooksAndWithoutThemEveryHookFallsBack)
{
    EXPECT_NE (projectservices::createPipelineRenderer.get(), nullptr);
    EXPECT_NE (projectservices::getPipelineRenderer.get(), nullptr);
    EXPECT_NE (projectservices::findVideoRasterizerOfDevice.get(), nullptr);
    EXPECT_NE (projectservices::collectVideoRasterizers.get(), nullptr);
    EXPECT_NE (layerservices::generateTexture.get(), nullptr);
    EXPECT_NE (layerservices::getCanvasSize.get(), nullptr);
    EXPECT_NE (layerservices::getRenderingGamma.get(), nullptr);

    // The hooks belong to the library and are withdrawn with it. The checks run in this order,
    // present first and then absent, to show that the removal is what empties them.
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    topLevel->removeLibrary ("PalvoSDK");
    EXPECT_EQ (projectservices::createPipelineRenderer.get(), nullptr);
    EXPECT_EQ (projectservices::getPipelineRenderer.get(), nullptr);
    EXPECT_EQ (projectservices::findVideoRasterizerOfDevice.get(), nullptr);
    EXPECT_EQ (projectservices::collectVideoRasterizers.get(), nullptr);
    EXPECT_EQ (layerservices::generateTexture.get(), nullptr);
    EXPECT_EQ (layerservices::getCanvasSize.get(), nullptr);
    EXPECT_EQ (layerservices::getRenderingGamma.get(), nullptr);
    zek::Object anything;
    // With the hook empty, callOr returns the fallback it is given and never looks at the object,
    // so a plain one will do.
    EXPECT_EQ (layerservices::getRenderingGamma.callOr (2.2, anything), 2.2);

    // The list of libraries is shared beyond this test, so a new instance is put in place of the
    // removed one. Without it the hooks would stay empty for whatever runs next in the process.
    topLevel->addLibrary (std::make_unique<PalvoSDKLibrary>());
}

} // namespace
} // namespace palvo
