#include "Zek/Core/StateArena.h"

#include "Zek/Core/MemoryChecks.h"
#include "Zek/Core/StateBuilder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#if ! JUCE_WINDOWS
 #include <sys/mman.h>
#endif

#if defined (__SANITIZE_ADDRESS__)
 #define ZEK_ARENA_POISONS_UNUSED_CHUNKS 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer)
  #define ZEK_ARENA_POISONS_UNUSED_CHUNKS 1
 #endif
#endif

#if defined (ZEK_ARENA_POISONS_UNUSED_CHUNKS)
 #include <sanitizer/asan_interface.h>
 #include <sanitizer/lsan_interface.h>
#endif

namespace zek
{

namespace
{
    constexpr bool arenasByDefault = ! memoryAccessesAreChecked;

    std::atomic<bool>& arenasEnabled() noexcept
    {
        static std::atomic<bool> enabled { arenasByDefault };
        return enabled;
    }
}

namespace
{
    std::atomic<int> numArenas { 0 };

    /** Has LeakSanitizer look for pointers in a slab, as it does in the heap: a State in an arena may
        hold the only pointer to a heap block. Nothing in other builds. */
    void watchForPointers (void* slab, size_t numBytes, bool watched) noexcept
    {
       #if defined (ZEK_ARENA_POISONS_UNUSED_CHUNKS)
        if (watched)
            __lsan_register_root_region (slab, numBytes);
        else
            __lsan_unregister_root_region (slab, numBytes);
       #else
        juce::ignoreUnused (slab, numBytes, watched);
       #endif
    }

    /** Marks memory as unusable for AddressSanitizer (a chunk the pool keeps: a State used after its
        tree was released is reported there), or usable again. Nothing in other builds. */
    void markUnusable (void* start, size_t numBytes, bool unusable) noexcept
    {
       #if defined (ZEK_ARENA_POISONS_UNUSED_CHUNKS)
        if (unusable)
            __asan_poison_memory_region (start, numBytes);
        else
            __asan_unpoison_memory_region (start, numBytes);
       #else
        juce::ignoreUnused (start, numBytes, unusable);
       #endif
    }
}

//==============================================================================
class StateArena::ChunkPool
{
public:
    static ChunkPool& get()
    {
        // Never destroyed: trees released while the process ends still give their chunks back.
        static auto& pool = *new ChunkPool();
        return pool;
    }

    /** An unused chunk, or null when the system has no memory left. */
    Chunk* take()
    {
        Chunk* chunk = nullptr;

        {
            const std::lock_guard<std::mutex> guard (lock);

            if (unusedChunks == nullptr && ! addSlab())
                return nullptr;

            chunk = unusedChunks;
            unusedChunks = chunk->next;
            --slabOf (chunk)->numUnusedInSlab;
            lastUse = std::chrono::steady_clock::now();
            numKeptBytes.store (numKeptBytes.load (std::memory_order_relaxed) - chunkSize, std::memory_order_relaxed);
        }

        markUnusable (chunk + 1, chunkSize - sizeof (Chunk), false);
        return chunk;
    }

    /** Takes back the numChunks chunks listed from first to last. */
    void giveBack (Chunk* first, Chunk* last, size_t numChunks)
    {
        for (auto* chunk = first; chunk != nullptr; chunk = chunk->next)
            markUnusable (chunk + 1, chunkSize - sizeof (Chunk), true);

        const std::lock_guard<std::mutex> guard (lock);

        for (auto* chunk = first; chunk != nullptr; chunk = chunk->next)
            ++slabOf (chunk)->numUnusedInSlab;

        last->next = unusedChunks;
        unusedChunks = first;
        const auto kept = numKeptBytes.load (std::memory_order_relaxed) + numChunks * chunkSize;
        numKeptBytes.store (kept, std::memory_order_relaxed);

        const auto limit = maxKeptBytes.load (std::memory_order_relaxed);

        if (kept > limit)
            releaseUnusedSlabs (limit);

        lastUse = std::chrono::steady_clock::now();

        if (! watchingIdleTime)
            startWatchingIdleTime();
    }

