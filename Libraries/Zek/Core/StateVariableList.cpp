/*
 * Keeps the entries of a variable list in one block: a header with size, capacity and arena,
 * followed by the entries themselves. A list may have no block at all, so block is tested for null
 * before use. Whenever more room is needed, moveTo builds a new heap block, moves the entries over
 * and hands the old one to freeBlock. Adding raises size only after the new entry is constructed,
 * because size decides which slots are destroyed later.
 */
#include "Zek/Core/State.h"

#include "Zek/Core/StateArena.h"

#include <limits>
#include <new>
#include <vector>

namespace zek
{

StateVariableList::~StateVariableList()
{
    clear();
}

StateVariableList& StateVariableList::operator= (const StateVariableList& other)
{
    if (&other == this)
        return *this;

    // other may sit below an entry of this list: copy its entries before letting go of ours.
    StateVariableList copy;
    copy.reserve (other.size());

    for (auto& entry : other)
        copy.push_back (entry);

    // The old entries go away with copy on return, when this list already holds the new ones.
    std::swap (block, copy.block);
    return *this;
}

void StateVariableList::clear() noexcept
{
    if (block == nullptr)
        return;

    auto* old = block;
    // Detached first, so that a destructor reaching this list again finds it empty, not half
    // destroyed.
    block = nullptr;

    for (auto* entry = old->entries(), *last = entry + old->size; entry != last; ++entry)
        entry->~StateVariable();

    freeBlock (old);
}

void StateVariableList::freeBlock (Block* b) noexcept
{
    if (b->arena != nullptr)
        StateArena::release (b);
    else
        ::operator delete (static_cast<void*> (b));
}

// A gapIndex of zero or more leaves that slot unconstructed: [a, b, c] with gapIndex 1 becomes a,
// hole, b, c. size stays 3, so the caller must construct the hole and then raise size.
void StateVariableList::moveTo (size_t capacity, long gapIndex)
{
    jassert (capacity <= std::numeric_limits<juce::uint32>::max());
    const auto numEntries = size();
    jassert (capacity >= numEntries + (gapIndex >= 0 ? 1 : 0));

    auto* fresh = static_cast<Block*> (::operator new (sizeof (Block) + capacity * sizeof (StateVariable)));
    fresh->size = (juce::uint32) numEntries;
    fresh->capacity = (juce::uint32) capacity;
    fresh->arena = nullptr;

    if (block != nullptr)
    {
        auto* from = block->entries();
        auto* to = fresh->entries();

        for (size_t i = 0; i < numEntries; ++i)
        {
            const auto target = gapIndex >= 0 && i >= (size_t) gapIndex ? i + 1 : i;
            new (to + target) StateVariable (std::move (from[i]));
            from[i].~StateVariable();
        }

        freeBlock (block);
    }

    block = fresh;
}

void StateVariableList::reserve (size_t n)
{
    if (n > (block != nullptr ? block->capacity : 0))
        moveTo (n);
}

void StateVariableList::push_back (StateVariable&& entry)
{
    if (block == nullptr || block->size == block->capacity)
    {
        // entry may be one of this list's own entries: keep it aside while the list moves.
        StateVariable kept (std::move (entry));
        moveTo (juce::jmax ((size_t) 4, size() * 2));
        new (block->entries() + block->size) StateVariable (std::move (kept));
    }
    else
    {
        new (block->entries() + block->size) StateVariable (std::move (entry));
    }

    ++block->size;
}

void StateVariableList::grow()
{
    moveTo (juce::jmax ((size_t) 4, size() * 2));
}

void StateVariableList::insert (iterator position, StateVariable&& entry)
{
    // Kept as an index because moveTo replaces the block that position points into.
    const auto index = (size_t) (position - begin());
    jassert (index <= size());

    StateVariable kept (std::move (entry));

    if (block == nullptr || block->size == block->capacity)
    {
        moveTo (juce::jmax ((size_t) 4, size() * 2), (long) index);
        new (block->entries() + index) StateVariable (std::move (kept));
    }
    else
    {
        auto* entries = block->entries();
        const auto numEntries = (size_t) block->size;

        if (index == numEntries)
        {
            new (entries + numEntries) StateVariable (std::move (kept));
        }
        else
        {
            // The slot past the end is raw memory, so the last entry is constructed there. The
            // others are assigned from the back, so that none is overwritten before it has moved.
            new (entries + numEntries) StateVariable (std::move (entries[numEntries - 1]));

            for (auto i = numEntries - 1; i > index; --i)
                entries[i] = std::move (entries[i - 1]);

            entries[index] = std::move (kept);
        }
    }

    ++block->size;
}

void StateVariableList::erase (iterator first, iterator last)
{
    if (first == last)
        return;

    auto* entries = begin();
    auto* stop = end();
    jassert (entries <= first && first <= last && last <= stop);

    // Entries are moved down over the erased ones; what they held is let go only once the list is
    // consistent again (a released value may reach this list through its last handle).
    std::vector<StateVariable> erased;
    erased.reserve ((size_t) (last - first));

    for (auto* e = first; e != last; ++e)
        erased.push_back (std::move (*e));

    auto* to = first;

    for (auto* from = last; from != stop; ++from, ++to)
        *to = std::move (*from);

    // Erasing b and c from [a, b, c, d, e] leaves to at index 3: slots 3 and 4 are moved-from and
    // destroyed, and size becomes 3.
    for (auto* e = to; e != stop; ++e)
        e->~StateVariable();

    block->size = (juce::uint32) (to - entries);
}

} // namespace zek
