/*
 * Checks how a skin bitmap is painted into a rectangle under each of the four fitting rules, by
 * reading the painted pixels back. A test writes small images into the skin folder, points a
 * FittedSkinBitmap at one through bitmapPath, paints on an in-memory canvas and compares chosen
 * pixels with the source. The sources are coloured so that a colour gives away a position, a
 * quadrant or a frame, which turns a colour comparison into a check of placement. paintFitted
 * works on the whole image and paintFrameFitted on one frame of a strip, while untouchedOutside
 * guards the pixels around the expected area.
 */
#include "Flox/Utilities/FittedSkinBitmap.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"

namespace flox::test
{
namespace
{

using FittedSkinBitmapTest = SkinFolderTest;

// Every pixel tells where it comes from: red 2x, green 4y, blue full, opaque (x < 128, y < 64).
juce::Image positionImage (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (2 * x), (juce::uint8) (4 * y), (juce::uint8) 255));

    return image;
}

// Four quadrants of half x half pixels, in frameColour (0) to (3): top-left, top-right, bottom-left,
// bottom-right.
juce::Image quadrantImage (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    // Integer division: an odd size would leave the last row and column transparent, so callers
    // pass even sizes (4 and 8 here).
    const auto half = size / 2;
    image.clear ({ 0, 0, half, half }, frameColour (0));
    image.clear ({ half, 0, half, half }, frameColour (1));
    image.clear ({ 0, half, half, half }, frameColour (2));
    image.clear ({ half, half, half, half }, frameColour (3));
    return image;
}

//==============================================================================
TEST_F (FittedSkinBitmapTest, SlicedCornersKeepTheirSizeAndEverythingElseStretches)
{
    // cw = min (border, image width / 2 - 1, width / 2 - 1), ch the same vertically.
    struct Case { int border; int width, height; int cornerWidth, cornerHeight; };

    // Corners always leave at least two pixels between them: 20 wide gives 20 / 2 - 1 = 9, and 9 +
    // 9 = 18 leaves 2 columns for the middle. In the third row the same rule gives 70 / 2 - 1 = 34
    // across but 14 / 2 - 1 = 6 down, so corners need not be square. The limits set by the image,
    // 59 and 29, are not the smallest in any row.
    const Case cases[] = {
        { 50, 20, 20,  9,  9 },     // min (50, 59, 9), min (50, 29, 9)
        {  5, 30, 30,  5,  5 },     // the border size wins
        { 50, 70, 14, 34,  6 },     // each side limited by the rectangle on its own
    };

    const auto source = positionImage (120, 60);
    writeImage ("Backgrounds/panel.png", source);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.border) + " into " + juce::String (c.width) + " x " + juce::String (c.height));

        FittedSkinBitmap bitmap (SkinFittingType::Sliced, c.border);
        bitmap.bitmapPath.setValue ("Backgrounds/panel.png");

        // An offset that differs in x and y shows up a drawing that ignores or swaps them. The
        // largest cases end at 5 + 70 = 75 and 7 + 30 = 37, inside the 100 x 40 canvas, so there
        // is a margin to inspect on every side.
        const int x = 5, y = 7;
        auto canvas = makeCanvas (100, 40);
        {
            // The context lives in a block of its own so that it is destroyed, and its drawing
            // finished, before the canvas is read.
            juce::Graphics g (canvas);
            bitmap.paintFitted (g, x, y, c.width, c.height);
        }

        const juce::Rectangle<int> area (x, y, c.width, c.height);
        EXPECT_TRUE (untouchedOutside (canvas, area));

        // The whole rectangle is covered (every source pixel is fully blue).
        for (int py = area.getY(); py < area.getBottom(); ++py)
            for (int px = area.getX(); px < area.getRight(); ++px)
                ASSERT_EQ (canvas.getPixelAt (px, py).getBlue(), 255) << px << ", " << py;

        // The four corners are copied unscaled from the image's corners.
        const auto cw = c.cornerWidth, ch = c.cornerHeight;

        // One pass checks all four corners: the right ones are counted back from the right edge of
        // both images (120 - cw in the source), the bottom ones from the bottom edge (60 - ch).
        // Exact equality works only because corners are copied without resampling.
        for (int dy = 0; dy < ch; ++dy)
        {
            for (int dx = 0; dx < cw; ++dx)
            {
                ASSERT_EQ (canvas.getPixelAt (x + dx, y + dy), source.getPixelAt (dx, dy)) << dx << ", " << dy;
                ASSERT_EQ (canvas.getPixelAt (x + c.width - cw + dx, y + dy), source.getPixelAt (120 - cw + dx, dy));
                ASSERT_EQ (canvas.getPixelAt (x + dx, y + c.height - ch + dy), source.getPixelAt (dx, 60 - ch + dy));
                ASSERT_EQ (canvas.getPixelAt (x + c.width - cw + dx, y + c.height - ch + dy),
                           source.getPixelAt (120 - cw + dx, 60 - ch + dy));
            }
        }

        // Just past a corner the image is squeezed: not the unscaled pixel a larger corner would copy.
        EXPECT_NE (canvas.getPixelAt (x + cw, y), source.getPixelAt (cw, 0));
        // With a border of 5, for example, the 20 rows between the corners have to show 60 - 10 =
        // 50 source rows, so the first of them already mixes or skips rows.
        EXPECT_NE (canvas.getPixelAt (x, y + ch), source.getPixelAt (0, ch));
    }
}

