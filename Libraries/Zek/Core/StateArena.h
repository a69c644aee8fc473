#pragma once

#include "Zek/Core/State.h"
#include "Zek/Core/StateCodecSupport.h"

#include <atomic>
#include <cstring>
#include <limits>

namespace zek
{

//==============================================================================
/**
    The memory of the States (and of their variable lists and short texts) that one read makes: blocks
    cut from large chunks, instead of a heap block each. A tree is usually released whole, so its blocks are not
    given back one by one: the arena counts the blocks still in use and goes with the last of them,
    whichever thread releases it. A State taken out of the tree and kept keeps the whole arena alive.

    Only the reading thread cuts blocks, and only until it closes the arena; from then on nothing is
    added to it (a list that grows later moves to the heap).

    The chunks come from one pool for the whole process, and go back to it with their arena (whichever
    thread releases it): the next read takes them as they are, already in memory, instead of asking the
    system again and waiting for each page to be made anew. The pool takes its memory from the system in
    large slabs (huge pages where the system offers them, so that even a first read waits for few
    pages), keeps at most getMaxKeptBytes() of chunks that no arena uses, and gives whole unused slabs
    back beyond that, when asked to (releaseKeptMemory), and once no read has taken or given back a
    chunk for getIdleReleaseTime() (a thread of its own waits for that while the pool keeps any). The
    large texts that toText makes wait in chunks of the same pool (TextChunks), for the same reason.

    Arenas are switched off under AddressSanitizer, so that it sees every use of a released State;
    tests may switch them on (setEnabled) to check the arena's own lifetimes (a chunk kept by the pool is
    then marked unusable until a read takes it again).
*/
class StateArena
{
public:
    /** Whether readers use arenas (by default everywhere but under AddressSanitizer). */
    static bool isEnabled() noexcept;
    static void setEnabled (bool shouldBeEnabled) noexcept;

    /** Gives back one block cut from an arena (any thread): the arena goes with its last block. */
    static void release (const void* block) noexcept;

    /** True when a State of the tree sits in an arena. What is kept for the life of the process
        (interned template parameters) is copied to the heap first, so as not to keep a whole
        document's arena alive. */
    static bool holdsArenaStates (const State& tree);

    /** How many arenas exist in the process (for the tests of their lifetimes). */
    static int getNumArenas() noexcept;

    /** Gives the system back every slab of the pool that no arena uses now (any thread). */
    static void releaseKeptMemory();

    /** The bytes of the chunks that the pool keeps for the next reads, unused. */
    static size_t getNumKeptBytes() noexcept;

    /** The bytes the pool has taken from the system since the process started (never less: a slab
        given back is not subtracted). */
    static juce::int64 getNumBytesTakenFromSystem() noexcept;

    /** The most bytes of unused chunks that the pool keeps (64 MiB unless set): beyond it, whole
        unused slabs go back to the system as trees are released. */
    static size_t getMaxKeptBytes() noexcept;
    static void setMaxKeptBytes (size_t numBytes);

    /** How long the pool waits, unused, before it gives its unused slabs back (10 seconds unless set). */
    static int getIdleReleaseTime();
    static void setIdleReleaseTime (int milliseconds);

private:
    struct Chunk;

public:
    /** Memory for a large text that a writer makes piece by piece and then copies whole (toText):
        chunks of the same pool, so that a text made again and again finds its memory already made
        rather than pages new from the system each time. Used by one thread at a time; its chunks go
        back to the pool with it. */
    class TextChunks
    {
    public:
        TextChunks() noexcept = default;
        ~TextChunks();

        /** Appends numBytes bytes; false when the system has no memory left (the bytes are then in
            part appended, in part not: the text is to be dropped). */
        bool append (const void* bytes, size_t numBytes);
        size_t getNumBytes() const noexcept     { return numBytes; }
        /** Copies every byte appended, in order, to destination (getNumBytes() bytes). */
        void copyTo (char* destination) const noexcept;

    private:
        // The chunks in the order of their bytes, each linked to the next.
        Chunk* first = nullptr;
        Chunk* last = nullptr;
        size_t numChunks = 0, numBytes = 0;
        char* next = nullptr;
        char* end = nullptr;

        JUCE_DECLARE_NON_COPYABLE (TextChunks)
    };

private:
    friend class StateBuilder;
    friend class StateReaderMemory;

    StateArena() noexcept;
    ~StateArena();

    /** A block of numBytes (a multiple of 8), or null when it is larger than a chunk can hold. */
    void* allocate (size_t numBytes)
    {
        jassert (numBytes % 8 == 0);

        if ((size_t) (end - next) >= numBytes)
        {
            auto* block = next;
            // The blocks are cut one after the other, and written as soon as they are cut: asking
            // for the memory a little ahead saves the wait for each new line of the chunk (a tenth
            // of a large read's time). Past the chunk's end the hint is only wasted.
            codec::prefetchForWrite (next + prefetchDistance);
            next += numBytes;
            ++numBlocks;
            return block;
        }

        return allocateInNewChunk (numBytes);
    }

    /** A block that belongs to one already counted and goes with the arena (a State's text): it is
        not counted, and never released on its own. Null when a chunk cannot hold it. */
    void* allocateUncounted (size_t numBytes)
    {
        auto* block = allocate (numBytes);
        numBlocks -= block != nullptr ? 1 : 0;
        return block;
    }

    /** allocate when the current chunk has no room left. */
    void* allocateInNewChunk (size_t numBytes);
    /** The reader is done: from now on the arena lives as long as one of its blocks does. */
    void close() noexcept;

    static constexpr size_t chunkSize = 64 * 1024;
    static constexpr size_t slabSize = 2 * 1024 * 1024;
    static constexpr size_t prefetchDistance = 1024;
    // Until the reader closes the arena, the count holds this much more than the blocks in use, so
    // that blocks released meanwhile never bring it to zero.
    static constexpr juce::int64 openBias = (juce::int64) 1 << 40;

    /** The start of every chunk. */
    struct Chunk
    {
        StateArena* arena;
        // The arena's chunks, or the pool's unused ones.
        Chunk* next;
        // In the first chunk of a slab only: how many of the slab's chunks the pool holds unused.
        juce::uint32 numUnusedInSlab;
        juce::uint32 unused;
    };

    /** Where the chunks come from and go back to (one for the process). */
    class ChunkPool;

    std::atomic<juce::int64> count { openBias };
    juce::int64 numBlocks = 0;
    // The chunk made last (first in the list), the first one (its end) and their number.
    Chunk* chunks = nullptr;
    Chunk* firstChunk = nullptr;
    size_t numChunks = 0;
    char* next = nullptr;
    char* end = nullptr;

    JUCE_DECLARE_NON_COPYABLE (StateArena)
};

} // namespace zek