    /** Gives whole unused slabs back to the system until the pool keeps at most keptLimit bytes (or
        no whole slab is left unused). */
    void releaseUnusedSlabs (size_t keptLimit) noexcept
    {
        auto kept = numKeptBytes.load (std::memory_order_relaxed);
        bool anyReleased = false;

        // The slabs to release are marked with one more unused chunk than they hold...
        for (auto* chunk = unusedChunks; chunk != nullptr && kept > keptLimit; chunk = chunk->next)
        {
            auto* slab = slabOf (chunk);

            if (slab->numUnusedInSlab == chunksPerSlab)
            {
                slab->numUnusedInSlab = chunksPerSlab + 1;
                kept -= slabSize;
                anyReleased = true;
            }
        }

        if (! anyReleased)
            return;

        // ...their chunks taken out of the list, and their first chunks listed on their own (a
        // release may run while a State is destroyed: it allocates nothing).
        Chunk* released = nullptr;
        auto** link = &unusedChunks;

        while (*link != nullptr)
        {
            auto* chunk = *link;

            if (slabOf (chunk)->numUnusedInSlab <= chunksPerSlab)
            {
                link = &chunk->next;
                continue;
            }

            *link = chunk->next;

            if (chunk == slabOf (chunk))
            {
                chunk->next = released;
                released = chunk;
            }
        }

        numKeptBytes.store (kept, std::memory_order_relaxed);

        while (released != nullptr)
        {
            auto* slab = released;
            released = slab->next;
            freeSlab (slab);
        }
    }

    void releaseAllUnusedSlabs()
    {
        const std::lock_guard<std::mutex> guard (lock);
        releaseUnusedSlabs (0);
    }

    void setIdleReleaseTime (int milliseconds)
    {
        const std::lock_guard<std::mutex> guard (lock);
        idleReleaseTime = std::chrono::milliseconds (std::max (0, milliseconds));
        idleCheck.notify_all();
    }

    int getIdleReleaseTime()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return (int) idleReleaseTime.count();
    }

    void setMaxKeptBytes (size_t numBytes)
    {
        const std::lock_guard<std::mutex> guard (lock);
        maxKeptBytes.store (numBytes, std::memory_order_relaxed);
        releaseUnusedSlabs (numBytes);
    }

    std::atomic<size_t> maxKeptBytes { (size_t) 64 * 1024 * 1024 };
    std::atomic<size_t> numKeptBytes { 0 };
    std::atomic<juce::int64> numBytesTakenFromSystem { 0 };

private:
    static constexpr juce::uint32 chunksPerSlab = (juce::uint32) (slabSize / chunkSize);

    ChunkPool() = default;

    /** Starts the thread that gives the unused slabs back once the pool has not been used for the idle
        time (called with the lock held). Without a thread, the memory waits for the next release. */
    void startWatchingIdleTime()
    {
        try
        {
            std::thread ([this] { watchIdleTime(); }).detach();
            watchingIdleTime = true;
        }
        catch (...) {}      // A release may run while a State is destroyed: nothing may escape.
    }

    void watchIdleTime()
    {
        std::unique_lock<std::mutex> guard (lock);

        for (;;)
        {
            const auto due = lastUse + idleReleaseTime;

            if (std::chrono::steady_clock::now() < due)
            {
                idleCheck.wait_until (guard, due);
                continue;
            }

            // What is left sits in slabs that trees still use: the next release starts watching again.
            releaseUnusedSlabs (0);
            watchingIdleTime = false;
            return;
        }
    }

    static Chunk* slabOf (const Chunk* chunk) noexcept
    {
        return reinterpret_cast<Chunk*> (reinterpret_cast<std::uintptr_t> (chunk) & ~(std::uintptr_t) (slabSize - 1));
    }

