#include "PalvoSDK/Tests/SdkGraphicsFixture.h"
#include "PalvoSDK/Type/FrameDownloader.h"
#include "PalvoSDK/Type/PalvoTask.h"

#include "Graphics/Buffer/Thumbnail.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"

#include <cmath>
#include <thread>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

PixelFormat bytesFormat (juce::int64 colorSpace, int flags = 0)
{
    return PixelFormat (colorSpace, flags, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8);
}

/** A task that only shows its image. */
class TaskImageTestTask : public PalvoTask
{
public:
    bool step (double&, juce::String&) override     { return false; }
};

/** The bytes of pixel (x, y) of a buffer, as they lie in memory. */
juce::String pixelBytes (graphics::Color2dBuffer& buffer, int x, int y)
{
    const auto* bytes = buffer.lockForReading();
    const auto size = buffer.getBytesPerPixel();
    const auto* pixel = bytes + (size_t) y * (size_t) buffer.getLineStride() + (size_t) (x * size);
    juce::StringArray values;

    for (int i = 0; i < size; ++i)
        values.add (juce::String (pixel[i]));

    buffer.unlockReading (bytes);
    return values.joinIntoString (" ");
}

//==============================================================================
/** The object model and a graphics context of its own on EGL surfaceless, current on the test's
    thread, with textures of known colours. */
class PalvoSDKTaskImageTest : public test::SdkGraphicsTest
{
protected:
    void releaseGraphics() override
    {
        textures.clear();
        sources.clear();
    }

    /** A width × height rgba texture whose top half is top and bottom half bottom (bytes r, g, b, a). */
    graphics::Pixel2dBuffer& makeTexture (int width, int height, juce::uint32 top, juce::uint32 bottom)
    {
        auto source = std::make_unique<graphics::OwnedColor2dBuffer> (bytesFormat (PixelColorSpace::rgba), width, height);
        auto* bytes = source->lockForWriting();

        for (int y = 0; y < height; ++y)
        {
            const auto colour = y < height / 2 ? top : bottom;

            for (int x = 0; x < width; ++x)
                for (int i = 0; i < 4; ++i)
                    bytes[(y * width + x) * 4 + i] = (juce::uint8) (colour >> (24 - 8 * i));
        }

        source->unlockWriting (bytes);
        textures.push_back (context->createPixel2dBuffer ({ source.get() }, 0));
        sources.push_back (std::move (source));
        return *textures.back();
    }

    std::vector<std::unique_ptr<graphics::OwnedColor2dBuffer>> sources;
    std::vector<std::shared_ptr<graphics::ColorGLPixel2dBuffer>> textures;
};

TEST (PalvoSDKTaskImage, ATextureIsReadBackHalvedWhileItIsAtLeast640By360)
{
    struct Case { float width, height; int expectedWidth, expectedHeight; };
    const Case cases[] = {
        { 1920.0f, 1080.0f, 480, 270 },
        { 1280.0f, 720.0f, 320, 180 },      // 640 x 360 is halved once more
        { 640.0f, 359.0f, 640, 359 },
        { 639.5f, 1000.0f, 639, 1000 },     // truncated, never halved
        { 4000.0f, 500.0f, 2000, 250 },
        { 0.0f, 0.0f, 0, 0 },
    };

    for (auto& c : cases)
        EXPECT_EQ (PalvoTask::getImageDownloadSize (c.width, c.height), std::make_pair (c.expectedWidth, c.expectedHeight))
            << c.width << " x " << c.height;
}

