#pragma once

#include "Zek/Core/StateArena.h"
#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Core/StateSharedText.h"

#include <cstring>
#include <limits>
#include <new>

namespace zek
{

//==============================================================================
/**
    The one way into a State's value that the readers take: they make States by the hundred thousand,
    and each of them is void when its value arrives, so the value is placed in the State's slot
    directly (nothing to free first, no object to make and replace). Every function also takes a State
    that holds a value already, and replaces the value the ordinary way.

    Only the State readers use it; everything else goes through State's own setters.
*/
class StateBuilder
{
public:
    //==============================================================================
    // Making States.

    /** Makes a void State in block (memory of an arena, sizeof (State) bytes), marked as sitting in
        an arena. With held its first handle is counted already (see holdCounted), else no handle holds it. */
    static State* makeInArena (void* block, bool held) noexcept
    {
        static_assert (sizeof (State) % 8 == 0, "arena blocks are cut in multiples of 8 bytes");
        return new (block) State (State::inArenaBit | (held ? 1 : 0), State::CountedTag());
    }

    /** True when the State sits in an arena. */
    static bool isInArena (const State& state) noexcept
    {
        return (state.referenceCount.load (std::memory_order_relaxed) & State::inArenaBit) != 0;
    }

    /** The first handle of a State that nothing holds yet (just made): its count is set rather than
        counted up, as nothing else can see it. */
    static StatePtr adopt (State* fresh) noexcept
    {
        StatePtr result;

        if (fresh != nullptr)
        {
            const auto bits = fresh->referenceCount.load (std::memory_order_relaxed);
            jassert ((bits & State::countMask) == 0);
            fresh->referenceCount.store (bits + 1, std::memory_order_relaxed);
            result.state = fresh;
        }

        return result;
    }

    /** A handle of a State made by makeInArena with held set: it takes over the counted handle. */
    static StatePtr holdCounted (State* held) noexcept
    {
        jassert ((held->referenceCount.load (std::memory_order_relaxed) & State::countMask) == 1);
        StatePtr result;
        result.state = held;
        return result;
    }

    //==============================================================================
    // The header.

    /** Sets the class expression of a State whose class nothing has resolved yet. */
    static void placeClassExpression (State& target, const ClassExpression* expression) noexcept
    {
        target.classExpression = expression;
        target.cachedClass = nullptr;
    }

    //==============================================================================
    // Values.

    /** Makes target a boolean State. */
    static void placeBoolean (State& target, bool b)
    {
        placeType (target, State::Type::boolean);
        target.value.bits = 0;
        target.value.boolean = b;
    }

    /** Makes target a State of type (integer, real, weak pointer or native pointer) whose value is
        the word bits as it stands (the bits of a real are its bits). */
    static void placeScalar (State& target, State::Type type, juce::uint64 bits)
    {
        jassert (type == State::Type::integer || type == State::Type::real
                  || type == State::Type::weakPointer || type == State::Type::nativePointer);
        placeType (target, type);
        target.value.bits = bits;
    }

    static void placeInteger (State& target, juce::int64 i)         { placeScalar (target, State::Type::integer, (juce::uint64) i); }
    static void placeWeakPointer (State& target, juce::uint64 uid)  { placeScalar (target, State::Type::weakPointer, uid); }

    static void placeReal (State& target, double x)
    {
        juce::uint64 bits;
        std::memcpy (&bits, &x, sizeof (bits));
        placeScalar (target, State::Type::real, bits);
    }

    /** Makes target a string State holding a copy of text. */
    static void placeText (State& target, const juce::String& text)
    {
        if (target.type == State::Type::voidType)
        {
            new (&target.value.string) juce::String (text);
            target.type = State::Type::string;
        }
        else
        {
            target.setString (text);
        }
    }

    /** Makes target a string State holding a copy of size bytes of well-formed UTF-8 that hold no 0
        byte (see codec::makeText), made in the State's slot. */
    static void placeText (State& target, const char* bytes, size_t size)
    {
        if (target.type == State::Type::voidType)
        {
            new (&target.value.string) juce::String (codec::makeText (bytes, size));
            target.type = State::Type::string;
        }
        else
        {
            target.setString (codec::makeText (bytes, size));
        }
    }

    /** Makes target a string State holding a copy of a text that the reader shares among its copies. */
    static void placeText (State& target, StateSharedText& text)
    {
        if (target.type == State::Type::voidType)
        {
            StateSharedText::placeAt (&target.value.string, text.copyAsBits());
            target.type = State::Type::string;
        }
        else
        {
            target.setString (text.get());
        }
    }

