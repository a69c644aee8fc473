#include "Zek/Core/StateArena.h"

#include "Zek/Core/MemoryChecks.h"
#include "Zek/Core/StateBuilder.h"

#include <new>
#include <vector>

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
}

int StateArena::getNumArenas() noexcept     { return numArenas.load(); }

StateArena::StateArena() noexcept
{
    ++numArenas;
}

bool StateArena::isEnabled() noexcept                       { return arenasEnabled().load (std::memory_order_relaxed); }
void StateArena::setEnabled (bool shouldBeEnabled) noexcept { arenasEnabled().store (shouldBeEnabled); }

StateArena::~StateArena()
{
    --numArenas;

    while (chunks != nullptr)
    {
        auto* chunk = chunks;
        chunks = chunk->next;
        ::operator delete (static_cast<void*> (chunk), std::align_val_t (chunkSize));
    }
}

void* StateArena::allocateInNewChunk (size_t numBytes)
{
    if (numBytes > chunkSize - sizeof (Chunk))
        return nullptr;

    if ((size_t) (end - next) < numBytes)
    {
        // Chunks are aligned to their size: a block finds its chunk, and the chunk its arena, from
        // the block's address alone.
        auto* chunk = static_cast<Chunk*> (::operator new (chunkSize, std::align_val_t (chunkSize)));
        chunk->arena = this;
        chunk->next = chunks;
        chunks = chunk;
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
