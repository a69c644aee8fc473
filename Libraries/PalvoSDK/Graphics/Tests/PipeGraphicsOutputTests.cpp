// Pipe outputs: initialising under the engine on a rendering service's thread, the frames they
// publish into the process-wide image registry and draw from it, what a render does with an empty
// size or an inactive callback, the whole path on llvmpipe (render, read back, publish, draw), and a
// reader thread drawing while the rendering thread publishes and releases.

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/PipeGraphicsOutput.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Zek/Core/ExecutionContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <thread>

namespace palvo
{
namespace
{

/** A callback that counts its renders and runs draw, when set, in each. */
class PipeOutputTestCallback : public graphics::GraphicsOutputCallback
{
public:
    bool isActive() const override      { return active; }

    void render (graphics::GraphicsContext& context, graphics::GraphicsOutput&) override
    {
        ++renders;

        if (draw)
            draw (context);
    }

    bool active = true;
    int renders = 0;
    std::function<void (graphics::GraphicsContext&)> draw;
};

/** A frame as the pipe outputs read frames back (8-bit bgra, premultiplied, bottom row first) whose
    pixel at (x, y), y counted from the top, is colourAt (x, y). */
std::unique_ptr<graphics::OwnedColor2dBuffer> makePipeOutputFrame (int width, int height,
                                                                   const std::function<juce::PixelARGB (int, int)>& colourAt)
{
    const auto format = graphics::PixelFormat::makeBytePixelFormat (true);
    auto buffer = std::make_unique<graphics::OwnedColor2dBuffer> (*format, width, height);
    auto* bytes = buffer->lockForWriting();

    for (int y = 0; y < height; ++y)
    {
        auto* line = bytes + (size_t) (height - 1 - y) * (size_t) buffer->getLineStride();

        for (int x = 0; x < width; ++x, line += 4)
        {
            const auto colour = colourAt (x, y);
            line[0] = colour.getBlue();
            line[1] = colour.getGreen();
            line[2] = colour.getRed();
            line[3] = colour.getAlpha();
        }
    }

    buffer->unlockWriting (bytes);
    return buffer;
}

/** An opaque colour of its own for each frame number. */
juce::PixelARGB pipeOutputColourOfFrame (juce::int32 frameNumber)
{
    return juce::PixelARGB (255, (juce::uint8) (frameNumber * 37), (juce::uint8) (frameNumber * 11 + 1), (juce::uint8) (frameNumber * 5 + 2));
}

/** A size of its own for each frame number, at most 7 × 5. */
std::pair<int, int> pipeOutputSizeOfFrame (juce::int32 frameNumber)
{
    return { 1 + frameNumber % 7, 1 + frameNumber % 5 };
}

bool pipeOutputSameColour (juce::Colour a, juce::Colour b, int tolerance = 0)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

//==============================================================================
/** An engine in a rendering service's space, the service's graphics context journalling. Tests make
    the service current on their thread themselves. */
class PalvoSDKPipeOutputTest : public test::SdkObjectModelTest
{
protected:
    PalvoSDKPipeOutputTest()
    {
        service.engineSpace.setRootObject (engine, true);
        service.graphicsContext.set (context, false);
    }

    ~PalvoSDKPipeOutputTest() override
    {
        // The outputs give their frame buffers back while the context is still there.
        service.engineSpace.clear();
        // Drawing into an image fills JUCE's typeface cache, which only JUCE's shutdown deletes.
        juce::DeletedAtShutdown::deleteAll();
    }

    /** A local pipe output of that size among the engine's pipe outputs. */
    LocalPipeGraphicsOutput& addPipeOutput (int width, int height)
    {
        auto* output = new LocalPipeGraphicsOutput();
        output->bounds.size.width.setValue (width, zek::Notify::no);
        output->bounds.size.height.setValue (height, zek::Notify::no);
        engine->pipeGraphicsOutputs.append (output, true);
        return *output;
    }

