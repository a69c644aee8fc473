// What a video output sends: its content fitted into the output resolution by the fit mode and
// position, replaced or frozen by the signal monitor, rendered once more at the output's gamma only
// when that differs and the device does not convert gamma itself, nothing while muted; outputs that
// read their frames back configure the downloader with their format, size and gamma.

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/Video/Tests/VideoOutputTestSupport.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Layer/TextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo::videooutputtest
{
namespace
{

/** 8-bit RGBA, the lines bottom up. */
const graphics::PixelFormat& videoOutputTestRgba()
{
    static const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, graphics::PixelFormat::bottomUp, 0,
                                             zek::BufferComponentType::uint8);
    return rgba;
}

/** An output that keeps each frame sent to it with the renderer's gamma at the time. */
class VideoOutputTestDevice : public VideoOutputDevice
{
public:
    struct Frame
    {
        Texture* texture;
        double gamma;
    };

    std::vector<Frame> frames;

    void sendFrame (GraphicsRenderer& renderer, Texture& texture) override   { frames.push_back ({ &texture, renderer.getRenderingGamma().getValue() }); }
};

/** A read-back output in RGBA: it lists the buffer counts delivered and counts its flushes; it can
    refuse frames. */
class VideoOutputTestDownloaded : public DownloadedVideoOutputDevice
{
public:
    std::vector<size_t> delivered;
    int flushes = 0;
    bool accepting = true;

    bool acceptsFrame (GraphicsRenderer&, Texture&) override        { return accepting; }
    void flushOutput() override                                     { ++flushes; }
    void deliverFrames (const std::vector<graphics::Color2dBuffer*>& buffers) override  { delivered.push_back (buffers.size()); }
    void getOutputPixelFormat (graphics::PixelFormat& format) override
    {
        format.setValues (videoOutputTestRgba(), zek::Notify::no);
    }
};

class VideoOutputTestDeviceClass : public zek::CppClassOf<VideoOutputTestDevice, VideoOutputTestDeviceClass>
{ public: VideoOutputTestDeviceClass() : CppClassOf ({ "VideoOutputDevice", false, {}, {} }) {} };
class VideoOutputTestDownloadedClass : public zek::CppClassOf<VideoOutputTestDownloaded, VideoOutputTestDownloadedClass>
{ public: VideoOutputTestDownloadedClass() : CppClassOf ({ "DownloadedVideoOutputDevice", false, {}, {} }) {} };

/** A factory of the test outputs, named by its class attributes alone. */
class VideoOutputTestDeviceFactory : public DeviceFactory {};
class VideoOutputTestDeviceFactoryClass : public zek::CppClassOf<VideoOutputTestDeviceFactory, VideoOutputTestDeviceFactoryClass>
{
public:
    VideoOutputTestDeviceFactoryClass()
        : CppClassOf ({ "DeviceFactory", false, { { "deviceClass", "VideoOutputTestDevice" },
                                                  { "deviceIdentifierClass", "StringDeviceIdentifier" } }, {} }) {}
};

/** Lists the variables an answer was declared to depend on. */
struct VideoOutputTestDeclarator : zek::VariableDependenciesDeclarator
{
    std::vector<zek::Object*> declared;
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
};

/** A rendering service on the test's thread with an engine in its space, and the test outputs
    registered. */
class PalvoSDKVideoOutputDeviceTest : public enginetest::EngineModelTest
{
protected:
    PalvoSDKVideoOutputDeviceTest()
    {
        service.engineSpace.setRootObject (engine, true);
    }

    ~PalvoSDKVideoOutputDeviceTest() override
    {
        service.engineSpace.clear();
    }

    /** A new output of the registered class, in the engine's devices, given the journal context. */
    template <class DeviceType>
    DeviceType& addOutput (const juce::String& className)
    {
        auto made = createAs<DeviceType> (className);
        auto* device = made != nullptr ? made.release() : new DeviceType();
        engine->devices.append (device, true);
        device->setGraphicsContext (&context);
        return *device;
    }

    enginetest::ScopedTestClasses classes { "VideoOutputTestClasses",
                                            { zek::registerClass<VideoOutputTestDeviceClass> ("VideoOutputTestDevice"),
                                              zek::registerClass<VideoOutputTestDownloadedClass> ("VideoOutputTestDownloaded"),
                                              zek::registerClass<VideoOutputTestDeviceFactoryClass> ("VideoOutputTestDeviceFactory") } };
    RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    JournalContext context;
    ListingRenderer renderer;
};

//==============================================================================
TEST_F (PalvoSDKVideoOutputDeviceTest, TheContentIsPlacedByFitModeAndPositionInTheOutputsUnitSquare)
{
    VideoOutputTestDevice device;
    UniformTexture content;

    struct Case
    {
        const char* name;
        float ws, hs;
        int wt, ht;
        int mode;
        float px, py;
        float left, bottom, right, top;     // where the content lies in the output's unit square
    };

    const Case cases[] =
    {
        { "inside, same shape",           1920, 1080, 1280, 720,  fitModes::fitInside,    0.5f, 0.5f,  0.0f,   0.0f,   1.0f,  1.0f },
        { "outside, same shape",          1920, 1080, 1280, 720,  fitModes::fitOutside,   0.5f, 0.5f,  0.0f,   0.0f,   1.0f,  1.0f },
        { "pixel perfect, centred",       1920, 1080, 1280, 720,  fitModes::pixelPerfect, 0.5f, 0.5f, -0.25f, -0.25f, 1.25f, 1.25f },
        { "stretch",                      1000, 1000, 1280, 720,  fitModes::stretch,      0.0f, 1.0f,  0.0f,   0.0f,   1.0f,  1.0f },
        { "square inside, at the left",   1000, 1000, 2000, 1000, fitModes::fitInside,    0.0f, 0.5f,  0.0f,   0.0f,   0.5f,  1.0f },
        { "square inside, at the right",  1000, 1000, 2000, 1000, fitModes::fitInside,    1.0f, 0.5f,  0.5f,   0.0f,   1.0f,  1.0f },
        { "square outside, at the top",   1000, 1000, 2000, 1000, fitModes::fitOutside,   0.5f, 1.0f,  0.0f,  -1.0f,   1.0f,  1.0f },
        { "no width: the identity",       0,    1000, 2000, 1000, fitModes::fitInside,    0.0f, 0.5f,  0.0f,   0.0f,   1.0f,  1.0f },
        { "infinite width: the identity", std::numeric_limits<float>::infinity(), 1000, 2000, 1000, fitModes::fitInside,
                                                                                  0.0f, 0.5f,  0.0f,   0.0f,   1.0f,  1.0f },
        { "negative height: the identity", 1000, -50,  2000, 1000, fitModes::pixelPerfect, 0.5f, 0.5f,  0.0f,   0.0f,   1.0f,  1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        device.resolution.setSize (c.wt, c.ht);
        device.fitMode.setValue (c.mode);
        device.fitPosition.setVec2 ({ c.px, c.py });

        auto& fitted = device.fitContent (&content, c.ws, c.hs);
        ASSERT_EQ (&fitted, &device.getFitTexture());

        // The transform reads the content where an output point came from: the content's corners
        // come from the placed rectangle's.
        glm::vec2 lowCorner, highCorner;
        ASSERT_TRUE (device.getFitTransform().inverseTransformPoint ({ 0.0f, 0.0f }, lowCorner));
        ASSERT_TRUE (device.getFitTransform().inverseTransformPoint ({ 1.0f, 1.0f }, highCorner));
        EXPECT_NEAR (lowCorner.x, c.left, 1.0e-6f);
        EXPECT_NEAR (lowCorner.y, c.bottom, 1.0e-6f);
        EXPECT_NEAR (highCorner.x, c.right, 1.0e-6f);
        EXPECT_NEAR (highCorner.y, c.top, 1.0e-6f);

        // The same as the shared fit computation's inverse, in its 2D form.
        if (std::isfinite (c.ws) && c.hs >= 0.0f)
        {
            const auto expected = matrix4dToMatrix3d (glm::inverse (computeFitMatrix (c.ws, c.hs, c.wt, c.ht, c.mode, c.px, c.py)));
            EXPECT_EQ (device.getFitTransform().matrix.getMatrix(), expected);
        }
    }

    // The fit texture reads the content through the transform, masked by the full mask, and is
    // transparent beyond it on every side.
    auto& fitted = device.getFitTexture();
    EXPECT_EQ (fitted.inputTexture.get(), &content);
    EXPECT_EQ (fitted.maskTexture.get(), &device.getFullMaskTexture());
    EXPECT_EQ (fitted.transform.get(), &device.getFitTransform());

    EXPECT_TRUE (fitted.wrapModes.isAllTransparent());

    // As a canvas: the output's resolution, no physical size.
    device.resolution.setSize (1280, 720);
    EXPECT_EQ (device.getResolution(), glm::vec2 (1280.0f, 720.0f));
    EXPECT_EQ (device.getSize(), glm::vec2 (0.0f, 0.0f));
    EXPECT_EQ (&device.asObject(), &device);
}

TEST_F (PalvoSDKVideoOutputDeviceTest, TheFitPositionCannotBeEditedWhileStretching)
{
    auto& device = addOutput<VideoOutputTestDevice> ("VideoOutputTestDevice");

    for (auto mode : { fitModes::fitInside, fitModes::fitOutside, fitModes::pixelPerfect, fitModes::stretch })
    {
        SCOPED_TRACE (mode);
        device.fitMode.setValue (mode);
        VideoOutputTestDeclarator declarator;
        EXPECT_EQ (device.isVariableEditable (device.fitPosition, declarator), mode != fitModes::stretch);
        EXPECT_NE (std::find (declarator.declared.begin(), declarator.declared.end(), &device.fitMode), declarator.declared.end())
            << "the answer follows the fit mode";
    }

    // The other variables keep the object's answer.
    zek::IgnoreVariableDependenciesDeclarator ignore;
    EXPECT_TRUE (device.isVariableEditable (device.fitMode, ignore));
    EXPECT_TRUE (device.isVariableEditable (device.resolution, ignore));
}

TEST_F (PalvoSDKVideoOutputDeviceTest, AnotherOutputGammaRendersThePictureOnceMoreAtTheRenderingGamma)
{
    auto& device = addOutput<VideoOutputTestDevice> ("VideoOutputTestDevice");
    device.openIfClosed();
    ASSERT_TRUE (device.isOpen());
    UniformTexture content;

    // A square picture on the 16:9 output: the fit texture places it. 2.2 and 2.2: the fitted content goes as it is, with no pass.
    renderer.setRenderingGamma (graphics::GammaValue (2.2));
    device.outputFrame (renderer, &content, 1000.0f, 1000.0f);
    ASSERT_EQ (device.frames.size(), 1u);
    EXPECT_EQ (device.frames[0].texture, &device.getFitTexture());
    EXPECT_TRUE (renderer.draws.empty());
    EXPECT_EQ (context.take(), "");

    // 1.0 against 2.2: one pass in the gamma renderer at the output's size, drawn through the
    // calling renderer, and its texture sent.
    renderer.setRenderingGamma (graphics::GammaValue (1.0));
    device.outputFrame (renderer, &content, 1000.0f, 1000.0f);
    EXPECT_EQ (context.take(), "create Video Output Test (In Rendering Gamma) 1280x720 1 targets, bind, "
                               "clear colour and depth 0 0, unbind");
    ASSERT_EQ (renderer.draws.size(), 1u);
    EXPECT_EQ (renderer.draws[0].texture, &device.getFitTexture());
    EXPECT_EQ (renderer.draws[0].opacity, 1.0);
    ASSERT_EQ (device.frames.size(), 2u);
    auto* converted = device.getGammaRenderer().getFirstOutputTexture();
    ASSERT_NE (converted, nullptr);
    EXPECT_EQ (device.frames[1].texture, converted);
    EXPECT_EQ (converted->gamma.getValue(), 1.0) << "the pass holds the picture at the rendering gamma";

    auto* target = dynamic_cast<graphics::ColorRenderTargetParameters*> (
        device.getGammaRenderer().getFrameBufferParameters().renderTargets.getElement (0));
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (target->type.getValue(), graphics::PixelType::hdr16Bits);
    EXPECT_EQ (target->components.getValue(), graphics::PixelComponents::colorWithAlpha);

    // A pass that cannot begin sends the picture unconverted.
    device.resolution.setSize (640, 480);
    context.refusing = true;
    device.outputFrame (renderer, &content, 1000.0f, 1000.0f);
    ASSERT_EQ (device.frames.size(), 3u);
    EXPECT_EQ (device.frames[2].texture, &device.getFitTexture());
    context.refusing = false;

    // Closing releases the frame buffer.
    context.take();
    device.closeIfOpen();
    EXPECT_EQ (context.live, 0);
}

TEST_F (PalvoSDKVideoOutputDeviceTest, AFitThatMovesNothingShowsTheContentItself)
{
    auto& device = addOutput<VideoOutputTestDevice> ("VideoOutputTestDevice");
    device.openIfClosed();
    ASSERT_TRUE (device.isOpen());
    renderer.setRenderingGamma (graphics::GammaValue (2.2));
    UniformTexture content;

    struct Case
    {
        const char* name;
        float width, height;
        int outputWidth, outputHeight;
        int mode;
        bool contentItself;
    };

    const Case cases[] =
    {
        { "the output's own size",            1280, 720,  1280, 720, fitModes::fitInside,    true },
        { "the same shape, larger",           1920, 1080, 1280, 720, fitModes::fitInside,    true },
        { "stretched",                        1000, 1000, 1280, 720, fitModes::stretch,      true },
        { "an unknown size fills the output", 0,    0,    1280, 720, fitModes::pixelPerfect, true },
        { "a square inside",                  1000, 1000, 1280, 720, fitModes::fitInside,    false },
        { "pixel perfect, larger",            1920, 1080, 1280, 720, fitModes::pixelPerfect, false },
        { "pixel perfect, smaller",           1280, 720,  1920, 1080, fitModes::pixelPerfect, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        device.frames.clear();
        device.fitMode.setValue (c.mode);
        device.resolution.setSize (c.outputWidth, c.outputHeight);

        device.outputFrame (renderer, &content, c.width, c.height);
        ASSERT_EQ (device.frames.size(), 1u);
        EXPECT_EQ (device.frames[0].texture, c.contentItself ? static_cast<Texture*> (&content) : &device.getFitTexture());
        EXPECT_EQ (device.getFitTexture().inputTexture.get(), &content) << "the fit texture still reads the content";
    }

    // Without content the transparent picture goes through the fit texture, whatever the fit.
    device.frames.clear();
    device.outputFrame (renderer, nullptr, 1280.0f, 720.0f);
    ASSERT_EQ (device.frames.size(), 1u);
    EXPECT_EQ (device.frames[0].texture, &device.getFitTexture());
}

TEST_F (PalvoSDKVideoOutputDeviceTest, AMutedOutputOrOneWhoseMonitorShowsNothingSendsNothing)
{
    auto& device = addOutput<VideoOutputTestDevice> ("VideoOutputTestDevice");
    UniformTexture content;

    // Muted: nothing, live or frozen (not even a capture).
    device.mute.setValue (true);
    device.outputFrame (renderer, &content, 1280.0f, 720.0f);
    device.signalMonitor.freeze.setValue (true);
    device.outputFrame (renderer, &content, 1280.0f, 720.0f);
    EXPECT_TRUE (device.frames.empty());
    EXPECT_EQ (context.take(), "");

    // Unmuted without content: the transparent texture, fitted, shows.
    device.mute.setValue (false);
    device.signalMonitor.freeze.setValue (false);
    device.outputFrame (renderer, nullptr, 0.0f, 0.0f);
    ASSERT_EQ (device.frames.size(), 1u);
    EXPECT_EQ (device.getFitTexture().inputTexture.get(), &device.getTransparentTexture());
    EXPECT_EQ (device.getTransparentTexture().color.toString(), UniformTexture (0, 0, 0, 0).color.toString());

    // The monitor still has to attach its test pattern and finds no engine: nothing this frame.
    auto orphan = createAs<VideoOutputTestDevice> ("VideoOutputTestDevice");
    ASSERT_NE (orphan, nullptr);
    ASSERT_NE (orphan->signalMonitor.testPattern.get(), nullptr);
    {
        const zek::Service::ScopedCurrent elsewhere (nullptr);
        orphan->outputFrame (renderer, &content, 1280.0f, 720.0f);
    }
    EXPECT_TRUE (orphan->frames.empty());
}

TEST_F (PalvoSDKVideoOutputDeviceTest, AnOutputOpensOnlyInAnEngineAndBringsItsTestPatternAlong)
{
    auto& device = addOutput<VideoOutputTestDevice> ("VideoOutputTestDevice");
    auto* pattern = device.signalMonitor.testPattern.get();
    ASSERT_NE (pattern, nullptr);

    device.openIfClosed();
    ASSERT_TRUE (device.isOpen());
    EXPECT_TRUE (pattern->isPreloaded()) << "attached at open";

    FrameInformation frame;
    device.processFrame (frame);
    device.closeIfOpen();
    EXPECT_FALSE (pattern->isPreloaded()) << "detached at close";

    // Outside any engine it stays closed.
    auto orphan = createAs<VideoOutputTestDevice> ("VideoOutputTestDevice");
    ASSERT_NE (orphan, nullptr);
    {
        const zek::Service::ScopedCurrent elsewhere (nullptr);
        orphan->openIfClosed();
    }
    EXPECT_FALSE (orphan->isOpen());
}

TEST_F (PalvoSDKVideoOutputDeviceTest, AFactoryGivesTheOutputsItMakesItsGraphicsContext)
{
    auto factory = createAs<DeviceFactory> ("VideoOutputTestDeviceFactory");
    ASSERT_NE (factory, nullptr);
    StringDeviceIdentifier identifier;
    identifier.factory.set (factory->getDeviceTypeName(), zek::Notify::no);
    identifier.value.set ("Left", zek::Notify::no);

    std::unique_ptr<Device> made (factory->createDevice (identifier, &context));
    auto* output = dynamic_cast<VideoOutputDevice*> (made.get());
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (output->getGraphicsContext(), &context);
    EXPECT_FALSE (output->isOpen()) << "the factory neither opens nor lists it";
}

TEST_F (PalvoSDKVideoOutputDeviceTest, AReadBackOutputConfiguresItsDownloaderAndDeliversEveryAcceptedFrame)
{
    auto& device = addOutput<VideoOutputTestDownloaded> ("VideoOutputTestDownloaded");
    device.resolution.setSize (640, 360);
    device.gammaValue.setValue (1.8);
    device.openIfClosed();
    ASSERT_TRUE (device.isOpen());
    EXPECT_EQ (device.getFrameDownloader().getGraphicsContext(), &context);
    EXPECT_EQ (device.getFrameDownloader().getOwner(), &device);

    UniformTexture content;
    renderer.setRenderingGamma (graphics::GammaValue (2.2));
    device.outputFrame (renderer, &content, 640.0f, 360.0f);

    // It converts gamma while reading back: the read-back's encoding pass is its only one, and the
    // renderer draws nothing.
    EXPECT_EQ (context.take(), "create Pixel Encoder 640x360 1 targets, bind, unbind");
    EXPECT_TRUE (renderer.draws.empty());
    EXPECT_EQ (device.flushes, 1);
    ASSERT_EQ (device.delivered.size(), 1u) << "delivered even when nothing could be read";
    EXPECT_EQ (device.getFrameDownloader().getWidth(), 640);
    EXPECT_EQ (device.getFrameDownloader().getHeight(), 360);
    EXPECT_EQ (device.getFrameDownloader().getGamma(), 1.8);
    EXPECT_TRUE (device.getFrameDownloader().getPixelFormat().equals (videoOutputTestRgba()));

    // A frame it does not accept is neither flushed for nor read back.
    device.accepting = false;
    device.outputFrame (renderer, &content, 640.0f, 360.0f);
    EXPECT_EQ (device.flushes, 1);
    EXPECT_EQ (device.delivered.size(), 1u);

    // Closing flushes once more.
    device.closeIfOpen();
    EXPECT_EQ (device.flushes, 2);
}

} // namespace
} // namespace palvo::videooutputtest