// The corner formula gives 0 or less for a side under 4 pixels (3 / 2 - 1 = 0, while 4 / 2 - 1 =
// 1), and then the whole drawing is dropped, not just the corners.
TEST_F (FittedSkinBitmapTest, ASlicedDrawingTooSmallForACornerDrawsNothing)
{
    struct Case { int imageWidth, imageHeight; int width, height; };

    // The first three rows vary the rectangle, the last two the image, because either one can push
    // the corner to zero: a 3 pixel wide image into 20 pixels gives min (50, 0, 9) = 0.
    const Case cases[] = {
        { 120, 60,  3, 20 },    // 3 pixels wide
        { 120, 60, 20,  3 },
        { 120, 60,  0,  0 },
        {   3, 60, 20, 20 },    // an image under 4 pixels either way
        { 120,  3, 20, 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.imageWidth) + " x " + juce::String (c.imageHeight) + " into "
                      + juce::String (c.width) + " x " + juce::String (c.height));

        writeImage ("small.png", positionImage (c.imageWidth, c.imageHeight));
        // Each pass rewrites the same file name with another size, so the cache is emptied after
        // the write and before the path is set. Otherwise a pass could be given the image of the
        // pass before.
        SkinImageCache::clear();
        FittedSkinBitmap bitmap (SkinFittingType::Sliced, 50);
        bitmap.bitmapPath.setValue ("small.png");
        // Without this the test would also pass when the image failed to load, since that draws
        // nothing either.
        ASSERT_TRUE (bitmap.getImage().isValid());

        auto canvas = makeCanvas (40, 40);
        {
            juce::Graphics g (canvas);
            bitmap.paintFitted (g, 2, 2, c.width, c.height);
            bitmap.paintFrameFitted (g, 0, 2, 2, c.width, c.height);
        }

        // An empty rectangle excuses no pixel, so the whole canvas must still have its own colour.
        EXPECT_TRUE (untouchedOutside (canvas, {}));
    }
}

