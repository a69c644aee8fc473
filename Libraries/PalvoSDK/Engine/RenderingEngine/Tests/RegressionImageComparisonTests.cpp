/*
 * Checks how a rendered image is compared with its reference file: which differences pass, what is
 * reported and counted, and which files a failure leaves behind. The fixture writes references
 * below a temporary folder, and its compare helper passes the shared context, counters and failure
 * folder to the comparison. Messages reach the tests through a view that collects them in lines,
 * so a test can check the exact text. Counters and lines add up within a test, which is why loops
 * clear the lines and compare the counters with earlier values.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/RenderingEngine/RegressionImageComparison.h"
#include "PalvoSDK/File/SaveImageToFile.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

using LinesView = elementtest::CollectingView;

/** An opaque image of one colour. */
juce::Image makeImage (int width, int height, juce::Colour colour = juce::Colour (0xff204060),
                       juce::Image::PixelFormat format = juce::Image::ARGB)
{
    // Pixel by pixel: clearing through a graphics context would leave the font cache behind.
    juce::Image image (format, width, height, false);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    // The image was made without clearing, so the loops have to write each pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data.setPixelColour (x, y, colour);

    return image;
}

/** A temporary folder holding the reference images and the failure folder. */
class SdkRegressionImageComparisonTest : public ::testing::Test
{
protected:
    SdkRegressionImageComparisonTest()
    {
        // createTempFile only picks an unused name; the folder exists once createDirectory has
        // run.
        root = juce::File::createTempFile ("regression");
        root.createDirectory();
        // Only named here, not created, so a test can tell from its existence whether a comparison
        // wrote to it.
        failureFolder = root.getChildFile ("Failures");
        context.addView (std::make_unique<LinesView> (lines));
    }

    ~SdkRegressionImageComparisonTest() override
    {
        // lines is declared after context and is destroyed before it, so the view that fills lines
        // has to go first.
        context.releaseViews();
        root.deleteRecursively();
    }

    juce::File writeReference (const juce::String& relativePath, const juce::Image& image)
    {
        auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        juce::String error;
        EXPECT_TRUE (saveImageToFile (image, file, error)) << error;
        return file;
    }

    // The result says whether the two images could be compared, not whether they matched: a
    // difference that is too large still gives true and shows in counters.numErrors.
    bool compare (const juce::Image& current, const juce::File& reference, ImageDifference* difference = nullptr)
    {
        return compareWithReference (context, current, reference, failureFolder, counters, difference);
    }

    juce::File root, failureFolder;
    zek::ExecutionContext context;
    juce::StringArray lines;
    // Runs on over all comparisons of one test; a fresh fixture starts it anew for the next.
    RegressionComparisonCounters counters;
};

TEST_F (SdkRegressionImageComparisonTest, TransparentPixelsOfAnyColourCompareEqual)
{
    auto reference = makeImage (8, 8);
    auto current = makeImage (8, 8);
    {
        // Raw stored values: a colour left under alpha 0 on one side, transparent black on the other.
        const juce::Image::BitmapData data (current, juce::Image::BitmapData::writeOnly);
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (3, 4));
        // Written straight into the stored pixel, because setting a juce::Colour would premultiply
        // by alpha 0 and lose the 200, 10, 90 that the test is about.
        pixel->setARGB (0, 200, 10, 90);
        const juce::Image::BitmapData referenceData (reference, juce::Image::BitmapData::writeOnly);
        reinterpret_cast<juce::PixelARGB*> (referenceData.getPixelPointer (3, 4))->setARGB (0, 0, 0, 0);
    }

    const auto found = compareImagePixels (current, reference);
    EXPECT_EQ (found.differentPixels, 0);
    EXPECT_EQ (found.largest, 0.0f);

    // Through the reference file as well: nothing reported, one success.
    ImageDifference difference;
    // The reference now goes through saving and loading, so this also covers what the PNG round
    // trip does to a pixel of alpha 0.
    EXPECT_TRUE (compare (current, writeReference ("Transparent.png", reference), &difference));
    EXPECT_EQ (difference.differentPixels, 0);
    EXPECT_EQ (counters.numSuccessfulComparisons, 1u);
    EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
}

