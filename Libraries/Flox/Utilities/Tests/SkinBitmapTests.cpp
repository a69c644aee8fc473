/*
 * Checks how image files from the skin folder become strips of frames, and how those are drawn,
 * shared, reloaded and saved. The file's name gives the number and direction of the frames, and
 * the image's size divided by that number gives the size of each. Bitmaps of the same path share
 * one cached image, which stays in use until a reload, even if the file has changed. Each test
 * writes its own small files into the fixture's folder, and the drawing tests read single pixels
 * back from a canvas.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/FittedSkinBitmap.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/Utilities/Tests/PngBytes.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

// Collects what is written to JUCE's logger while it lives.
struct CapturedLog : juce::Logger
{
    // JUCE keeps only a pointer to the current logger, so the destructor has to clear it before
    // this object goes. It leaves no logger installed, whatever was set before.
    CapturedLog()   { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override   { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override   { lines.add (message); }
    juce::StringArray lines;
};

using SkinBitmapTest = SkinFolderTest;

//==============================================================================
TEST_F (SkinBitmapTest, FileNamesGiveTheFrameCountAndDirection)
{
    // Size of the image to write, then what its name should make of it.
    struct Case { const char* path; int width, height; int frames; bool vertical; int frameWidth, frameHeight; };

    // The digits at the end of the name, before any "v", are the frame count: "slider-5v" at 10 by
    // 50 is five stacked frames of 50 / 5 = 10. No dash is needed, as "gripbutton2" shows. In
    // "upperV-2V" the capital V ends the name, so there are no trailing digits and the count is 1.
    const Case cases[] = {
        { "Backgrounds/default-button-3.png", 90, 20, 3, false, 30, 20 },
        { "gripbutton2.png",                  20, 10, 2, false, 10, 10 },
        { "slider-5v.png",                    10, 50, 5, true,  10, 10 },
        { "strip-4vv.png",                    10, 40, 4, true,  10, 10 },   // every trailing "v" goes
        { "logo.png",                         16,  8, 1, false, 16,  8 },
        { "frame0.png",                       16,  8, 1, false, 16,  8 },   // 0 frames reads as 1
        { "upperV-2V.png",                    16,  8, 1, false, 16,  8 },   // only a lower-case "v" turns it
        { "odd-4.png",                        10,  3, 4, false,  2,  3 },   // integer division
        { "many-40.png",                      10,  3, 40, false, 0,  3 },   // more frames than pixels: empty frames
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        writeImage (c.path, juce::Image (juce::Image::ARGB, c.width, c.height, true));
        SkinBitmap bitmap (c.path);
        // getNumFrames() and the size getters report only what has been loaded, so the load is
        // asked for first.
        bitmap.ensureLoaded();

        ASSERT_TRUE (bitmap.getImage().isValid());
        EXPECT_EQ (bitmap.getNumFrames(), c.frames);
        EXPECT_EQ (bitmap.getOrientation(), c.vertical ? zek::Orientation::vertical : zek::Orientation::horizontal);
        EXPECT_EQ (bitmap.getFrameWidth(), c.frameWidth);
        EXPECT_EQ (bitmap.getFrameHeight(), c.frameHeight);

        // Frames share the image's pixels; empty frames are not kept at all.
        if (c.frameWidth > 0)
        {
            // The list normally has one image per frame. For "many-40" the width is 10 / 40 = 0,
            // and the list stays empty although the count is still 40, so code that indexes it
            // must not rely on getNumFrames() alone.
            ASSERT_EQ ((int) bitmap.getFrames().size(), c.frames);
            EXPECT_EQ (bitmap.getFrames().back().getBounds(), juce::Rectangle<int> (c.frameWidth, c.frameHeight));
        }
        else
        {
            EXPECT_TRUE (bitmap.getFrames().empty());
        }
    }
}

// The same name inside the skin folder would give four frames 5 wide. Given as an absolute path,
// the whole image of 4 * 5 = 20 is one frame.
TEST_F (SkinBitmapTest, AnAbsolutePathHasOneFrameWhateverItsName)
{
    const auto file = writeStrip ("strip-4.png", 4, 5, 5, false);
    SkinBitmap bitmap (file.getFullPathName());

    // getImage() loads the file itself, so the getters after it need no ensureLoaded().
    EXPECT_EQ (bitmap.getImage().getWidth(), 20);
    EXPECT_EQ (bitmap.getNumFrames(), 1);
    EXPECT_EQ (bitmap.getFrameWidth(), 20);
}

// The number is far beyond the range of an int, so the test asks only that the count exceeds the 8
// pixels available. The frame width is then 0, and drawing must neither build a list of that
// length nor touch the canvas.
TEST_F (SkinBitmapTest, AHugeFrameNumberInTheNameAllocatesNoFrames)
{
    writeImage ("huge-99999999999999999999.png", juce::Image (juce::Image::ARGB, 8, 8, true));
    SkinBitmap bitmap ("huge-99999999999999999999.png");

    auto canvas = makeCanvas();
    juce::Graphics g (canvas);
    bitmap.drawFrame (g, 5, 0, 0, 1.0f);

    EXPECT_GT (bitmap.getNumFrames(), 8);
    EXPECT_EQ (bitmap.getFrameWidth(), 0);
    EXPECT_TRUE (bitmap.getFrames().empty());
    EXPECT_EQ (canvas.getPixelAt (0, 0), canvasColour);
}

TEST_F (SkinBitmapTest, DrawFrameDrawsTheClampedFrameAtItsPlace)
{
    writeStrip ("name-5v.png", 5, 6, 4, true);
    SkinBitmap bitmap ("name-5v.png");

    struct Case { int index; int expectedFrame; };

    // An index below the range draws the first frame and one above it the last: -2 gives 0 and 9
    // gives 4.
    for (auto c : { Case { 2, 2 }, Case { 0, 0 }, Case { -2, 0 }, Case { 9, 4 } })
    {
        SCOPED_TRACE (c.index);
        auto canvas = makeCanvas();

        {
            juce::Graphics g (canvas);
            bitmap.drawFrame (g, c.index, 10, 20, 1.0f);
        }

        // The frame fills exactly (10, 20, 6, 4), in its own colour.
        EXPECT_EQ (canvas.getPixelAt (10, 20), frameColour (c.expectedFrame));
        EXPECT_EQ (canvas.getPixelAt (15, 23), frameColour (c.expectedFrame));
        EXPECT_EQ (canvas.getPixelAt (9, 20), canvasColour);
        EXPECT_EQ (canvas.getPixelAt (16, 20), canvasColour);
        EXPECT_EQ (canvas.getPixelAt (10, 24), canvasColour);
        EXPECT_EQ (canvas.getPixelAt (10, 19), canvasColour);
    }
}

// Below full opacity the frame is drawn without colour as well as faded, which gives a disabled
// look. The second image drawn with the same Graphics shows that the opacity does not leak into
// later drawing.
TEST_F (SkinBitmapTest, DrawFrameBelowFullOpacityDrawsGreyAndRestoresTheOpacity)
{
    writeStrip ("knob-3.png", 3, 4, 4, false);
    SkinBitmap bitmap ("knob-3.png");

    juce::Image white (juce::Image::ARGB, 2, 2, true);
    white.clear (white.getBounds(), juce::Colours::white);

    auto canvas = makeCanvas();

    {
        juce::Graphics g (canvas);
        bitmap.drawFrame (g, 1, 0, 0, 0.5f);
        g.drawImageAt (white, 20, 20);   // drawn after: at full opacity again
    }

    const auto source = frameColour (1);
    // Grey is the plain mean of the three channels. A colour of (90, 30, 60) would give 60, and at
    // opacity 0.5 over black about 30; the tolerance of 2 allows for rounding.
    const auto grey = (source.getRed() + source.getGreen() + source.getBlue()) / 3;
    const auto drawn = canvas.getPixelAt (1, 1);

    // Half of the grey over black.
    EXPECT_NEAR (drawn.getRed(), grey / 2, 2);
    EXPECT_EQ (drawn.getRed(), drawn.getGreen());
    EXPECT_EQ (drawn.getGreen(), drawn.getBlue());
    EXPECT_EQ (canvas.getPixelAt (20, 20), juce::Colour (juce::Colours::white));

    // The cached frame itself keeps its colours.
    EXPECT_EQ (bitmap.getFrames()[1].getPixelAt (0, 0), source);
}

TEST_F (SkinBitmapTest, DrawShowsTheWholeStripAndDrawFrameRegionReadsInsideTheFrame)
{
    writeStrip ("tabs-3.png", 3, 4, 4, false);
    SkinBitmap bitmap ("tabs-3.png");

    auto canvas = makeCanvas();

    {
        juce::Graphics g (canvas);
        bitmap.draw (g, 2, 2);
        // Frame 1's region from (2, 1), 2 by 2: frame 1's colour at (40, 40).
        bitmap.drawFrameRegion (g, 1, 40, 40, 2, 1, 2, 2);
        // The region is not clipped to the frame: from frame 0 at x 3, 2 wide, it runs into frame 1.
        bitmap.drawFrameRegion (g, 0, 50, 50, 3, 0, 2, 1);
    }

    // The strip is 3 * 4 = 12 wide and drawn at x 2, so its frames start at 2, 6 and 10, and x 14
    // is the first pixel past it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (canvas.getPixelAt (2 + i * 4, 2), frameColour (i)) << i;

    EXPECT_EQ (canvas.getPixelAt (14, 2), canvasColour);
    EXPECT_EQ (canvas.getPixelAt (40, 40), frameColour (1));
    EXPECT_EQ (canvas.getPixelAt (41, 41), frameColour (1));
    EXPECT_EQ (canvas.getPixelAt (42, 40), canvasColour);
    EXPECT_EQ (canvas.getPixelAt (50, 50), frameColour (0));
    EXPECT_EQ (canvas.getPixelAt (51, 50), frameColour (1));
}

// Follows a bitmap whose file is absent through drawing, logging and recovery. Whole images and
// frames draw nothing, but a region is marked with a red cross. However many uses fail, one line
// is logged.
TEST_F (SkinBitmapTest, AMissingImageDrawsNothingAndIsLoggedOnce)
{
    // In place before the bitmap is first used, so that the line from the first failed load is
    // caught.
    CapturedLog log;
    SkinBitmap bitmap ("missing-3.png");

    auto canvas = makeCanvas();

    {
        juce::Graphics g (canvas);
        bitmap.draw (g, 0, 0);
        bitmap.drawFrame (g, 0, 0, 0, 1.0f);
        bitmap.drawFrame (g, 1, 0, 0, 0.5f);
    }

    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            ASSERT_EQ (canvas.getPixelAt (x, y), canvasColour) << x << ", " << y;

    EXPECT_TRUE (bitmap.getImage().isNull());
    EXPECT_EQ (bitmap.getNumFrames(), 0);
    // Without an image the answer is true, so a caller that skips painting behind opaque bitmaps
    // still paints behind this one.
    EXPECT_TRUE (bitmap.hasAlphaChannel());

    ASSERT_EQ (log.lines.size(), 1) << log.lines.joinIntoString ("\n");
    EXPECT_TRUE (log.lines[0].contains ("missing-3.png"));

    // A region box shows a red "X": red pixels inside the box only.
    {
        juce::Graphics g (canvas);
        bitmap.drawFrameRegion (g, 0, 10, 10, 0, 0, 40, 16);
    }

    // The canvas is black until now, so any red at all belongs to the cross. Each such pixel goes
    // to one of two counters, depending on whether it lies inside the 40 by 16 box.
    int redInside = 0, redOutside = 0;

    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            if (canvas.getPixelAt (x, y).getRed() > 0)
                ++(juce::Rectangle<int> (10, 10, 40, 16).contains (x, y) ? redInside : redOutside);

    EXPECT_GT (redInside, 0);
    EXPECT_EQ (redOutside, 0);
    EXPECT_EQ (log.lines.size(), 1);

    // Once the file is there, the next use finds it.
    writeStrip ("missing-3.png", 3, 2, 2, false);
    // Asking for the count does not load anything, even though the file now exists; ensureLoaded()
    // tries again after the earlier failure.
    EXPECT_EQ (bitmap.getNumFrames(), 0);
    bitmap.ensureLoaded();
    EXPECT_EQ (bitmap.getNumFrames(), 3);
}

// An empty path is a normal state, not a failed load, so it must not fill the log.
TEST_F (SkinBitmapTest, AnEmptyPathLoadsNothingAndLogsNothing)
{
    CapturedLog log;
    SkinBitmap bitmap;
    bitmap.ensureLoaded();

    EXPECT_TRUE (bitmap.getImage().isNull());
    EXPECT_TRUE (log.lines.isEmpty());
}

TEST_F (SkinBitmapTest, HasAlphaChannelIsFalseOnlyForAnImageWithout)
{
    writeStrip ("opaque.png", 1, 4, 4, false, false);
    writeStrip ("clear.png", 1, 4, 4, false, true);
    SkinBitmap opaque ("opaque.png"), clear ("clear.png");

    ASSERT_TRUE (opaque.getImage().isValid());
    EXPECT_FALSE (opaque.hasAlphaChannel());
    EXPECT_TRUE (clear.hasAlphaChannel());
}

TEST_F (SkinBitmapTest, ANewPathLoadsAtOnceAndReplacesTheFrames)
{
    writeStrip ("a-2.png", 2, 4, 4, false);
    writeStrip ("b-3v.png", 3, 5, 5, true);
    SkinBitmap bitmap ("a-2.png");
    bitmap.ensureLoaded();
    ASSERT_EQ (bitmap.getNumFrames(), 2);

    // Setting the path loads without a further call. The direction has to change along with the
    // count, since both come from the new name.
    bitmap.bitmapPath.setValue ("b-3v.png");

    EXPECT_EQ (bitmap.getNumFrames(), 3);
    EXPECT_EQ (bitmap.getOrientation(), zek::Orientation::vertical);
    EXPECT_EQ (bitmap.getFrames().size(), 3u);
    EXPECT_EQ (bitmap.getFrames()[2].getPixelAt (0, 0), frameColour (2));

    // Clearing the path drops the old image and frames, so a bitmap never shows a file it no
    // longer names.
    bitmap.bitmapPath.setValue ({});
    EXPECT_EQ (bitmap.getNumFrames(), 0);
    EXPECT_TRUE (bitmap.getImage().isNull());
}

TEST_F (SkinBitmapTest, BitmapsOfOneFileShareOneImageAndCopiesShareIt)
{
    writeStrip ("shared-2.png", 2, 4, 4, false);
    SkinBitmap first ("shared-2.png"), second ("shared-2.png"), copy;

    // Comparing two juce::Image objects tells whether they refer to the same pixel data, not
    // whether the pixels look alike, so this proves the sharing.
    EXPECT_EQ (first.getImage(), second.getImage());

    ASSERT_TRUE (first.copyTo (copy));
    EXPECT_EQ (copy.bitmapPath.getValue(), "shared-2.png");
    EXPECT_EQ (copy.getImage(), first.getImage());
    EXPECT_EQ (copy.getNumFrames(), 2);

    // Copying into an object of another type is refused by the return value.
    zek::StringObject notABitmap;
    EXPECT_FALSE (first.copyTo (notABitmap));
}

// The saved form is a plain string, so a bitmap can be written wherever a path would do. Loading
// such a string sets the path and reads the file in one go, and a number is turned down with the
// old path kept.
TEST_F (SkinBitmapTest, IsWrittenAsItsBarePathAndReadBackFromAString)
{
    writeStrip ("Backgrounds/boolean-3.png", 3, 4, 4, false);
    SkinBitmap bitmap ("Backgrounds/boolean-3.png");

    const auto state = zek::Object::exportState (bitmap, false, false);
    ASSERT_EQ (state->getType(), zek::State::Type::string);
    EXPECT_EQ (state->getString(), "Backgrounds/boolean-3.png");

    SkinBitmap loaded;
    zek::ToStringExecutionContext context;
    ASSERT_TRUE (zek::loadObjectFromState (loaded, context, zek::makeState ("Backgrounds/boolean-3.png"), false));
    EXPECT_EQ (loaded.bitmapPath.getValue(), "Backgrounds/boolean-3.png");
    EXPECT_EQ (loaded.getNumFrames(), 3);   // loaded at once, before any use

    // Anything but a string is refused and changes nothing.
    zek::ToStringExecutionContext quiet;
    EXPECT_FALSE (zek::loadObjectFromState (loaded, quiet, zek::makeState (12), false));
    EXPECT_EQ (loaded.bitmapPath.getValue(), "Backgrounds/boolean-3.png");
}

// A fitted bitmap has settings besides its path, such as the border size of 7 here. A bare string
// would lose them, so its state must not be one, and both values have to survive the round trip.
TEST_F (SkinBitmapTest, AFittedBitmapKeepsItsObjectForm)
{
    FittedSkinBitmap fitted;
    fitted.bitmapPath.setValue ("Backgrounds/button.png");
    fitted.slicedSkinBorderSize.setValue (7);

    const auto state = zek::Object::exportState (fitted, false, false);
    ASSERT_NE (state->getType(), zek::State::Type::string);

    FittedSkinBitmap loaded;
    zek::ToStringExecutionContext context;
    ASSERT_TRUE (zek::loadObjectFromState (loaded, context, state, false));
    EXPECT_EQ (loaded.bitmapPath.getValue(), "Backgrounds/button.png");
    EXPECT_EQ (loaded.slicedSkinBorderSize.getValue(), 7);
}

// Two bitmaps share the path and a third has another. Reloading through the first must refresh the
// second, which was never told directly, and leave the third with the very same image.
TEST_F (SkinBitmapTest, ReloadReadsTheFileAgainForEveryBitmapOfThatPath)
{
    writeStrip ("glow-2.png", 2, 4, 4, false);
    writeStrip ("other.png", 1, 4, 4, false);
    SkinBitmap first ("glow-2.png"), second ("glow-2.png"), other ("other.png");
    first.ensureLoaded();
    second.ensureLoaded();
    other.ensureLoaded();
    const auto otherImage = other.getImage();

    // The file changes on disk: 3 frames now, stacked.
    juce::Image changed (juce::Image::ARGB, 4, 12, true);
    changed.clear (changed.getBounds(), juce::Colours::white);
    writeImage ("glow-2.png", changed);
    // 8 wide is the old strip of two frames of 4; writing the file does not disturb the cache.
    EXPECT_EQ (first.getImage().getWidth(), 8);   // still the cached image

    first.reload();

    for (auto* bitmap : { &first, &second })
    {
        EXPECT_EQ (bitmap->getImage().getHeight(), 12);
        EXPECT_EQ (bitmap->getFrames()[0].getPixelAt (0, 0), juce::Colour (juce::Colours::white));
    }

    EXPECT_EQ (other.getImage(), otherImage);
}

TEST_F (SkinBitmapTest, ReloadAllReadsEveryFileAgain)
{
    writeStrip ("one.png", 1, 4, 4, false);
    writeStrip ("two.png", 1, 4, 4, false);
    SkinBitmap one ("one.png"), two ("two.png");
    one.ensureLoaded();
    two.ensureLoaded();

    juce::Image white (juce::Image::ARGB, 4, 4, true);
    white.clear (white.getBounds(), juce::Colours::white);
    writeImage ("one.png", white);
    writeImage ("two.png", white);

    // A static call that needs no particular bitmap; both files are read again although neither
    // object was asked to.
    SkinBitmap::reloadAll();

    EXPECT_EQ (one.getImage().getPixelAt (0, 0), juce::Colour (juce::Colours::white));
    EXPECT_EQ (two.getImage().getPixelAt (0, 0), juce::Colour (juce::Colours::white));
}

TEST_F (SkinBitmapTest, LiveBitmapsAreListedFromConstructionToDestruction)
{
    // A reference to the list itself, so its size follows every construction and destruction
    // below. Other bitmaps may already be alive, which is why the checks count from the size found
    // at the start.
    const auto& live = SkinBitmap::getLiveSkinBitmaps();
    const auto before = live.size();

    auto first = std::make_unique<SkinBitmap> ("a.png");
    auto fitted = std::make_unique<FittedSkinBitmap>();
    ASSERT_EQ (live.size(), before + 2);
    EXPECT_EQ (live[before], first.get());
    EXPECT_EQ (live[before + 1], fitted.get());

    first.reset();
    // Removing an entry keeps the order of the rest. The fitted bitmap, a derived type, is listed
    // like any other and moves down to the last place.
    ASSERT_EQ (live.size(), before + 1);
    EXPECT_EQ (live.back(), fitted.get());

    fitted.reset();
    EXPECT_EQ (live.size(), before);
}

// Relative paths are joined to the standard folder and absolute ones are used as they are. With an
// empty path, or a relative one when no folder is set, the result is the empty juce::File, which
// callers have to expect.
TEST_F (SkinBitmapTest, SkinFilesResolveAgainstTheStandardFolder)
{
    EXPECT_EQ (getSkinFile ("Backgrounds/a.png"), folder.getChildFile ("Backgrounds/a.png"));
    EXPECT_EQ (getSkinFile ("/abs/a.png"), juce::File ("/abs/a.png"));
    EXPECT_EQ (getSkinFile ({}), juce::File());

    setStandardSkinsFolder ({});
    EXPECT_EQ (getSkinFile ("Backgrounds/a.png"), juce::File());
}

TEST_F (SkinBitmapTest, ImageFilesDeclaringHugeSizesAreNotDecoded)
{
    // A well-formed PNG header (its checksum right) declaring 100000 by 100000 pixels, and a JPEG
    // whose frame declares 65535 by 65535: decoding them would allocate the whole image first.
    auto png = pngSignature();
    // Width and height take four bytes each and five more follow, which makes the 13 bytes of an
    // IHDR body. At four bytes a pixel, an image of this size would need 40,000,000,000 bytes, so
    // it has to be turned down from the header alone.
    Bytes header;
    appendBigEndian32 (header, 100000);
    appendBigEndian32 (header, 100000);
    header.insert (header.end(), { 8, 6, 0, 0, 0 });
    appendPngChunk (png, "IHDR", header);
    folder.getChildFile ("huge.png").replaceWithData (png.data(), png.size());

    const juce::uint8 jpeg[] = { 0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0,
                                 0xff, 0xc0, 0, 11, 8, 0xff, 0xff, 0xff, 0xff, 1, 1, 0x11, 0 };
    folder.getChildFile ("huge.jpg").replaceWithData (jpeg, sizeof (jpeg));
    folder.getChildFile ("noise.png").replaceWithText ("not an image at all");

    // A real JPEG is read through the same header check.
    juce::Image small (juce::Image::RGB, 12, 6, true);
    small.clear (small.getBounds(), juce::Colours::white);
    {
        // The stream lives in a block of its own so that it is flushed and closed before the file
        // is read back.
        juce::FileOutputStream out (folder.getChildFile ("small-2.jpg"));
        juce::JPEGImageFormat().writeImageToStream (small, out);
    }

    for (auto* name : { "huge.png", "huge.jpg", "noise.png" })
    {
        SCOPED_TRACE (name);
        SkinBitmap bitmap (name);
        EXPECT_TRUE (bitmap.getImage().isNull());
    }

    SkinBitmap jpegStrip ("small-2.jpg");
    EXPECT_EQ (jpegStrip.getImage().getWidth(), 12);
    // The frame rule depends on the name and not on the format: "small-2" gives two frames for a
    // JPEG as well.
    EXPECT_EQ (jpegStrip.getNumFrames(), 2);
}

TEST_F (SkinBitmapTest, ReloadingRepaintsTheWidgetThatHoldsTheBitmap)
{
    // A widget on the desktop that counts its paints, holding a bitmap one level down.
    struct CountingWidget : LegacyWidget
    {
        void paint (juce::Graphics& g) override   { ++paints; LegacyWidget::paint (g); }
        int paints = 0;
    };

    writeStrip ("lamp-2.png", 2, 4, 4, false);
    CountingWidget widget;
    // A plain object between the widget and the bitmap. The repaint has to find its way up through
    // it, as looking only at the direct parent would miss the widget.
    zek::StringObject holder;
    holder.setParent (&widget);
    SkinBitmap bitmap ("lamp-2.png");
    bitmap.setParent (&holder);

    widget.setBounds (0, 0, 30, 30);
    widget.addToDesktop (0);
    widget.setVisible (true);

    // Paints come from the message loop at a time the test cannot set. It waits in steps of 10 ms,
    // at most 300 of them or about 3 seconds, and stops as soon as the count is reached.
    auto pumpUntilPainted = [&] (int atLeast)
    {
        for (int i = 0; i < 300 && widget.paints < atLeast; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return widget.paints >= atLeast;
    };

    widget.repaint();
    // The first paint has to be over before the count is taken, so that the later ones can be put
    // down to the reloads.
    ASSERT_TRUE (pumpUntilPainted (1));
    const auto before = widget.paints;

    SkinBitmap::reloadAll();
    EXPECT_TRUE (pumpUntilPainted (before + 1));

    const auto afterAll = widget.paints;
    bitmap.reload();
    EXPECT_TRUE (pumpUntilPainted (afterAll + 1));

    // The parent links are undone from the inside out while all three objects still exist.
    bitmap.setParent (nullptr);
    holder.setParent (nullptr);
    widget.removeFromDesktop();
}

} // namespace
} // namespace flox::test
