#pragma once

#include "Zek/Core/State.h"

#include <atomic>
#include <cstring>
#include <limits>

namespace zek
{

//==============================================================================
/**
    The memory of the States (and of their variable lists) that one read makes: blocks cut from large
    chunks, instead of a heap block each. A tree is usually released whole, so its blocks are not
    given back one by one: the arena counts the blocks still in use and goes with the last of them,
    whichever thread releases it. A State taken out of the tree and kept keeps the whole arena alive.

    Only the reading thread cuts blocks, and only until it closes the arena; from then on nothing is
    added to it (a list that grows later moves to the heap).

    Arenas are switched off under AddressSanitizer, so that it sees every use of a released State;
    tests may switch them on (setEnabled) to check the arena's own lifetimes.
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

private:
    friend class StateReaderMemory;
    friend class StateVariableList;

    StateArena() noexcept;
    ~StateArena();

    /** A block of numBytes (a multiple of 8), or null when it is larger than a chunk can hold. */
    void* allocate (size_t numBytes)
    {
        jassert (numBytes % 8 == 0);

        if ((size_t) (end - next) >= numBytes)
        {
            auto* block = next;
            next += numBytes;
            ++numBlocks;
            return block;
        }

        return allocateInNewChunk (numBytes);
    }

    /** allocate when the current chunk has no room left. */
    void* allocateInNewChunk (size_t numBytes);
    /** The reader is done: from now on the arena lives as long as one of its blocks does. */
    void close() noexcept;

    static constexpr size_t chunkSize = 64 * 1024;
    // Until the reader closes the arena, the count holds this much more than the blocks in use, so
    // that blocks released meanwhile never bring it to zero.
    static constexpr juce::int64 openBias = (juce::int64) 1 << 40;

    struct Chunk
    {
        StateArena* arena;
        Chunk* next;
    };

    std::atomic<juce::int64> count { openBias };
    juce::int64 numBlocks = 0;
    Chunk* chunks = nullptr;
    char* next = nullptr;
    char* end = nullptr;

    JUCE_DECLARE_NON_COPYABLE (StateArena)
};

//==============================================================================
/**
    Where a reader makes its States and their lists: on the heap for a small read (an arena chunk
    would mostly stay empty), in an arena of its own once the read has made more than a few hundred
    States. One per read, on the reader's thread.
*/
class StateReaderMemory
{
public:
    StateReaderMemory() noexcept = default;
    ~StateReaderMemory();

    /** A new void State that no handle holds yet (for StatePtr::adopt). */
    State* makeState()
    {
        if (openArena != nullptr)
        {
            static_assert (sizeof (State) % 8 == 0, "arena blocks are cut in multiples of 8 bytes");

            if (auto* block = openArena->allocate (sizeof (State)))
                return new (block) State (State::inArenaBit, State::CountedTag());
        }

        return makeStateSlowly();
    }

    /** A new void State and its first handle: the count is written once, already counting the handle. */
    StatePtr makeHeldState()
    {
        StatePtr held;

        if (openArena != nullptr)
        {
            if (auto* block = openArena->allocate (sizeof (State)))
            {
                held.state = new (block) State (State::inArenaBit | 1, State::CountedTag());
                return held;
            }
        }

        held.state = makeStateSlowly();
        held.state->referenceCount.store (held.state->referenceCount.load (std::memory_order_relaxed) + 1,
                                          std::memory_order_relaxed);
        return held;
    }

    /** Makes list, a void or variables State, a variables State with room for exactly n entries. */
    void reserveVariables (State& list, size_t n)
    {
        // A void State holds nothing to free, and an empty list is a null block.
        if (list.type == State::Type::voidType)
        {
            new (&list.value.variables) StateVariableList();
            list.type = State::Type::variables;
        }
        else
        {
            list.setType (State::Type::variables);
        }

        if (n == 0)
            return;

        if (openArena != nullptr && list.value.variables.block == nullptr
             && n <= std::numeric_limits<juce::uint32>::max())
        {
            if (auto* memory = openArena->allocate (sizeof (StateVariableList::Block) + n * sizeof (StateVariable)))
            {
                auto* block = static_cast<StateVariableList::Block*> (memory);
                block->size = 0;
                block->capacity = (juce::uint32) n;
                block->arena = openArena;
                list.value.variables.block = block;
                return;
            }
        }

        reserveVariablesSlowly (list, n);
    }

    /** Appends an entry with an empty name and no value (the list has room for it, as a reader reserves
        it). The empty name is a copy of emptyText's bits: JUCE shares one empty text and never counts it. */
    static StateVariable& appendUnnamed (StateVariableList& list, const juce::String& emptyText)
    {
        jassert (emptyText.isEmpty());

        if (list.block == nullptr || list.block->size == list.block->capacity)
            list.grow();

        auto* block = list.block;
        auto* entry = block->entries() + block->size;
        std::memcpy (static_cast<void*> (&entry->name), static_cast<const void*> (&emptyText), sizeof (juce::String));
        new (&entry->value) StatePtr();
        ++block->size;
        return *entry;
    }


    /** The entries of a variables State in place, for walks over a whole tree that need neither the
        bound checks of State's accessors nor a call per entry (list must be a variables State). */
    static const StateVariable* entriesOf (const State& list) noexcept
    {
        jassert (list.type == State::Type::variables);
        return list.value.variables.begin();
    }

    /** While one exists, States are made on the heap: template parameters go into the registry for
        the life of the process, and must not keep the arena of a whole document alive. */
    class HeapOnly
    {
    public:
        explicit HeapOnly (StateReaderMemory& m) noexcept : memory (m)   { ++memory.heapOnly; memory.openArena = nullptr; }
        ~HeapOnly()                                                       { if (--memory.heapOnly == 0) memory.openArena = memory.arena; }

    private:
        StateReaderMemory& memory;
        JUCE_DECLARE_NON_COPYABLE (HeapOnly)
    };

private:
    static constexpr size_t statesBeforeArena = 512;

    /** makeState before the arena exists (or while States go to the heap). */
    State* makeStateSlowly();
    /** reserveVariables when the entries do not go into the arena. */
    void reserveVariablesSlowly (State& list, size_t n);

    StateArena* arena = nullptr;
    // The arena while States may go into it (it exists, and no HeapOnly is open), else null.
    StateArena* openArena = nullptr;
    size_t numStates = 0;
    int heapOnly = 0;
    bool arenaAllowed = StateArena::isEnabled();

    JUCE_DECLARE_NON_COPYABLE (StateReaderMemory)
};

} // namespace zek