    /** Cuts a new slab from the system into unused chunks; false when it has none. */
    bool addSlab()
    {
        auto* slab = static_cast<char*> (allocateSlab());

        if (slab == nullptr)
            return false;

        numBytesTakenFromSystem.fetch_add ((juce::int64) slabSize, std::memory_order_relaxed);
        watchForPointers (slab, slabSize, true);

        for (auto i = chunksPerSlab; i-- > 0;)
        {
            auto* chunk = reinterpret_cast<Chunk*> (slab + i * chunkSize);
            chunk->arena = nullptr;
            chunk->next = unusedChunks;
            unusedChunks = chunk;
            markUnusable (chunk + 1, chunkSize - sizeof (Chunk), true);
        }

        reinterpret_cast<Chunk*> (slab)->numUnusedInSlab = chunksPerSlab;
        numKeptBytes.store (numKeptBytes.load (std::memory_order_relaxed) + slabSize, std::memory_order_relaxed);
        return true;
    }

    /** Slabs are aligned to their size: a chunk finds its slab from its address alone. */
    static void* allocateSlab() noexcept
    {
       #if JUCE_WINDOWS
        return ::operator new (slabSize, std::align_val_t (slabSize), std::nothrow);
       #else
        // Mapped with room to align it, then cut to the slab.
        auto* mapped = static_cast<char*> (::mmap (nullptr, 2 * slabSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));

        if (mapped == MAP_FAILED)
            return nullptr;

        const auto offset = (slabSize - (reinterpret_cast<std::uintptr_t> (mapped) & (slabSize - 1))) & (slabSize - 1);
        auto* slab = mapped + offset;

        if (offset > 0)
            ::munmap (mapped, offset);

        ::munmap (slab + slabSize, slabSize - offset);

        #if defined (MADV_HUGEPAGE)
         // One fault makes the whole slab, where the system has huge pages to give (a large read
         // would otherwise wait for every 4 KiB page of its chunks the first time).
         ::madvise (slab, slabSize, MADV_HUGEPAGE);
        #endif

        return slab;
       #endif
    }

    static void freeSlab (void* slab) noexcept
    {
        // A later mapping at the same place must not find the marks of this one.
        markUnusable (slab, slabSize, false);
        watchForPointers (slab, slabSize, false);

       #if JUCE_WINDOWS
        ::operator delete (slab, std::align_val_t (slabSize));
       #else
        ::munmap (slab, slabSize);
       #endif
    }

    std::mutex lock;
    Chunk* unusedChunks = nullptr;
    std::condition_variable idleCheck;
    std::chrono::steady_clock::time_point lastUse;
    std::chrono::milliseconds idleReleaseTime { 10000 };
    bool watchingIdleTime = false;

    JUCE_DECLARE_NON_COPYABLE (ChunkPool)
};

//==============================================================================
int StateArena::getNumArenas() noexcept     { return numArenas.load(); }

void StateArena::releaseKeptMemory()                      { ChunkPool::get().releaseAllUnusedSlabs(); }
size_t StateArena::getNumKeptBytes() noexcept             { return ChunkPool::get().numKeptBytes.load (std::memory_order_relaxed); }
juce::int64 StateArena::getNumBytesTakenFromSystem() noexcept { return ChunkPool::get().numBytesTakenFromSystem.load (std::memory_order_relaxed); }
int StateArena::getIdleReleaseTime()                       { return ChunkPool::get().getIdleReleaseTime(); }
void StateArena::setIdleReleaseTime (int milliseconds)     { ChunkPool::get().setIdleReleaseTime (milliseconds); }
size_t StateArena::getMaxKeptBytes() noexcept             { return ChunkPool::get().maxKeptBytes.load (std::memory_order_relaxed); }
void StateArena::setMaxKeptBytes (size_t numBytes)        { ChunkPool::get().setMaxKeptBytes (numBytes); }