    /** Makes target, a void State that this reader made in arena and that nothing else can see yet,
        a string State whose text is a copy of size bytes of well-formed UTF-8 that hold no 0 byte,
        made in the arena: no heap block per text. False, with target left void, when the text does
        not fit in a chunk. */
    static bool placeTextInArena (State& target, StateArena& arena, const char* bytes, size_t size)
    {
        jassert (target.type == State::Type::voidType && isInArena (target));
        jassert (std::memchr (bytes, 0, size) == nullptr);
        auto* text = static_cast<char*> (arena.allocateUncounted ((size + 8) & ~(size_t) 7));

        if (text == nullptr)
            return false;

        std::memcpy (text, bytes, size);
        text[size] = 0;
        target.value.arenaText = text;
        target.type = State::Type::string;
        // Nothing else holds the State yet, so its count may be written rather than changed.
        const auto bits = target.referenceCount.load (std::memory_order_relaxed);
        target.referenceCount.store (bits | State::textInArenaBit, std::memory_order_relaxed);
        return true;
    }

    /** Makes target an owned-pointer State whose child is child. */
    static void placeOwned (State& target, StatePtr&& child)
    {
        placeOwned (target) = std::move (child);
    }

    /** Makes target an owned-pointer State without a child, and returns the child's handle for the
        reader to fill. */
    static StatePtr& placeOwned (State& target)
    {
        if (target.type == State::Type::voidType)
        {
            // A void value has nothing to free, and a null handle is a zero.
            new (&target.value.owned) StatePtr();
            target.type = State::Type::ownedPointer;
        }
        else
        {
            target.setType (State::Type::ownedPointer);
            target.value.owned.reset();
        }

        return target.value.owned;
    }

    //==============================================================================
    // Lists.

    /** Makes list (a void or variables State) a variables State, and gives it room for n entries
        in one block: in arena memory when arena is not null, the list holds no entries yet and a
        chunk can hold them, else on the heap. */
    static StateVariableList& reserveList (State& list, size_t n, StateArena* arena)
    {
        if (list.type == State::Type::voidType)
        {
            // A void State holds nothing to free, and an empty list is a null block.
            new (&list.value.variables) StateVariableList();
            list.type = State::Type::variables;
        }
        else
        {
            list.setType (State::Type::variables);
        }

        auto& entries = list.value.variables;

        if (n == 0)
            return entries;

        if (arena != nullptr && entries.block == nullptr && n <= std::numeric_limits<juce::uint32>::max())
        {
            if (auto* memory = arena->allocate (sizeof (StateVariableList::Block) + n * sizeof (StateVariable)))
            {
                auto* block = static_cast<StateVariableList::Block*> (memory);
                block->size = 0;
                block->capacity = (juce::uint32) n;
                block->arena = arena;
                entries.block = block;
                return entries;
            }
        }

        entries.reserve (n);
        return entries;
    }

    /** Appends an entry named name (which may be empty) without a value; the list usually has
        room for it, as the reader reserves it. */
    static StateVariable& appendEntry (StateVariableList& list, const juce::String& name)
    {
        auto* entry = appendSlot (list);
        new (&entry->name) juce::String (name);
        new (&entry->value) StatePtr();
        return *entry;
    }

    /** Appends an entry named with a copy of a text that the reader shares among its copies, without
        a value (the list usually has room for it). */
    static StateVariable& appendEntry (StateVariableList& list, StateSharedText& name)
    {
        return placeSharedName (appendSlot (list), name);
    }

    /** appendEntry for a list that reserveList gave room for every entry appended to it. */
    static StateVariable& appendReservedEntry (StateVariableList& list, StateSharedText& name)
    {
        jassert (list.block != nullptr && list.block->size < list.block->capacity);
        return placeSharedName (list.block->entries() + list.block->size++, name);
    }

    /** Appends an entry that takes over name and value (the list usually has room for it). */
    static StateVariable& appendEntry (StateVariableList& list, juce::String&& name, StatePtr&& value)
    {
        auto* entry = appendSlot (list);
        new (&entry->name) juce::String (std::move (name));
        new (&entry->value) StatePtr (std::move (value));
        return *entry;
    }

    /** Appends an entry named name (the list usually has room for it), whose value is value. */
    static StateVariable& appendEntry (StateVariableList& list, const juce::String& name, StatePtr&& value)
    {
        return list.emplace_back (name, std::move (value));
    }

private:
    /** Constructs entry, a slot just counted in its list, with a copy of a shared name and no value. */
    static StateVariable& placeSharedName (StateVariable* entry, StateSharedText& name)
    {
        StateSharedText::placeAt (&entry->name, name.copyAsBits());
        new (&entry->value) StatePtr();
        return *entry;
    }

    /** Room for one more entry at the end of list, counted already: the caller constructs it (and
        nothing between may fail). */
    static StateVariable* appendSlot (StateVariableList& list)
    {
        if (list.block == nullptr || list.block->size == list.block->capacity)
            list.grow();

        return list.block->entries() + list.block->size++;
    }

    /** Gives target a type whose value is a plain word, which the caller then writes. */
    static void placeType (State& target, State::Type type)
    {
        if (target.type == State::Type::voidType)
            target.type = type;
        else
            target.setType (type);
    }
};

} // namespace zek