    RenderingService service { "rendering", { true, {} } };
    Engine* engine = new Engine();
    test::JournalContext* context = new test::JournalContext();
};

TEST_F (PalvoSDKPipeOutputTest, InitializingNeedsTheEngineAboveAndARenderingServiceOnTheCallingThread)
{
    auto& output = addPipeOutput (16, 8);

    {
        zek::ToStringExecutionContext messages;
        EXPECT_FALSE (output.create (messages)) << "this thread runs no service";
        EXPECT_TRUE (messages.getText().contains ("no rendering service")) << messages.getText();
    }

    const zek::Service::ScopedCurrent onRendering (&service);

    {
        LocalPipeGraphicsOutput loose;
        zek::ToStringExecutionContext messages;
        EXPECT_FALSE (loose.create (messages));
        EXPECT_TRUE (messages.getText().contains ("does not belong to the engine")) << messages.getText();
    }

    zek::ToStringExecutionContext messages;
    ASSERT_TRUE (output.create (messages)) << messages.getText();
    auto& renderer = output.getFrameBufferRenderer();
    EXPECT_EQ (renderer.getGraphicsContext(), context);
    EXPECT_EQ (renderer.getOwner(), &output);
    EXPECT_EQ (renderer.getName(), "Rasterized Pipe");
    EXPECT_EQ (output.getFrameDownloader().getGraphicsContext(), context);
    EXPECT_EQ (output.getFrameDownloader().getOwner(), &output);

    // One colour target in the format of JUCE images, which is also the read-back format.
    auto& targets = renderer.getFrameBufferParameters().renderTargets;
    ASSERT_EQ (targets.getNumElements(), 1);
    auto* colour = dynamic_cast<graphics::ColorRenderTargetParameters*> (targets.getElement (0));
    ASSERT_NE (colour, nullptr);
    EXPECT_EQ (colour->targetType.getValue(), graphics::RenderTargetType::pixel2dBuffer);
    EXPECT_TRUE (colour->premultipliedAlpha.getValue());
    EXPECT_TRUE (colour->bottomToTop.getValue());
    EXPECT_TRUE (output.getPixelFormat().equals (*graphics::PixelFormat::makeBytePixelFormat (true)));
    EXPECT_EQ (context->take(), "") << "the frame buffer comes with the first frame";
}

TEST_F (PalvoSDKPipeOutputTest, PublishedFramesAreDrawnAsTheyWereRenderedAndNumberedFromOne)
{
    const zek::Service::ScopedCurrent onRendering (&service);
    auto& output = addPipeOutput (4, 3);
    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    const auto grey = juce::Colour (0xff808080);
    auto drawOnGrey = [&] (int& width, int& height)
    {
        canvas.clear (canvas.getBounds(), grey);
        juce::Graphics g (canvas);
        g.setColour (juce::Colours::red);   // not used: the frame keeps its own alpha
        return output.drawFrame (g, 1, 2, width, height);
    };

    // Nothing registered yet, then registered without a frame: nothing drawn, frame 0.
    for (const bool created : { false, true })
    {
        SCOPED_TRACE (created ? "created" : "never created");

        if (created)
            ASSERT_TRUE (output.create (zek::getCurrentExecutionContext()));

        int width = -1, height = -1;
        EXPECT_EQ (drawOnGrey (width, height), 0);
        EXPECT_EQ (std::make_pair (width, height), std::make_pair (0, 0));
        EXPECT_EQ (output.getFrameNumber(), 0);
        EXPECT_EQ (canvas.getPixelAt (1, 2), grey);
    }

    // Top row blue, the rest green, one transparent pixel at the bottom right.
    const auto blue = juce::PixelARGB (255, 0, 0, 255), green = juce::PixelARGB (255, 0, 255, 0), clear = juce::PixelARGB (0, 0, 0, 0);
    const auto frame = makePipeOutputFrame (4, 3, [&] (int x, int y) { return y == 0 ? blue : (x == 3 && y == 2 ? clear : green); });

    for (juce::int32 n = 1; n <= 3; ++n)
    {
        EXPECT_TRUE (output.publishFrame ({ frame.get() }, 100 + n));
        EXPECT_EQ (output.getFrameNumber(), n) << "counted by the output, not from the argument";
    }

    int width = 0, height = 0;
    EXPECT_EQ (drawOnGrey (width, height), 3);
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (4, 3));
    EXPECT_EQ (canvas.getPixelAt (1, 2), juce::Colours::blue) << "the top row on top";
    EXPECT_EQ (canvas.getPixelAt (4, 2), juce::Colours::blue);
    EXPECT_EQ (canvas.getPixelAt (1, 4), juce::Colour (0xff00ff00));
    EXPECT_EQ (canvas.getPixelAt (4, 4), grey) << "a transparent pixel leaves the canvas as it was";
    EXPECT_EQ (canvas.getPixelAt (5, 2), grey) << "outside the frame";
    EXPECT_EQ (canvas.getPixelAt (0, 2), grey);