StateArena::StateArena() noexcept
{
    ++numArenas;
}

bool StateArena::isEnabled() noexcept                       { return arenasEnabled().load (std::memory_order_relaxed); }
void StateArena::setEnabled (bool shouldBeEnabled) noexcept { arenasEnabled().store (shouldBeEnabled); }

StateArena::~StateArena()
{
    --numArenas;

    if (chunks != nullptr)
        ChunkPool::get().giveBack (chunks, firstChunk, numChunks);
}

void* StateArena::allocateInNewChunk (size_t numBytes)
{
    if (numBytes > chunkSize - sizeof (Chunk))
        return nullptr;

    if ((size_t) (end - next) < numBytes)
    {
        // Chunks are aligned to their size: a block finds its chunk, and the chunk its arena, from
        // the block's address alone.
        auto* chunk = ChunkPool::get().take();

        if (chunk == nullptr)
            return nullptr;

        chunk->arena = this;
        chunk->next = chunks;
        chunks = chunk;
        firstChunk = firstChunk != nullptr ? firstChunk : chunk;
        ++numChunks;
        next = reinterpret_cast<char*> (chunk) + sizeof (Chunk);
        end = reinterpret_cast<char*> (chunk) + chunkSize;
    }

    auto* block = next;
    next += numBytes;
    ++numBlocks;
    return block;
}

void StateArena::close() noexcept
{
    const auto change = numBlocks - openBias;

    if (count.fetch_add (change, std::memory_order_acq_rel) + change == 0)
        delete this;
}

void StateArena::release (const void* block) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t> (block) & ~(std::uintptr_t) (chunkSize - 1);
    auto* arena = reinterpret_cast<const Chunk*> (address)->arena;

    // acq_rel: the thread that deletes the arena must see every write made to its blocks.
    if (arena->count.fetch_sub (1, std::memory_order_acq_rel) == 1)
        delete arena;
}

//==============================================================================
StateArena::TextChunks::~TextChunks()
{
    if (first != nullptr)
        ChunkPool::get().giveBack (first, last, numChunks);
}

bool StateArena::TextChunks::append (const void* bytes, size_t size)
{
    auto* from = static_cast<const char*> (bytes);

    while (size > 0)
    {
        if (next == end)
        {
            auto* chunk = ChunkPool::get().take();

            if (chunk == nullptr)
                return false;

            chunk->arena = nullptr;
            chunk->next = nullptr;
            (last != nullptr ? last->next : first) = chunk;
            last = chunk;
            ++numChunks;
            next = reinterpret_cast<char*> (chunk) + sizeof (Chunk);
            end = reinterpret_cast<char*> (chunk) + chunkSize;
        }

        const auto n = std::min (size, (size_t) (end - next));
        std::memcpy (next, from, n);
        next += n;
        from += n;
        size -= n;
        numBytes += n;
    }

    return true;
}

void StateArena::TextChunks::copyTo (char* destination) const noexcept
{
    auto remaining = numBytes;

    for (auto* chunk = first; chunk != nullptr && remaining > 0; chunk = chunk->next)
    {
        const auto n = std::min (remaining, chunkSize - sizeof (Chunk));
        std::memcpy (destination, reinterpret_cast<const char*> (chunk) + sizeof (Chunk), n);
        destination += n;
        remaining -= n;
    }
}

bool StateArena::holdsArenaStates (const State& tree)
{
    // Walked with a stack of its own: a tree built by code may be deep.
    std::vector<const State*> pending { &tree };

    while (! pending.empty())
    {
        const auto* state = pending.back();
        pending.pop_back();

        if (StateBuilder::isInArena (*state))
            return true;

        if (auto* child = state->getOwnedStatePointer())
            pending.push_back (child);

        for (int i = 0; i < state->getNumVariables(); ++i)
            if (auto* value = state->getVariableValuePointer (i))
                pending.push_back (value);
    }

    return false;
}

} // namespace zek
