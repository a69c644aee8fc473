// The reader of the binary syntax of States (StateBinaryFormat.h).
//
// It takes its bytes from the network and from files, so it trusts nothing it reads: every field is
// checked against the bytes that actually arrived (JUCE's readInt and friends return 0 at the end of
// a stream, which would turn a truncated message into zeros), counts and sizes are checked before
// anything is allocated, and nesting is capped.
//
// Speed: a memory stream is read straight from its memory (no call per byte), and names repeated
// across a document are made into texts once and shared.

#include "Zek/Core/State.h"
#include "Zek/Core/StateBinaryLimits.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/StateBinaryFormat.h"
#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Core/StateReaderMemory.h"
#include "Zek/Core/StateSharedText.h"
#include "Zek/Core/Utf8Validation.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zek
{

namespace
{
    const char* const endExpectingState       = "Unexpected end of stream, expected State";
    const char* const endExpectingUid         = "Unexpected end of stream, expected unique identifier";
    const char* const endExpectingVersion     = "Unexpected end of stream, expected version Number";
    const char* const endExpectingNumChanges  = "Unexpected end of stream, expected numChanges";
    const char* const endExpectingValue       = "Unexpected end of stream, expected State value";
    const char* const endExpectingName        = "Unexpected end of stream, expected variable name";
    const char* const endExpectingBuffer      = "Unexpected end of stream, expected buffer";
    const char* const endExpectingExpression  = "Unexpected end of stream, expected Class Expression";
    const char* const truncatedBuffer         = "Unexpected end of stream, truncated buffer";
    const char* const truncatedString         = "Unexpected end of stream, truncated string";
    const char* const invalidText             = "Unexpected text that is not valid UTF-8";
    const char* const unexpectedType          = "Unexpected type of State";
    const char* const unexpectedExpression    = "Unexpected type of class expression";
    const char* const emptyClassExpression    = "Unexpected empty class expression";
    const char* const expressionTooDeep       = "Class expression nested too deeply";
    const char* const invalidVariableName     = "Unexpected variable name that the text syntax cannot hold";
    const char* const invalidClassName        = "Unexpected class name that the text syntax cannot hold";
    const char* const unwritableParameters    = "Unexpected template parameters that the text syntax cannot hold";

    juce::String tooManyValues (juce::uint64 limit)
    {
        return "Unexpected State with more than " + juce::String (limit) + " values";
    }

    bool fail (juce::String& error, const juce::String& message)
    {
        error = message;
        return false;
    }

    /** Empty, or ASCII letters, digits and underscores: what the text syntax writes and reads back. */
    bool isWritableVariableName (std::string_view name) noexcept
    {
        for (auto c : name)
            if (! ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                return false;

        return true;
    }

    //==============================================================================
    /** Bytes straight from memory (a juce::MemoryInputStream's block). A read that cannot be served
        whole consumes what is left, as a stream would. */
    class MemorySource
    {
    public:
        MemorySource (const char* begin, const char* endToUse) noexcept : position (begin), end (endToUse) {}

        bool isExhausted() const noexcept          { return position >= end; }
        juce::int64 bytesRemaining() const noexcept { return end - position; }
        const char* getPosition() const noexcept   { return position; }
        const char* getEnd() const noexcept        { return end; }
        /** Skips bytes already checked to be there. */
        void skip (size_t numBytes) noexcept       { position += numBytes; }

        bool read (void* destination, size_t numBytes) noexcept
        {
            if ((size_t) (end - position) < numBytes)
            {
                position = end;
                return false;
            }

            std::memcpy (destination, position, numBytes);
            position += numBytes;
            return true;
        }

        /** The bytes up to the next zero byte (which is consumed), or false at the end of the data. */
        bool readTerminated (std::string_view& bytes) noexcept
        {
            const auto* zero = static_cast<const char*> (std::memchr (position, 0, (size_t) (end - position)));

            if (zero == nullptr)
            {
                position = end;
                return false;
            }

            bytes = std::string_view (position, (size_t) (zero - position));
            position = zero + 1;
            return true;
        }

    private:
        const char* position;
        const char* end;
    };

    /** Bytes from any other stream, through its own calls. */
    class StreamSource
    {
    public:
        explicit StreamSource (juce::InputStream& s) : stream (s) {}

        bool isExhausted()                         { return stream.isExhausted(); }

        /** The number of bytes the stream still holds, or -1 when it cannot tell. */
        juce::int64 bytesRemaining()
        {
            const auto remaining = stream.getNumBytesRemaining();
            return remaining >= 0 ? remaining : -1;
        }

        bool read (void* destination, size_t numBytes)
        {
            return stream.read (destination, (int) numBytes) == (int) numBytes;
        }

        /** The text grows with the bytes that arrive, never by a length announced beforehand. */
        bool readTerminated (std::string_view& bytes)
        {
            scratch.clear();

            for (;;)
            {
                char c;

                if (stream.read (&c, 1) != 1)
                    return false;

                if (c == 0)
                    break;

                scratch.push_back (c);
            }

            bytes = scratch;
            return true;
        }

        juce::InputStream& stream;

    private:
        std::string scratch;
    };

    //==============================================================================
    /** Zero-terminated bytes of fewer than 64 (a name, a short text) as 64-bit words, the bytes after
        the zero cleared: one pass finds the zero and hashes, and keys compare word by word, with no
        call per text. */
    struct TextKey
    {
        static constexpr size_t maxWords = 8, maxSize = maxWords * 8 - 1;

        juce::uint64 words[maxWords];
        size_t size, numWords;
        size_t hash;
        /** Whether every byte is below 0x80: such bytes are well-formed UTF-8 as they stand. */
        bool ascii;

        /** The zero-terminated bytes at position as words: false when no zero comes within the first
            maxSize + 1 bytes (or before end). */
        static bool makeKey (const char* position, const char* end, TextKey& key) noexcept
        {
            const auto available = (size_t) (end - position);

            if (available >= maxWords * 8)
                return makeKeyFromWords (position, key);

            // Near the end of the bytes: the words are read from a copy, so that no read passes the end.
            char copy[maxWords * 8] = {};
            std::memcpy (copy, position, available);
            copy[maxWords * 8 - 1] = 1;     // a zero beyond the bytes that arrived is none of theirs
            return makeKeyFromWords (copy, key) && key.size < available;
        }

        /** The key of bytes without their zero (which they must not hold), or false when too long. */
        static bool makeKey (std::string_view bytes, TextKey& key) noexcept
        {
            if (bytes.size() > maxSize)
                return false;

            char copy[maxWords * 8] = {};
            std::memcpy (copy, bytes.data(), bytes.size());
            return makeKeyFromWords (copy, key) && key.size == bytes.size();
        }

        /** Whether two keys' words are equal, for keys of numWords words (the first two words are
            compared in every case: a key holds a zero second word when it has one word). */
        static bool sameWords (const juce::uint64* a, const juce::uint64* b, size_t numWords) noexcept
        {
            // Most names and short texts fit in two words: no loop, and no branch on their length.
            auto difference = (a[0] ^ b[0]) | (a[1] ^ b[1]);

            for (size_t i = 2; i < numWords; ++i)
                difference |= a[i] ^ b[i];

            return difference == 0;
        }

        static bool makeKeyFromWords (const char* bytes, TextKey& key) noexcept
        {
            // The first two words are read and worked out together: where the zero falls in them
            // decides nothing by a branch, as the lengths of the names of a list follow no pattern
            // that a branch predictor could learn.
            auto first = wordAt (bytes), second = wordAt (bytes + 8);
            const auto zerosInFirst = zeroBytesIn (first), zerosInSecond = zeroBytesIn (second);
            juce::uint64 h = codec::fibonacciMultiplier;

            if ((zerosInFirst | zerosInSecond) != 0)
            {
                const bool inFirst = zerosInFirst != 0;
                const auto zeros = inFirst ? zerosInFirst : zerosInSecond;
                const auto below = bitsBelowLowestZero (zeros);
                first &= inFirst ? below : ~(juce::uint64) 0;
                second = inFirst ? 0 : second & below;
                key.words[0] = first;
                key.words[1] = second;
                key.size = (inFirst ? 0 : 8) + (size_t) codec::countTrailingZeros (zeros) / 8;
                key.numWords = inFirst ? 1 : 2;
                key.ascii = ((first | second) & highBits) == 0;
                key.hash = finish (mix (mix (h, first), second));
                return true;
            }

            key.words[0] = first;
            key.words[1] = second;
            h = mix (mix (h, first), second);
            auto allBits = first | second;

            for (size_t i = 2; i < maxWords; ++i)
            {
                auto word = wordAt (bytes + 8 * i);
                const auto zeros = zeroBytesIn (word);

                if (zeros != 0)
                {
                    word &= bitsBelowLowestZero (zeros);
                    key.words[i] = word;
                    key.size = 8 * i + (size_t) codec::countTrailingZeros (zeros) / 8;
                    key.numWords = i + 1;
                    key.ascii = ((allBits | word) & highBits) == 0;
                    key.hash = finish (mix (h, word));
                    return true;
                }

                key.words[i] = word;
                allBits |= word;
                h = mix (h, word);
            }

            return false;
        }

    private:
        static constexpr juce::uint64 highBits = 0x8080808080808080ull;

        static juce::uint64 wordAt (const char* bytes) noexcept
        {
            juce::uint64 word;
            std::memcpy (&word, bytes, 8);
            return juce::ByteOrder::swapIfBigEndian (word);
        }

        /** The high bit of the lowest zero byte of word, if any, set (higher ones may be misread, and
            do not count); none when the word holds no zero byte. */
        static juce::uint64 zeroBytesIn (juce::uint64 word) noexcept
        {
            return (word - 0x0101010101010101ull) & ~word & highBits;
        }

        /** The bits below the lowest zero byte's high bit: the bytes before it, and the zero's own
            (clear) low bits. */
        static juce::uint64 bitsBelowLowestZero (juce::uint64 zeros) noexcept
        {
            return (zeros & (0 - zeros)) - 1;
        }

        static juce::uint64 mix (juce::uint64 h, juce::uint64 word) noexcept
        {
            return (h ^ word) * 0xff51afd7ed558ccdull;
        }

        /** The low bits of a product see only the low bits of its factors: the high ones are folded
            down, where the slot index is taken. */
        static size_t finish (juce::uint64 h) noexcept
        {
            h ^= h >> 33;
            h *= 0xc4ceb9fe1a85ec53ull;
            return (size_t) (h ^ (h >> 29));
        }
    };

    //==============================================================================
    /** Class-expression fields already read from one block of memory, by their bytes: documents
        repeat the same few classes (templates with their parameters among them) many times, and a
        repeated field is then skipped rather than read, checked and looked up again. An entry holds
        the depth and the open frames it was read at: the same bytes read no deeper pass the same
        checks. */
    class ExpressionFieldCache
    {
    public:
        /** The expression of the field at position when its bytes were read before at a depth and
            with open frames no smaller (size is then the field's length); null otherwise. */
        const ClassExpression* find (const char* position, const char* end, int depth, int openFrames,
                                     size_t& size)
        {
            if (buckets == nullptr)
                return nullptr;

            // First among the fields found lately that start with the same eight bytes: no name to
            // measure and hash. Their entries may have been taken over since: each is checked whole.
            Recent* recent = nullptr;
            juce::uint64 firstWord = 0;

            if ((size_t) (end - position) >= 8)
            {
                std::memcpy (&firstWord, position, 8);
                recent = recentFields[codec::fibonacciSlot (firstWord, 5)];

                for (int way = 0; way < 2; ++way)
                {
                    const auto* entry = recent[way].entry;

                    if (entry != nullptr && recent[way].firstWord == firstWord && matches (*entry, position, end, depth, openFrames))
                    {
                        size = entry->field.size();
                        return entry->expression;
                    }
                }
            }

            TextKey key;

            if (! keyAt (position, end, key))
                return nullptr;

            const auto& bucket = buckets[bucketIndex (key, position[1])];

            if (bucket.size != key.size || bucket.kind != position[1] || ! TextKey::sameWords (bucket.words, key.words, key.numWords))
                return nullptr;

            for (int i = 0; i < bucket.numEntries; ++i)
            {
                const auto& entry = bucket.entries[i];

                if (matches (entry, position, end, depth, openFrames))
                {
                    if (recent != nullptr)
                    {
                        recent[1] = recent[0];
                        recent[0] = { firstWord, &entry };
                    }

                    size = entry.field.size();
                    return entry.expression;
                }
            }

            return nullptr;
        }

        /** Remembers a field (its bytes stay in the block being read) and the expression read from it. */
        void add (std::string_view field, const ClassExpression* expression, int depth, int openFrames)
        {
            TextKey key;

            if (! keyAt (field.data(), field.data() + field.size(), key))
                return;

            if (buckets == nullptr)
                buckets.reset (new Bucket[numBuckets]);

            // A bucket holds the fields of one name (a template's instances among them); another name
            // that lands there takes it over.
            auto* bucket = &buckets[bucketIndex (key, field[1])];

            if (bucket->size != key.size || bucket->kind != field[1] || ! TextKey::sameWords (bucket->words, key.words, key.numWords))
            {
                // A document with more class names than the buckets hold well keeps taking them from
                // each other, and reads the same fields again each time: past a number of takeovers
                // the table grows (and starts again empty), up to a bound.
                if (bucket->numEntries > 0 && ++takeovers > numBuckets && numBuckets < maxBuckets)
                {
                    numBuckets *= 4;
                    buckets.reset (new Bucket[numBuckets]);
                    takeovers = 0;
                    // The fields found lately pointed into the old buckets.
                    std::fill (&recentFields[0][0], &recentFields[0][0] + sizeof (recentFields) / sizeof (Recent), Recent());
                    bucket = &buckets[bucketIndex (key, field[1])];
                }

                std::memcpy (bucket->words, key.words, sizeof (key.words));
                bucket->size = key.size;
                bucket->kind = field[1];
                bucket->numEntries = 0;
            }

            if (bucket->numEntries < maxEntriesPerName)
                bucket->entries[bucket->numEntries++] = { field, expression, depth, openFrames };
        }

    private:
        // Small to begin with: most messages name a few classes.
        static constexpr size_t firstNumBuckets = 64, maxBuckets = 1024;
        size_t numBuckets = firstNumBuckets, takeovers = 0;
        static constexpr int maxEntriesPerName = 8;

        struct Entry
        {
            std::string_view field;
            const ClassExpression* expression;
            int depth, openFrames;
        };

        /** An entry found lately, by its field's first word. Two ways share a slot: the instances of
            one template start with the same word, and a document may use two in turn. */
        struct Recent
        {
            juce::uint64 firstWord = 0;
            const Entry* entry = nullptr;
        };

        static bool matches (const Entry& entry, const char* position, const char* end, int depth, int openFrames) noexcept
        {
            return depth <= entry.depth && openFrames <= entry.openFrames
                     && (size_t) (end - position) >= entry.field.size()
                     && codec::sameBytes ({ position, entry.field.size() }, entry.field);
        }

        struct Bucket
        {
            juce::uint64 words[TextKey::maxWords];
            size_t size = std::numeric_limits<size_t>::max();
            char kind = 0;
            int numEntries = 0;
            Entry entries[maxEntriesPerName];
        };

        /** The key of the name after the presence byte and the kind byte: false when they are not
            there, or the name is long. */
        static bool keyAt (const char* position, const char* end, TextKey& key) noexcept
        {
            return end - position >= 3 && position[0] != 0 && TextKey::makeKey (position + 2, end, key);
        }

        size_t bucketIndex (const TextKey& key, char kind) const noexcept
        {
            return (key.hash ^ ((size_t) (unsigned char) kind * (size_t) codec::goldenRatio32)) & (numBuckets - 1);
        }

        std::unique_ptr<Bucket[]> buckets;
        Recent recentFields[32][2];
    };

    //==============================================================================
    /** Texts made once per distinct byte run: documents repeat a few variable and class names many
        times, and JUCE texts are shared by reference. Direct-mapped: a slot holds the last text of its
        key. Only well-formed texts get in.

        A text of fewer than 64 bytes is found by its zero-terminated bytes read as 64-bit words (the
        bytes after the zero cleared): one pass finds the zero, hashes and compares, with no call per
        text. Copies take their references in batches (see StateSharedText). */
    class NameCache
    {
    public:
        /** A table that grows up to maximumSlots slots (a power of 4 times 256), and then changes
            where it takes its index from the hash up to indexChanges times (see fill). */
        NameCache (size_t maximumSlots, int indexChanges) noexcept
            : indexChangesLeft (indexChanges), maxSlots (maximumSlots) {}

        struct Slot
        {
            juce::uint64 words[TextKey::maxWords];
            size_t size = std::numeric_limits<size_t>::max();
            StateSharedText text;
            /** Empty, or ASCII letters, digits and underscores. */
            bool writableName = false;
            juce::uint8 uses = 0;
            /** The index of the slot of the name that came next in a list, the last time this one did
                (or noSlot): lists of one kind repeat their names in the same order. A guess, checked
                against the bytes; an index kept across a growth of the table points at another slot
                of the larger table, which the check then refuses. */
            int next = noSlot;
            /** The slot's own index in its table (a load where the index from its address would divide). */
            int index = 0;

            /** Whether the zero-terminated bytes at position are this slot's text, when at least
                maxWords words can be read there (false otherwise, and for a slot never filled). */
            bool holdsTextAt (const char* position, const char* end) const noexcept
            {
                if ((size_t) (end - position) < TextKey::maxWords * 8 || size > TextKey::maxSize)
                    return false;

                // The last word holds the zero and is compared up to it; those before it whole.
                const auto last = size / 8;
                const auto bytesInLast = size % 8 + 1;
                juce::uint64 difference = 0, word;

                for (size_t i = 0; i < last; ++i)
                {
                    std::memcpy (&word, position + 8 * i, 8);
                    difference |= juce::ByteOrder::swapIfBigEndian (word) ^ words[i];
                }

                std::memcpy (&word, position + 8 * last, 8);
                word = juce::ByteOrder::swapIfBigEndian (word);
                const auto mask = bytesInLast == 8 ? ~(juce::uint64) 0 : ((juce::uint64) 1 << (8 * bytesInLast)) - 1;
                return (difference | ((word & mask) ^ words[last])) == 0;
            }
        };

        static constexpr int noSlot = -1;

        /** The slot at an index that slotIndex gave (while the table was this size or smaller), or
            null for noSlot. */
        Slot* slotAt (int index) noexcept                   { return index != noSlot ? &slots[(size_t) index] : nullptr; }
        static int slotIndex (const Slot& slot) noexcept    { return slot.index; }

        /** The slot holding the text of a key, filled when it held another; null when the bytes are not
            well-formed UTF-8. The slot stays valid until the next call (and so does its index, until
            the table grows). */
        inline Slot* find (const TextKey& key, const char* bytes)
        {
            if (slots == nullptr)
                makeSlots();

            // Two-way: a key may sit in either slot of its pair, so that a run of texts used once
            // (names of layers, say) does not push out the ones that keep coming back.
            auto* pair = pairOf (key);

            for (int i = 0; i < 2; ++i)
            {
                auto& slot = pair[i];

                if (slot.size == key.size && TextKey::sameWords (slot.words, key.words, key.numWords))
                {
                    slot.uses += slot.uses < 255 ? 1 : 0;
                    return &slot;
                }
            }

            return fill (pair, key, bytes);
        }

        /** Puts a text not found into the pair of slots of its key (out of line: the readers call
            find for every name, and nearly always find it). */
        ZEK_NOINLINE Slot* fill (Slot* pair, const TextKey& key, const char* bytes)
        {
            if (! key.ascii && ! utf8::isWellFormed (bytes, key.size))
                return nullptr;

            ++numFills;

            // A document with more distinct texts than the pairs hold well keeps pushing them out of
            // each other's slots, and makes a new copy of a name each time it comes back: past a
            // number of fills the table grows (and starts again empty), up to a bound. At that bound,
            // three names that share a pair still push each other out at every use, however few the
            // names: the table then takes its index from other bits of the hash (and starts again),
            // a few times at most.
            if (++fillsSinceGrowth > numSlots / 4 && (numSlots < maxSlots || indexChangesLeft > 0))
            {
                if (numSlots < maxSlots)
                {
                    numSlots *= 4;
                }
                else
                {
                    --indexChangesLeft;
                    indexShift += indexShiftStep;
                }

                makeSlots();
                fillsSinceGrowth = 0;
                pair = pairOf (key);
            }

            const auto victim = pair[1].uses < pair[0].uses ? 1 : 0;
            pair[1 - victim].uses /= 2;
            auto& slot = pair[victim];
            std::memcpy (slot.words, key.words, sizeof (key.words));
            slot.size = key.size;
            slot.uses = 0;
            slot.text.set (codec::makeText (bytes, key.size));
            slot.writableName = isWritableVariableName ({ bytes, key.size });
            return &slot;
        }

        /** The pair of slots where key belongs: the hash's bits from indexShift up. */
        Slot* pairOf (const TextKey& key) const noexcept
        {
            const auto hash = (juce::uint64) key.hash;
            const auto bits = (hash >> indexShift) | (hash << ((64 - indexShift) & 63));
            return &slots[(size_t) bits & (numSlots - 2)];
        }

        /** A new, empty table of numSlots slots. */
        void makeSlots()
        {
            slots.reset (new Slot[numSlots]);

            for (size_t i = 0; i < numSlots; ++i)
                slots[i].index = (int) i;
        }

        /** How many texts the table has made (each find that did not find its text). */
        size_t getNumFills() const noexcept                 { return numFills; }

        /** The text of bytes; false when they are not well-formed UTF-8. */
        bool getText (std::string_view bytes, juce::String& result)
        {
            auto* text = find (bytes);

            if (text == nullptr)
                return false;

            result = *text;
            return true;
        }

        /** The text of bytes, or null when they are not well-formed UTF-8. It stays valid until the
            next call: copy it (a copy shares it). */
        const juce::String* find (std::string_view bytes)
        {
            if (bytes.empty())
                return &emptyText;

            TextKey key;

            if (TextKey::makeKey (bytes, key))
            {
                auto* slot = find (key, bytes.data());
                return slot != nullptr ? &slot->text.get() : nullptr;
            }

            if (! utf8::isWellFormed (bytes.data(), bytes.size()))
                return nullptr;

            longText = codec::makeText (bytes.data(), bytes.size());
            return &longText;
        }

        /** The interned plain expression of a name already checked by getText. */
        const ClassExpression* getPlainExpression (const juce::String& name, juce::String& error)
        {
            const auto* raw = name.toRawUTF8();
            const auto size = std::strlen (raw);
            if (expressionSlots.empty())
                expressionSlots.resize (numExpressionSlots, nullptr);

            auto& slot = expressionSlots[hashOf ({ raw, size }) & (numExpressionSlots - 1)];

            if (slot != nullptr && slot->getName() == name)
                return slot;

            if (auto* expression = ClassExpression::fromNameRead (name, error))
                slot = expression;
            else
                return nullptr;

            return slot;
        }

    private:
        // Small to begin with: most messages are small.
        static constexpr size_t firstNumSlots = 256, numExpressionSlots = 128;
        size_t numSlots = firstNumSlots, fillsSinceGrowth = 0, numFills = 0;
        // Where the index is taken from the hash (see fill); the hash is 64 bits, mixed throughout.
        static constexpr int indexShiftStep = 10;
        int indexChangesLeft, indexShift = 0;
        const size_t maxSlots;

        static size_t hashOf (std::string_view bytes) noexcept
        {
            size_t h = codec::fnv1aOffsetBasis;

            for (auto c : bytes)
                h = (h ^ (unsigned char) c) * codec::fnv1aPrime;

            return h ^ (h >> 29);
        }

        // Made on first use: most messages are small.
        std::unique_ptr<Slot[]> slots;
        const juce::String emptyText;
        juce::String longText;
        std::vector<const ClassExpression*> expressionSlots;
    };
}

//==============================================================================
/**
    The reader of the binary syntax. Depths are counted as follows (every reader of the
    format counts the same way, see ClassExpression::getBinaryDepthCost): a State read at depth d
    reads its class field at depth d, owned children and variable values at d + 1; a class-expression
    field read at depth e reads its qualifier field and its parameters at e + 1. Fields of class
    expressions open at once are counted too ("frames"). Exceeding maxNestingDepth is an error.
*/
struct StateBinaryReader : StateBinaryFormat
{
    template <typename Source>
    struct Reader
    {
        // Held here rather than by reference: its position is read at every field.
        Source source;
        juce::String& error;
        // Made with tables of maxNameSlots and maxTextSlots at most.
        NameCache names, texts;
        ExpressionFieldCache expressionFields;
        StateReaderMemory memory;
        const juce::String emptyName;
        // What may still be made below the top: variable entries, owned children, template parameters.
        juce::uint64 valuesLeft = std::numeric_limits<juce::uint64>::max();
        juce::uint64 valueLimit = std::numeric_limits<juce::uint64>::max();
        // Whether guessing the next name pays in this document (see findName).
        int guessCredit = maxGuessCredit;
        static constexpr int maxGuessCredit = 64, guessProbe = 8, namesBetweenProbes = 256;
        // Whether the table of texts pays for string values in this document (see placeStringValue).
        int textCredit = maxTextCredit, textsSinceLooking = 0;
        static constexpr int maxTextCredit = 64, textProbe = 16, textsBetweenProbes = 256;

        /** Accounts for values about to be made; fails, before anything is made, past the limit. */
        bool takeValues (juce::uint64 count)
        {
            if (count > valuesLeft)
            {
                valuesLeft = 0;
                return fail (error, tooManyValues (valueLimit));
            }

            valuesLeft -= count;
            return true;
        }

        static constexpr bool readsMemory = std::is_same_v<Source, MemorySource>;
        // The table of names grows; that of string values does not: most of the values that a
        // larger table would keep come once (it measured slower, and cost the show document too).
        static constexpr size_t maxNameSlots = 1024, maxTextSlots = 256;
        // A document's names are few, and three of them that share a pair of slots would push each
        // other out at every use: the table of names may take its index from other bits of the hash
        // (see NameCache::fill). String values are mostly new: their table keeps its index.
        static constexpr int nameIndexChanges = 5;

        bool readUint8 (juce::uint8& result)    { return source.read (&result, 1); }

        bool readUint16 (juce::uint16& result)
        {
            juce::uint8 bytes[2];

            if (! source.read (bytes, 2))
                return false;

            result = juce::ByteOrder::littleEndianShort (bytes);
            return true;
        }

        bool readInt32 (juce::int32& result)
        {
            juce::uint8 bytes[4];

            if (! source.read (bytes, 4))
                return false;

            result = (juce::int32) juce::ByteOrder::littleEndianInt (bytes);
            return true;
        }

        bool readUint64 (juce::uint64& result)
        {
            juce::uint8 bytes[8];

            if (! source.read (bytes, 8))
                return false;

            result = juce::ByteOrder::littleEndianInt64 (bytes);
            return true;
        }

        //==============================================================================
        /** Interns a name read (when it is to be made at all): a new name refused past the limit on
            names read from outside fails the read. */
        template <typename Intern>
        bool readName (const ClassExpression*& result, bool make, Intern&& intern)
        {
            result = nullptr;

            if (! make)
                return true;

            juce::String refused;
            result = intern (refused);
            return result != nullptr || refused.isEmpty() || fail (error, refused);
        }

        /** A class-expression field whose frame opens with openFrames fields already open. From memory,
            a field read before is taken from the cache. */
        bool readExpression (const ClassExpression*& result, int depth, int openFrames, bool& namesValid)
        {
            result = nullptr;

            if constexpr (readsMemory)
            {
                if (depth <= State::maxNestingDepth && openFrames + 1 <= State::maxNestingDepth)
                {
                    // Most States have no class: the single 0 byte.
                    if (! source.isExhausted() && *source.getPosition() == 0)
                    {
                        source.skip (1);
                        return true;
                    }

                    size_t size = 0;

                    if (auto* known = expressionFields.find (source.getPosition(), source.getEnd(), depth, openFrames, size))
                    {
                        source.skip (size);
                        result = known;
                        return true;
                    }
                }

                const auto* start = source.getPosition();
                bool fieldNamesValid = true;

                if (! readExpressionUncached (result, depth, openFrames, fieldNamesValid))
                    return false;

                if (fieldNamesValid && result != nullptr)
                    expressionFields.add ({ start, (size_t) (source.getPosition() - start) }, result, depth, openFrames);
                else
                    namesValid = namesValid && fieldNamesValid;

                return true;
            }
            else
            {
                return readExpressionUncached (result, depth, openFrames, namesValid);
            }
        }

        bool readExpressionUncached (const ClassExpression*& result, int depth, int openFrames, bool& namesValid)
        {
            result = nullptr;
            const auto frames = openFrames + 1;

            if (depth > State::maxNestingDepth || frames > State::maxNestingDepth)
                return fail (error, expressionTooDeep);

            if (source.isExhausted())
                return fail (error, endExpectingExpression);

            juce::uint8 present = 0;
            readUint8 (present);

            if (present == 0)
                return true;

            juce::uint8 kindByte = 0;

            if (! readUint8 (kindByte))
                return fail (error, endExpectingExpression);

            std::string_view nameBytes;

            if (! source.readTerminated (nameBytes))
                return fail (error, endExpectingExpression);

            juce::String name;

            if (! names.getText (nameBytes, name))
                namesValid = false;
            else if (! ClassExpression::isValidName (name))
                return fail (error, invalidClassName);

            const ClassExpression* qualifier = nullptr;

            if (! readExpression (qualifier, depth + 1, frames, namesValid))
                return false;

            StatePtr parameters;

            {
                const StateReaderMemory::HeapOnly heapOnly (memory);

                // Counted once made: only the field's single 0 byte stands for no parameters, and the
                // lists inside are counted as they are read.
                if (! readNested (parameters, depth + 1, frames) || (parameters != nullptr && ! takeValues (1)))
                    return false;
            }

            switch (kindByte)
            {
                case (juce::uint8) ClassExpression::Kind::plain:
                    return readName (result, namesValid, [&] (juce::String& e) { return names.getPlainExpression (name, e); });

                case (juce::uint8) ClassExpression::Kind::templateInstance:
                    if (parameters != nullptr && ! ClassExpression::canBeParameters (*parameters))
                        return fail (error, unwritableParameters);

                    // A template whose parameters field is empty names no class: no expression.
                    return readName (result, namesValid && parameters != nullptr, [&] (juce::String& e)
                                     { return ClassExpression::templateInstanceRead (name, parameters, e); });

                case (juce::uint8) ClassExpression::Kind::qualified:
                    if (qualifier == nullptr && namesValid)
                        return fail (error, emptyClassExpression);

                    return readName (result, namesValid, [&] (juce::String& e)
                                     { return ClassExpression::qualifiedRead (qualifier, name, e); });

                default:
                    return fail (error, unexpectedExpression);
            }
        }

        /** A whole class-expression field: names that are not well-formed fail once it has been read. */
        bool readExpressionField (const ClassExpression*& result, int depth, int openFrames)
        {
            bool namesValid = true;

            if (! readExpression (result, depth, openFrames, namesValid))
                return false;

            if (! namesValid)
            {
                result = nullptr;
                return fail (error, invalidText);
            }

            return true;
        }

        //==============================================================================
        /** A nested State field: a presence byte, then the State at depth. */
        bool readNested (StatePtr& result, int depth, int openFrames)
        {
            if (depth > State::maxNestingDepth)
                return fail (error, "States nested deeper than " + juce::String (State::maxNestingDepth) + " levels");

            if constexpr (readsMemory)
            {
                // The usual field: a State follows its presence byte.
                if (source.bytesRemaining() >= 2 && *source.getPosition() != 0)
                {
                    source.skip (1);

                    if (result != nullptr)
                        result.reset();

                    new (&result) StatePtr (memory.makeHeldState());
                    return readState (*result, depth, openFrames);
                }
            }

            juce::uint8 present = 0;

            if (source.isExhausted() || ! readUint8 (present))
                return fail (error, endExpectingState);

            if (present == 0)
            {
                result.reset();
                return true;
            }

            if (source.isExhausted())
                return fail (error, endExpectingState);

            // The fields read into are fresh (null) handles: the new State is made in place, without
            // the assignment's release of a previous one.
            if (result != nullptr)
                result.reset();

            new (&result) StatePtr (memory.makeHeldState());
            return readState (*result, depth, openFrames);
        }

        // By the three bits: the uid takes 8 bytes, the version 2, the change count 8.
        static constexpr juce::uint8 headerFieldSizes[8] = { 0, 8, 2, 10, 8, 16, 10, 18 };

        /** The size of the uid, version and change count that a header announces. */
        static size_t headerFieldsSize (juce::uint16 header) noexcept
        {
            static_assert (uidBit == 0x0400 && versionBit == 0x0800 && numChangesBit == 0x1000, "the fields' bits follow each other");
            return headerFieldSizes[(header >> 10) & 7];
        }

        /** Stores the uid, version and change count at p that a header announces into a State that this
            reader has just made (which holds their defaults already). */
        static void storeHeaderFields (State& target, juce::uint16 header, const juce::uint8* p) noexcept
        {
            if ((header & (uidBit | versionBit | numChangesBit)) == 0)
                return;

            if ((header & uidBit) != 0)
            {
                target.uid = juce::ByteOrder::littleEndianInt64 (p);
                p += 8;
            }

            if ((header & versionBit) != 0)
            {
                target.setVersion ((juce::int16) juce::ByteOrder::littleEndianShort (p));
                p += 2;
            }

            if ((header & numChangesBit) != 0)
                target.setNumChanges ((juce::int64) juce::ByteOrder::littleEndianInt64 (p));
        }

        /** Reads the State of a field into target, a State that this reader has just made (void, with
            no class, uid or version). */
        bool readState (State& target, int depth, int openFrames)
        {
            jassert (target.isVoid() && target.getClassExpression() == nullptr && target.uid == 0);

            if constexpr (readsMemory)
            {
                // The usual header: no class or one read before (from the cache of class fields), and
                // the fixed-size fields it announces all there. Their room is checked once; anything
                // else takes the general path below.
                const auto* p = reinterpret_cast<const juce::uint8*> (source.getPosition());
                const auto available = (size_t) source.bytesRemaining();

                if (available >= 3 && depth <= State::maxNestingDepth && openFrames + 1 <= State::maxNestingDepth)
                {
                    const auto header = (juce::uint16) (p[0] | (p[1] << 8));
                    const auto* classField = reinterpret_cast<const char*> (p + 2);
                    size_t classSize = 1;
                    const ClassExpression* expression = nullptr;

                    if (p[2] != 0)
                        expression = expressionFields.find (classField, source.getEnd(), depth, openFrames, classSize);

                    const size_t needed = 2 + classSize + headerFieldsSize (header);

                    if ((header & formatVersionMask) == formatVersion && (p[2] == 0 || expression != nullptr)
                         && available >= needed)
                    {
                        StateBuilder::placeClassExpression (target, expression);
                        storeHeaderFields (target, header, p + 2 + classSize);
                        source.skip (needed);
                        return readValue (target, (header >> typeShift) & typeMask, depth, openFrames);
                    }
                }
            }

            juce::uint16 header = 0;

            if (source.isExhausted() || ! readUint16 (header))
                return fail (error, endExpectingState);

            if ((header & formatVersionMask) != formatVersion)
                return fail (error, "Unexpected binary stream version: " + juce::String (header & formatVersionMask));

            const ClassExpression* expression = nullptr;

            if (! readExpressionField (expression, depth, openFrames))
                return false;

            StateBuilder::placeClassExpression (target, expression);
            target.uid = 0;

            if ((header & uidBit) != 0 && (source.isExhausted() || ! readUint64 (target.uid)))
                return fail (error, endExpectingUid);

            target.setVersion (0);

            if ((header & versionBit) != 0)
            {
                juce::uint16 low = 0;

                if (source.isExhausted() || ! readUint16 (low))
                    return fail (error, endExpectingVersion);

                target.setVersion ((juce::int16) low);
            }

            target.setNumChanges (-1);

            if ((header & numChangesBit) != 0)
            {
                juce::uint64 count = 0;

                if (source.isExhausted() || ! readUint64 (count))
                    return fail (error, endExpectingNumChanges);

                target.setNumChanges ((juce::int64) count);
            }

            return readValue (target, (header >> typeShift) & typeMask, depth, openFrames);
        }

        /** The value of a State that this reader has just made (void) and whose header has been read. */
        bool readValue (State& target, int typeCode, int depth, int openFrames)
        {
            jassert (target.isVoid());

            if (typeCode != 0 && source.isExhausted())
                return fail (error, endExpectingValue);

            switch (typeCode)
            {
                case (int) State::Type::voidType:
                    return true;

                case (int) State::Type::boolean:
                {
                    juce::uint8 byte = 0;

                    if (! readUint8 (byte))
                        return fail (error, endExpectingValue);

                    StateBuilder::placeBoolean (target, byte != 0);
                    return true;
                }

                case (int) State::Type::integer:
                case (int) State::Type::weakPointer:
                case (int) State::Type::real:
                case (int) State::Type::nativePointer:
                {
                    juce::uint64 bits = 0;

                    if (! readUint64 (bits))
                        return fail (error, endExpectingValue);

                    // The value is stored as it stands (the bits of a real are its bits), but for an
                    // address from a stream, which is never trusted.
                    StateBuilder::placeScalar (target, (State::Type) typeCode,
                                               typeCode != (int) State::Type::nativePointer ? bits : 0);
                    return true;
                }

                case (int) State::Type::string:
                    return readString (target);

                case (int) State::Type::ownedPointer:
                {
                    auto& child = StateBuilder::placeOwned (target);
                    return takeValues (1) && readNested (child, depth + 1, openFrames);
                }

                case (int) State::Type::variables:
                    return readVariables (target, depth, openFrames);

                case (int) State::Type::classExpression:
                    return readClassExpressionValue (target, depth, openFrames);

                case (int) State::Type::buffer:
                    return readBuffer (target);

                default:
                    return fail (error, unexpectedType);
            }
        }

        /** A string value into target (void). */
        bool readString (State& target)
        {
            // String values repeat too (file names, enumerated words): equal texts share one
            // JUCE text, through a cache of their own so that they do not push out the names.
            if constexpr (readsMemory)
            {
                TextKey key;

                if (TextKey::makeKey (source.getPosition(), source.getEnd(), key))
                {
                    if (! placeStringValue (target, key, source.getPosition()))
                        return fail (error, invalidText);

                    source.skip (key.size + 1);
                    return true;
                }
            }

            std::string_view bytes;

            if (! source.readTerminated (bytes))
                return fail (error, truncatedString);

            const auto* text = texts.find (bytes);

            if (text == nullptr)
                return fail (error, invalidText);

            // Made in place: a copy of a shared text takes one reference and nothing more.
            StateBuilder::placeText (target, *text);
            return true;
        }

        /** A class-expression value into target (void). */
        bool readClassExpressionValue (State& target, int depth, int openFrames)
        {
            const ClassExpression* valueExpression = nullptr;

            if (! readExpressionField (valueExpression, depth, openFrames))
                return false;

            // Where a value stands, the text syntax reads "True" and "False" as booleans.
            if (const auto* head = valueExpression)
            {
                while (head->getQualifier() != nullptr)
                    head = head->getQualifier();

                // Its first letter first: nearly every class name is neither.
                const auto& name = head->getName();
                const auto first = *name.getCharPointer();

                if ((first == 'T' && name == "True") || (first == 'F' && name == "False"))
                    return fail (error, invalidClassName);
            }

            // No expression (the single 0 byte) is a class-expression value that names no class.
            target.setClassExpressionValue (valueExpression);
            return true;
        }

        /** Makes target, a void State, a string State holding a copy of the text of a slot. */
        void setSharedText (State& target, NameCache::Slot& slot)
        {
            StateBuilder::placeText (target, slot.text);
        }

        /** Makes target, a void State, a string State with the text of the bytes of key (read at
            bytes); false, with target left void, when they are not well-formed UTF-8. Documents whose
            string values repeat share one text per value through the table of texts; in others nearly
            every value is new, and the table only adds a copy into it and the release of the text it
            pushes out. Each value found there earns a credit and each one made there takes one: without
            credit the texts are made on their own, and a few go through the table again now and then. */
        bool placeStringValue (State& target, const TextKey& key, const char* bytes)
        {
            if (textCredit <= 0 && ++textsSinceLooking < textsBetweenProbes)
            {
                if (! key.ascii && ! utf8::isWellFormed (bytes, key.size))
                    return false;

                memory.placeText (target, bytes, key.size);
                return true;
            }

            if (textCredit <= 0)
            {
                textsSinceLooking = 0;
                textCredit = textProbe;
            }

            const auto fillsBefore = texts.getNumFills();
            auto* slot = texts.find (key, bytes);

            if (slot == nullptr)
                return false;

            if (texts.getNumFills() == fillsBefore)
                textCredit += textCredit < maxTextCredit ? 1 : 0;
            else
                --textCredit;

            setSharedText (target, *slot);
            return true;
        }

        /** The slot of the name at position (from memory), tried first as the name that followed the
            previous entry's name the last time (previous is the index of that name's slot, or noSlot).
            Null when the name does not fit in the cache's words, or (with invalid set) when it is not
            well-formed. The name's length goes to size: measured from the bytes where they were
            measured, so that the next field's position does not wait for the look-up. */
        NameCache::Slot* findName (const char* position, int previous, bool& invalid, size_t& size)
        {
            const auto* end = source.getEnd();

            // Program-written documents repeat the order of their names, and the guess nearly always
            // hits; in others it nearly always misses, and costs the look at the guessed slot each time.
            // Each miss takes a credit and each hit gives one back: without credit, the reader stops
            // guessing (and stops recording which name follows which), and tries a few guesses again
            // now and then. The credit counts the names up to that try below zero.
            if (guessCredit > 0)
            {
                if (previous != NameCache::noSlot)
                {
                    if (auto* guess = names.slotAt (names.slotAt (previous)->next); guess != nullptr && guess->holdsTextAt (position, end))
                    {
                        guess->uses += guess->uses < 255 ? 1 : 0;
                        guessCredit += guessCredit < maxGuessCredit ? 1 : 0;
                        size = guess->size;
                        return guess;
                    }

                    if (--guessCredit == 0)
                        guessCredit = -namesBetweenProbes;
                }
            }
            else if (++guessCredit == 0)
            {
                guessCredit = guessProbe;
            }

            TextKey key;

            if (! TextKey::makeKey (position, end, key))
                return nullptr;

            size = key.size;
            auto* slot = names.find (key, position);

            invalid = slot == nullptr;

            if (guessCredit > 0 && previous != NameCache::noSlot)
                names.slotAt (previous)->next = slot != nullptr ? names.slotIndex (*slot) : NameCache::noSlot;

            return slot;
        }

        /** A nested field that holds a plain State, read whole here when all its bytes are there: the
            usual header (no class) and a void, boolean, integer, real or weak-pointer value, or a short
            well-formed text. Lists hold mostly these, and they need neither readNested, readState nor
            readValue. False with nothing read for any other field, which the general path then reads
            (and reports what is wrong with it). The depth of the State must be allowed, and result
            null. */
        bool readPlainState (StatePtr& result)
        {
            jassert (result == nullptr);
            const auto* p = reinterpret_cast<const juce::uint8*> (source.getPosition());
            const auto available = (size_t) source.bytesRemaining();

            // The presence byte, the header, and the class field's single 0 byte.
            if (available < 4 || p[0] == 0 || p[3] != 0)
                return false;

            const auto header = (juce::uint16) (p[1] | (p[2] << 8));
            const auto typeCode = (header >> typeShift) & typeMask;
            const auto headerSize = 4 + headerFieldsSize (header);

            if ((header & formatVersionMask) != formatVersion)
                return false;

            const auto* valueBytes = p + headerSize;
            juce::uint64 bits = 0;
            size_t size = 0;
            TextKey textKey;

            switch (typeCode)
            {
                case (int) State::Type::voidType:
                    if (available < headerSize)
                        return false;

                    break;

                case (int) State::Type::boolean:
                    if (available < headerSize + 1)
                        return false;

                    size = 1;
                    break;

                case (int) State::Type::integer:
                case (int) State::Type::weakPointer:
                case (int) State::Type::real:
                    if (available < headerSize + 8)
                        return false;

                    bits = juce::ByteOrder::littleEndianInt64 (valueBytes);
                    size = 8;
                    break;

                case (int) State::Type::string:
                {
                    if (available <= headerSize
                         || ! TextKey::makeKey (reinterpret_cast<const char*> (valueBytes), source.getEnd(), textKey))
                        return false;

                    size = textKey.size + 1;
                    break;
                }

                default:
                    return false;
            }

            auto held = memory.makeHeldState();
            auto& state = *held;
            storeHeaderFields (state, header, p + 4);

            if (typeCode == (int) State::Type::string)
            {
                // Not well-formed: the general path reads the field again and reports it.
                if (! placeStringValue (state, textKey, reinterpret_cast<const char*> (valueBytes)))
                    return false;
            }
            else
            {
                if (typeCode == (int) State::Type::boolean)
                    StateBuilder::placeBoolean (state, *valueBytes != 0);
                else if (typeCode != (int) State::Type::voidType)
                    StateBuilder::placeScalar (state, (State::Type) typeCode, bits);
            }

            source.skip (headerSize + size);
            new (&result) StatePtr (std::move (held));
            return true;
        }

        /** Reads a variable's name through the table of names read so far; fails on a name cut
            short, one that is not well-formed text, or one that the text syntax cannot hold. */
        bool readVariableName (const juce::String*& name)
        {
            std::string_view nameBytes;

            if (! source.readTerminated (nameBytes))
                return fail (error, endExpectingName);

            name = names.find (nameBytes);

            if (name == nullptr)
                return fail (error, invalidText);

            if (! isWritableVariableName (nameBytes))
                return fail (error, invalidVariableName);

            return true;
        }

        bool readVariables (State& target, int depth, int openFrames)
        {
            juce::int32 count = 0;

            if (! readInt32 (count))
                return fail (error, endExpectingValue);

            if (count < 0)
                return fail (error, "Unexpected negative variable count: " + juce::String (count));

            // Each entry takes at least two bytes (an empty name and a presence byte): a count that
            // the rest of the stream cannot hold fails now rather than after reading it all.
            const auto remaining = source.bytesRemaining();

            if (remaining >= 0 && (juce::int64) count * 2 > remaining)
            {
                memory.reserveVariables (target, 0);
                return fail (error, endExpectingName);
            }

            if (! takeValues ((juce::uint64) count))
            {
                memory.reserveVariables (target, 0);
                return false;
            }

            auto& list = memory.reserveVariables (target, (size_t) (remaining >= 0 ? count : juce::jmin (count, 256)));

            if constexpr (readsMemory)
                return readEntriesFromMemory (list, count, depth, openFrames);

            // Each entry starts with no value: this handle, moved from, stays null for the next one.
            StatePtr none;

            for (juce::int32 i = 0; i < count; ++i)
            {
                if (source.isExhausted())
                    return fail (error, endExpectingName);

                const juce::String* name = nullptr;

                if (! readVariableName (name))
                    return false;

                // Only this list's next entry can move it: the entry stays where it is meanwhile.
                auto& entry = StateBuilder::appendEntry (list, *name, std::move (none));

                if (! readNested (entry.value, depth + 1, openFrames))
                    return false;
            }

            return true;
        }

        /** The count entries of a list read from memory: names are found in the cache of names (the
            one that followed the previous entry's name the last time tried first), and plain values
            are read without a nested call. */
        bool readEntriesFromMemory (StateVariableList& list, juce::int32 count, int depth, int openFrames)
        {
            // The values sit one level deeper, and their class fields open one more frame.
            const bool plainStatesAllowed = depth + 1 <= State::maxNestingDepth
                                              && openFrames + 1 <= State::maxNestingDepth;

            // The slot of the previous entry's name, whose next name is tried first.
            int previous = NameCache::noSlot;

            for (juce::int32 i = 0; i < count; ++i)
            {
                if (source.isExhausted())
                    return fail (error, endExpectingName);

                const auto* position = source.getPosition();
                StateVariable* entry = nullptr;
                bool invalid = false;
                size_t nameSize = 0;

                if (*position == 0)
                {
                    // An unnamed entry.
                    source.skip (1);
                    entry = &StateBuilder::appendEntry (list, emptyName);
                    previous = NameCache::noSlot;
                }
                else if (auto* slot = findName (position, previous, invalid, nameSize))
                {
                    if (! slot->writableName)
                        return fail (error, invalidVariableName);

                    previous = names.slotIndex (*slot);
                    source.skip (nameSize + 1);
                    // Only this list's next entry can move it: the entry stays where it is meanwhile.
                    entry = &StateBuilder::appendReservedEntry (list, slot->text);
                }
                else if (invalid)
                {
                    return fail (error, invalidText);
                }
                else
                {
                    // A name too long for the cache's words, or one that the data cannot hold.
                    const juce::String* name = nullptr;

                    if (! readVariableName (name))
                        return false;

                    entry = &StateBuilder::appendEntry (list, *name, StatePtr());
                    previous = NameCache::noSlot;
                }

                if (plainStatesAllowed && readPlainState (entry->value))
                    continue;

                if (! readNested (entry->value, depth + 1, openFrames))
                    return false;
            }

            return true;
        }

        bool readBuffer (State& target)
        {
            target.setType (State::Type::buffer);

            juce::int32 size = 0;

            if (! readInt32 (size))
                return fail (error, endExpectingValue);

            if (size < 0)
                return fail (error, "Unexpected negative buffer size: " + juce::String (size));

            if (size == 0)
                return true;

            if (source.isExhausted())
                return fail (error, endExpectingBuffer);

            auto& buffer = *target.getBuffer();
            const auto remaining = source.bytesRemaining();

            if (remaining >= 0)
            {
                // The stream knows its length: refuse a size it cannot hold before allocating.
                if ((juce::int64) size > remaining)
                    return fail (error, truncatedBuffer);

                auto* data = buffer.allocate ((juce::uint64) size);

                if (data == nullptr)
                    return fail (error, "Could not allocate a buffer of " + juce::String (size) + " bytes");

                if (! source.read (data, (size_t) size))
                    return fail (error, truncatedBuffer);

                shareIfLarge (buffer);
                return true;
            }

            // Unknown length: grow with the bytes that arrive.
            juce::uint64 received = 0;

            while (received < (juce::uint64) size)
            {
                const auto wanted = juce::jmin (bufferChunkSize, (juce::uint64) size - received);

                if (received + wanted > buffer.getSize())
                {
                    const auto newSize = juce::jmin ((juce::uint64) size,
                                                     juce::jmax (received + wanted, buffer.getSize() * 2));

                    if (buffer.setSize (newSize, false) == nullptr)
                        return fail (error, "Could not allocate a buffer of " + juce::String (size) + " bytes");
                }

                auto* destination = static_cast<char*> (buffer.getData()) + received;

                if (! source.read (destination, (size_t) wanted))
                    return fail (error, truncatedBuffer);

                received += wanted;
            }

            shareIfLarge (buffer);
            return true;
        }

        /** A large value's bytes become shared (they stay where they are): an object that loads them
            takes a share instead of a copy. Left owned when the holder cannot be had. */
        static void shareIfLarge (StateBuffer& buffer)
        {
            if (buffer.getSize() >= StateBuffer::minSharedSize)
                buffer.share();
        }
    };

    /** Runs read on a reader over the stream: straight from memory for a juce::MemoryInputStream
        (whose position then moves past the bytes used), through the stream's calls otherwise. */
    template <typename Function>
    static bool withReader (juce::InputStream& stream, juce::String& error, Function&& read)
    {
        if (auto* memory = dynamic_cast<juce::MemoryInputStream*> (&stream))
        {
            const auto* data = static_cast<const char*> (memory->getData());
            const auto size = (juce::int64) memory->getDataSize();
            const auto start = juce::jlimit ((juce::int64) 0, size, memory->getPosition());
            using MemoryReader = Reader<MemorySource>;
            MemoryReader reader { MemorySource (data + start, data + size), error,
                                  NameCache (MemoryReader::maxNameSlots, MemoryReader::nameIndexChanges),
                                  NameCache (MemoryReader::maxTextSlots, 0), {}, {}, {} };
            const bool ok = read (reader);
            memory->setPosition ((juce::int64) (reader.source.getPosition() - data));
            return ok;
        }

        using StreamReader = Reader<StreamSource>;
        StreamReader reader { StreamSource (stream), error,
                              NameCache (StreamReader::maxNameSlots, StreamReader::nameIndexChanges),
                              NameCache (StreamReader::maxTextSlots, 0), {}, {}, {} };
        return read (reader);
    }
};

//==============================================================================
StatePtr State::readBinary (juce::InputStream& stream, juce::String& error)
{
    return StateBinaryLimits::readBinary (stream, error, std::numeric_limits<juce::uint64>::max());
}

StatePtr StateBinaryLimits::readBinary (juce::InputStream& stream, juce::String& error, juce::uint64 maxValues)
{
    auto result = StateBuilder::adopt (new State());

    const bool ok = StateBinaryReader::withReader (stream, error, [&] (auto& reader)
    {
        reader.valuesLeft = reader.valueLimit = maxValues;
        return reader.readState (*result, 0, 0);
    });

    return ok ? result : StatePtr();
}

bool State::readNestedBinary (juce::InputStream& stream, StatePtr& result, juce::String& error)
{
    return readNestedBinary (stream, result, error, 0);
}

bool State::readNestedBinary (juce::InputStream& stream, StatePtr& result, juce::String& error, int depth)
{
    return StateBinaryReader::withReader (stream, error, [&] (auto& reader)
    {
        return reader.readNested (result, juce::jmax (0, depth), 0);
    });
}

bool ClassExpression::readBinary (juce::InputStream& stream, const ClassExpression*& result, juce::String& error)
{
    return readBinary (stream, result, error, 0);
}

bool ClassExpression::readBinary (juce::InputStream& stream, const ClassExpression*& result, juce::String& error, int depth)
{
    result = nullptr;

    return StateBinaryReader::withReader (stream, error, [&] (auto& reader)
    {
        return reader.readExpressionField (result, juce::jmax (0, depth), 0);
    });
}

} // namespace zek