TEST_F (PalvoSDKTaskImageTest, ADownloaderWritesTheTextureInItsFormatSizeAndLineOrder)
{
    auto& texture = makeTexture (8, 4, 0xc8643214, 0x1020f080);     // top (200, 100, 50, 20), bottom (16, 32, 240, 128)

    struct Case { PixelFormat format; const char* firstLine; const char* lastLine; };
    const Case cases[] = {
        { bytesFormat (PixelColorSpace::rgba), "200 100 50 20", "16 32 240 128" },
        { bytesFormat (PixelColorSpace::bgra), "50 100 200 20", "240 32 16 128" },
        { bytesFormat (PixelColorSpace::rgbx), "200 100 50 255", "16 32 240 255" },
        { bytesFormat (PixelColorSpace::bgrx), "50 100 200 255", "240 32 16 255" },
        { bytesFormat (PixelColorSpace::rgb), "200 100 50", "16 32 240" },
        { bytesFormat (PixelColorSpace::rgb, PixelFormat::bottomUp), "16 32 240", "200 100 50" },
        { bytesFormat (PixelColorSpace::bgra, PixelFormat::premultipliedAlpha), "4 8 16 20", "120 16 8 128" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.format.toString() + " flags " + juce::String (c.format.flags.getValue()));
        FrameDownloader downloader (*context, c.format, 4, 2, 2.2);
        const auto buffers = downloader.download (texture, 2.2);

        ASSERT_EQ (buffers.size(), 1u);
        auto& buffer = *buffers.front();
        EXPECT_TRUE (buffer.getPixelFormat().equals (c.format));
        EXPECT_EQ (buffer.getWidth(), 4);
        EXPECT_EQ (buffer.getHeight(), 2);
        EXPECT_EQ (pixelBytes (buffer, 3, 0), c.firstLine);
        EXPECT_EQ (pixelBytes (buffer, 0, 1), c.lastLine);
    }
}

TEST_F (PalvoSDKTaskImageTest, ColoursGoFromTheTexturesGammaToTheDownloadersAndWhatCannotBeReadGivesNothing)
{
    auto& texture = makeTexture (4, 4, 0x80402000 | 255, 0x80402000 | 255);
    const auto encoded = [] (int value) { return juce::String (juce::roundToInt (255.0 * std::pow (value / 255.0, 1.0 / 2.2))); };

    FrameDownloader downloader (*context, bytesFormat (PixelColorSpace::rgb), 4, 4, 2.2);
    auto buffers = downloader.download (texture, 1.0);
    ASSERT_EQ (buffers.size(), 1u);
    EXPECT_EQ (pixelBytes (*buffers.front(), 1, 1), encoded (128) + " " + encoded (64) + " " + encoded (32));

    // A format it cannot write, a size of nothing, a texture that is no 8-bit colour: no buffer.
    FrameDownloader planar (*context, bytesFormat (PixelColorSpace::rgb, PixelFormat::planar), 4, 4, 2.2);
    FrameDownloader empty (*context, bytesFormat (PixelColorSpace::rgb), 0, 4, 2.2);
    EXPECT_TRUE (planar.download (texture, 2.2).empty());
    EXPECT_TRUE (empty.download (texture, 2.2).empty());

    std::unique_ptr<graphics::OwnedGLPixel2dBuffer> floats (context->createOwnedPixel2dBuffer (
        "Floats", PixelFormat (PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none, zek::BufferComponentType::float32), 4, 4, 0));
    ASSERT_NE (floats, nullptr);
    EXPECT_TRUE (downloader.download (*floats, 2.2).empty());
}