    // What cannot be published leaves the front image as it is.
    graphics::OwnedColor2dBuffer empty;
    EXPECT_FALSE (output.publishFrame ({}, 4));
    EXPECT_FALSE (output.publishFrame ({ &empty }, 4));
    EXPECT_EQ (output.getFrameNumber(), 3);

    // Released: no registration, nothing published; initialised again: empty images, and the count
    // goes on from where it was.
    output.destroy (zek::getCurrentExecutionContext());
    EXPECT_EQ (drawOnGrey (width, height), 0);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (canvas.getPixelAt (1, 2), grey);
    EXPECT_FALSE (output.publishFrame ({ frame.get() }, 4));

    ASSERT_TRUE (output.create (zek::getCurrentExecutionContext()));
    EXPECT_EQ (output.getFrameNumber(), 0);
    EXPECT_TRUE (output.publishFrame ({ frame.get() }, 1));
    EXPECT_EQ (output.getFrameNumber(), 4);
}

TEST_F (PalvoSDKPipeOutputTest, OutputsDrawTheirOwnFramesAndReleasingOneLeavesTheOthers)
{
    const zek::Service::ScopedCurrent onRendering (&service);
    auto& first = addPipeOutput (2, 2);
    auto& second = addPipeOutput (2, 2);
    ASSERT_TRUE (first.create (zek::getCurrentExecutionContext()));
    ASSERT_TRUE (second.create (zek::getCurrentExecutionContext()));
    ASSERT_NE (first.getUid(), second.getUid());

    const auto red = makePipeOutputFrame (2, 2, [] (int, int) { return juce::PixelARGB (255, 255, 0, 0); });
    const auto blue = makePipeOutputFrame (1, 1, [] (int, int) { return juce::PixelARGB (255, 0, 0, 255); });
    EXPECT_TRUE (first.publishFrame ({ red.get() }, 0));
    EXPECT_TRUE (first.publishFrame ({ red.get() }, 0));
    EXPECT_TRUE (second.publishFrame ({ blue.get() }, 0));

    juce::Image canvas (juce::Image::ARGB, 2, 2, true);
    juce::Graphics g (canvas);
    int width = 0, height = 0;
    EXPECT_EQ (first.drawFrame (g, 0, 0, width, height), 2);
    EXPECT_EQ (width, 2);
    EXPECT_EQ (second.drawFrame (g, 0, 0, width, height), 1);
    EXPECT_EQ (width, 1);
    EXPECT_EQ (canvas.getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_EQ (canvas.getPixelAt (1, 1), juce::Colours::red);

    // One released, its frames are gone; the other's stay.
    first.destroy (zek::getCurrentExecutionContext());
    EXPECT_EQ (first.getFrameNumber(), 0);
    EXPECT_EQ (second.getFrameNumber(), 1);

    // A loose output never registers, so it cannot share another's images.
    LocalPipeGraphicsOutput loose;
    EXPECT_FALSE (loose.create (zek::getCurrentExecutionContext()));
    EXPECT_EQ (loose.getFrameNumber(), 0);
}

TEST_F (PalvoSDKPipeOutputTest, ARenderNeedsTheCreatedOutputAnActiveCallbackAndASizeOnEachSide)
{
    const zek::Service::ScopedCurrent onRendering (&service);
    auto& output = addPipeOutput (16, 8);
    auto* callback = new PipeOutputTestCallback();
    output.callback.set (callback, false);

    output.render (*context);
    EXPECT_EQ (context->take(), "") << "not created";
    ASSERT_TRUE (output.create (zek::getCurrentExecutionContext()));

    struct Case { const char* name; int width, height; bool active; };
    const Case cases[] =
    {
        { "zero width",         0,                                          8, true },
        { "zero height",        16,                                         0, true },
        { "negative width",     -4,                                         8, true },
        { "too wide",           RasterizedPipeGraphicsOutput::maxSide + 1,  8, true },
        { "inactive callback",  16,                                         8, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        output.bounds.size.width.setValue (c.width, zek::Notify::no);
        output.bounds.size.height.setValue (c.height, zek::Notify::no);
        callback->active = c.active;
        output.render (*context);
        EXPECT_EQ (context->take(), "");
        EXPECT_EQ (callback->renders, 0);
        EXPECT_EQ (output.getFrameNumber(), 0);
    }

    // A frame: a new frame buffer of the output's size, cleared to opaque black with its depth, the
    // callback's drawing, then the read-back's encoding pass (each of the downloader's two slots
    // makes its encoder's frame buffer once), and no frame when the target cannot be read back.
    output.bounds.size.width.setValue (16, zek::Notify::no);
    output.bounds.size.height.setValue (8, zek::Notify::no);
    callback->active = true;
    output.render (*context);
    EXPECT_EQ (context->take(), "create Rasterized Pipe 16x8 1 targets, bind, clear colour and depth 0 1, unbind, "
                                "create Pixel Encoder 16x8 1 targets, bind, unbind");
    EXPECT_EQ (callback->renders, 1);
    EXPECT_EQ (output.getFrameBufferRenderer().getLastRenderedFrame(), 0);
    EXPECT_EQ (output.getFrameNumber(), 0);

    output.render (*context);
    EXPECT_EQ (context->take(), "bind, clear colour and depth 0 1, unbind, create Pixel Encoder 16x8 1 targets, bind, unbind");
    EXPECT_EQ (output.getFrameBufferRenderer().getLastRenderedFrame(), 1);

    // The output's frame buffer, then both encoders' (the downloads are released).
    output.destroy (zek::getCurrentExecutionContext());
    EXPECT_EQ (context->take(), "release, release, release");
    EXPECT_EQ (context->live, 0);
}

//==============================================================================
TEST_F (PalvoSDKPipeOutputTest, AReaderThreadSeesOnlyWholeImagesWhileTheRenderingThreadPublishesAndReleases)
{
    const zek::Service::ScopedCurrent onRendering (&service);
    auto& output = addPipeOutput (7, 5);

    std::atomic<bool> finished { false };
    std::atomic<int> framesSeen { 0 }, wrongFrames { 0 };
    std::mutex seenLock;
    std::condition_variable seenChanged;

    std::thread reader ([&]
    {
        juce::Image canvas (juce::Image::ARGB, 8, 8, true);

        while (! finished.load())
        {
            canvas.clear (canvas.getBounds());
            int width = 0, height = 0;
            juce::int32 frameNumber = 0;

            {
                juce::Graphics g (canvas);
                frameNumber = output.drawFrame (g, 0, 0, width, height);
            }

            if (frameNumber == 0)
                continue;

            // The image of a frame number has that number's size, filled with that number's colour.
            const auto expectedColour = juce::Colour (pipeOutputColourOfFrame (frameNumber));
            bool whole = std::make_pair (width, height) == pipeOutputSizeOfFrame (frameNumber);

            for (int y = 0; y < canvas.getHeight() && whole; ++y)
                for (int x = 0; x < canvas.getWidth() && whole; ++x)
                    whole = canvas.getPixelAt (x, y) == (x < width && y < height ? expectedColour : juce::Colour());

            if (! whole)
                ++wrongFrames;

            {
                const std::lock_guard<std::mutex> guard (seenLock);
                ++framesSeen;
            }

            seenChanged.notify_all();
        }
    });

    for (int round = 0; round < 1000; ++round)
    {
        ASSERT_TRUE (output.create (zek::getCurrentExecutionContext()));

        for (int i = 0; i < 2; ++i)
        {
            const auto number = output.getNumPublishedFrames() + 1;
            const auto [width, height] = pipeOutputSizeOfFrame (number);
            const auto frame = makePipeOutputFrame (width, height, [number = number] (int, int) { return pipeOutputColourOfFrame (number); });
            ASSERT_TRUE (output.publishFrame ({ frame.get() }, round));
        }

        // The reader draws at least one frame before the rounds go on, so that they overlap.
        if (round == 0)
        {
            std::unique_lock<std::mutex> lock (seenLock);
            seenChanged.wait (lock, [&] { return framesSeen.load() > 0; });
        }

        output.destroy (zek::getCurrentExecutionContext());
    }

    finished = true;
    reader.join();

    EXPECT_GT (framesSeen.load(), 0);
    EXPECT_EQ (wrongFrames.load(), 0);
    EXPECT_EQ (output.getNumPublishedFrames(), 2000);
}

//==============================================================================
/** The engine's rendering service with a surfaceless context on llvmpipe, current on the test's
    thread. */
class PalvoSDKPipeOutputGpuTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("PipeOutputGpu", "Common.pglsl",
                                                                 juce::StringArray { "color0", "color1", "color2", "color3" });
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
        gpuContext = gpu->context.release();
        service.graphicsContext.set (gpuContext, false);

        // As the rendering service has them: the read-back draws its full-frame square from them.
        auto* resources = new GraphicsStandardResources();
        ASSERT_TRUE (resources->initialize (*gpuContext));
        service.standardResources.set (resources, true);
        gpuContext->resetRenderState();
        service.engineSpace.setRootObject (engine, true);
    }

    void TearDown() override
    {
        service.engineSpace.clear();

        if (auto* resources = dynamic_cast<GraphicsStandardResources*> (service.standardResources.get()); resources != nullptr && gpuContext != nullptr)
            resources->release (*gpuContext);

        service.standardResources.set (nullptr, false);
        service.graphicsContext.set (nullptr, false);
        gpu.reset();
        juce::DeletedAtShutdown::deleteAll();
    }

    /** The pixel of the drawn frame at (x, y) from the top. */
    static juce::Colour drawnPixel (const LocalPipeGraphicsOutput& output, int x, int y, juce::int32& frameNumber)
    {
        juce::Image canvas (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (canvas);
        int width = 0, height = 0;
        frameNumber = output.drawFrame (g, 0, 0, width, height);
        return canvas.getPixelAt (x, y);
    }

    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    graphics::GraphicsContext* gpuContext = nullptr;
    RenderingService service { "rendering", { true, {} } };
    Engine* engine = new Engine();
};

TEST_F (PalvoSDKPipeOutputGpuTest, EachFrameIsRenderedReadBackAndPublishedOneFrameLateExceptOnANewFrameBuffer)
{
    const zek::Service::ScopedCurrent onRendering (&service);
    auto* output = new LocalPipeGraphicsOutput();
    output->bounds.size.width.setValue (16, zek::Notify::no);
    output->bounds.size.height.setValue (8, zek::Notify::no);
    engine->pipeGraphicsOutputs.append (output, true);

    // The callback fills the top half of the target with the current colour, the rest stays black.
    auto* callback = new PipeOutputTestCallback();
    graphics::GraphicsColor colour { 0.0f, 0.0f, 1.0f, 1.0f };
    callback->draw = [&] (graphics::GraphicsContext& context)
    {
        const auto [width, height] = output->getSize();
        context.setScissorTest (true);
        context.setScissorBox ({ 0, height / 2, width, height - height / 2 });
        context.clearColor (colour);
        context.setScissorTest (false);
    };
    output->callback.set (callback, false);
    ASSERT_TRUE (output->create (zek::getCurrentExecutionContext()));

    const auto blue = juce::Colour (0xff0000ff), red = juce::Colour (0xffff0000), black = juce::Colour (0xff000000);
    struct Step { const char* name; int width; bool redNow; juce::Colour top; juce::int32 frameNumber; };
    const Step steps[] =
    {
        { "first frame, read back at once",             16, false, blue, 1 },
        { "red now, the blue frame handed on",          16, true,  blue, 2 },
        { "the red frame",                              16, true,  red,  3 },
        { "blue at a new size, read back at once",      24, false, blue, 4 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        output->bounds.size.width.setValue (step.width, zek::Notify::no);
        colour = step.redNow ? graphics::GraphicsColor { 1.0f, 0.0f, 0.0f, 1.0f } : graphics::GraphicsColor { 0.0f, 0.0f, 1.0f, 1.0f };
        output->render (*gpuContext);

        juce::int32 frameNumber = 0;
        EXPECT_TRUE (pipeOutputSameColour (drawnPixel (*output, 1, 1, frameNumber), step.top, 2)) << "top";
        EXPECT_EQ (frameNumber, step.frameNumber);
        EXPECT_TRUE (pipeOutputSameColour (drawnPixel (*output, 1, 6, frameNumber), black, 2)) << "bottom";
        EXPECT_TRUE (pipeOutputSameColour (drawnPixel (*output, step.width + 1, 1, frameNumber), juce::Colour(), 0)) << "outside";
    }

    EXPECT_EQ (callback->renders, 4);
    output->destroy (zek::getCurrentExecutionContext());
    EXPECT_EQ (output->getFrameBufferRenderer().getFrameBuffer(), nullptr);
}

} // namespace
} // namespace palvo
