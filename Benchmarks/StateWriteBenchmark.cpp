// Throughput of the pretty State text writer, and of saving a State file safely, on the tree of the
// benchmark document (about 10 MB of text). The writer is measured against RapidJSON writing the same
// document as JSON in the same run ("ratio" is State time / RapidJSON time).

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

/** toText: the writer, with the text's memory grown from 32 bytes and the text made from it. */
void toText (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    juce::int64 numBytes = 0;

    for (auto _ : state)
    {
        const auto text = tree->toText();
        numBytes = (juce::int64) text.getNumBytesAsUTF8();
        benchmark::DoNotOptimize (text.toRawUTF8());
    }

    state.SetBytesProcessed (state.iterations() * numBytes);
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
BENCHMARK (toText)->Unit (benchmark::kMillisecond)->MinTime (zek::benchmarks::minTime (2.0));
BENCHMARK (writeToFile)->Unit (benchmark::kMillisecond)->MinTime (zek::benchmarks::minTime (2.0));

} // namespace

int main (int argc, char** argv)
{
    return zek::benchmarks::runDocumentBenchmarks (argc, argv, true);
}
