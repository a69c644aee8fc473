/*
 * Moves a growing read from the heap to an arena, with the heap as fallback.
 */
#include "Zek/Core/StateReaderMemory.h"

namespace zek
{

StateReaderMemory::~StateReaderMemory()
{
    if (arena != nullptr)
        arena->close();
}

State* StateReaderMemory::makeStateSlowly()
{
    // States made under HeapOnly are not counted; the 513th counted one opens the arena.
    if (arenaAllowed && heapOnly == 0 && ++numStates > statesBeforeArena)
    {
        if (arena == nullptr)
            openArena = arena = new StateArena();

        if (auto* block = arena->allocate (sizeof (State)))
            return StateBuilder::makeInArena (block, false);
    }

    return new State();
}

} // namespace zek
