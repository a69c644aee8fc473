// Throughput of the State binary syntax, written and read, on the tree of the benchmark document (the
// same tree as the text benchmarks, so that the syntaxes can be compared), each against MessagePack
// (msgpack-cxx) on the same document in the same run: "ratio" is State time / MessagePack time.
// The read also reports its peak memory: the most heap bytes held at once during the read, above what
// was held before it, divided by the size of the input ("peakMemoryPerInputByte").

#include "BenchmarkPeers.h"

#include "Zek/Application/ZekLibrary.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

//==============================================================================
// While counting is on, every allocation made through operator new is counted with the size of its
// heap chunk (the usable size and the chunk's size field), so the peak is what the heap really holds
// for the tree. Counting is on only for a read made to measure memory, never for a timed one: the peer
// allocates with malloc, which is not counted, and the counting would slow the State side alone.
namespace
{
    std::atomic<long long> heapBytes { 0 }, heapPeak { 0 };
    std::atomic<bool> counting { false };

    void countAllocation (void* p) noexcept
    {
        if (! counting.load (std::memory_order_relaxed))
            return;

        const auto now = heapBytes.fetch_add ((long long) malloc_usable_size (p) + 8, std::memory_order_relaxed)
                           + (long long) malloc_usable_size (p) + 8;
        auto peak = heapPeak.load (std::memory_order_relaxed);

        while (now > peak && ! heapPeak.compare_exchange_weak (peak, now, std::memory_order_relaxed)) {}
    }

    void countRelease (void* p) noexcept
    {
        if (p != nullptr && counting.load (std::memory_order_relaxed))
            heapBytes.fetch_sub ((long long) malloc_usable_size (p) + 8, std::memory_order_relaxed);
    }

    void* allocate (std::size_t size, std::size_t alignment)
    {
        void* p = alignment > alignof (std::max_align_t)
                    ? std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment)
                    : std::malloc (size == 0 ? 1 : size);

        if (p == nullptr)
            throw std::bad_alloc();

        countAllocation (p);
        return p;
    }

    void release (void* p) noexcept
    {
        countRelease (p);
        std::free (p);
    }
}

void* operator new (std::size_t size)                                       { return allocate (size, 0); }
void* operator new[] (std::size_t size)                                     { return allocate (size, 0); }
void* operator new (std::size_t size, std::align_val_t a)                   { return allocate (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a)                 { return allocate (size, (std::size_t) a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept       { try { return allocate (size, 0); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept     { try { return allocate (size, 0); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                                     { release (p); }
void operator delete[] (void* p) noexcept                                   { release (p); }
void operator delete (void* p, std::size_t) noexcept                        { release (p); }
void operator delete[] (void* p, std::size_t) noexcept                      { release (p); }
void operator delete (void* p, std::align_val_t) noexcept                   { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                 { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept      { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept    { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept              { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept            { release (p); }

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
    long long peak = 0;
    {
        zek::StatePtr back;
        juce::String error;
        counting = true;
        const auto before = heapBytes.load();
        heapPeak.store (before);
        juce::MemoryInputStream in (encoding, false);
        back = zek::State::readBinary (in, error);
        peak = heapPeak.load() - before;
        back.reset();
        counting = false;
        zek::benchmarks::tidyHeap();
    }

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
