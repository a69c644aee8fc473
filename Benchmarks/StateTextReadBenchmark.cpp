// Throughput of the State text reader on a large document shaped like a saved show: nested variables,
// strings with escapes, integers, reals, uids, versions, class prefixes and class-expression values.

#include "BenchmarkShowDocument.h"

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <benchmark/benchmark.h>

namespace
{

using zek::benchmarks::getDocument;

/** Reads the document; the tree is released outside the timed part. */
void readFromText (benchmark::State& state)
{
    const auto& document = getDocument();
    const auto numBytes = (juce::int64) document.getNumBytesAsUTF8();

    for (auto _ : state)
    {
        zek::ToStringExecutionContext context;
        auto tree = zek::State::readFromText (context, document, "Benchmark document");

        if (tree == nullptr)
        {
            state.SkipWithError (context.getText().substring (0, 400).toRawUTF8());
            break;
        }

        benchmark::DoNotOptimize (tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }

    state.SetBytesProcessed (state.iterations() * numBytes);
    state.counters["documentBytes"] = (double) numBytes;
}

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

BENCHMARK (readFromText)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (readAndReleaseFromText)->Unit (benchmark::kMillisecond)->MinTime (2.0);

} // namespace

int main (int argc, char** argv)
{
    return zek::benchmarks::runDocumentBenchmarks (argc, argv, false);
}