TEST_F (FittedSkinBitmapTest, TheOtherRulesTileCentreAndStretch)
{
    writeImage ("quadrants.png", quadrantImage (4));
    writeImage ("big-quadrants.png", quadrantImage (8));

    // Tiled: from the context's origin over the clip region; the rectangle is not used.
    {
        FittedSkinBitmap bitmap (SkinFittingType::Tiled);
        bitmap.bitmapPath.setValue ("quadrants.png");
        auto canvas = makeCanvas (16, 16);
        {
            juce::Graphics g (canvas);
            // The clip is what bounds the tiling. The rectangle passed below lies outside it, at
            // (14, 2), and yet the clip region is filled.
            g.reduceClipRegion (5, 5, 6, 6);
            bitmap.paintFitted (g, 14, 2, 1, 1);
            g.fillRect (0, 0, 1, 1);   // the fill does not outlive the drawing
        }

        EXPECT_TRUE (untouchedOutside (canvas, { 5, 5, 6, 6 }));
        // A tile is 4 pixels wide with quadrants of 2, so the quadrant follows from the canvas
        // position modulo 4: (5, 5) gives (1, 1), top-left, and (10, 10) gives (2, 2),
        // bottom-right.
        EXPECT_EQ (canvas.getPixelAt (5, 5), frameColour (0));     // (1, 1) of a tile
        EXPECT_EQ (canvas.getPixelAt (6, 5), frameColour (1));     // (2, 1)
        EXPECT_EQ (canvas.getPixelAt (6, 6), frameColour (3));
        EXPECT_EQ (canvas.getPixelAt (8, 8), frameColour (0));     // the next tile starts at 8
        EXPECT_EQ (canvas.getPixelAt (10, 10), frameColour (3));
    }

    // Centered: the part of the image under the rectangle, unscaled.
    {
        FittedSkinBitmap bitmap (SkinFittingType::Centered);
        bitmap.bitmapPath.setValue ("big-quadrants.png");
        auto canvas = makeCanvas (16, 16);
        {
            juce::Graphics g (canvas);
            bitmap.paintFitted (g, 3, 2, 4, 3);
        }

        EXPECT_TRUE (untouchedOutside (canvas, { 3, 2, 4, 3 }));
        // The colours change between x = 3 and x = 4, which is the middle of the 8 pixel image
        // itself. Image column 4 is thus at canvas column 4: the image is not moved to the
        // rectangle, which only selects the part that shows.
        EXPECT_EQ (canvas.getPixelAt (3, 2), frameColour (0));
        EXPECT_EQ (canvas.getPixelAt (4, 2), frameColour (1));
        EXPECT_EQ (canvas.getPixelAt (3, 4), frameColour (2));
        EXPECT_EQ (canvas.getPixelAt (6, 4), frameColour (3));
    }

    // Stretched: the whole image scaled into the rectangle.
    {
        FittedSkinBitmap bitmap (SkinFittingType::Stretched);
        bitmap.bitmapPath.setValue ("quadrants.png");
        auto canvas = makeCanvas (32, 32);
        {
            juce::Graphics g (canvas);
            bitmap.paintFitted (g, 8, 8, 16, 16);
        }

        EXPECT_TRUE (untouchedOutside (canvas, { 8, 8, 16, 16 }));
        // The quadrants meet at 8 + 16 / 2 = 16. The samples keep away from that seam, where
        // scaling may blend two colours.
        EXPECT_EQ (canvas.getPixelAt (11, 11), frameColour (0));
        EXPECT_EQ (canvas.getPixelAt (20, 11), frameColour (1));
        EXPECT_EQ (canvas.getPixelAt (11, 20), frameColour (2));
        EXPECT_EQ (canvas.getPixelAt (20, 20), frameColour (3));
    }
}

