// The regression comparison of a screenshot with its reference image, both read from PNG files and
// decoded (the current one as the task reloads it, the reference inside compareWithReference),
// against ImageMagick's `compare -metric AE` on the same two files (its process start included, as
// that is how the tool is used). The images are 1920 x 1080 and differ in 1% of their pixels, in
// several shapes: scattered pixels of two seeds, and one square block. Each iteration times one
// comparison of each, in turn first; "ratio" is the median comparison over the median tool run. Both
// must count the same different pixels: the program fails when they do not.
// The failure folder is a plain file, so the comparison (which fails, at 1%) writes no image pair:
// the tool is given no output image either.

#include "BenchmarkStatistics.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "PalvoSDK/Engine/RenderingEngine/RegressionImageComparison.h"
#include "PalvoSDK/File/SaveImageToFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int width = 1920, height = 1080;
constexpr int differentPixels = width * height / 100;

bool countsDisagreed = false;

struct Shape
{
    const char* name;
    juce::int64 seed;
    bool block;     // one square block of the different pixels, else scattered pixels
};

const Shape shapes[] = { { "scattered/seed:1", 1, false }, { "scattered/seed:2", 2, false }, { "block/seed:3", 3, true } };

const juce::File& folder()
{
    static const juce::File f = []
    {
        auto made = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("ReferenceImageComparisonBenchmark_" + juce::String (getpid()));
        made.deleteRecursively();
        made.createDirectory();
        return made;
    }();

    return f;
}

/** A picture of smooth gradients with some noise (as rendered content compresses), and its copy
    with exactly differentPixels pixels changed in red; both written as PNG. */
void writeImages (const Shape& shape, const juce::File& currentFile, const juce::File& referenceFile)
{
    juce::Random random (shape.seed);
    juce::Image reference (juce::Image::RGB, width, height, false);
    {
        const juce::Image::BitmapData data (reference, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                auto* pixel = reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (x, y));
                pixel->setARGB (255, (juce::uint8) (x * 255 / width), (juce::uint8) (y * 255 / height),
                                (juce::uint8) ((x + y) / 16 + random.nextInt (8)));
            }
    }

    auto current = reference.createCopy();
    std::vector<bool> changed ((size_t) (width * height), false);
    const juce::Image::BitmapData data (current, juce::Image::BitmapData::readWrite);
    const int side = 144;   // 144 x 144 = 1% of the picture
    static_assert (side * side == differentPixels);
    const int blockX = random.nextInt (width - side), blockY = random.nextInt (height - side);

    for (int n = 0; n < differentPixels;)
    {
        int x, y;

        if (shape.block)
        {
            x = blockX + n % side;
            y = blockY + n / side;
        }
        else
        {
            x = random.nextInt (width);
            y = random.nextInt (height);

            if (changed[(size_t) (y * width + x)])
                continue;
        }

        changed[(size_t) (y * width + x)] = true;
        auto* pixel = reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (x, y));
        pixel->setARGB (255, (juce::uint8) (pixel->getRed() ^ (1 + random.nextInt (255))), pixel->getGreen(), pixel->getBlue());
        ++n;
    }

    juce::String error;

    if (! palvo::saveImageToFile (reference, referenceFile, error) || ! palvo::saveImageToFile (current, currentFile, error))
    {
        std::fprintf (stderr, "%s\n", error.toRawUTF8());
        std::exit (1);
    }
}

/** The different pixels the comparison counts, the current file decoded first; -1 when it fails. */
juce::int64 compareFiles (const juce::File& currentFile, const juce::File& referenceFile, const juce::File& failureFolder)
{
    juce::MemoryBlock bytes;

    if (! currentFile.loadFileAsData (bytes))
        return -1;

    const auto current = flox::SkinImageCache::decode (bytes.getData(), bytes.getSize());
    zek::ExecutionContext context;
    palvo::RegressionComparisonCounters counters;
    palvo::ImageDifference difference;

    if (! palvo::compareWithReference (context, current, referenceFile, failureFolder, counters, &difference))
        return -1;

    return difference.differentPixels;
}

/** The different pixels ImageMagick counts; -1 when it could not run. */
juce::int64 imageMagickCount (const juce::File& currentFile, const juce::File& referenceFile)
{
    juce::ChildProcess child;
    const juce::StringArray command { "compare", "-metric", "AE", currentFile.getFullPathName(),
                                      referenceFile.getFullPathName(), "null:" };

    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return -1;

    const auto output = child.readAllProcessOutput().trim();

    // It exits with 1 when the images differ, 2 on an error.
    if (! child.waitForProcessToFinish (60000) || child.getExitCode() > 1 || output.isEmpty()
        || ! output.upToFirstOccurrenceOf (" ", false, false).containsOnly ("0123456789"))
        return -1;

    return output.getLargeIntValue();
}

void compareAgainstImageMagick (benchmark::State& state, const Shape& shape)
{
    const auto dir = folder().getChildFile (juce::String (shape.name).replaceCharacters ("/:", "__"));
    dir.createDirectory();
    const auto currentFile = dir.getChildFile ("Shot.png"), referenceFile = dir.getChildFile ("Reference.png");
    const auto failureFolder = dir.getChildFile ("failures");
    failureFolder.replaceWithText ("a file: no pairs are written");
    writeImages (shape, currentFile, referenceFile);

    std::vector<double> oursSeconds, theirsSeconds;
    zek::benchmarks::AlternatingOrder turns;
    juce::int64 ours = 0, theirs = 0;

    const auto time = [] (auto&& run, juce::int64& count)
    {
        const auto start = std::chrono::steady_clock::now();
        count = run();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    };

    for (auto _ : state)
    {
        double oursTime = 0.0, theirsTime = 0.0;
        const auto runOurs = [&] { oursTime = time ([&] { return compareFiles (currentFile, referenceFile, failureFolder); }, ours); };
        const auto runTheirs = [&] { theirsTime = time ([&] { return imageMagickCount (currentFile, referenceFile); }, theirs); };

        turns.run (runOurs, runTheirs);

        if (ours != differentPixels || theirs != differentPixels)
        {
            countsDisagreed = true;
            state.SkipWithError (("different pixels: comparison " + std::to_string (ours) + ", ImageMagick "
                                  + std::to_string (theirs) + ", made " + std::to_string (differentPixels)).c_str());
            return;
        }

        oursSeconds.push_back (oursTime);
        theirsSeconds.push_back (theirsTime);
        state.SetIterationTime (oursTime);
    }

    state.counters["different_pixels"] = (double) ours;
    zek::benchmarks::reportMedianRatio (state, "compareWithReference", oursSeconds, "imagemagick_compare", theirsSeconds,
                                        zek::benchmarks::milliseconds);
}

} // namespace

int main (int argc, char** argv)
{
    for (const auto& shape : shapes)
        benchmark::RegisterBenchmark ((std::string ("compareWithReference/") + shape.name).c_str(),
                                      [&shape] (benchmark::State& state) { compareAgainstImageMagick (state, shape); })
            ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (15));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);
    folder().deleteRecursively();

    if (countsDisagreed)
        std::fprintf (stderr, "the comparison and ImageMagick counted different pixels\n");

    return ran && ! countsDisagreed ? 0 : 1;
}
