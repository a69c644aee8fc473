// Throughput of the State binary syntax, written and read, on the tree of the benchmark document (the
// same tree as the text benchmarks, so that the syntaxes can be compared), each against MessagePack
// (msgpack-cxx) on the same document in the same run: "ratio" is State time / MessagePack time.
// The read also reports its peak memory: the most heap bytes held at once during the read, above what
// was held before it, divided by the size of the input ("peakMemoryPerInputByte").

#include "BenchmarkHeapCounting.h"
#include "BenchmarkPeers.h"

#include "Zek/Application/ZekLibrary.h"

#include <benchmark/benchmark.h>

namespace
{

using zek::benchmarks::Comparison;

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

/** Writes into memory that is already large enough, against packing the MessagePack tree of the same
    document into a buffer that keeps its memory. */
void writeBinary (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    const auto numBytes = (juce::int64) getEncoding (*tree).getSize();
    juce::MemoryOutputStream out;
    out.preallocate ((size_t) numBytes + 4096);

    const auto& packed = zek::benchmarks::getMessagePackDocument (*tree);
    const auto peerTree = msgpack::unpack (packed.data(), packed.size());
    msgpack::sbuffer peerOut (packed.size() + 4096);
    Comparison comparison;

    for (auto _ : state)
    {
        bool written = false;
        const auto stateSeconds = comparison.time ([&]
        {
            out.reset();
            written = tree->writeBinary (out);
            benchmark::DoNotOptimize (out.getData());
        });

        if (! written)
        {
            state.SkipWithError ("the tree could not be written");
            break;
        }

        const auto peerSeconds = comparison.time ([&]
        {
            peerOut.clear();
            msgpack::pack (peerOut, peerTree.get());
            benchmark::DoNotOptimize (peerOut.data());
        });

        comparison.add (stateSeconds, peerSeconds);
        state.SetIterationTime (stateSeconds);
    }

    comparison.report (state, "msgpack");
    state.SetBytesProcessed (state.iterations() * numBytes);
    state.counters["binaryBytes"] = (double) numBytes;
    state.counters["msgpackBytes"] = (double) packed.size();
    state.counters["objects"] = (double) zek::benchmarks::countObjects (*tree);
}

/** Reads the encoding, against parsing the MessagePack bytes of the same document; both trees are
    released outside the timed part. */
void readBinary (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    const auto& encoding = getEncoding (*tree);
    const auto& packed = zek::benchmarks::getMessagePackDocument (*tree);
    Comparison comparison;

    // The memory, from one untimed read that counts every allocation (and the release of its tree).
    const auto peak = zek::benchmarks::heap::measurePeak ([&]
    {
        juce::String error;
        juce::MemoryInputStream in (encoding, false);
        zek::State::readBinary (in, error);
    });
    zek::benchmarks::tidyHeap();

    for (auto _ : state)
    {
        zek::StatePtr back;
        juce::String error;

        const auto stateSeconds = comparison.time ([&]
        {
            juce::MemoryInputStream in (encoding, false);
            back = zek::State::readBinary (in, error);
        });

        if (back == nullptr)
        {
            state.SkipWithError (error.toRawUTF8());
            break;
        }

        msgpack::object_handle peerTree;
        const auto peerSeconds = comparison.time ([&]
        {
            peerTree = msgpack::unpack (packed.data(), packed.size());
            benchmark::DoNotOptimize (peerTree.get());
        });

        comparison.add (stateSeconds, peerSeconds);
        state.SetIterationTime (stateSeconds);
        back.reset();
        peerTree = {};
        zek::benchmarks::tidyHeap();
    }

    comparison.report (state, "msgpack");
    state.SetBytesProcessed (state.iterations() * (juce::int64) encoding.getSize());
    state.counters["peakMemoryPerInputByte"] = (double) peak / (double) encoding.getSize();
}

BENCHMARK (writeBinary)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (2.0);
BENCHMARK (readBinary)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (2.0);

} // namespace

int main (int argc, char** argv)
{
    return zek::benchmarks::runDocumentBenchmarks (argc, argv, true);
}