TEST_F (FittedSkinBitmapTest, AFrameIsFittedAloneWithItsIndexClamped)
{
    // Three frames of 6 x 6 side by side, each in its own frameColour.
    writeStrip ("Backgrounds/knob-3.png", 3, 6, 6, false);

    struct Case { int index; int expectedFrame; };

    for (auto c : { Case { 1, 1 }, Case { 0, 0 }, Case { -3, 0 }, Case { 7, 2 } })
    {
        SCOPED_TRACE (c.index);

        // Sliced: every corner from the frame itself, never from its neighbours in the strip.
        FittedSkinBitmap sliced;
        // With a 6 pixel frame the corner is min (50, 2, 9) = 2. Slicing the whole 18 pixel strip
        // instead would put frame 0 in the left corners and frame 2 in the right ones, which the
        // corner checks below would catch.
        sliced.bitmapPath.setValue ("Backgrounds/knob-3.png");
        FittedSkinBitmap stretched (SkinFittingType::Stretched);
        stretched.bitmapPath.setValue ("Backgrounds/knob-3.png");

        auto canvas = makeCanvas (64, 64);
        {
            juce::Graphics g (canvas);
            sliced.paintFrameFitted (g, c.index, 10, 10, 20, 20);
            stretched.paintFrameFitted (g, c.index, 40, 40, 12, 12);
        }

        const auto colour = frameColour (c.expectedFrame);
        EXPECT_EQ (canvas.getPixelAt (10, 10), colour);
        EXPECT_EQ (canvas.getPixelAt (29, 10), colour);
        EXPECT_EQ (canvas.getPixelAt (10, 29), colour);
        EXPECT_EQ (canvas.getPixelAt (29, 29), colour);
        EXPECT_EQ (canvas.getPixelAt (20, 20), colour);
        EXPECT_EQ (canvas.getPixelAt (40, 40), colour);
        EXPECT_EQ (canvas.getPixelAt (51, 51), colour);
        // The first pixel past each drawing's bottom-right corner: 10 + 20 = 30 and 40 + 12 = 52.
        EXPECT_EQ (canvas.getPixelAt (30, 30), canvasColour);
        EXPECT_EQ (canvas.getPixelAt (52, 52), canvasColour);
    }
}

TEST_F (FittedSkinBitmapTest, WithoutAnImageOrWithEmptyFramesNothingIsDrawn)
{
    // A name giving more frames than pixels: the image loads, its frames are empty.
    writeImage ("many-40.png", positionImage (10, 10));

    for (auto* path : { "", "missing-3.png", "many-40.png" })
    {
        SCOPED_TRACE (path);
        FittedSkinBitmap bitmap (SkinFittingType::Stretched);
        bitmap.bitmapPath.setValue (path);

        auto canvas = makeCanvas (40, 40);
        {
            juce::Graphics g (canvas);
            // Index 3 and index -1 are tried because clamping must cope with having no frame to
            // clamp to.
            bitmap.paintFrameFitted (g, 3, 0, 0, 40, 40);
            bitmap.paintFrameFitted (g, -1, 0, 0, 40, 40);

            // The 10 x 10 image behind this name is valid as a whole, so paintFitted would rightly
            // draw it. Only its frames are empty, as 10 / 40 is 0 in integers.
            if (juce::String (path) != "many-40.png")
                bitmap.paintFitted (g, 0, 0, 40, 40);
        }

        EXPECT_TRUE (untouchedOutside (canvas, {}));
    }
}

TEST_F (FittedSkinBitmapTest, TheClassDefaultIsSlicedWithBordersOf50)
{
    auto* cls = zek::findClass ("FittedSkinBitmap");
    ASSERT_NE (cls, nullptr);
    // createObject hands over a raw pointer that the caller owns. Creating through the registered
    // class, not the constructor, checks the defaults that class lookup by name yields.
    std::unique_ptr<zek::Object> created (cls->createObject());
    auto* fitted = dynamic_cast<FittedSkinBitmap*> (created.get());
    ASSERT_NE (fitted, nullptr);
    EXPECT_EQ (fitted->fittingType.getValue(), SkinFittingType::Sliced);
    EXPECT_EQ (fitted->slicedSkinBorderSize.getValue(), 50);
    EXPECT_TRUE (fitted->bitmapPath.getValue().isEmpty());
}

} // namespace
} // namespace flox::test