/** One pixel whose red (and green) are off by some 255ths, in a square image of some side. */
struct OnePixelCase
{
    // The mean divides the one pixel's distance by side * side: one 255th is 0.00392, which gives
    // 3.9e-7 over 100 * 100 pixels but 1.6e-6 over 50 * 50.
    int side;
    int redOffset;
    int greenOffset;
    // Part of the case, not just a label: the last two cases are 200/255 off, far beyond both
    // limits, and pass because of their paths.
    const char* referencePath;
    // Whether the comparison counts as a success; compare returns true either way.
    bool passes;
};

TEST_F (SdkRegressionImageComparisonTest, OnePixelOffInRedPassesOrFailsByTheMeanAndTheLargestDistance)
{
    const OnePixelCase cases[] =
    {
        { 100, 1, 0, "Doc/Hundred.png", true },     // mean about 3.9e-7
        { 50, 1, 0, "Doc/Fifty.png", false },       // mean about 1.6e-6
        { 100, 3, 0, "Doc/Large.png", false },      // largest 0.0118 > 2/255
        // The largest distance alone, in images large enough for the mean to pass: 2/255 is
        // allowed, sqrt(5)/255 (about 0.0088) and 3/255 are not.
        { 100, 2, 0, "Doc/TwoOff.png", true },      // largest 2/255, mean about 7.8e-7
        { 200, 2, 1, "Doc/TwoAndOneOff.png", false },
        { 200, 3, 0, "Doc/ThreeOff.png", false },   // mean about 2.9e-7
        { 50, 200, 0, "Divers/ISF-PlayStandalone/Shader.png", true },
        { 50, 200, 0, "Doc/2D modifiers/Utility/Compo based - Emit from outbounds/Emit.png", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.referencePath);
        const auto reference = makeImage (c.side, c.side);
        auto current = makeImage (c.side, c.side);
        // The offsets are added to the base colour 0xff204060. The largest red is 0x20 + 200 =
        // 232, so the cast to a byte does not wrap.
        current.setPixelAt (7, 9, juce::Colour ((juce::uint8) (0x20 + c.redOffset), (juce::uint8) (0x40 + c.greenOffset), (juce::uint8) 0x60));

        // The counters are not reset between cases, so each case is measured against this copy.
        const auto before = counters;
        lines.clear();
        EXPECT_TRUE (compare (current, writeReference (c.referencePath, reference)));
        EXPECT_EQ (counters.numComparisons, before.numComparisons + 1);
        EXPECT_EQ (counters.numSuccessfulComparisons, before.numSuccessfulComparisons + (c.passes ? 1 : 0));
        EXPECT_EQ (counters.numErrors, before.numErrors + (c.passes ? 0 : 1));
        // A passing case has to stay silent, including those that pass by their path.
        EXPECT_EQ (lines.size(), c.passes ? 0 : 1) << lines.joinIntoString ("\n");
    }
}

TEST_F (SdkRegressionImageComparisonTest, AFailureReportsItsFiguresAndLeavesTheCurrentAndReferencePair)
{
    const auto reference = makeImage (50, 50);
    auto current = makeImage (50, 50);
    // Red goes from 0x20 to 0x23, a distance of 3/255 = 0.0117647. Over 2500 pixels the mean is
    // 4.70588e-06, and one pixel in 2500 is 0.04%, the figures expected below.
    current.setPixelAt (10, 20, juce::Colour (0xff234060));

    // An older pair of the same name is replaced.
    failureFolder.createDirectory();
    // This text is not an image, so loading Scene_Current.png successfully further down proves
    // that it was overwritten.
    failureFolder.getChildFile ("Scene_Current.png").replaceWithText ("old");

    EXPECT_TRUE (compare (current, writeReference ("Doc/Scene.png", reference)));
    // The label is the reference's file name without its folder and extension; the saved pair is
    // named after it too.
    EXPECT_EQ (lines, juce::StringArray ("error: Scene => Largest diff: 0.0117647, Mean diff: 4.70588e-06, 0.04% different pixels"));
    EXPECT_EQ (counters.numErrors, 1u);
    EXPECT_EQ (counters.numSuccessfulComparisons, 0u);

    const auto savedCurrent = juce::ImageFileFormat::loadFrom (failureFolder.getChildFile ("Scene_Current.png"));
    const auto savedReference = juce::ImageFileFormat::loadFrom (failureFolder.getChildFile ("Scene_Reference.png"));
    ASSERT_TRUE (savedCurrent.isValid());
    ASSERT_TRUE (savedReference.isValid());
    // The two files differ at this pixel only, so it shows that the pair was not swapped.
    EXPECT_EQ (savedCurrent.getPixelAt (10, 20), juce::Colour (0xff234060));
    EXPECT_EQ (savedReference.getPixelAt (10, 20), juce::Colour (0xff204060));
}

