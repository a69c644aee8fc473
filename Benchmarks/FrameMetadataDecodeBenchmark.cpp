// Reading the frame metadata that a sender embedded in the last rows of a 1920 x 1080 frame
// (VideoFrameMetadata::decodeFromColorBuffer), in three cell layouts: 8-bit RGBA, uyvy422rgba (two
// cells per pixel, the luma bytes) and 32-bit float RGBA. The reference is a plain loop that reads the
// same 1120 cells at the same addresses, compares each with the threshold and assembles the 35 words.
// Each sample decodes two frames (their frame numbers differ, as consecutive frames' do) 500 times
// each, through both, in turn first. "ratio" is the median decoding time over the median loop time
// (target: at most 2). The program fails when a decoding fails or the two disagree on a word.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Tests/FrameMetadataTestPainter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

bool decodingsDiffer = false;

constexpr int frameMetadataWidth = 1920, frameMetadataHeight = 1080;
constexpr int frameMetadataDecodesPerFrame = 500;

/** One cell layout of the benchmark. */
struct FrameMetadataShape
{
    const char* name;
    int colorSpace, subSampling, componentType;
    int cellsPerRow, cellSize, offset;
    std::vector<juce::uint8> lit, unlit;
};

std::vector<juce::uint8> frameMetadataFloatBytes (float value)
{
    std::vector<juce::uint8> bytes (sizeof (float));
    std::memcpy (bytes.data(), &value, sizeof (float));
    return bytes;
}

const FrameMetadataShape& frameMetadataShape (int index)
{
    static const FrameMetadataShape shapes[] =
    {
        { "rgba8", graphics::PixelColorSpace::rgba, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8,
          frameMetadataWidth, 4, 0, { 255 }, { 0 } },
        { "uyvy422rgba", graphics::PixelColorSpace::yuvItu709, graphics::PixelSubSampling::uyvy422rgba, zek::BufferComponentType::uint8,
          2 * frameMetadataWidth, 2, 1, { 235 }, { 16 } },
        { "float32_rgba", graphics::PixelColorSpace::rgba, graphics::PixelSubSampling::none, zek::BufferComponentType::float32,
          frameMetadataWidth, 16, 0, frameMetadataFloatBytes (1.0f), frameMetadataFloatBytes (0.0f) },
    };

    return shapes[index];
}

/** The reference: the same cells read with a plain loop over the locked bytes, a row at a time. */
template <typename Component>
std::array<juce::uint32, 35> frameMetadataPlainRead (const juce::uint8* firstCell, int cellsPerRow, int cellSize,
                                                     int lineStride, Component limit)
{
    std::array<juce::uint32, 35> words {};
    const auto* row = firstCell;
    int column = 0;

    for (int n = 0; n < 1120; ++n)
    {
        Component value;
        std::memcpy (&value, row + (size_t) (cellSize * column), sizeof (value));
        words[(size_t) (n / 32)] |= (juce::uint32) (std::abs (value) > limit ? 1u : 0u) << (n % 32);

        if (++column == cellsPerRow)
        {
            column = 0;
            row += lineStride;
        }
    }

    return words;
}

void decodeAgainstPlainLoop (benchmark::State& state)
{
    const auto& shape = frameMetadataShape ((int) state.range (0));
    const graphics::PixelFormat format (shape.colorSpace, 0, shape.subSampling, shape.componentType);
    const auto rows = (1120 + shape.cellsPerRow - 1) / shape.cellsPerRow;
    const auto isFloat = shape.componentType == zek::BufferComponentType::float32;

    // Two frames, numbers 1000 and 1001, the same matrices.
    std::unique_ptr<graphics::OwnedColor2dBuffer> frames[2];

    for (int f = 0; f < 2; ++f)
    {
        frames[f] = std::make_unique<graphics::OwnedColor2dBuffer> (format, frameMetadataWidth, frameMetadataHeight);
        auto* bytes = frames[f]->lockForReadWrite();
        palvo::test::paintFrameMetadataCells (bytes, frames[f]->getLineStride(),
                                              { frameMetadataHeight - rows, shape.cellsPerRow, shape.cellSize, shape.offset },
                                              palvo::test::makeFrameMetadataWords (1000 + f, 2, glm::mat4 (2.0f), glm::mat4 (0.5f)),
                                              shape.lit, shape.unlit);
        frames[f]->unlockReadWrite (bytes);
    }

    palvo::VideoFrameMetadata metadata;
    std::vector<double> oursSeconds, referenceSeconds;
    std::array<juce::uint32, 35> referenceWords {};
    zek::benchmarks::AlternatingOrder turns;
    bool decoded = true;
    juce::String error;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < frameMetadataDecodesPerFrame; ++i)
                    for (auto& frame : frames)
                        decoded = metadata.decodeFromColorBuffer (*frame, 0.5f, error) && decoded;
            });
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < frameMetadataDecodesPerFrame; ++i)
                {
                    for (auto& frame : frames)
                    {
                        const auto* bytes = frame->lockForReading();
                        const auto* firstCell = bytes + (size_t) frame->getLineStride() * (size_t) (frameMetadataHeight - rows) + (size_t) shape.offset;
                        referenceWords = isFloat ? frameMetadataPlainRead<float> (firstCell, shape.cellsPerRow, shape.cellSize, frame->getLineStride(), 0.5f)
                                                 : frameMetadataPlainRead<juce::uint8> (firstCell, shape.cellsPerRow, shape.cellSize, frame->getLineStride(), 127);
                        frame->unlockReading (bytes);
                        benchmark::DoNotOptimize (referenceWords.data());
                    }
                }
            });
        };

        turns.run (runOurs, runReference);

        // Both read the second frame last.
        if (! decoded || referenceWords[34] != 1664 || (juce::uint32) metadata.frameNumber.getValue() != referenceWords[0]
            || (juce::uint32) metadata.cameraId.getValue() != referenceWords[1])
        {
            decodingsDiffer = true;
            state.SkipWithError (("decodeFromColorBuffer and the plain loop disagree: " + error).toRawUTF8());
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "decodeFromColorBuffer", oursSeconds,
                                        "plain_loop", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["decodes"] = 2 * frameMetadataDecodesPerFrame;
    state.SetLabel (shape.name);
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    for (int shape = 0; shape < 3; ++shape)
        benchmark::RegisterBenchmark ((std::string ("VideoFrameMetadata/decodeFromColorBuffer/") + frameMetadataShape (shape).name).c_str(),
                                      decodeAgainstPlainLoop)
            ->Arg (shape)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (decodingsDiffer)
        std::fprintf (stderr, "decodeFromColorBuffer and the plain loop disagree\n");

    return ran && ! decodingsDiffer ? 0 : 1;
}
