// Throughput of the pretty State text writer, and of saving a State file safely, on the tree of the
// benchmark document (about 10 MB of text). The writer is measured against RapidJSON writing the same
// document as JSON in the same run ("ratio" is State time / RapidJSON time), and toText against the
// writer writing into a stream.

#include "BenchmarkStatistics.h"
#include "BenchmarkPeerComparisons.h"

#include "Zek/Application/ZekLibrary.h"

#include <benchmark/benchmark.h>

namespace
{

/** Writes the pretty text into memory that is already large enough, against RapidJSON writing the
    JSON tree of the same document into a buffer that keeps its memory. */
void writeText (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    const auto numBytes = zek::benchmarks::writeTextAgainstJson (state, *tree, zek::benchmarks::getJsonDocument (*tree));
    state.SetBytesProcessed (state.iterations() * numBytes);
    state.counters["textBytes"] = (double) numBytes;
}

/** toText (the text made in memory of its own, then a juce::String), against the same writer writing
    into a stream whose memory is already large enough ("ratio" is toText time / stream time); each text
    made is released outside the timed part. */
void toText (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    juce::MemoryOutputStream stream, side;
    tree->writeToTextStreams (stream, side);
    const auto numBytes = stream.getDataSize();
    stream.preallocate (numBytes + 4096);
    zek::benchmarks::Comparison comparison;

    for (auto _ : state)
    {
        juce::String text;
        const auto toTextSeconds = comparison.time ([&]
        {
            text = tree->toText();
            benchmark::DoNotOptimize (text.toRawUTF8());
        });

        const auto streamSeconds = comparison.time ([&]
        {
            stream.reset();
            side.reset();
            tree->writeToTextStreams (stream, side);
            benchmark::DoNotOptimize (stream.getData());
        });

        if (stream.getDataSize() != numBytes || text.getNumBytesAsUTF8() != numBytes)
        {
            state.SkipWithError ("toText and the stream got different texts");
            break;
        }

        comparison.add (toTextSeconds, streamSeconds);
        state.SetIterationTime (toTextSeconds);
    }

    comparison.report (state, "stream");
    state.SetBytesProcessed (state.iterations() * (juce::int64) numBytes);
}

/** A safe save: temporary files written and synced beside the target, then renamed over it. */
void writeToFile (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ZekStateWriteBenchmark_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    const auto file = folder.getChildFile ("show.state");

    for (auto _ : state)
    {
        zek::ToStringExecutionContext context;

        if (! tree->writeToFile (context, file))
        {
            state.SkipWithError (context.getText().substring (0, 400).toRawUTF8());
            break;
        }
    }

    state.SetBytesProcessed (state.iterations() * file.getSize());
    folder.deleteRecursively();
}

BENCHMARK (writeText)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (zek::benchmarks::minTime (2.0));
BENCHMARK (toText)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (zek::benchmarks::minTime (2.0));
BENCHMARK (writeToFile)->Unit (benchmark::kMillisecond)->MinTime (zek::benchmarks::minTime (2.0));

} // namespace

int main (int argc, char** argv)
{
    return zek::benchmarks::runDocumentBenchmarks (argc, argv, true);
}