TEST_F (SdkRegressionImageComparisonTest, IncomparableImagesAnswerFalseWithTheReasonAndAddNoError)
{
    const auto rgbReference = writeReference ("Rgb.png", makeImage (16, 16, juce::Colours::red, juce::Image::RGB));
    const auto smallReference = writeReference ("Small.png", makeImage (1280, 720));
    const auto garbage = root.getChildFile ("Garbage.png");
    garbage.replaceWithText ("not an image");

    // In each case error is the whole message after the "error: " prefix.
    struct Case { juce::Image current; juce::File reference; juce::String error; };
    const Case cases[] =
    {
        { makeImage (1920, 1080), smallReference, "Resolution mismatch: current = 1920x1080, reference = 1280x720" },
        { makeImage (16, 16), rgbReference, "Format mismatch: current = ARGB, reference = RGB" },
        { makeImage (16, 16), garbage, "Could not load image " + garbage.getFullPathName() },
        { makeImage (16, 16), root.getChildFile ("Missing.png"), "Could not load image " + root.getChildFile ("Missing.png").getFullPathName() },
    };

    for (const auto& c : cases)
    {
        lines.clear();
        EXPECT_FALSE (compare (c.current, c.reference));
        EXPECT_EQ (lines, juce::StringArray ("error: " + c.error));
    }

    // Comparisons that could not be made are still counted as comparisons, but neither as errors
    // nor as successes, so the last two need not add up to the first.
    EXPECT_EQ (counters.numComparisons, 4u);
    EXPECT_EQ (counters.numErrors, 0u);
    EXPECT_EQ (counters.numSuccessfulComparisons, 0u);
    // No pair is saved when there was nothing to compare, and the folder is not even created.
    EXPECT_FALSE (failureFolder.exists());
}

TEST_F (SdkRegressionImageComparisonTest, FormatNamesAsMessagesGiveThem)
{
    EXPECT_EQ (getPixelFormatName (juce::Image::RGB), "RGB");
    EXPECT_EQ (getPixelFormatName (juce::Image::ARGB), "ARGB");
    // A single channel is reported as "G", not by its JUCE name.
    EXPECT_EQ (getPixelFormatName (juce::Image::SingleChannel), "G");
    EXPECT_EQ (getPixelFormatName (juce::Image::UnknownFormat), "unknown");
}

