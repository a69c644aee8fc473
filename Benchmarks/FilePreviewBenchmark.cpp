// The preview of a file of the data tree saved and read back: savePreview (the 320 x 180 preview
// written as a JPEG of quality 0.75 into the per-user cache, its file named by the digests of the
// path) then loadPreview (the file read, checked and decoded into the preview), against
// libjpeg-turbo's own encode and decode of the same pixels at quality 75, in memory, with the
// library's default settings. Each iteration times one save and load and one encode and decode, in
// turn first; "ratio" is the median of the first over the median of the second. The program fails
// when the preview does not come back at its size, or the reference cannot encode or decode.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Buffer/JuceImageColor2dBuffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

namespace
{

constexpr int previewWidth = 320, previewHeight = 180;

bool previewLost = false;

/** A preview as the engine renders one: smooth gradients with a little noise. */
juce::Image makePreviewPicture()
{
    juce::Random random (93);
    juce::Image picture (juce::Image::ARGB, previewWidth, previewHeight, false);
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < previewHeight; ++y)
        for (int x = 0; x < previewWidth; ++x)
            reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))
                ->setARGB (255, (juce::uint8) (x * 255 / previewWidth), (juce::uint8) (y * 255 / previewHeight),
                           (juce::uint8) ((x + y) / 4 + random.nextInt (8)));

    return picture;
}

//==============================================================================
/** libjpeg-turbo alone: the pixels (B, G, R, X bytes) encoded at quality 75 into memory, and the
    result decoded into B, G, R, A bytes. False when either failed. */
bool referenceEncodeAndDecode (const juce::Image::BitmapData& pixels, std::vector<unsigned char>& decoded)
{
    jpeg_compress_struct compress {};
    jpeg_error_mgr errors {};
    compress.err = jpeg_std_error (&errors);
    jpeg_create_compress (&compress);

    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    jpeg_mem_dest (&compress, &encoded, &encodedSize);
    compress.image_width = (JDIMENSION) pixels.width;
    compress.image_height = (JDIMENSION) pixels.height;
    compress.input_components = 4;
    compress.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults (&compress);
    jpeg_set_quality (&compress, 75, TRUE);
    jpeg_start_compress (&compress, TRUE);

    while (compress.next_scanline < compress.image_height)
    {
        JSAMPROW line = pixels.getLinePointer ((int) compress.next_scanline);
        jpeg_write_scanlines (&compress, &line, 1);
    }

    jpeg_finish_compress (&compress);
    jpeg_destroy_compress (&compress);

    jpeg_decompress_struct decompress {};
    decompress.err = jpeg_std_error (&errors);
    jpeg_create_decompress (&decompress);
    jpeg_mem_src (&decompress, encoded, encodedSize);
    jpeg_read_header (&decompress, TRUE);
    decompress.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress (&decompress);
    decoded.resize ((size_t) decompress.output_width * decompress.output_height * 4);

    while (decompress.output_scanline < decompress.output_height)
    {
        JSAMPROW line = decoded.data() + (size_t) decompress.output_scanline * decompress.output_width * 4;
        jpeg_read_scanlines (&decompress, &line, 1);
    }

    const auto whole = decompress.output_width == (JDIMENSION) pixels.width && decompress.output_height == (JDIMENSION) pixels.height;
    jpeg_finish_decompress (&decompress);
    jpeg_destroy_decompress (&decompress);
    std::free (encoded);
    return whole && encodedSize > 0;
}

//==============================================================================
/** The data tree with one media directory holding one file. */
class PreviewWorld : public BenchmarkDataWorld
{
public:
    PreviewWorld()
        : BenchmarkDataWorld ("FilePreviewBenchmark", [] (const juce::File& media) { media.getChildFile ("Intro.mov").replaceWithText ("a clip"); })
    {
        file = root->getFile (media.getChildFile ("Intro.mov"), false);
    }

    palvo::File* file = nullptr;
};

void saveAndLoadAgainstLibjpegTurbo (benchmark::State& state)
{
    PreviewWorld world;
    auto& context = world.rendering->getExecutionContext();
    const auto picture = makePreviewPicture();
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

    if (world.file == nullptr)
    {
        state.SkipWithError ("no file in the data tree");
        previewLost = true;
        return;
    }

    {
        const graphics::JuceImageColor2dBuffer buffer (picture);
        world.file->setPreview (&buffer);
    }

    std::vector<double> oursSeconds, referenceSeconds, saveSeconds;
    std::vector<unsigned char> decoded;
    zek::benchmarks::AlternatingOrder turns;

    const auto seconds = [] (auto&& run) { return zek::benchmarks::secondsOrFailure (run); };

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;
        const auto runOurs = [&]
        {
            ours = seconds ([&]
            {
                const auto start = std::chrono::steady_clock::now();
                const auto saved = world.file->savePreview (context);
                saveSeconds.push_back (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
                const auto changesBefore = world.file->preview.getNumChanges();
                world.file->loadPreview (context);

                // A preview that could not be read stays as it was: a load is seen by its change.
                return saved && world.file->preview.getNumChanges() != changesBefore
                    && world.file->preview.getWidth() == previewWidth && world.file->preview.getHeight() == previewHeight;
            });
        };
        const auto runReference = [&] { reference = seconds ([&] { return referenceEncodeAndDecode (pixels, decoded); }); };

        turns.run (runOurs, runReference);

        if (ours < 0.0 || reference < 0.0)
        {
            previewLost = true;
            state.SkipWithError (ours < 0.0 ? "the preview did not come back" : "libjpeg-turbo failed");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    state.counters["savePreview_median_us"] = 1.0e6 * zek::benchmarks::median (saveSeconds);
    state.counters["preview_file_bytes"] = (double) world.file->getPreviewFile (false).getSize();
    zek::benchmarks::reportMedianRatio (state, "savePreview_loadPreview", oursSeconds, "libjpeg_turbo_encode_decode",
                                        referenceSeconds, zek::benchmarks::microseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("savePreview_loadPreview/320x180", saveAndLoadAgainstLibjpegTurbo)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (400));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (previewLost)
        std::fprintf (stderr, "a preview did not survive being saved and loaded\n");

    return ran && ! previewLost ? 0 : 1;
}
