#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Buffer/Thumbnail.h"

namespace graphics
{
namespace
{

class GraphicsThumbnailTest : public typetest::GraphicsDrawingTest {};

TEST_F (GraphicsThumbnailTest, CropKeepsTheCentreAtTheThumbnailRatio)
{
    struct Case { int sourceWidth, sourceHeight; juce::Rectangle<int> crop; };
    const Case cases[] =
    {
        { 1000, 1000, { 0, 219, 1000, 562 } },     // taller: the full width, centred vertically
        { 1920, 1080, { 0, 0, 1920, 1080 } },      // the same ratio: the whole image
        { 4000, 1000, { 1111, 0, 1777, 1000 } },   // wider: the full height, centred horizontally
        { 320, 180, { 0, 0, 320, 180 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getThumbnailCropArea (c.sourceWidth, c.sourceHeight, thumbnailWidth, thumbnailHeight), c.crop)
            << c.sourceWidth << " x " << c.sourceHeight;
}

TEST_F (GraphicsThumbnailTest, ThumbnailShowsOnlyTheCropRescaled)
{
    // Red above the crop, green inside it, blue below: a crop one line off tints an edge.
    juce::Image square (juce::Image::ARGB, 1000, 1000, false);
    {
        juce::Graphics g (square);
        g.setColour (juce::Colours::red);   g.fillRect (0, 0, 1000, 219);
        g.setColour (juce::Colours::lime);  g.fillRect (0, 219, 1000, 562);
        g.setColour (juce::Colours::blue);  g.fillRect (0, 781, 1000, 219);
    }

    const auto thumbnail = makeThumbnail (square, thumbnailWidth, thumbnailHeight);
    ASSERT_TRUE (thumbnail.isValid());
    EXPECT_EQ (thumbnail.getBounds(), juce::Rectangle<int> (0, 0, 320, 180));

    for (int x : { 0, 160, 319 })
        for (int y : { 0, 179 })
        {
            const auto pixel = thumbnail.getPixelAt (x, y);
            EXPECT_EQ (pixel.getRed(), 0) << x << ", " << y;
            EXPECT_EQ (pixel.getBlue(), 0) << x << ", " << y;
            EXPECT_EQ (pixel.getGreen(), 255) << x << ", " << y;
        }

    // The crop is the thumbnail's own: the source may change afterwards.
    square.clear (square.getBounds());
    EXPECT_EQ (thumbnail.getPixelAt (10, 10).getGreen(), 255);

    // A source of the thumbnail's size gives nothing: the caller keeps its own image.
    EXPECT_TRUE (makeThumbnail (juce::Image (juce::Image::ARGB, 320, 180, true), 320, 180).isNull());
    EXPECT_EQ (makeThumbnail (juce::Image (juce::Image::RGB, 1920, 1080, true), 320, 180).getBounds(),
               juce::Rectangle<int> (0, 0, 320, 180));
}

TEST_F (GraphicsThumbnailTest, ConvertingAThumbnailFillsAnOwnedBuffer)
{
    const PixelFormat rgb (PixelColorSpace::rgb, 0, PixelSubSampling::none, zek::BufferComponentType::uint8,
                           PixelCompression::none);
    OwnedColor2dBuffer source (rgb, 640, 480);
    OwnedColor2dBuffer target;
    convertThumbnailTo (target, source);
    EXPECT_EQ (target.getWidth(), 320);
    EXPECT_EQ (target.getHeight(), 180);
    EXPECT_EQ (target.pixelFormat.colorSpace.getValue(), PixelColorSpace::bgr);

    // A buffer already of the thumbnail's size is converted as it is.
    OwnedColor2dBuffer small (rgb, 320, 180);
    OwnedColor2dBuffer sameSize;
    convertThumbnailTo (sameSize, small);
    EXPECT_EQ (sameSize.pixelFormat.colorSpace.getValue(), PixelColorSpace::rgb);
    EXPECT_EQ (sameSize.getWidth(), 320);

    OwnedColor2dBuffer fromImage;
    convertImageThumbnailTo (fromImage, juce::Image (juce::Image::ARGB, 1000, 1000, true));
    EXPECT_EQ (fromImage.getWidth(), 320);
    EXPECT_EQ (fromImage.pixelFormat.colorSpace.getValue(), PixelColorSpace::bgra);

    OwnedColor2dBuffer untouched;
    convertImageThumbnailTo (untouched, juce::Image());
    EXPECT_EQ (untouched.getWidth(), 0);
}

} // namespace
} // namespace graphics
