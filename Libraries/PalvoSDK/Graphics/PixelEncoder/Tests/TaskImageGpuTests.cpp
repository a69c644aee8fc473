/*
 * Runs real GPU passes to check three ways a texture reaches memory: the raw buffers of
 * FrameDownloader, the juce::Image of renderTextureToImage, and the thumbnail a task keeps. Each
 * test fills a small texture through the fixture, sends it down one path and compares size, format
 * and pixels. A gamma of 2.2 is passed wherever one is asked for, so the colours expected at the
 * end are the ones put in. The sources are flat or split into two flat halves, so scaling them
 * leaves the sampled colours unchanged.
 */
#include "PalvoSDK/Graphics/PixelEncoder/Tests/PixelEncoderGpuFixture.h"
#include "PalvoSDK/Type/PalvoTask.h"

#include "Graphics/Buffer/Thumbnail.h"

#include <cmath>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

// Fixes uint8 components without sub-sampling, so a case varies only in colour space and flags and
// each component is one byte, which is what the byte lists of expectBytes count on.
PixelFormat taskImageGpuFormat (juce::int64 colorSpace, int flags = 0)
{
    return PixelFormat (colorSpace, flags, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8);
}

/** A task that only shows its image. */
class TaskImageGpuTask : public PalvoTask
{
public:
    // Returns false at once and writes neither argument; the test calls setImageFromTexture
    // directly and never steps the task.
    bool step (double&, juce::String&) override     { return false; }
};

/** A texture whose top half is one colour and bottom half another (8-bit straight rgba). */
test::PixelEncoderGpuTexel taskImageGpuHalves (int y, int height, test::PixelEncoderGpuTexel top, test::PixelEncoderGpuTexel bottom)
{
    return y < height / 2 ? top : bottom;
}

class PalvoSDKTaskImageGpuTest : public test::PixelEncoderGpuTest
{
protected:
    /** The bytes of pixel (x, y) of buffer as they lie in memory, each within 1 of expected. */
    void expectBytes (graphics::Color2dBuffer& buffer, int x, int y, std::vector<int> expected)
    {
        // The list must have one entry per byte of a pixel, or the loop would read into the next
        // pixel. A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ ((size_t) buffer.getPixelFormat().getBytesPerPixel(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (byteAt (buffer, x, y, (int) i), expected[i], 1) << "byte " << i << " of " << x << ", " << y;
    }
};

