// An image file of the data tree opened and closed (ImageFile::load through the test plug-in's PNG
// format, which finds the format, decodes the file into a colour buffer and learns its codec,
// resolution and pixel format; then unload), against JUCE's PNG decoder alone reading the same file
// (juce::ImageFileFormat::loadFrom, the image then released). Three shapes: 4096 x 4096 and
// 1920 x 1080 opaque pictures, and a 512 x 512 one with alpha. Each iteration times one of each, in
// turn first; "ratio" is the median of the first over the median of the second. The program fails
// when an image does not open at its size or JUCE cannot read it.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/File/ImageFile.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestImageFileFormat.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

bool imageLost = false;

const zek::LibraryRegistration imageFileLoadBenchmarkRows[] =
{
    zek::registerClass<palvotestplugin::PluginTestImageFileFormatClass> ("PluginTestImageFileFormat"),
};

/** The test plug-in's PNG format, compiled in: the benchmark loads no module. */
class ImageFileLoadBenchmarkLibrary : public zek::Library
{
public:
    ImageFileLoadBenchmarkLibrary()                     { addRegistrations (imageFileLoadBenchmarkRows); }
    ~ImageFileLoadBenchmarkLibrary() override           { undeclare(); removeRegistrations (imageFileLoadBenchmarkRows); }
    juce::String getLibraryName() const override        { return "ImageFileLoadBenchmark"; }
};

/** A picture as shows use them: smooth gradients with some noise, so that PNG compresses it as it
    would a photograph's worth of detail; with alpha, a radial fade. */
juce::Image makePicture (int width, int height, bool withAlpha)
{
    juce::Random random (width + height);
    juce::Image picture (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto red = (juce::uint8) (x * 255 / width), green = (juce::uint8) (y * 255 / height);
            const auto blue = (juce::uint8) ((x + y) / 16 + random.nextInt (24));
            const auto dx = x - width / 2, dy = y - height / 2;
            const auto alpha = withAlpha ? (juce::uint8) juce::jlimit (0, 255, 255 - (int) std::sqrt ((double) (dx * dx + dy * dy)) * 255 / (width / 2))
                                         : (juce::uint8) 255;
            data.setPixelColour (x, y, juce::Colour (red, green, blue, alpha));
        }

    return picture;
}

struct ImageShape
{
    const char* name;
    int width, height;
    bool withAlpha;
};

const ImageShape imageShapes[] = { { "4096x4096", 4096, 4096, false }, { "1920x1080", 1920, 1080, false }, { "512x512_alpha", 512, 512, true } };

void loadAgainstJuceDecoder (benchmark::State& state, const ImageShape& shape)
{
    const juce::String fileName = juce::String ("picture_") + shape.name + ".png";
    BenchmarkDataWorld world ("ImageFileLoadBenchmark", [&] (const juce::File& media)
    {
        juce::PNGImageFormat png;
        juce::FileOutputStream out (media.getChildFile (fileName));
        out.setPosition (0);
        out.truncate();
        png.writeImageToStream (makePicture (shape.width, shape.height, shape.withAlpha), out);
    }, std::make_unique<ImageFileLoadBenchmarkLibrary>());

    const auto path = world.media.getChildFile (fileName);
    auto* file = dynamic_cast<palvo::ImageFile*> (world.root->getFile (path, false));

    if (file == nullptr)
    {
        imageLost = true;
        state.SkipWithError ("the PNG is no image file of the data tree");
        return;
    }

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    const auto seconds = [] (auto&& run) { return zek::benchmarks::secondsOrFailure (run); };

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;
        const auto runOurs = [&]
        {
            ours = seconds ([&]
            {
                const auto opened = file->load (file->openingStatus) && file->resolution.width.getValue() == shape.width
                                     && file->resolution.height.getValue() == shape.height;
                file->unload();
                return opened;
            });
        };
        const auto runReference = [&]
        {
            reference = seconds ([&]
            {
                const auto image = juce::ImageFileFormat::loadFrom (path);
                return image.getWidth() == shape.width && image.getHeight() == shape.height;
            });
        };

        turns.run (runOurs, runReference);

        if (ours < 0.0 || reference < 0.0)
        {
            imageLost = true;
            static std::string reason;
            reason = ours < 0.0 ? "the image file did not open: " + file->openingStatus.message.get().toStdString()
                                : std::string ("JUCE could not read the PNG");
            state.SkipWithError (reason.c_str());
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    state.counters["file_bytes"] = (double) path.getSize();
    zek::benchmarks::reportMedianRatio (state, "ImageFile_load", oursSeconds, "juce_png_decode", referenceSeconds,
                                        zek::benchmarks::milliseconds);
}

} // namespace

int main (int argc, char** argv)
{
    for (const auto& shape : imageShapes)
        benchmark::RegisterBenchmark ((std::string ("ImageFile_load/") + shape.name).c_str(), loadAgainstJuceDecoder, shape)
            ->Unit (benchmark::kMillisecond)->UseManualTime()
            ->Iterations (zek::benchmarks::iterations (shape.width >= 4096 ? 10 : 40));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (imageLost)
        std::fprintf (stderr, "an image did not open at its size\n");

    return ran && ! imageLost ? 0 : 1;
}
