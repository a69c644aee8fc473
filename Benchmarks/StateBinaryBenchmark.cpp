// Throughput of the State binary syntax, written and read, on the tree of the benchmark document (the
// same tree as the text benchmarks, so that the syntaxes can be compared), each against MessagePack
// (msgpack-cxx) on the same document in the same run: "ratio" is State time / MessagePack time.
// The read also reports its peak memory: the most heap and arena bytes held at once during the read,
// above what was held before it, divided by the size of the input ("peakMemoryPerInputByte"), and the
// page faults of each read ("state_faults", "msgpack_faults").

#include "BenchmarkHeapCounting.h"
#include "BenchmarkPeerComparisons.h"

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

/** Writes into memory that is already large enough, against packing the MessagePack tree of the same
    document into a buffer that keeps its memory. */
void writeBinary (benchmark::State& state)
{
    auto* tree = zek::benchmarks::getDocumentTreeOrSkip (state);

    if (tree == nullptr)
        return;

    const auto numBytes = (juce::int64) getEncoding (*tree).getSize();
    const auto& packed = zek::benchmarks::getMessagePackDocument (*tree);
    const auto peerTree = msgpack::unpack (packed.data(), packed.size());
    zek::benchmarks::writeBinaryAgainstMessagePack (state, *tree, (size_t) numBytes, peerTree.get(), packed.size());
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

    // The memory, from one untimed read that counts every allocation and every chunk of its arenas
    // (and the release of its tree); measured once, so that the timed reads find the chunks kept.
    static const auto peak = zek::benchmarks::heap::measureStateReadPeak ([&] { zek::benchmarks::readBinaryOnce (encoding); });
    zek::benchmarks::readBinaryAgainstMessagePack (state, encoding, packed.data(), packed.size());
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
