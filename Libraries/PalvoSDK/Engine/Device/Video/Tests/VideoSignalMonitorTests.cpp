// What a video output shows: the content, black, white or a test pattern (white when there is none
// to draw), the replacement signals carrying the content's helpers, freezing on the frame captured
// first and capturing anew when frozen again, and the test pattern's life in the engine.

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "PalvoSDK/Engine/Device/Video/Tests/VideoOutputTestSupport.h"
#include "PalvoSDK/Engine/Device/Video/VideoSignalMonitor.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/TestPatternTextureGenerator.h"

namespace palvo::videooutputtest
{
namespace
{

/** The texture that every texture generator makes this frame (none when null), while it lives. */
struct SignalMonitorTestPatternTexture
{
    static inline Texture* generated = nullptr;
    static zek::Object* generate (zek::Object&)        { return generated; }

    SignalMonitorTestPatternTexture()                   { generated = nullptr; layerservices::generateTexture.install (&generate); }
    ~SignalMonitorTestPatternTexture()                  { layerservices::generateTexture.remove (&generate); }
};

/** A rendering service on the test's thread, recording helpers, with an engine in its space. */
class PalvoSDKVideoSignalMonitorTest : public enginetest::EngineModelTest
{
protected:
    PalvoSDKVideoSignalMonitorTest()
    {
        service.engineSpace.setRootObject (engine, true);
        service.setHelpersEnabled (true);
    }

    ~PalvoSDKVideoSignalMonitorTest() override
    {
        service.engineSpace.clear();
    }

    /** A monitor made through its class (with its test pattern), held by the engine's devices'
        owner so that it finds the engine. */
    VideoSignalMonitor& makeMonitorInEngine()
    {
        auto made = createAs<VideoSignalMonitor> ("VideoSignalMonitor");
        auto* monitor = made.release();
        monitors.append (monitor, true);
        return *monitor;
    }

    RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    zek::OwnedVector<VideoSignalMonitor> monitors;
    SignalMonitorTestPatternTexture pattern;
    JournalContext context;
};

//==============================================================================
TEST_F (PalvoSDKVideoSignalMonitorTest, EachModeChoosesItsTextureAndReplacementsCarryTheContentsHelpers)
{
    VideoSignalMonitor monitor;     // made with new: no test pattern, no engine needed
    UniformTexture content (0.2, 0.4, 0.6, 1.0);
    Element overlay;
    content.addHelper (overlay);
    ASSERT_EQ (content.getHelpers().size(), 1u) << "the service records helpers";

    // The content itself, or nothing when there is none: never black in its place.
    EXPECT_EQ (monitor.getOutputTexture (&context, &content, false), &content);
    EXPECT_EQ (monitor.getOutputTexture (&context, nullptr, false), nullptr);

    struct Case { int mode; Texture* shown; };
    const Case cases[] = { { VideoSignalMode::black, &monitor.getBlackTexture() },
                           { VideoSignalMode::white, &monitor.getWhiteTexture() },
                           { VideoSignalMode::testPattern, &monitor.getWhiteTexture() } };   // no generator: white

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        monitor.signalMode.setValue (c.mode);
        auto* shown = monitor.getOutputTexture (&context, &content, false);
        ASSERT_EQ (shown, &monitor.getSignalTexture());
        EXPECT_EQ (monitor.getSignalTexture().texture.get(), c.shown);
        ASSERT_EQ (monitor.getSignalTexture().getHelpers().size(), 1u) << "the content's helpers, once per frame";
        EXPECT_EQ (monitor.getSignalTexture().getHelpers()[0].getElement(), &overlay);

        // Without content: the same signal, no helpers left from the frame before.
        EXPECT_EQ (monitor.getOutputTexture (&context, nullptr, false), &monitor.getSignalTexture());
        EXPECT_TRUE (monitor.getSignalTexture().getHelpers().empty());
    }

