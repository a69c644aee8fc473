#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
 #define PGLSL_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define PGLSL_POOL_PASS_THROUGH 1
 #endif
#endif
#ifndef PGLSL_POOL_PASS_THROUGH
 #define PGLSL_POOL_PASS_THROUGH 0
#endif

namespace pglsl
{

/** Recycles the small blocks of the parsers' short-lived objects (actions, tokens, syntax-tree nodes):
    a parse makes and deletes tens of thousands of them, and a freed block is handed to the next object of
    its size class on the same thread instead of going back to the heap. Each thread keeps its own lists
    (at most maxKeptPerClass blocks per class, returned to the heap when the thread ends), so nothing is
    locked; a block may be freed on another thread than the one that made it. Blocks larger than
    maxPooledSize come from the heap directly, and so does every block in builds with AddressSanitizer,
    which then still sees each object's lifetime. */
class SmallObjectPool
{
public:
    static constexpr std::size_t maxPooledSize = 128;
    static constexpr std::size_t maxKeptPerClass = 4096;

    /** A block of at least size bytes; throws std::bad_alloc like operator new. */
    static void* allocate (std::size_t size)
    {
#if ! PGLSL_POOL_PASS_THROUGH
        auto& lists = freeLists();
        const std::size_t index = classOf (size);
        if (index < classCount)
            if (auto* block = lists.heads[index])
            {
                lists.heads[index] = block->next;
                --lists.counts[index];
                return block;
            }
#endif
        return allocateFromHeap (size);
    }

    /** Returns a block that allocate gave for the same size; null is ignored. */
    static void release (void* block, std::size_t size) noexcept
    {
#if ! PGLSL_POOL_PASS_THROUGH
        auto& lists = freeLists();
        const std::size_t index = classOf (size);
        if (block != nullptr && index < classCount && lists.ready && lists.counts[index] < maxKeptPerClass)
        {
            auto* freed = static_cast<FreeBlock*> (block);
            freed->next = lists.heads[index];
            lists.heads[index] = freed;
            ++lists.counts[index];
            return;
        }
#endif
        releaseSlowly (block, size);
    }

private:
    static constexpr std::size_t granule = 16;
    static constexpr std::size_t classCount = maxPooledSize / granule;

    struct FreeBlock
    {
        FreeBlock* next;
    };

    // Plain data, so that reaching it costs no initialisation check.
    struct FreeLists
    {
        FreeBlock* heads[classCount];
        std::size_t counts[classCount];
        bool ready;  ///< the thread's cleaner is registered and has not run
        bool gone;   ///< the thread is ending: blocks go straight to the heap
    };

    static FreeLists& freeLists()
    {
        static thread_local FreeLists lists {};
        return lists;
    }

    static constexpr std::size_t classOf (std::size_t size) { return size == 0 ? 0 : (size - 1) / granule; }

    static void* allocateFromHeap (std::size_t size);
    static void releaseSlowly (void* block, std::size_t size) noexcept;

    friend struct SmallObjectPoolCleaner;
};

} // namespace pglsl
