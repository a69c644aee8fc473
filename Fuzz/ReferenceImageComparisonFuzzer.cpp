// Feeds arbitrary bytes to the regression comparison as the reference image file, as a reference
// folder from anywhere could hold them, against a current image of the size the bytes declare (when
// that is small enough to make) or of another size. It traps when:
// - a comparison answers false without an error, or true with counters that do not add up;
// - a reference of another size than the current image is compared, or one of the current size
//   reports a resolution mismatch;
// - the pixel comparison counts more different pixels than the image has.

#include "FuzzInput.h"

#include "Flox/Utilities/SkinImageCache.h"
#include "PalvoSDK/Engine/RenderingEngine/RegressionImageComparison.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
    constexpr size_t maxInputSize = 1 << 20;
    constexpr juce::uint64 maxCurrentPixels = 1 << 18;

    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }

    struct Errors : zek::ExecutionContextView
    {
        void error (const juce::String& text) override { lines.add (text); }
        juce::StringArray lines;
    };

    struct Files
    {
        juce::File folder, reference, failureFolder;
    };

    const Files& getFiles()
    {
        static const Files files = []
        {
            auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("ReferenceImageComparisonFuzzer_" + juce::String (getpid()));
            folder.deleteRecursively();
            folder.createDirectory();
            // A plain file where the failure folder should be: failed comparisons write no pairs.
            auto failureFolder = folder.getChildFile ("failures");
            failureFolder.replaceWithText ("not a folder");
            return Files { folder, folder.getChildFile ("Reference.png"), failureFolder };
        }();

        return files;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();
    const auto& files = getFiles();

    if (size > maxInputSize)
        return 0;

    files.reference.replaceWithData (data, size);

    // The current image takes the declared size when it can; its format and pixels come from the input.
    juce::uint32 width = 0, height = 0;
    const bool declared = flox::SkinImageCache::readDeclaredSize (data, size, width, height);
    const bool sameSize = declared && width > 0 && height > 0 && (juce::uint64) width * height <= maxCurrentPixels;
    const auto format = size > 0 && (data[size - 1] & 1) != 0 ? juce::Image::ARGB : juce::Image::RGB;
    juce::Image current (format, sameSize ? (int) width : 7, sameSize ? (int) height : 5, true);
    {
        const juce::Colour colour ((juce::uint32) (size > 4 ? data[size / 2] * 0x01010101u : 0xff000000u));
        const juce::Image::BitmapData pixels (current, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < current.getHeight(); ++y)
            for (int x = 0; x < current.getWidth() / 2; ++x)
                pixels.setPixelColour (x, y, colour);
    }

    zek::ExecutionContext context;
    auto* errors = new Errors();
    context.addView (std::unique_ptr<zek::ExecutionContextView> (errors));
    palvo::RegressionComparisonCounters counters;
    palvo::ImageDifference difference;
    difference.differentPixels = -2;

    const bool compared = palvo::compareWithReference (context, current, files.reference, files.failureFolder,
                                                       counters, &difference);
    check (counters.numComparisons == 1);

    if (compared)
    {
        check (sameSize);
        check (counters.numSuccessfulComparisons + counters.numErrors == 1);
        check (errors->lines.size() == (int) counters.numErrors);
        check (difference.differentPixels >= 0
               && difference.differentPixels <= (juce::int64) current.getWidth() * current.getHeight());
    }
    else
    {
        check (errors->lines.size() == 1 && counters.numSuccessfulComparisons == 0 && counters.numErrors == 0);
        check (difference.differentPixels == -2);
        check (errors->lines[0].startsWith ("Resolution mismatch") != sameSize || ! declared);
    }

    context.releaseViews();
    return 0;
}