TEST_F (PalvoSDKTaskImageGpuTest, ADownloaderWritesTheTextureInItsFormatSizeAndLineOrder)
{
    // Red, green and blue differ within each colour, so swapped channels show up, and the two
    // colours differ from each other, so swapped lines do too.
    const test::PixelEncoderGpuTexel top (200, 100, 50, 255), bottom (16, 32, 240, 255);
    auto& texture = makePixels (8, 4, [&] (int, int y) { return taskImageGpuHalves (y, 4, top, bottom); });

    struct Case { PixelFormat format; std::vector<int> firstLine, lastLine; };
    // firstLine and lastLine are in memory order. In bgra the top colour (200, 100, 50) lies as
    // 50, 100, 200, and with bottomUp the first line in memory holds the bottom colour.
    // Premultiplying changes no value here because alpha is 255.
    const Case cases[] = {
        { taskImageGpuFormat (PixelColorSpace::rgba), { 200, 100, 50, 255 }, { 16, 32, 240, 255 } },
        { taskImageGpuFormat (PixelColorSpace::bgra), { 50, 100, 200, 255 }, { 240, 32, 16, 255 } },
        { taskImageGpuFormat (PixelColorSpace::rgb), { 200, 100, 50 }, { 16, 32, 240 } },
        { taskImageGpuFormat (PixelColorSpace::rgb, PixelFormat::bottomUp), { 16, 32, 240 }, { 200, 100, 50 } },
        { taskImageGpuFormat (PixelColorSpace::bgra, PixelFormat::premultipliedAlpha | PixelFormat::bottomUp),
          { 240, 32, 16, 255 }, { 50, 100, 200, 255 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.format.toString() + " flags " + juce::String (c.format.flags.getValue()));
        FrameDownloader downloader (*context, c.format, 4, 2, 2.2);
        const auto buffers = downloader.download (texture, 2.2);

        // This has to stop the test, since front() on an empty vector is undefined.
        ASSERT_EQ (buffers.size(), 1u);
        auto& buffer = *buffers.front();
        EXPECT_TRUE (buffer.getPixelFormat().equals (c.format));
        EXPECT_EQ (buffer.getWidth(), 4);
        EXPECT_EQ (buffer.getHeight(), 2);
        // The two reads sit at opposite ends of their lines, so they depend on width and stride as
        // well as line order. In rgb, pixel 3 starts at byte 9 of its line.
        expectBytes (buffer, 3, 0, c.firstLine);
        expectBytes (buffer, 0, 1, c.lastLine);
    }
}

TEST_F (PalvoSDKTaskImageGpuTest, ATextureImageIsOpaqueRGBOrPremultipliedARGBAtTheSizeAsked)
{
    auto& texture = makePixels (16, 8, [] (int, int) { return test::PixelEncoderGpuTexel (0x20, 0x40, 0x60, 0xff); });

    // The fractional width is cut, not rounded: 8.9 has to give 8 columns.
    const auto opaque = renderTextureToImage (*context, texture, 2.2, 8.9f, 4.0f, false);
    ASSERT_TRUE (opaque.isValid());
    EXPECT_EQ (opaque.getFormat(), juce::Image::RGB);
    EXPECT_EQ (opaque.getBounds(), juce::Rectangle<int> (0, 0, 8, 4));
    // Pixel (7, 3) is the far corner of the 8 x 4 image, so the draw must cover the whole target.
    // The comparison is exact, and the three-argument juce::Colour has alpha 255.
    EXPECT_EQ (opaque.getPixelAt (7, 3), juce::Colour (0x20, 0x40, 0x60));

    auto& halfBlue = makePixels (8, 4, [] (int, int) { return test::PixelEncoderGpuTexel (0, 0, 255, 128); });
    const auto withAlpha = renderTextureToImage (*context, halfBlue, 2.2, 8.0f, 4.0f, true);
    ASSERT_TRUE (withAlpha.isValid());
    EXPECT_EQ (withAlpha.getFormat(), juce::Image::ARGB);
    EXPECT_NEAR (withAlpha.getPixelAt (0, 0).getAlpha(), 128, 1);
    // getPixelAt divides the alpha back out of the premultiplied pixel, hence the wider tolerance:
    // a stored blue of 127 at alpha 128 comes back as 127 * 255 / 128 = 253.
    EXPECT_NEAR (withAlpha.getPixelAt (0, 0).getBlue(), 255, 2);

    // A size that cannot be rendered, empty or too large, yields a null image, so callers have to
    // check the result before using it.
    EXPECT_TRUE (renderTextureToImage (*context, texture, 2.2, 0.0f, 4.0f, false).isNull());
    EXPECT_TRUE (renderTextureToImage (*context, texture, 2.2, 40000.0f, 4.0f, false).isNull()) << "past the largest side";
}

TEST_F (PalvoSDKTaskImageGpuTest, ATasksImageIsTheThumbnailOfItsTextureAndAFailedRenderClearsIt)
{
    // One task serves all three calls in turn, so the last one has a real image to clear.
    TaskImageGpuTask task;
    auto& texture = makeTexture (64, 36, [] (int, int) { return test::PixelEncoderGpuTexel (0x30, 0xa0, 0x50, 0xff); });

    task.setImageFromTexture (*context, texture, 2.2, 1920.0f, 1080.0f);
    // This is the size of the intermediate render, not of the stored thumbnail. The reduction
    // depends on the size asked for: 1920 x 1080 is divided by four, while 1000 x 500 below is
    // only halved.
    EXPECT_EQ (lastMadeSize(), std::make_pair (480, 270)) << "rendered at a quarter";
    EXPECT_EQ (task.image.getWidth(), graphics::thumbnailWidth);
    EXPECT_EQ (task.image.getHeight(), graphics::thumbnailHeight);
    const auto shown = colourBufferToImage (task.image);
    ASSERT_TRUE (shown.isValid());
    const auto centre = shown.getPixelAt (160, 90);
    EXPECT_NEAR (centre.getRed(), 0x30, 2);
    EXPECT_NEAR (centre.getGreen(), 0xa0, 2);
    EXPECT_NEAR (centre.getBlue(), 0x50, 2);

    task.setImageFromTexture (*context, texture, 2.2, 1000.0f, 500.0f);
    EXPECT_EQ (lastMadeSize(), std::make_pair (500, 250));

    // The count is read before the failing call, so the growth checked at the end can only come
    // from clearing the image.
    const auto changes = task.image.getNumChanges();
    // A zero size makes the render fail. The task must then drop its old picture, not keep showing
    // it, and must count that as a change so that anyone comparing change counts notices.
    task.setImageFromTexture (*context, texture, 2.2, 0.0f, 0.0f);
    EXPECT_TRUE (task.image.isEmpty());
    EXPECT_EQ (task.image.getWidth(), 0);
    EXPECT_EQ (task.image.getLineStride(), 0);
    EXPECT_GT (task.image.getNumChanges(), changes);
}

} // namespace
} // namespace palvo
