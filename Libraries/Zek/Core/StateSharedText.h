#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
               "StateSharedText relies on the layout of JUCE 7.0.5's texts: check the layout of this JUCE "
               "(juce_String.cpp) and the version here, or make the binary reader copy its texts the ordinary way");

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
    both), which is not part of JUCE's interface: it is checked for the one JUCE version below (any
    other fails the build, so that the check is made again before the version changes), and a check
    made once at run time confirms it on a real text (without it every copy is an ordinary one). The
    binary reader uses it for the names and texts it copies into every entry: an ordinary copy costs
    a call and an atomic step each, about a tenth of the time of a read of a program-written document.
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

    /** A copy of the text as the plain bits of a juce::String handle that owns one reference: for
        holders that keep many copies as plain words (no constructor, destructor or move per copy)
        until placeAt is called on them, exactly once. */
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

    /** Makes the handle whose bits copyAsBits gave in storage for a juce::String that holds no text
        object yet (the slot of a value that has none). */
    static void placeAt (void* storage, void* bits) noexcept
    {
        std::memcpy (storage, &bits, sizeof (bits));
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

} // namespace zek
