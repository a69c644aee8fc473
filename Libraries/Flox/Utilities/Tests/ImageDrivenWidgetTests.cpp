#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Utilities/ImageDrivenWidget.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"

namespace flox::test
{
namespace
{

/** Pixel (x, y) of frame f of the test strips: every pixel of every frame differs. */
juce::Colour imageDrivenPixel (int frame, int x, int y)
{
    return juce::Colour ((juce::uint8) (40 + 70 * frame), (juce::uint8) (8 * x), (juce::uint8) (16 * y));
}

const juce::Colour imageDrivenCanvas (0xff000000);

/** Shows the frame it is told, and notes the frame counts it was asked with. */
class TemplateImageWidget : public ImageDrivenWidget<LegacyWidget>
{
public:
    explicit TemplateImageWidget (const juce::String& imageName) : ImageDrivenWidget (imageName) {}

    int getFrameIndex (int numFrames) override
    {
        askedWith.push_back (numFrames);
        return frame;
    }

    int frame = 0;
    std::vector<int> askedWith;
};

/** A parent that notes the children whose default size changed. */
class ImageDrivenParent : public LegacyWidget
{
public:
    void childDefaultSizeChangedCallback (Widget& child) override   { changed.push_back (&child); }
    std::vector<Widget*> changed;
};

/** A skins folder of its own, with a strip of three 20 x 12 frames and one of two 8 x 8 frames. */
class ImageDrivenWidgetTest : public FloxModelTest
{
protected:
    ImageDrivenWidgetTest()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ImageDrivenWidgetTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
        setStandardSkinsFolder (folder);
        writeStrip ("dial-3.png", 3, 20, 12);
        writeStrip ("small-2.png", 2, 8, 8);
    }

    ~ImageDrivenWidgetTest() override
    {
        setStandardSkinsFolder ({});
        SkinImageCache::clear();
        folder.deleteRecursively();
    }

    void writeStrip (const juce::String& path, int numFrames, int frameWidth, int frameHeight)
    {
        juce::Image strip (juce::Image::ARGB, frameWidth * numFrames, frameHeight, true);

        for (int f = 0; f < numFrames; ++f)
            for (int y = 0; y < frameHeight; ++y)
                for (int x = 0; x < frameWidth; ++x)
                    strip.setPixelAt (f * frameWidth + x, y, imageDrivenPixel (f, x, y));

        auto file = folder.getChildFile (path);
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (strip, out);
    }

    /** The widget at width x height painted over an opaque black canvas. */
    static juce::Image paintAt (TemplateImageWidget& widget, int width, int height)
    {
        widget.juce::Component::setSize (width, height);
        juce::Image canvas (juce::Image::ARGB, width, height, true);
        canvas.clear (canvas.getBounds(), imageDrivenCanvas);
        juce::Graphics g (canvas);
        widget.paint (g);
        return canvas;
    }

    juce::File folder;
};

TEST_F (ImageDrivenWidgetTest, MeasuresOneFrameOrAHundredSquareWithoutImage)
{
    TemplateImageWidget dial ("dial-3.png"), missing ("missing-3.png");
    int width = 0, height = 0;

    dial.computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (20, 12));

    missing.computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (100, 100));

    // A missing image draws no frame (no placeholder either).
    const auto canvas = paintAt (missing, 30, 30);

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ (canvas.getPixelAt (x, y), imageDrivenCanvas) << x << ", " << y;

    EXPECT_TRUE (missing.askedWith.empty());
}

TEST_F (ImageDrivenWidgetTest, DrawsTheChosenFrameCentredAtNegativeOffsetsWhenSmaller)
{
    TemplateImageWidget dial ("dial-3.png");
    dial.frame = 2;

    struct Case { int width, height; int x, y; };
    const Case cases[] =
    {
        { 30, 20,  5,  4 },     // larger: centred inside
        { 10,  6, -5, -3 },     // smaller: the frame's middle shows, from negative offsets
        { 15,  7, -2, -2 },     // odd differences: integer division towards zero
        { 20, 12,  0,  0 },
    };

    for (auto& c : cases)
    {
        const auto canvas = paintAt (dial, c.width, c.height);
        EXPECT_EQ (dial.askedWith.back(), 3);

        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const int fx = x - c.x, fy = y - c.y;
                const bool inFrame = fx >= 0 && fx < 20 && fy >= 0 && fy < 12;
                ASSERT_EQ (canvas.getPixelAt (x, y), inFrame ? imageDrivenPixel (2, fx, fy) : imageDrivenCanvas)
                    << c.width << " x " << c.height << " at " << x << ", " << y;
            }
    }
}

TEST_F (ImageDrivenWidgetTest, ANewImageChangesTheDefaultSize)
{
    ImageDrivenParent parent;
    TemplateImageWidget dial ("dial-3.png");
    dial.setParent (&parent);
    dial.initialize();

    dial.skin.bitmapPath.setValue ("small-2.png");

    ASSERT_TRUE (dial.defaultSizeChangedTrigger.isPending());
    dial.defaultSizeChangedTrigger.perform (zek::Notify::yes);
    ASSERT_EQ (parent.changed.size(), 1u);
    EXPECT_EQ (parent.changed.front(), &dial);

    int width = 0, height = 0;
    dial.computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (8, 8));
    dial.deinitialize();
    dial.setParent (nullptr);
}

} // namespace
} // namespace flox::test
