// Throughput of the State text reader on a large document shaped like a saved show: nested variables,
// strings with escapes, integers, reals, uids, versions, class prefixes and class-expression values,
// read from a juce::String and from a stream of the same bytes, against RapidJSON parsing the same
// document as JSON in the same run ("ratio" is State time / RapidJSON time).

#include "BenchmarkStatistics.h"
#include "BenchmarkPeerComparisons.h"

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <benchmark/benchmark.h>

namespace
{

using zek::benchmarks::getDocument;

/** Reads the document through door (the text in memory, or a juce::MemoryInputStream of its bytes),
    against RapidJSON parsing its JSON form; both trees are released outside the timed part. */
void readThroughDoor (benchmark::State& state, zek::benchmarks::TextDoor door)
{
    const auto& document = getDocument();
    const auto numBytes = (juce::int64) document.getNumBytesAsUTF8();
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    const auto& json = zek::benchmarks::getJsonDocument (*tree);
    zek::benchmarks::readTextAgainstJson (state, document, "Benchmark document", json, door);
    state.SetBytesProcessed (state.iterations() * numBytes);
    state.counters["documentBytes"] = (double) numBytes;
    state.counters["jsonBytes"] = (double) json.size();
}

void readFromText (benchmark::State& state)         { readThroughDoor (state, zek::benchmarks::TextDoor::memory); }
void readFromTextStream (benchmark::State& state)   { readThroughDoor (state, zek::benchmarks::TextDoor::stream); }

/** Reads the document and releases the tree, as a loader that only inspects it would. */
void readAndReleaseFromText (benchmark::State& state)
{
    const auto& document = getDocument();
    const auto numBytes = (juce::int64) document.getNumBytesAsUTF8();

    for (auto _ : state)
    {
        zek::ToStringExecutionContext context;
        auto tree = zek::State::readFromText (context, document, "Benchmark document");

        if (tree == nullptr)
        {
            state.SkipWithError ("the document did not parse");
            break;
        }

        benchmark::DoNotOptimize (tree.get());
    }

    state.SetBytesProcessed (state.iterations() * numBytes);
}

BENCHMARK (readFromText)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (zek::benchmarks::minTime (2.0));
BENCHMARK (readFromTextStream)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (zek::benchmarks::minTime (2.0));
BENCHMARK (readAndReleaseFromText)->Unit (benchmark::kMillisecond)->MinTime (zek::benchmarks::minTime (2.0));

} // namespace

int main (int argc, char** argv)
{
    return zek::benchmarks::runDocumentBenchmarks (argc, argv, true);
}
