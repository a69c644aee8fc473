// A video input that delivers colour buffers, inside an engine whose rendering service has a graphics
// context on EGL surfaceless: the decoders it chooses and rebuilds, which buffers each decoder's
// samplers receive (progressive frames, the two fields of interlaced ones), the gamma it passes on,
// and what opening, closing and a change of the engine's video input configurations do.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputConfigurationChangeWatcher.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputFrameAcquisition.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "Zek/Application/Program.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo::enginetest
{
namespace
{

/** A pixel format as a table holds it. */
struct VideoInputDecodingFormat
{
    // The defaults describe a progressive, packed 8-bit RGBA format, so a case written as {} means
    // exactly that. The fields are filled in this order, and a shorter list such as { yCoCg }
    // leaves the flags, subsampling and component type at their defaults.
    int colorSpace = graphics::PixelColorSpace::rgba;
    int flags = 0;
    int subSampling = graphics::PixelSubSampling::none;
    int componentType = zek::BufferComponentType::uint8;
};

/** An input whose format and frame buffers the test sets, as a capture thread would. */
class VideoInputDecodingTestDevice : public Pixel2dBufferVideoInputDevice
{
public:
    // Reads the format field on each call, so a test changes the input's format between two frames
    // just by assigning it.
    void getPixelFormat (graphics::PixelFormat& pixelFormat) override
    {
        pixelFormat.colorSpace.setValue (format.colorSpace);
        pixelFormat.flags.setValue (format.flags);
        pixelFormat.subSampling.setValue (format.subSampling);
        pixelFormat.componentType.setValue (format.componentType);
    }

    void getFrameBuffers (FrameBuffers& buffers, juce::uint64 request) override
    {
        // Kept so that a test can tell whether the number given to getFrameTexture arrives here
        // unaltered.
        lastRequest = request;
        // The frame is not used up by a request: later requests get the same buffers until the
        // test assigns others. An empty list stands for an input that has no frame yet.
        buffers = frame;
    }

    VideoInputDecodingFormat format;
    FrameBuffers frame;
    juce::uint64 lastRequest = 0;
};

// Describes the test device to the class system with the name of its base class. The fixtures
// register it under "VideoInputDecodingTestDevice", the name that createAs is given.
class VideoInputDecodingTestDeviceClass : public zek::CppClassOf<VideoInputDecodingTestDevice, VideoInputDecodingTestDeviceClass>
{ public: VideoInputDecodingTestDeviceClass() : CppClassOf ({ "Pixel2dBufferVideoInputDevice", false, {}, {} }) {} };

// Runs each test with one engine, one graphics context and one test input that starts closed.
// Tests usually call openWithFrame, then getFrameTexture, and then inspect the decoder sets of the
// input's frame acquisition. The fixture keeps plain pointers to the engine, context and input for
// access and does not delete them itself.
class PalvoSDKVideoInputDecodingTest : public EngineModelTest
{
protected:
    // The engine is in the service's space and the context is set before the input joins the
    // devices, so an input opened by a test finds both.
    void SetUp() override
    {
        program.addService (service);
        service.engineSpace.setRootObject (engine, true);

        gpu = std::make_unique<test::SurfacelessGraphicsContext>();
        // Without a context SetUp ends here and the test body does not run; input is then still
        // null, which TearDown has to allow for.
        ASSERT_TRUE (gpu->isValid()) << "no EGL surfaceless context";
        context = gpu->context.release();
        service.graphicsContext.set (context, false);

        input = createAs<VideoInputDecodingTestDevice> ("VideoInputDecodingTestDevice").release();
        ASSERT_NE (input, nullptr);
        engine->devices.append (input, true);
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp stopped early, so input may be null. An open input is
        // closed first, while its engine, service and context are all still there.
        if (input != nullptr)
            input->closeIfOpen();

        // From here the setup is undone: the engine leaves the space before the service leaves the
        // program, and the service drops its context pointer before the surfaceless helper that
        // made the context is destroyed.
        service.engineSpace.clear();
        program.removeService (service);
        service.graphicsContext.set (nullptr, false);
        gpu.reset();
    }

    /** A frame of count 8-bit RGBA buffers, the first firstWidth wide, each next one a pixel wider,
        so that a sampler's upload tells which buffer it holds. */
    static Pixel2dBufferVideoInputDevice::FrameBuffers makeFrame (int count, int firstWidth = 64)
    {
        Pixel2dBufferVideoInputDevice::FrameBuffers buffers;

        // A count of 4 with the default width gives buffers 64, 65, 66 and 67 wide. A count of 0
        // gives an empty frame. The buffers are RGBA whatever format the input reports, since the
        // tests check which buffer is bound and not what is decoded from it.
        for (int i = 0; i < count; ++i)
            buffers.push_back (std::make_shared<graphics::OwnedColor2dBuffer> (
                graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, 0, zek::BufferComponentType::uint8), firstWidth + i, 16));

        return buffers;
    }

    /** The width of the upload that the sampler holds; -1 when it holds none. */
    static int samplerWidth (graphics::Sampler2d* sampler)
    {
        // A null sampler and a sampler without a buffer both give -1, so the expected lists need
        // only one mark for an empty input.
        auto* pixels = sampler != nullptr ? sampler->pixelBuffer.get() : nullptr;
        return pixels != nullptr ? (int) pixels->getWidth() : -1;
    }

    /** The widths the decoder's samplers hold, in order. */
    static std::vector<int> samplerWidths (const DecoderTextureSet& set)
    {
        // The list has one entry per sampler input, filled or not, so comparing it also checks how
        // many inputs the decoder has.
        std::vector<int> widths;

        for (auto* sampler : set.getSamplerInputs())
            widths.push_back (samplerWidth (sampler));

        return widths;
    }

    // Sets format, size and buffers before opening, so that the decoders find them complete. The
    // size has to be set each time because closing resets it to 0x0. It stays 64x16 whatever
    // widths the buffers have.
    void openWithFrame (VideoInputDecodingFormat format, int numBuffers)
    {
        input->format = format;
        input->size.width.setValue (64);
        input->size.height.setValue (16);
        input->frame = makeFrame (numBuffers);
        input->openIfClosed();
        ASSERT_TRUE (input->isOpen());
    }

    // Declared before the other members and so destroyed after them: the test class stays
    // registered for as long as the service and the program exist.
    ScopedTestClasses classes { "VideoInputDecodingTestClasses",
                                { zek::registerClass<VideoInputDecodingTestDeviceClass> ("VideoInputDecodingTestDevice") } };
    zek::Program program { "Video Input Decoding Tests" };
    RenderingService service { "rendering", { true, {} } };
    // Makes the service the current one for the whole test. It is declared after the service so
    // that it is destroyed before it.
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    std::unique_ptr<test::SurfacelessGraphicsContext> gpu;
    graphics::GraphicsContext* context = nullptr;
    VideoInputDecodingTestDevice* input = nullptr;
};

// Or-ed into a format's flags to mark its frames as interlaced; a frame is still split into fields
// only if its buffer count allows it, as the three-buffer case below shows.
constexpr int videoInputDecodingInterlaced = graphics::PixelFormat::flagI;
constexpr int videoInputDecodingPlanar = graphics::PixelFormat::planar;

//==============================================================================
TEST_F (PalvoSDKVideoInputDecodingTest, FramesOfOneOrTwoFieldsGoToTheDecodersInTheirBufferOrder)
{
    struct Case
    {
        const char* what;
        VideoInputDecodingFormat format;
        int numBuffers;
        bool deinterlaced;
        const char* decoderClass;
        std::vector<int> setAWidths, setBWidths;    // -1: an empty sampler input
    };

    const VideoInputDecodingFormat planarRgbaInterlaced { graphics::PixelColorSpace::rgba, videoInputDecodingPlanar | videoInputDecodingInterlaced };

    // In the split cases the first half of the buffers goes to set A as the odd field and the
    // second half to set B as the even one: 4 buffers give 64, 65 and 66, 67. Three buffers do not
    // halve, so they all go to set A and nothing is deinterlaced. Set B's list is as long as set
    // A's even when idle, because it holds a decoder with the same number of inputs.
    const Case cases[] =
    {
        { "progressive RGBA, one buffer", {}, 1, false, "ApplyColorMatrix", { 64 }, { -1 } },
        { "interlaced planar, 4 buffers: 0-1 odd, 2-3 even", planarRgbaInterlaced, 4, true, "Planar4dToTexture",
          { 64, 65, -1, -1 }, { 66, 67, -1, -1 } },
        { "interlaced planar, 3 buffers: all three to set A", planarRgbaInterlaced, 3, false, "Planar4dToTexture",
          { 64, 65, 66, -1 }, { -1, -1, -1, -1 } },
        { "progressive planar, 4 buffers: all four to set A", { graphics::PixelColorSpace::rgba, videoInputDecodingPlanar }, 4, false,
          "Planar4dToTexture", { 64, 65, 66, 67 }, { -1, -1, -1, -1 } },
        { "interlaced uyvy422, 2 buffers: one per field", { graphics::PixelColorSpace::yuvItu709, videoInputDecodingInterlaced,
          graphics::PixelSubSampling::uyvy422 }, 2, true, "MuxedUYVY422ToTexture", { 64 }, { 65 } },
        { "more buffers than inputs: the extra ones are left out", {}, 3, false, "ApplyColorMatrix", { 64 }, { -1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        openWithFrame (c.format, c.numBuffers);
        // This request also binds the buffers to the samplers, so the decoder sets are examined
        // only after it. The 17 differs from the initial 0 of lastRequest, which proves that the
        // value was really passed.
        auto* texture = input->getFrameTexture (false, 17);
        EXPECT_EQ (input->lastRequest, 17u) << "the request is passed through";

        auto* acquisition = input->getFrameAcquisition();
        ASSERT_NE (acquisition, nullptr);
        EXPECT_EQ (acquisition->getGraphicsContext(), context) << "built for the rendering service's context";
        auto& setA = acquisition->getDecoderSetA();
        auto& setB = acquisition->getDecoderSetB();
        ASSERT_NE (setA.getDecoderTexture(), nullptr);
        EXPECT_EQ (setA.getDecoderTexture()->getClass()->getClassExpressionText(), juce::String (c.decoderClass));
        EXPECT_EQ (samplerWidths (setA), c.setAWidths);
        EXPECT_EQ (samplerWidths (setB), c.setBWidths);

        auto& deinterlacer = acquisition->getDeinterlacer();

        if (c.deinterlaced)
        {
            // With two fields the caller gets the deinterlacer, which in turn reads both decoders;
            // set A must be its odd field and set B its even one, or the lines would change
            // places.
            EXPECT_EQ (texture, &deinterlacer);
            EXPECT_EQ (deinterlacer.oddField.get(), setA.getDecoderTexture());
            EXPECT_EQ (deinterlacer.evenField.get(), setB.getDecoderTexture());
        }
        else
        {
            // A frame that is not split needs no deinterlacing, so set A's decoder is returned
            // directly.
            EXPECT_EQ (texture, setA.getDecoderTexture());
        }

        // Closing drops the acquisition with its decoders, so no binding is carried over into the
        // next case.
        input->closeIfOpen();
    }
}

// The input's gamma is written to the decoder only when the option is on and the frame is not
// requested raw. Otherwise ignoreGamma is set and frameGamma keeps the value it had.
TEST_F (PalvoSDKVideoInputDecodingTest, TheInputsGammaReachesTheDecoderUnlessRawOrSwitchedOff)
{
    // A new input holds 2.2 in its option, which is off: its declared default gives the value only.
    ASSERT_NE (input->gammaValue.getTypedValue(), nullptr);
    EXPECT_DOUBLE_EQ (input->gammaValue.getTypedValue()->getValue(), 2.2);
    EXPECT_FALSE (input->gammaValue.isEnabled());
    openWithFrame ({}, 1);
    ASSERT_NE (input->getFrameTexture (false, 0), nullptr);
    EXPECT_TRUE (input->getFrameAcquisition()->getDecoderSetA().getDecoderTexture()->ignoreGamma.getValue());

    struct Case { const char* what; bool raw; bool enabled; double gamma; bool ignoreGamma; double frameGamma; };
    // The rows build on each other and their order matters: the input stays open, so its decoder
    // keeps frameGamma from row to row. The 1.8 written by the third row is still there after the
    // raw row with 2.4 and the switched-off row with 2.6.
    const Case cases[] =
    {
        { "switched on with its default", false, true, 2.2, false, 2.2 },
        { "raw", true, true, 2.2, true, 2.2 },
        { "another gamma", false, true, 1.8, false, 1.8 },
        { "raw keeps the last frame gamma", true, true, 2.4, true, 1.8 },
        { "the option switched off", false, false, 2.6, true, 1.8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        input->gammaValue.enabled.setValue (c.enabled);
        input->gammaValue.getTypedValue()->setValue (c.gamma);
        ASSERT_NE (input->getFrameTexture (c.raw, 0), nullptr);
        auto* decoder = input->getFrameAcquisition()->getDecoderSetA().getDecoderTexture();
        EXPECT_EQ (decoder->ignoreGamma.getValue(), c.ignoreGamma);
        EXPECT_DOUBLE_EQ (decoder->frameGamma.getValue(), c.frameGamma);
    }

    // Both fields of an interlaced frame get the same gamma.
    input->format = { graphics::PixelColorSpace::rgba, videoInputDecodingInterlaced };
    // Two buffers, one per field, bring both decoder sets into use.
    input->frame = makeFrame (2);
    // The last row above left the option off, so it is switched on again here.
    input->gammaValue.enabled.setValue (true);
    input->gammaValue.getTypedValue()->setValue (2.0);
    ASSERT_NE (input->getFrameTexture (false, 0), nullptr);

    for (auto* set : { &input->getFrameAcquisition()->getDecoderSetA(), &input->getFrameAcquisition()->getDecoderSetB() })
    {
        EXPECT_FALSE (set->getDecoderTexture()->ignoreGamma.getValue());
        EXPECT_DOUBLE_EQ (set->getDecoderTexture()->frameGamma.getValue(), 2.0);
    }
}

// Tells three degrees of work apart: binding new buffers to the same decoders, building new
// decoders within the same acquisition, and building the whole acquisition again.
TEST_F (PalvoSDKVideoInputDecodingTest, DecodersAreBuiltAgainOnlyForAnotherFormatSizeOrConfiguration)
{
    openWithFrame ({}, 1);
    auto* watcher = input->getConfigurationWatcher();
    ASSERT_NE (watcher, nullptr);
    EXPECT_TRUE (watcher->hasChanged()) << "flagged by the immediate notification of open";

    // The first frame after open builds the acquisition again, on the rendering thread. What was
    // destroyed is told by weak pointers: a new object may well take the address of the old one.
    zek::ObjectWeakPointer openedWith (&input->getFrameAcquisition()->getDeinterlacer());
    ASSERT_NE (input->getFrameTexture (false, 0), nullptr);
    EXPECT_FALSE (watcher->hasChanged());
    // Fetched only now, since the acquisition that existed right after opening was replaced by the
    // first frame.
    auto* acquisition = input->getFrameAcquisition();
    EXPECT_EQ (openedWith.get(), nullptr);
    auto* decoder = acquisition->getDecoderSetA().getDecoderTexture();

    // The same format and size keep the decoders: the buffers of every frame are rebound to them.
    for (int i = 0; i < 3; ++i)
    {
        // The buffers are 80, 81 and 82 wide while the input's size stays at 64x16, and the
        // decoder is kept: it is the size the input states that counts, not the width of its
        // buffers.
        input->frame = makeFrame (1, 80 + i);
        EXPECT_EQ (input->getFrameTexture (false, 0), decoder);
        EXPECT_EQ (samplerWidths (acquisition->getDecoderSetA()), std::vector<int> { 80 + i });
    }

    struct Step { const char* what; std::function<void()> change; bool rebuildsDecoders; bool rebuildsAcquisition; const char* decoderClass; };
    // The changes add up from step to step, so each row starts from the state the previous one
    // left. The uyvy422 format of the first row holds until the last, whose short list also puts
    // the subsampling back to none.
    const Step steps[] =
    {
        { "another format", [&] { input->format = { graphics::PixelColorSpace::yuvItu709, 0, graphics::PixelSubSampling::uyvy422 }; },
          true, false, "MuxedUYVY422ToTexture" },
        { "another width", [&] { input->size.width.setValue (1280); }, true, false, "MuxedUYVY422ToTexture" },
        { "another height", [&] { input->size.height.setValue (720); }, true, false, "MuxedUYVY422ToTexture" },
        { "nothing", [] {}, false, false, "MuxedUYVY422ToTexture" },
        { "a setting inside a configuration", [&] { engine->configuration.videoInputs.getElement (0)->changed(); },
          false, false, "MuxedUYVY422ToTexture" },
        { "the muted device", [&] { input->mute.setValue (true); }, false, false, "MuxedUYVY422ToTexture" },
        { "a configuration added", [&] { engine->configuration.videoInputs.append (new VideoInputDeviceConfiguration(), true); },
          true, true, "MuxedUYVY422ToTexture" },
        { "the YCoCg colour space", [&] { input->format = { graphics::PixelColorSpace::yCoCg }; }, true, false, "YCoCgToTexture" },
    };

    // Gives the step that changes a setting an element 0 to work on. The frame requested next
    // takes up this addition, so the rebuild it causes is not counted against the first step.
    engine->configuration.videoInputs.append (new VideoInputDeviceConfiguration(), true);
    ASSERT_NE (input->getFrameTexture (false, 0), nullptr);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        auto* acquisitionBefore = input->getFrameAcquisition();
        // The deinterlacer belongs to the acquisition and stands in for it here: its weak pointer
        // turns null when the acquisition is built again.
        zek::ObjectWeakPointer deinterlacerBefore (&acquisitionBefore->getDeinterlacer());
        zek::ObjectWeakPointer decoderBefore (acquisitionBefore->getDecoderSetA().getDecoderTexture());
        zek::ObjectWeakPointer evenDecoderBefore (acquisitionBefore->getDecoderSetB().getDecoderTexture());
        step.change();
        // The new state is taken up by this request, so the acquisition and decoder are fetched
        // afresh below; pointers from before the step may refer to destroyed objects.
        auto* texture = input->getFrameTexture (false, 0);
        auto* acquisitionAfter = input->getFrameAcquisition();
        auto* decoderAfter = acquisitionAfter->getDecoderSetA().getDecoderTexture();

        EXPECT_EQ (deinterlacerBefore.get() == nullptr, step.rebuildsAcquisition);
        EXPECT_EQ (decoderBefore.get() == nullptr, step.rebuildsDecoders);
        // Set B is rebuilt together with set A, although these single-buffer frames never use it.
        EXPECT_EQ (evenDecoderBefore.get() == nullptr, step.rebuildsDecoders);
        EXPECT_EQ (texture, decoderAfter);
        EXPECT_EQ (decoderAfter->getClass()->getClassExpressionText(), juce::String (step.decoderClass));
        EXPECT_EQ (decoderAfter->resolution.toString(), input->size.toString()) << "the decoder knows the frame size";
        EXPECT_TRUE (acquisitionAfter->getPixelFormat().equals (decoderAfter->pixelFormat));
    }
}

TEST_F (PalvoSDKVideoInputDecodingTest, AClosedInputOrOneWithoutAFrameGivesNoTexture)
{
    // Not yet open.
    input->frame = makeFrame (1);
    EXPECT_EQ (input->getFrameTexture (false, 0), nullptr);

    // An open input with an empty frame gives no texture but stays open, so the buffer assigned
    // next is shown without opening again.
    openWithFrame ({}, 0);
    EXPECT_EQ (input->getFrameTexture (false, 0), nullptr) << "no frame available";
    input->frame = makeFrame (1);
    EXPECT_NE (input->getFrameTexture (false, 0), nullptr);

    // The frame step passes blendFields on to the deinterlacer.
    FrameInformation frame;
    // Both values are tried, so the check cannot pass merely because the deinterlacer's default
    // happens to match.
    input->blendFields.setValue (true);
    input->processFrame (frame);
    EXPECT_TRUE (input->getFrameAcquisition()->getDeinterlacer().blendFields.getValue());
    input->blendFields.setValue (false);
    input->processFrame (frame);
    EXPECT_FALSE (input->getFrameAcquisition()->getDeinterlacer().blendFields.getValue());

    // Closed: nothing held, nothing watched, the size forgotten.
    input->closeIfOpen();
    EXPECT_EQ (input->getFrameAcquisition(), nullptr);
    EXPECT_EQ (input->getConfigurationWatcher(), nullptr);
    EXPECT_EQ (input->getFrameTexture (false, 0), nullptr);
    EXPECT_EQ (input->size.toString(), "0x0");
    engine->configuration.videoInputs.append (new VideoInputDeviceConfiguration(), true);   // no watcher left to hear it
    EXPECT_EQ (input->getFrameTexture (false, 0), nullptr);
}

/** No program, no service, no engine. */
class PalvoSDKVideoInputOutsideEngineTest : public EngineModelTest
{
protected:
    // The class is registered here as well, so that createAs succeeds and the refusal to open
    // comes from the absent engine.
    ScopedTestClasses classes { "VideoInputOutsideEngineTestClasses",
                                { zek::registerClass<VideoInputDecodingTestDeviceClass> ("VideoInputDecodingTestDevice") } };
};

TEST_F (PalvoSDKVideoInputOutsideEngineTest, AnInputOutsideAnEngineDoesNotOpen)
{
    auto loose = createAs<VideoInputDecodingTestDevice> ("VideoInputDecodingTestDevice");
    ASSERT_NE (loose, nullptr);
    // The input has a buffer to deliver, so the missing texture at the end is due to its being
    // closed and not to an empty frame.
    loose->frame.push_back (std::make_shared<graphics::OwnedColor2dBuffer> (graphics::PixelFormat(), 4, 4));
    loose->openIfClosed();
    EXPECT_FALSE (loose->isOpen());
    EXPECT_EQ (loose->getFrameAcquisition(), nullptr);
    EXPECT_EQ (loose->getConfigurationWatcher(), nullptr);
    EXPECT_EQ (loose->getFrameTexture (false, 0), nullptr);
}

} // namespace
} // namespace palvo::enginetest