TEST_F (SdkRegressionImageComparisonTest, ClearingTheFailureFolderDeletesOnlyComparisonPairs)
{
    failureFolder.createDirectory();
    // The content is plain text, so it is the name that marks a file as one of a pair.
    failureFolder.getChildFile ("A_Current.png").replaceWithText ("x");
    failureFolder.getChildFile ("A_Reference.png").replaceWithText ("x");
    failureFolder.getChildFile ("notes.txt").replaceWithText ("mine");
    // A PNG without either suffix: the extension alone must not get a file deleted.
    failureFolder.getChildFile ("Holiday.png").replaceWithText ("mine");
    failureFolder.getChildFile ("Sub").createDirectory();
    // Carries a pair's name but lies one level down; clearing does not descend into folders.
    failureFolder.getChildFile ("Sub/B_Current.png").replaceWithText ("x");

    clearComparisonFailureFolder (context, failureFolder);

    EXPECT_FALSE (failureFolder.getChildFile ("A_Current.png").exists());
    EXPECT_FALSE (failureFolder.getChildFile ("A_Reference.png").exists());
    EXPECT_TRUE (failureFolder.getChildFile ("notes.txt").existsAsFile());
    EXPECT_TRUE (failureFolder.getChildFile ("Holiday.png").existsAsFile());
    EXPECT_TRUE (failureFolder.getChildFile ("Sub/B_Current.png").existsAsFile());

    // The order of a folder listing is not fixed, so the lines are sorted. The sort is
    // case-sensitive, which puts capitals first: Holiday, Sub, notes. Ignoring case would put
    // notes before Sub and break the match with kept.
    lines.sort (false);
    const juce::String kept[] = {
        "warning: Kept " + failureFolder.getChildFile ("Holiday.png").getFullPathName() + " in the failure folder: it is not a comparison image",
        "warning: Kept " + failureFolder.getChildFile ("Sub").getFullPathName() + " in the failure folder: it is not a comparison image",
        "warning: Kept " + failureFolder.getChildFile ("notes.txt").getFullPathName() + " in the failure folder: it is not a comparison image" };
    EXPECT_EQ (lines, juce::StringArray (kept, 3));

    // A file named as the folder, or no folder at all, is left alone.
    lines.clear();
    const auto plainFile = root.getChildFile ("plain.txt");
    plainFile.replaceWithText ("mine");
    clearComparisonFailureFolder (context, plainFile);
    clearComparisonFailureFolder (context, root.getChildFile ("None"));
    EXPECT_TRUE (plainFile.existsAsFile());
    // One line for the two calls together.
    EXPECT_EQ (lines.size(), 1);
}

TEST_F (SdkRegressionImageComparisonTest, AReferenceFileIsCheckedBeforeItIsDecoded)
{
    // A PNG header declaring a huge image, and one of the right size whose checksum is wrong (which
    // JUCE's own loader crashes on): both refused, with the declared size or as not loadable.
    const auto pngHeader = [] (juce::uint32 width, juce::uint32 height)
    {
        juce::MemoryOutputStream stream;
        const juce::uint8 start[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
        stream.write (start, sizeof (start));
        // PNG stores its sizes with the most significant byte first, whatever the machine's own
        // order.
        stream.writeIntBigEndian ((int) width);
        stream.writeIntBigEndian ((int) height);
        const juce::uint8 rest[] = { 8, 6, 0, 0, 0, 0xde, 0xad, 0xbe, 0xef };
        stream.write (rest, sizeof (rest));
        return stream.getMemoryBlock();
    };

    const auto huge = root.getChildFile ("Huge.png");
    // Both calls build the same bytes, and the temporary blocks live until replaceWithData has
    // returned.
    huge.replaceWithData (pngHeader (60000, 60000).getData(), pngHeader (60000, 60000).getSize());
    const auto corrupt = root.getChildFile ("Corrupt.png");
    corrupt.replaceWithData (pngHeader (16, 16).getData(), pngHeader (16, 16).getSize());

    // The message gives the declared 60000x60000, so the size was judged from the header; decoded
    // at four bytes a pixel, the image would take 14.4 GB.
    EXPECT_FALSE (compare (makeImage (16, 16), huge));
    // The declared size matches the current image, so this file gets past the size check and is
    // refused as not loadable.
    EXPECT_FALSE (compare (makeImage (16, 16), corrupt));
    EXPECT_EQ (lines, juce::StringArray ("error: Resolution mismatch: current = 16x16, reference = 60000x60000",
                                         "error: Could not load image " + corrupt.getFullPathName()));

    // -1 marks images that cannot be compared, here for size and below for format, and keeps them
    // apart from 0, which means no pixel differs.
    EXPECT_EQ (compareImagePixels (makeImage (16, 16), makeImage (16, 8)).differentPixels, -1);
    EXPECT_EQ (compareImagePixels (makeImage (16, 16), makeImage (16, 16, juce::Colours::red, juce::Image::RGB)).differentPixels, -1);
}

} // namespace
} // namespace palvo
