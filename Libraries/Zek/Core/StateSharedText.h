#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

namespace zek
{

//==============================================================================
/**
    One text that a reader copies into many States (a variable name, a repeated string value). JUCE
    texts are shared through an atomic count, one atomic step per copy; here the copies take their
    references in batches instead, one atomic addition per batch, and a copy is then a plain store.

    The count never falls below the copies that exist: a batch is added before its copies are made,
    and the part of it not used is given back when the text changes or the holder goes. So a copy may
    be released at any time, on any thread, and never frees the text early.

    This relies on where JUCE keeps the count of a text (just before its bytes, in the block that holds
    both); a check made once confirms it on a real text, and without it every copy is an ordinary one.
*/
class StateSharedText
{
public:
    StateSharedText() noexcept = default;
    ~StateSharedText()                                      { settle(); }

    const juce::String& get() const noexcept                { return text; }

    /** Takes a text. When nothing else holds it (a text just made), its first copy is prepaid with a
        plain store: no other thread can reach a text that only this holder holds. */
    void set (juce::String&& newText) noexcept
    {
        settle();
        text = std::move (newText);
        count = countOf (text);
        batch = 1;

        if (count != nullptr && count->load (std::memory_order_relaxed) == 0)
        {
            count->store (1, std::memory_order_relaxed);
            prepaid = 1;
        }
    }

    /** Makes destination, which holds the empty text (a default juce::String), a copy of the text. */
    void copyInto (juce::String& destination)
    {
        if (count == nullptr)
        {
            destination = text;
            return;
        }

        // The empty text needs no release: the copy's handle is written over it.
        placeInto (destination, copyAsBits());
    }

    /** A copy of the text as the plain bits of a juce::String handle that owns one reference: for
        holders that keep many copies as plain words (no constructor, destructor or move per copy)
        until placeInto or release is called on them, exactly once. */
    void* copyAsBits()
    {
        void* bits = nullptr;

        if (count == nullptr)
        {
            // An ordinary copy, made in place and never destroyed: its reference passes to the bits.
            alignas (juce::String) unsigned char handle[sizeof (juce::String)];
            new (handle) juce::String (text);
            std::memcpy (&bits, handle, sizeof (bits));
            return bits;
        }

        if (prepaid == 0)
        {
            // Batches double, up to a limit: a text copied a few times takes back little.
            batch = juce::jmin (maxBatchSize, batch * 2);
            count->fetch_add (batch, std::memory_order_relaxed);
            prepaid = batch;
        }

        --prepaid;
        std::memcpy (&bits, static_cast<const void*> (&text), sizeof (bits));
        return bits;
    }

    /** Makes destination, which holds the empty text, the handle whose bits copyAsBits gave. */
    static void placeInto (juce::String& destination, void* bits) noexcept
    {
        jassert (destination.getCharPointer().getAddress() == juce::String().getCharPointer().getAddress());
        placeAt (&destination, bits);
    }

    /** Makes the handle whose bits copyAsBits gave in storage for a juce::String that holds no text
        object yet (the slot of a value that has none). */
    static void placeAt (void* storage, void* bits) noexcept
    {
        std::memcpy (storage, &bits, sizeof (bits));
    }

    /** Gives back the reference that bits from copyAsBits hold. */
    static void release (void* bits) noexcept
    {
        juce::String owner;
        placeInto (owner, bits);
    }

private:
    static constexpr int maxBatchSize = 64;

    // The block in which JUCE keeps a text that is not empty: the count, the size, then the bytes.
    struct Holder
    {
        std::atomic<int> count;
        size_t allocatedNumBytes;
        char text[1];
    };

    juce::String text;
    std::atomic<int>* count = nullptr;
    int prepaid = 0, batch = 1;

    void settle() noexcept
    {
        if (prepaid > 0)
            count->fetch_sub (prepaid, std::memory_order_release);

        prepaid = 0;
    }

    static Holder* holderOf (const juce::String& t) noexcept
    {
        auto* bytes = const_cast<char*> (t.getCharPointer().getAddress());
        return reinterpret_cast<Holder*> (bytes - offsetof (Holder, text));
    }

    /** Whether JUCE keeps its texts as Holder says: a count that starts at zero for the first handle
        and goes up by one per copy. */
    static bool isLayoutKnown() noexcept
    {
        static const bool known = []
        {
            static_assert (sizeof (juce::String) == sizeof (void*), "a JUCE text is one pointer");
            const auto probe = juce::String::fromUTF8 ("a text made to find its count");
            auto* holder = holderOf (probe);

            if (holder->count.load() != 0 || holder->allocatedNumBytes < (size_t) probe.getNumBytesAsUTF8() + 1
                 || holder->allocatedNumBytes > 256)
                return false;

            bool counted = false;

            {
                const juce::String copy (probe);
                counted = holder->count.load() == 1;
            }

            return counted && holder->count.load() == 0;
        }();

        return known;
    }

    /** The count of a text shared by reference, or null (the empty text is never counted). */
    static std::atomic<int>* countOf (const juce::String& t) noexcept
    {
        if (t.isEmpty() || ! isLayoutKnown())
            return nullptr;

        return &holderOf (t)->count;
    }

    JUCE_DECLARE_NON_COPYABLE (StateSharedText)
};

//==============================================================================
/** Equal runs of bytes, compared a word at a time without a call: names and short strings are
    compared many times per document by both readers. Never reads outside either run. */
inline bool sameBytes (std::string_view a, std::string_view b) noexcept
{
    const auto n = a.size();

    if (n != b.size())
        return false;

    const auto* p = a.data();
    const auto* q = b.data();

    if (n >= 8)
    {
        juce::uint64 x, y, difference = 0;

        for (size_t i = 0; i + 8 <= n; i += 8)
        {
            std::memcpy (&x, p + i, 8);
            std::memcpy (&y, q + i, 8);
            difference |= x ^ y;
        }

        std::memcpy (&x, p + n - 8, 8);
        std::memcpy (&y, q + n - 8, 8);
        return (difference | (x ^ y)) == 0;
    }

    if (n >= 4)
    {
        juce::uint32 x1, y1, x2, y2;
        std::memcpy (&x1, p, 4);
        std::memcpy (&y1, q, 4);
        std::memcpy (&x2, p + n - 4, 4);
        std::memcpy (&y2, q + n - 4, 4);
        return ((x1 ^ y1) | (x2 ^ y2)) == 0;
    }

    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return false;

    return true;
}

} // namespace zek
