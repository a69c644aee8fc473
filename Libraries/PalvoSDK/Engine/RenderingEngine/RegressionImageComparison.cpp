/*
 * Judges a rendered image against a reference image on disk and keeps the score of a run.
 * compareWithReference goes from cheap checks to costly ones: file size, declared dimensions,
 * decoding, pixel format, then the pixel walk in compareImagePixels, whose sum and largest
 * distance are held against two tolerances. A verdict outside them writes both images to the
 * failure folder, under the name endings clearComparisonFailureFolder looks for when it empties
 * that folder. The counters belong to the caller and are only incremented here.
 */
#include "PalvoSDK/Engine/RenderingEngine/RegressionImageComparison.h"

#include "Flox/Utilities/SkinImageCache.h"
#include "PalvoSDK/File/SaveImageToFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace palvo
{

namespace
{

// General notation with at most six significant digits, as a number is written by default.
juce::String formatNumber (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

bool isExemptReference (const juce::File& referenceFile)
{
    // Backslashes become slashes first, so that the same fragments match Windows paths too. The
    // match is case-sensitive and may sit anywhere in the path.
    const auto path = referenceFile.getFullPathName().replaceCharacter ('\\', '/');
    return path.contains ("Doc/2D modifiers/Utility/Compo based - Emit from outbounds")
        || path.contains ("Divers/ISF-PlayStandalone");
}

struct Components
{
    juce::uint8 c[4];   // red, green, blue, alpha
};

inline Components readPixel (const juce::uint8* p, juce::Image::PixelFormat format) noexcept
{
    switch (format)
    {
        case juce::Image::ARGB:
        {
            // JUCE stores ARGB pixels premultiplied, so the colour components compared here are
            // already scaled by alpha.
            const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (p);
            return { { pixel->getRed(), pixel->getGreen(), pixel->getBlue(), pixel->getAlpha() } };
        }
        case juce::Image::RGB:
        {
            const auto* pixel = reinterpret_cast<const juce::PixelRGB*> (p);
            return { { pixel->getRed(), pixel->getGreen(), pixel->getBlue(), 255 } };
        }
        case juce::Image::SingleChannel:
        case juce::Image::UnknownFormat:
        default:
            // With the colours at 0, a one-channel image is compared by its single value alone,
            // carried as alpha.
            return { { 0, 0, 0, *p } };
    }
}

inline bool equalWithTransparency (Components a, Components b) noexcept
{
    // Colour left under a fully transparent pixel is invisible and must not count. RGB pixels
    // never get here, as readPixel gives them alpha 255.
    if (a.c[3] == 0 && b.c[3] == 0)
        return true;

    return std::memcmp (a.c, b.c, 4) == 0;
}

inline float distance (Components current, Components reference) noexcept
{
    float squares = 0.0f;

    for (int i = 0; i < 4; ++i)
    {
        // One component off by 3 gives 3/255, about 0.0118; all four off by the full range give
        // the maximum, 2.
        const float d = (float) reference.c[i] / 255.0f - (float) current.c[i] / 255.0f;
        squares += d * d;
    }

    return std::sqrt (squares);
}

} // namespace

juce::String getPixelFormatName (juce::Image::PixelFormat format)
{
    switch (format)
    {
        case juce::Image::RGB:           return "RGB";
        case juce::Image::ARGB:          return "ARGB";
        case juce::Image::SingleChannel: return "G";
        case juce::Image::UnknownFormat:
        default:                         return "unknown";
    }
}

ImageDifference compareImagePixels (const juce::Image& current, const juce::Image& reference)
{
    ImageDifference result;

    if (current.getWidth() != reference.getWidth() || current.getHeight() != reference.getHeight()
        || current.getFormat() != reference.getFormat())
    {
        // The sum and largest distance stay 0 here, so a caller has to test for -1 before it
        // trusts them.
        result.differentPixels = -1;
        return result;
    }

    const juce::Image::BitmapData currentData (current, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData referenceData (reference, juce::Image::BitmapData::readOnly);
    const auto format = current.getFormat();
    const auto width = current.getWidth();
    // Counts only the bytes of real pixels: any padding at the end of a line may hold anything and
    // would make equal rows look different.
    const auto rowBytes = (size_t) width * (size_t) currentData.pixelStride;

    for (int y = 0; y < current.getHeight(); ++y)
    {
        const auto* currentRow = currentData.getLinePointer (y);
        const auto* referenceRow = referenceData.getLinePointer (y);

        // Equal bytes mean equal pixels only when both images space their pixels alike; otherwise
        // the row goes through the pixel loop, which steps each image by its own stride.
        if (currentData.pixelStride == referenceData.pixelStride && std::memcmp (currentRow, referenceRow, rowBytes) == 0)
            continue;   // the common case: a row without any difference

        for (int x = 0; x < width; ++x)
        {
            const auto c = readPixel (currentRow + x * currentData.pixelStride, format);
            const auto r = readPixel (referenceRow + x * referenceData.pixelStride, format);

            if (equalWithTransparency (c, r))
                continue;

            ++result.differentPixels;
            const auto d = distance (c, r);
            result.sum += d;
            result.largest = std::max (result.largest, d);
        }
    }

    return result;
}

bool compareWithReference (zek::ExecutionContext& context, const juce::Image& current, const juce::File& referenceFile,
                           const juce::File& failureFolder, RegressionComparisonCounters& counters,
                           ImageDifference* difference)
{
    // Counted before anything can fail: a reference that cannot be loaded or does not match in
    // size or format raises this counter but neither of the other two, so the three need not add
    // up.
    ++counters.numComparisons;

    // The reference comes from disk: its header's size is checked against the current image before
    // anything is decoded, so that no file can make this allocate more than the current image takes.
    juce::MemoryBlock bytes;
    juce::uint32 width = 0, height = 0;

    // The order matters: the size on disk is checked before the file is read into memory, and the
    // header is parsed only once the bytes are there.
    if (! referenceFile.existsAsFile() || referenceFile.getSize() > flox::SkinImageCache::maxFileSize
        || ! referenceFile.loadFileAsData (bytes)
        || ! flox::SkinImageCache::readDeclaredSize (bytes.getData(), bytes.getSize(), width, height))
    {
        context.error ("Could not load image " + referenceFile.getFullPathName());
        return false;
    }

    if ((juce::uint32) current.getWidth() != width || (juce::uint32) current.getHeight() != height)
    {
        context.error ("Resolution mismatch: current = " + juce::String (current.getWidth()) + "x"
                       + juce::String (current.getHeight()) + ", reference = " + juce::String (width)
                       + "x" + juce::String (height));
        return false;
    }

    const auto reference = flox::SkinImageCache::decode (bytes.getData(), bytes.getSize());

    if (! reference.isValid())
    {
        context.error ("Could not load image " + referenceFile.getFullPathName());
        return false;
    }

    if (current.getFormat() != reference.getFormat())
    {
        context.error ("Format mismatch: current = " + getPixelFormatName (current.getFormat())
                       + ", reference = " + getPixelFormatName (reference.getFormat()));
        return false;
    }

    const auto found = compareImagePixels (current, reference);

    if (difference != nullptr)
        *difference = found;

    // The cast comes before the product, so that the multiplication is done in 64 bits.
    const auto pixels = (juce::int64) current.getWidth() * current.getHeight();
    const float mean = found.sum / (float) pixels;

    // The mean catches many faint differences, the largest a single strong one. In a 100x100 image
    // the distances may add up to 0.01: two pixels off by one step in one component (2/255, about
    // 0.0078) pass, three (about 0.0118) fail. One pixel off by 3 steps fails by itself through
    // the second limit.
    float meanTolerance = 1e-6f, largestTolerance = 2.0f / 255.0f;

    // Only the limits change: an exempt reference is still measured, fills difference and counts
    // as a successful comparison.
    if (isExemptReference (referenceFile))
        meanTolerance = largestTolerance = std::numeric_limits<float>::max();

    if (mean > meanTolerance || found.largest > largestTolerance)
    {
        ++counters.numErrors;
        const auto name = referenceFile.getFileNameWithoutExtension();
        context.error (name + " => Largest diff: " + formatNumber (found.largest) + ", Mean diff: " + formatNumber (mean)
                       + ", " + formatNumber ((double) found.differentPixels * 100.0 / (double) pixels)
                       + "% different pixels");

        // A pair that cannot be written is not worth a second error: the comparison's own says it all.
        if (failureFolder.createDirectory().wasOk())
        {
            // The "_Current.png" and "_Reference.png" endings have to stay the same as those
            // clearComparisonFailureFolder deletes, or old pairs would be kept with a warning.
            juce::String ignored;
            saveImageToFile (current, failureFolder.getChildFile (name + "_Current.png"), ignored, 0.75f);
            saveImageToFile (reference, failureFolder.getChildFile (name + "_Reference.png"), ignored, 0.75f);
        }
    }
    else
    {
        ++counters.numSuccessfulComparisons;
    }

    return true;
}

void clearComparisonFailureFolder (zek::ExecutionContext& context, const juce::File& failureFolder)
{
    if (! failureFolder.exists())
        return;

    if (! failureFolder.isDirectory())
    {
        context.warning ("The failure folder " + failureFolder.getFullPathName() + " is a file: it is left as it is");
        return;
    }

    // The search does not go into subfolders; a subfolder is itself an entry, kept with a warning
    // even if its name ends like an image of a pair.
    for (const auto& entry : juce::RangedDirectoryIterator (failureFolder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();
        const auto name = file.getFileName();

        if (! entry.isDirectory() && (name.endsWith ("_Current.png") || name.endsWith ("_Reference.png")))
        {
            if (! file.deleteFile())
                context.warning ("Could not delete " + file.getFullPathName());
        }
        else
        {
            context.warning ("Kept " + file.getFullPathName() + " in the failure folder: it is not a comparison image");
        }
    }
}

} // namespace palvo