TEST_F (PalvoSDKTaskImageTest, ATextureImageIsOpaqueRGBOrPremultipliedARGBAtTheSizeAsked)
{
    auto& texture = makeTexture (16, 8, 0x204060ff, 0x204060ff);

    const auto opaque = downloadTextureImage (*context, texture, 2.2, 8.9f, 4.0f, true);
    ASSERT_TRUE (opaque.isValid());
    EXPECT_EQ (opaque.getFormat(), juce::Image::RGB);
    EXPECT_EQ (opaque.getBounds(), juce::Rectangle<int> (0, 0, 8, 4));
    EXPECT_EQ (opaque.getPixelAt (7, 3), juce::Colour (0x20, 0x40, 0x60));

    const auto withAlpha = downloadTextureImage (*context, texture, 2.2, 8.0f, 4.0f, false);
    ASSERT_TRUE (withAlpha.isValid());
    EXPECT_EQ (withAlpha.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (withAlpha.getPixelAt (0, 0), juce::Colour (0x20, 0x40, 0x60));

    EXPECT_TRUE (downloadTextureImage (*context, texture, 2.2, 0.0f, 4.0f, true).isNull());
}

TEST_F (PalvoSDKTaskImageTest, ATasksImageIsTheThumbnailOfItsTextureAndAFailedDownloadClearsIt)
{
    TaskImageTestTask task;
    auto& texture = makeTexture (64, 36, 0x30a050ff, 0x30a050ff);

    task.setImageFromTexture (*context, texture, 2.2, 64.0f, 36.0f);

    EXPECT_EQ (task.image.getWidth(), graphics::thumbnailWidth);
    EXPECT_EQ (task.image.getHeight(), graphics::thumbnailHeight);
    const auto shown = colourBufferToImage (task.image);
    ASSERT_TRUE (shown.isValid());
    EXPECT_EQ (shown.getPixelAt (160, 90), juce::Colour (0x30, 0xa0, 0x50));

    const auto changes = task.image.getNumChanges();
    task.setImageFromTexture (*context, texture, 2.2, 0.0f, 0.0f);
    EXPECT_TRUE (task.image.isEmpty());
    EXPECT_EQ (task.image.getWidth(), 0);
    EXPECT_GT (task.image.getNumChanges(), changes);
}

TEST_F (PalvoSDKTaskImageTest, ATasksImageIsSetFromAColourBufferOrClearedByNone)
{
    TaskImageTestTask task;
    graphics::OwnedColor2dBuffer buffer (bytesFormat (PixelColorSpace::bgra), 3, 2);
    buffer.lockForWriting()[4] = 77;
    buffer.unlockWriting (nullptr);

    task.setImage (&buffer);
    EXPECT_EQ (task.image.getWidth(), 3);
    EXPECT_EQ (task.image.getHeight(), 2);
    EXPECT_TRUE (task.image.pixelBuffer.contentEquals (buffer.pixelBuffer));

    task.setImage (nullptr);
    EXPECT_TRUE (task.image.isEmpty());
}

//==============================================================================
struct FinishedCall
{
    PalvoTask* task = nullptr;
    juce::File file;
    int count = 0;
};

FinishedCall& finishedCalls()
{
    static FinishedCall calls;
    return calls;
}

bool recordFinished (PalvoTask& task, const juce::File& file)
{
    auto& calls = finishedCalls();
    calls.task = &task;
    calls.file = file;
    ++calls.count;
    return true;
}

TEST (PalvoSDKTaskImage, AnEndOnTheTasksOwnThreadWithARelatedFileTellsTheDataTree)
{
    finishedCalls() = {};
    PalvoTask::relatedFileFinished.install (recordFinished);
    const auto path = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Exports/shot.png");

    TaskImageTestTask task;
    task.relatedFile.setFile (path);

    // Not bound to a thread yet, then bound to another one: nothing.
    task.state.setValue (zek::TaskState::terminated);
    std::thread ([&] { task.bindToCurrentThread(); }).join();
    task.state.setValue (zek::TaskState::running);
    task.state.setValue (zek::TaskState::terminated);
    EXPECT_EQ (finishedCalls().count, 0);

    task.bindToCurrentThread();
    task.state.setValue (zek::TaskState::running);
    task.state.setValue (zek::TaskState::canceled);
    EXPECT_EQ (finishedCalls().count, 0);

    task.state.setValue (zek::TaskState::terminated);
    EXPECT_EQ (finishedCalls().count, 1);
    EXPECT_EQ (finishedCalls().task, &task);
    EXPECT_EQ (finishedCalls().file, path);

    // Without a related file there is nothing to refresh.
    TaskImageTestTask unrelated;
    unrelated.bindToCurrentThread();
    unrelated.state.setValue (zek::TaskState::terminated);
    EXPECT_EQ (finishedCalls().count, 1);

    PalvoTask::relatedFileFinished.remove (recordFinished);
}

} // namespace
} // namespace palvo
