#pragma once

// Counts the heap bytes held through operator new while counting is on, for benchmarks that report the
// peak memory of a read. It replaces the global operator new and delete: include it in one source file
// of a benchmark program only.

#include "Zek/Core/StateArena.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

//==============================================================================
// While counting is on, every allocation made through operator new is counted with the size of its
// heap chunk (the usable size and the chunk's size field), so the peak is what the heap really holds
// for the tree. Counting is on only for a read made to measure memory, never for a timed one: the peer
// allocates with malloc, which is not counted, and the counting would slow the State side alone.
namespace zek::benchmarks::heap
{
    inline std::atomic<long long> heapBytes { 0 };
    inline std::atomic<long long> heapPeak { 0 };
    inline std::atomic<bool> counting { false };

    inline void countAllocation (void* p) noexcept
    {
        if (! counting.load (std::memory_order_relaxed))
            return;

        const auto now = heapBytes.fetch_add ((long long) malloc_usable_size (p) + 8, std::memory_order_relaxed)
                           + (long long) malloc_usable_size (p) + 8;
        auto peak = heapPeak.load (std::memory_order_relaxed);

        while (now > peak && ! heapPeak.compare_exchange_weak (peak, now, std::memory_order_relaxed)) {}
    }

    inline void countRelease (void* p) noexcept
    {
        if (p != nullptr && counting.load (std::memory_order_relaxed))
            heapBytes.fetch_sub ((long long) malloc_usable_size (p) + 8, std::memory_order_relaxed);
    }

    inline void* allocate (std::size_t size, std::size_t alignment)
    {
        void* p = alignment > alignof (std::max_align_t)
                    ? std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment)
                    : std::malloc (size == 0 ? 1 : size);

        if (p == nullptr)
            throw std::bad_alloc();

        countAllocation (p);
        return p;
    }

    inline void release (void* p) noexcept
    {
        countRelease (p);
        std::free (p);
    }
}

void* operator new (std::size_t size)                                       { return zek::benchmarks::heap::allocate (size, 0); }
void* operator new[] (std::size_t size)                                     { return zek::benchmarks::heap::allocate (size, 0); }
void* operator new (std::size_t size, std::align_val_t a)                   { return zek::benchmarks::heap::allocate (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a)                 { return zek::benchmarks::heap::allocate (size, (std::size_t) a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept       { try { return zek::benchmarks::heap::allocate (size, 0); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept     { try { return zek::benchmarks::heap::allocate (size, 0); } catch (...) { return nullptr; } }
void operator delete (void* p) noexcept                                     { zek::benchmarks::heap::release (p); }
void operator delete[] (void* p) noexcept                                   { zek::benchmarks::heap::release (p); }
void operator delete (void* p, std::size_t) noexcept                        { zek::benchmarks::heap::release (p); }
void operator delete[] (void* p, std::size_t) noexcept                      { zek::benchmarks::heap::release (p); }
void operator delete (void* p, std::align_val_t) noexcept                   { zek::benchmarks::heap::release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                 { zek::benchmarks::heap::release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept      { zek::benchmarks::heap::release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept    { zek::benchmarks::heap::release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept              { zek::benchmarks::heap::release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept            { zek::benchmarks::heap::release (p); }


namespace zek::benchmarks::heap
{
    /** The most heap bytes held at once while read runs (and releases what it made), above what was
        held before it. */
    template <typename Function>
    long long measurePeak (Function&& read)
    {
        counting = true;
        const auto before = heapBytes.load();
        heapPeak.store (before);
        read();
        const auto peak = heapPeak.load() - before;
        counting = false;
        return peak;
    }

    /** The most memory held at once while a State read runs (and releases its tree): the heap bytes,
        and the bytes its arenas took from the system. The arenas' pool is emptied first, so that the
        read takes all of its memory anew. */
    template <typename Function>
    long long measureStateReadPeak (Function&& read)
    {
        zek::StateArena::releaseKeptMemory();
        const auto takenBefore = zek::StateArena::getNumBytesTakenFromSystem();
        const auto heapPeak = measurePeak (read);
        return heapPeak + (long long) (zek::StateArena::getNumBytesTakenFromSystem() - takenBefore);
    }
}
