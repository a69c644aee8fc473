#pragma once

#include "Zek/Core/StateBuilder.h"

namespace zek
{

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

    /** A new void State that no handle holds yet (for StateBuilder::adopt). */
    State* makeState()
    {
        if (openArena != nullptr)
            if (auto* block = openArena->allocate (sizeof (State)))
                return StateBuilder::makeInArena (block, false);

        return makeStateSlowly();
    }

    /** A new void State and its first handle: the count is written once, already counting the handle. */
    StatePtr makeHeldState()
    {
        if (openArena != nullptr)
            if (auto* block = openArena->allocate (sizeof (State)))
                return StateBuilder::holdCounted (StateBuilder::makeInArena (block, true));

        return StateBuilder::adopt (makeStateSlowly());
    }

    /** Makes list, a void or variables State, a variables State with room for exactly n entries. */
    StateVariableList& reserveVariables (State& list, size_t n)
    {
        return StateBuilder::reserveList (list, n, openArena);
    }

    /** Makes target, a void State made by makeState or makeHeldState that nothing else can see yet, a
        string State holding a copy of size bytes of well-formed UTF-8 that hold no 0 byte: in the
        arena when the State sits there and the text is short, else a JUCE text of its own. */
    void placeText (State& target, const char* bytes, size_t size)
    {
        if (openArena != nullptr && size <= maxArenaTextSize && target.isVoid() && StateBuilder::isInArena (target)
             && StateBuilder::placeTextInArena (target, *openArena, bytes, size))
            return;

        StateBuilder::placeText (target, bytes, size);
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
    // Longer texts get a heap block of their own: one would take a large part of a chunk.
    static constexpr size_t maxArenaTextSize = 1024;

    /** makeState before the arena exists (or while States go to the heap). */
    State* makeStateSlowly();

    StateArena* arena = nullptr;
    // The arena while States may go into it (it exists, and no HeapOnly is open), else null.
    StateArena* openArena = nullptr;
    size_t numStates = 0;
    int heapOnly = 0;
    bool arenaAllowed = StateArena::isEnabled();

    JUCE_DECLARE_NON_COPYABLE (StateReaderMemory)
};

} // namespace zek