    EXPECT_EQ (monitor.getBlackTexture().color.toString(), UniformTexture (0, 0, 0, 1).color.toString());
    EXPECT_EQ (monitor.getWhiteTexture().color.toString(), UniformTexture (1, 1, 1, 1).color.toString());
    EXPECT_EQ (context.take(), "") << "live signals draw nothing";
}

TEST_F (PalvoSDKVideoSignalMonitorTest, TheTestPatternShowsWhatItsGeneratorMakesElseWhite)
{
    auto& monitor = makeMonitorInEngine();
    ASSERT_NE (dynamic_cast<TestPatternTextureGenerator*> (monitor.testPattern.get()), nullptr);
    monitor.signalMode.setValue (VideoSignalMode::testPattern);

    UniformTexture drawn (0.5, 0.5, 0.5, 1.0);
    SignalMonitorTestPatternTexture::generated = &drawn;
    EXPECT_EQ (monitor.getOutputTexture (&context, nullptr, false), &monitor.getSignalTexture());
    EXPECT_EQ (monitor.getSignalTexture().texture.get(), &drawn);

    SignalMonitorTestPatternTexture::generated = nullptr;     // it fails to generate
    monitor.getOutputTexture (&context, nullptr, false);
    EXPECT_EQ (monitor.getSignalTexture().texture.get(), &monitor.getWhiteTexture());
}

TEST_F (PalvoSDKVideoSignalMonitorTest, FreezingKeepsTheFirstCapturedFrameUntilUnfrozenAndRefreezingCapturesAnew)
{
    VideoSignalMonitor monitor;
    UniformTexture content (0.2, 0.4, 0.6, 1.0);

    monitor.freeze.setValue (true);
    auto* captured = monitor.getOutputTexture (&context, &content, false);
    ASSERT_NE (captured, nullptr);
    EXPECT_NE (captured, &content);
    EXPECT_EQ (captured, monitor.getCaptureRenderer().getFirstOutputTexture());
    EXPECT_EQ (context.take(), "create Video Signal Monitor 1920x1080 2 targets, bind, clear colour and depth 0 1, unbind")
        << "named after the monitor, at the renderer's own size, cleared to opaque black";

    // The capture drew the content once, through the capture renderer's own renderer.
    auto* renderer = monitor.getCaptureRenderer().getGraphicsRenderer();
    ASSERT_NE (renderer, nullptr);
    ASSERT_EQ (renderer->getTextureDraws().size(), 1u);
    EXPECT_EQ (renderer->getTextureDraws()[0].texture, &content);
    EXPECT_EQ (renderer->getTextureDraws()[0].opacity, 1.0);

    // Its targets: colour without alpha (withAlpha false), 8 bits, and a depth buffer.
    auto& targets = monitor.getCaptureRenderer().getFrameBufferParameters().renderTargets;
    ASSERT_EQ (targets.getNumElements(), 2);
    auto* colour = dynamic_cast<graphics::ColorRenderTargetParameters*> (targets.getElement (0));
    auto* depth = dynamic_cast<graphics::DepthRenderTargetParameters*> (targets.getElement (1));
    ASSERT_NE (colour, nullptr);
    ASSERT_NE (depth, nullptr);
    EXPECT_EQ (colour->targetType.getValue(), graphics::RenderTargetType::pixel2dBuffer);
    EXPECT_EQ (colour->components.getValue(), graphics::PixelComponents::color);
    EXPECT_EQ (colour->type.getValue(), graphics::PixelType::clamped8Bits);
    EXPECT_TRUE (colour->premultipliedAlpha.getValue());
    EXPECT_TRUE (colour->bottomToTop.getValue());
    EXPECT_EQ (depth->targetType.getValue(), graphics::RenderTargetType::buffer);
    EXPECT_EQ (depth->type.getValue(), graphics::DepthPixelType::clamped24Bits);

    // A mode change while frozen shows the same captured frame, drawing nothing more.
    monitor.signalMode.setValue (VideoSignalMode::white);
    EXPECT_EQ (monitor.getOutputTexture (&context, &content, false), captured);
    EXPECT_EQ (context.take(), "");
    EXPECT_EQ (renderer->getTextureDraws().size(), 1u);

    // Unfrozen: the live signal at the next frame, and the capture let go.
    monitor.freeze.setValue (false);
    EXPECT_EQ (monitor.getOutputTexture (&context, &content, false), &monitor.getSignalTexture());
    EXPECT_EQ (context.take(), "release");

    // Frozen again: a new capture, of the signal shown now.
    monitor.freeze.setValue (true);
    auto* again = monitor.getOutputTexture (&context, &content, false);
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (context.take().startsWith ("create"));
    ASSERT_EQ (renderer->getTextureDraws().size(), 2u);
    EXPECT_EQ (renderer->getTextureDraws()[1].texture, &monitor.getSignalTexture());

    // Unfrozen and frozen again between two frames: the next frame captures anew.
    monitor.freeze.setValue (false);
    monitor.freeze.setValue (true);
    EXPECT_EQ (context.take(), "release");
    EXPECT_NE (monitor.getOutputTexture (&context, &content, false), nullptr);
    EXPECT_TRUE (context.take().startsWith ("create"));
    ASSERT_EQ (renderer->getTextureDraws().size(), 3u);

    // Such a change applied off the rendering thread (a mirrored one) keeps the capture.
    monitor.freeze.setValue (false, zek::Notify::no);
    {
        const zek::Service::ScopedCurrent elsewhere (nullptr);
        monitor.freeze.setValue (true);
    }
    monitor.getOutputTexture (&context, &content, false);
    EXPECT_EQ (context.take(), "");
    EXPECT_EQ (renderer->getTextureDraws().size(), 3u);
}

TEST_F (PalvoSDKVideoSignalMonitorTest, ACaptureThatCannotBeginShowsNothingAndTriesAgain)
{
    VideoSignalMonitor monitor;
    UniformTexture content;
    monitor.freeze.setValue (true);

    context.refusing = true;
    EXPECT_EQ (monitor.getOutputTexture (&context, &content, true), nullptr);
    context.refusing = false;
    EXPECT_NE (monitor.getOutputTexture (&context, &content, true), nullptr);

    // The targets were described once, with alpha as first asked.
    auto& targets = monitor.getCaptureRenderer().getFrameBufferParameters().renderTargets;
    ASSERT_EQ (targets.getNumElements(), 2);
    auto* colour = dynamic_cast<graphics::ColorRenderTargetParameters*> (targets.getElement (0));
    ASSERT_NE (colour, nullptr);
    EXPECT_EQ (colour->components.getValue(), graphics::PixelComponents::colorWithAlpha);

    // Content mode over no content: nothing to capture.
    VideoSignalMonitor empty;
    empty.freeze.setValue (true);
    EXPECT_EQ (empty.getOutputTexture (&context, nullptr, false), nullptr);
}

TEST_F (PalvoSDKVideoSignalMonitorTest, TheTestPatternJoinsTheEngineAtTheFirstFrameAndLeavesAtRelease)
{
    auto& monitor = makeMonitorInEngine();
    auto* generator = monitor.testPattern.get();
    ASSERT_NE (generator, nullptr);
    EXPECT_FALSE (generator->isPreloaded());

    UniformTexture content;
    EXPECT_EQ (monitor.getOutputTexture (&context, &content, false), &content);
    EXPECT_TRUE (generator->isPreloaded()) << "attached to the engine at the first frame";
    EXPECT_EQ (generator->getEngine(), engine);

    // Updated once per frame while attached; detached on release.
    FrameInformation frame;
    frame.number.setValue (7);
    monitor.updateSignalMonitor (frame);
    monitor.releaseSignalMonitor();
    EXPECT_FALSE (generator->isPreloaded());

    // A monitor that still has to attach its test pattern and has no engine shows nothing.
    auto orphan = createAs<VideoSignalMonitor> ("VideoSignalMonitor");
    ASSERT_NE (orphan, nullptr);
    ASSERT_NE (orphan->testPattern.get(), nullptr);
    {
        const zek::Service::ScopedCurrent elsewhere (nullptr);
        EXPECT_EQ (orphan->getOutputTexture (&context, &content, false), nullptr);
    }
}

} // namespace
} // namespace palvo::videooutputtest
