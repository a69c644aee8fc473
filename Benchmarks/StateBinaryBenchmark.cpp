// Throughput of the State binary syntax, written and read, on the tree of the benchmark document (the
// same tree as the text benchmarks, so that the syntaxes can be compared).

#include "BenchmarkShowDocument.h"

#include "Zek/Application/ZekLibrary.h"

#include <benchmark/benchmark.h>

namespace
{

/** The tree in the binary syntax, made once. */
const juce::MemoryBlock& getEncoding (const zek::State& tree)
{
    static const juce::MemoryBlock encoding = [&tree]
    {
        juce::MemoryOutputStream out;
        tree.writeBinary (out);
        return out.getMemoryBlock();
    }();

    return encoding;
}

/** Writes into memory that is already large enough: the encoder alone is timed. */
void writeBinary (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    const auto numBytes = (juce::int64) getEncoding (*tree).getSize();
    juce::MemoryOutputStream out;
    out.preallocate ((size_t) numBytes + 4096);

    for (auto _ : state)
    {
        out.reset();

        if (! tree->writeBinary (out))
        {
            state.SkipWithError ("the tree could not be written");
            break;
        }

        benchmark::DoNotOptimize (out.getData());
    }

    state.SetBytesProcessed (state.iterations() * numBytes);
    state.counters["binaryBytes"] = (double) numBytes;
}

/** Reads the encoding; the tree is released outside the timed part. */
void readBinary (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    const auto& encoding = getEncoding (*tree);

    for (auto _ : state)
    {
        juce::MemoryInputStream in (encoding, false);
        juce::String error;
        auto back = zek::State::readBinary (in, error);

        if (back == nullptr)
        {
            state.SkipWithError (error.toRawUTF8());
            break;
        }

        benchmark::DoNotOptimize (back.get());
        state.PauseTiming();
        back.reset();
        state.ResumeTiming();
    }

    state.SetBytesProcessed (state.iterations() * (juce::int64) encoding.getSize());
}

BENCHMARK (writeBinary)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (readBinary)->Unit (benchmark::kMillisecond)->MinTime (2.0);

} // namespace

int main (int argc, char** argv)
{
    return zek::benchmarks::runDocumentBenchmarks (argc, argv, true);
}
