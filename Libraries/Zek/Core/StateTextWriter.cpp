#include "Zek/Core/StateTextWriter.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/MemoryChecks.h"
#include "Zek/Core/StateArena.h"
#include "Zek/Core/StateCodecSupport.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace zek
{

namespace
{
    // A null owned child or variable value is written as the void State it stands for, so that the
    // text reads back (the reader has no syntax for "nothing").
    const State& orVoid (const State* state) noexcept
    {
        static const State voidState;
        return state != nullptr ? *state : voidState;
    }

    juce::uint64 numDecimalDigits (juce::uint64 value) noexcept
    {
        juce::uint64 digits = 1;

        while (value >= 10)
        {
            value /= 10;
            ++digits;
        }

        return digits;
    }

    /** Lower-case hexadecimal digits without leading zeros; returns their count (at most 16). Up to
        16 bytes of out may be written. */
    size_t formatHex (juce::uint64 value, char* out) noexcept
    {
        const auto count = value == 0 ? (size_t) 1 : (size_t) (67 - codec::countLeadingZeros (value)) / 4;

       #if defined (__SSE2__)
        // All sixteen digits at once: the nibbles spread over bytes, most significant first, then
        // turned into characters; the last count of them are the text.
        const auto bytes = _mm_cvtsi64_si128 ((long long) codec::byteSwap (value));
        const auto fifteen = _mm_set1_epi8 (0x0f);
        const auto nibbles = _mm_unpacklo_epi8 (_mm_and_si128 (_mm_srli_epi16 (bytes, 4), fifteen), _mm_and_si128 (bytes, fifteen));
        const auto letters = _mm_and_si128 (_mm_cmpgt_epi8 (nibbles, _mm_set1_epi8 (9)), _mm_set1_epi8 ('a' - '0' - 10));
        char digits[48] = {};
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (digits + 16), _mm_add_epi8 (_mm_add_epi8 (nibbles, _mm_set1_epi8 ('0')), letters));
        std::memcpy (out, digits + 32 - count, 16);
       #else
        for (auto i = count; i > 0; --i, value >>= 4)
            out[i - 1] = "0123456789abcdef"[value & 15];
       #endif

        return count;
    }

    // Versions are written as their low 32 bits read as a signed number (the reader takes the sign).
    size_t formatVersionDigits (juce::int64 version, char* out) noexcept
    {
        const auto low = (juce::int32) (juce::uint32) (juce::uint64) version;
        return (size_t) (std::to_chars (out, out + 16, low).ptr - out);
    }

    bool sameBits (double a, double b) noexcept
    {
        return std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    constexpr bool scanBySixteen = ! memoryAccessesAreChecked;

    /** What the writer needs to know of a text before writing it. */
    struct TextCounts
    {
        size_t numBytes = 0, numCharacters = 0, numEscapes = 0;
    };

    /** The number of bits set in a 16-bit mask (without relying on a popcount instruction). */
    forcedinline size_t countBits16 (unsigned x) noexcept
    {
        x = x - ((x >> 1) & 0x5555u);
        x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
        x = (x + (x >> 4)) & 0x0f0fu;
        return (size_t) ((x + (x >> 8)) & 0x1fu);
    }

    /** Counts the bytes of a text up to its terminator, its characters (UTF-8 lead bytes) and the
        double quotes and backslashes that its short form escapes. */
    TextCounts countText (const char* text) noexcept
    {
        TextCounts counts;

       #if defined (__SSE2__)
        if constexpr (scanBySixteen)
        {
            // Sixteen bytes at a time, from aligned addresses: an aligned block never crosses a page,
            // so the bytes read past the terminator are never outside mapped memory (they are not
            // looked at). Off under the sanitizers, which see such reads as overflows.
            const auto misalignment = (unsigned) (reinterpret_cast<std::uintptr_t> (text) & 15);
            const auto* block = reinterpret_cast<const __m128i*> (text - misalignment);
            unsigned wanted = 0xffffu << misalignment;
            size_t numContinuations = 0;
            const auto zero = _mm_setzero_si128();
            const auto quote = _mm_set1_epi8 ('"'), backslash = _mm_set1_epi8 ('\\');
            const auto topBits = _mm_set1_epi8 ((char) 0xc0), continuation = _mm_set1_epi8 ((char) 0x80);

            for (;; ++block, wanted = 0xffffu)
            {
                const auto bytes = _mm_load_si128 (block);
                const auto ends = (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (bytes, zero)) & wanted;

                if (ends != 0)
                    wanted &= (ends & (0u - ends)) - 1;     // the bytes before the terminator

                const auto continuations = (unsigned) _mm_movemask_epi8 (_mm_cmpeq_epi8 (_mm_and_si128 (bytes, topBits), continuation)) & wanted;
                const auto escapes = (unsigned) _mm_movemask_epi8 (_mm_or_si128 (_mm_cmpeq_epi8 (bytes, quote),
                                                                                 _mm_cmpeq_epi8 (bytes, backslash))) & wanted;

                // Most texts are plain ASCII without quotes: the counts are then skipped.
                if (continuations != 0)
                    numContinuations += countBits16 (continuations);

                if (escapes != 0)
                    counts.numEscapes += countBits16 (escapes);

                if (ends != 0)
                {
                    counts.numBytes = (size_t) (reinterpret_cast<const char*> (block) + codec::countTrailingZeros ((juce::uint32) ends) - text);
                    break;
                }
            }

            counts.numCharacters = counts.numBytes - numContinuations;
            return counts;
        }
       #endif

        for (; text[counts.numBytes] != 0; ++counts.numBytes)
        {
            const auto c = (unsigned char) text[counts.numBytes];
            counts.numCharacters += (c & 0xc0) != 0x80 ? 1 : 0;
            counts.numEscapes += (c == '\\' || c == '"') ? 1 : 0;
        }

        return counts;
    }

    constexpr char digitPairs[] = "0001020304050607080910111213141516171819"
                                  "2021222324252627282930313233343536373839"
                                  "4041424344454647484950515253545556575859"
                                  "6061626364656667686970717273747576777879"
                                  "8081828384858687888990919293949596979899";

    /** Writes the last 2 * numPairs decimal digits of value, leading zeros included. */
    forcedinline void formatDigitPairs (juce::uint64 value, char* out, int numPairs) noexcept
    {
        for (int i = numPairs - 1; i >= 0; --i)
        {
            std::memcpy (out + 2 * i, digitPairs + 2 * (value % 100), 2);
            value /= 100;
        }
    }

    /** The decimal digits of value without leading zeros; returns their count. Up to 20 bytes of out
        may be written. */
    forcedinline size_t formatUnsigned (juce::uint64 value, char* out) noexcept
    {
        char digits[40] = {};
        auto* start = digits + 20;

        for (; value >= 100; value /= 100)
        {
            start -= 2;
            std::memcpy (start, digitPairs + 2 * (value % 100), 2);
        }

        if (value >= 10)
        {
            start -= 2;
            std::memcpy (start, digitPairs + 2 * value, 2);
        }
        else
        {
            *--start = (char) ('0' + value);
        }

        // A copy of a fixed size stays inline; the bytes after the digits are overwritten by the caller.
        std::memcpy (out, start, 20);
        return (size_t) (digits + 20 - start);
    }

    enum class TwelveDecimals { made, noneReadsBack, notHandled };

    /** The twelve-decimal text of a real from its bits, with integer arithmetic: N / 10^12, where N is
        x * 10^12 rounded to the nearest integer (ties to even), exactly as a correctly rounded
        formatter makes it. From 8192 on, two neighbouring doubles are more than 1e-12 apart, so that
        text is less than half of one of those steps from x and always reads back. Below 8192 it reads
        back when N / 10^12, computed in double (N and 10^12 are exact there, and a division is
        correctly rounded like a reader's conversion), is x; then it is the only twelve-decimal text
        that does. Reals from 2^64 / 10^12 on, and subnormals, are not handled here. */
    TwelveDecimals formatTwelveDecimals (double x, char* out, size_t& size) noexcept
    {
        juce::uint64 bits = 0;
        std::memcpy (&bits, &x, sizeof (bits));
        const auto biasedExponent = (int) ((bits >> 52) & 0x7ff);
        const auto fraction = bits & ((juce::uint64 { 1 } << 52) - 1);
        juce::uint64 n = 0;

        if (biasedExponent == 0)
        {
            if (fraction != 0)
                return TwelveDecimals::notHandled;
        }
        else
        {
            // x = mantissa / 2^shift
            const auto shift = 1075 - biasedExponent;

            if (shift <= 0)
                return TwelveDecimals::notHandled;

            if (shift > 100)
                return TwelveDecimals::noneReadsBack;     // below 1e-14: no multiple of 1e-12 reads back

           #if defined (__SIZEOF_INT128__)
            const auto mantissa = fraction | (juce::uint64 { 1 } << 52);
            using Wide = unsigned __int128;
            const auto product = (Wide) mantissa * 1000000000000ULL;
            auto quotient = product >> shift;
            const auto rest = product - (quotient << shift);
            const auto half = (Wide) 1 << (shift - 1);

            if (rest > half || (rest == half && (quotient & 1) != 0))
                ++quotient;

            if ((quotient >> 64) != 0)
                return TwelveDecimals::notHandled;

            n = (juce::uint64) quotient;

            if (biasedExponent < 1023 + 13 && (double) n / 1.0e12 != std::abs (x))     // below 8192
                return TwelveDecimals::noneReadsBack;
           #else
            return TwelveDecimals::notHandled;
           #endif
        }

        auto* end = out;

        if ((bits >> 63) != 0)
            *end++ = '-';

        end += formatUnsigned (n / 1000000000000ULL, end);
        *end++ = '.';
        formatDigitPairs (n % 1000000000000ULL, end, 6);
        size = (size_t) (end + 12 - out);
        return TwelveDecimals::made;
    }

    /** The short form of most reals, made without streams: twelve fixed decimals when they read back
        exactly. Values whose text the 48-character cut could reach, and values that twelve decimals
        do not hold, are left to State::toShortString, which knows what to write for them. Both make
        the same correctly rounded text, so the result does not depend on which path was taken. */
    bool formatFixedReal (double x, char* out, size_t capacity, size_t& size) noexcept
    {
        if (! (std::abs (x) < 1.0e15))     // NaN fails this test too
            return false;

        if (capacity >= 40)
        {
            switch (formatTwelveDecimals (x, out, size))
            {
                case TwelveDecimals::made:              return true;
                case TwelveDecimals::noneReadsBack:     return false;
                case TwelveDecimals::notHandled:        break;
            }
        }

        // Below 8192 two neighbouring doubles are less than 1e-12 apart, so at most one number with
        // twelve decimals reads back as x, and it is then the one nearest to x: the twelve decimals
        // are the shortest text that reads back, padded with zeros. The shortest text needs no
        // check, and when it has more than twelve decimals, no twelve-decimal text reads back.
        if (std::abs (x) < 8192.0 && capacity >= 40)
        {
            const auto shortest = std::to_chars (out, out + capacity, x, std::chars_format::fixed);

            if (shortest.ec == std::errc())
            {
                auto* end = shortest.ptr;
                auto* point = static_cast<char*> (std::memchr (out, '.', (size_t) (end - out)));

                if (point == nullptr)
                {
                    point = end;
                    *end++ = '.';
                }

                const auto numDecimals = (size_t) (end - point - 1);

                if (numDecimals > 12)
                    return false;

                std::memset (end, '0', 12 - numDecimals);
                size = (size_t) (end + (12 - numDecimals) - out);
                return true;
            }
        }

        const auto written = std::to_chars (out, out + capacity, x, std::chars_format::fixed, 12);

        if (written.ec != std::errc())
            return false;

        double back = 0.0;
        const auto read = std::from_chars (out, written.ptr, back);

        if (read.ec != std::errc() || read.ptr != written.ptr || ! sameBits (back, x))
            return false;

        size = (size_t) (written.ptr - out);
        return true;
    }

    juce::String nativePointerText (const State& state)
    {
        return "0x" + juce::String::toHexString ((juce::int64) reinterpret_cast<std::uintptr_t> (state.getNativePointer()));
    }

    /** Collects the text of toText, and makes it at its size in one copy (a memory stream grows by at
        most a megabyte at a time, and memory that doubles copies a large text again as it grows). The
        text waits in chunks of the States' pool, which a text made again finds already made. */
    class TextCollector : public juce::OutputStream
    {
    public:
        void flush() override                           {}
        bool setPosition (juce::int64) override         { return false; }
        juce::int64 getPosition() override              { return (juce::int64) chunks.getNumBytes(); }

        bool write (const void* data, size_t numBytes) override
        {
            if (chunks.append (data, numBytes))
                return true;

            outOfMemory = true;
            return false;
        }

        /** True once the system had no memory left for a part of the text. */
        bool ranOutOfMemory() const noexcept    { return outOfMemory; }

        juce::String toString() const
        {
            juce::String text;
            const auto numBytes = chunks.getNumBytes();

            if (numBytes == 0)
                return text;

            // A text of the final size, filled in place: a text hands out its own memory for writing
            // through its character pointer, and ends at the terminator written last.
            text.preallocateBytes (numBytes);
            auto* out = text.getCharPointer().getAddress();
            chunks.copyTo (out);
            out[numBytes] = 0;
            return text;
        }

    private:
        StateArena::TextChunks chunks;
        bool outOfMemory = false;
    };

    /** Counts the bytes written to it and keeps none: toText drops the buffer bytes but still needs
        the offsets that a real side stream would give. */
    class CountingOutputStream : public juce::OutputStream
    {
    public:
        void flush() override                           {}
        bool setPosition (juce::int64) override         { return false; }
        juce::int64 getPosition() override              { return position; }

        bool write (const void*, size_t numBytes) override
        {
            position += (juce::int64) numBytes;
            return true;
        }

    private:
        juce::int64 position = 0;
    };
}

//==============================================================================
/** Everything the writer keeps: its streams, the text gathered, and the caches of class texts,
    name widths and what one-line tries learnt. */
struct StateTextWriter::Implementation
{
    Implementation (juce::OutputStream& textStream, juce::OutputStream& sideStream);
    ~Implementation();

    void writeState (const State& state);
    void write (const juce::String& text);
    juce::uint64 measure (const State& state, juce::uint64 limit) const;
    bool hasFailed() const noexcept     { return failed; }

    static constexpr size_t blockSize = 256 * 1024;

    juce::OutputStream& textStream;
    juce::OutputStream& sideStream;
    juce::uint64 indent = 0;
    juce::uint64 column = 0;
    // How many of the States being written (the current one and those around it) go on one line.
    int numOnOneLine = 0;
    bool pendingNewline = false;
    bool failed = false;

    /** Bytes gathered in memory that grows by doubling, appended with plain copies. */
    class TextBlock
    {
    public:
        bool empty() const noexcept             { return used == 0; }
        size_t size() const noexcept            { return used; }
        const char* data() const noexcept       { return storage.get(); }
        void clear() noexcept                   { used = 0; }
        void resize (size_t newSize) noexcept   { jassert (newSize <= used); used = newSize; }

        void reserve (size_t numBytes)
        {
            if (numBytes > capacity)
                grow (numBytes);
        }

        void append (const char* bytes, size_t numBytes)
        {
            if (numBytes == 0)
                return;

            if (capacity - used < numBytes)
                grow (used + numBytes);

            copySmall (storage.get() + used, bytes, numBytes);
            used += numBytes;
        }

        void append (size_t count, char c)
        {
            if (count == 0)
                return;

            if (capacity - used < count)
                grow (used + count);

            std::memset (storage.get() + used, c, count);
            used += count;
        }

        void push_back (char c)
        {
            if (used == capacity)
                grow (used + 1);

            storage[used++] = c;
        }

        /** Appends the first numBytes (at most 64) of the 64 bytes at bytes, with one copy of all 64. */
        void appendFromBlock64 (const char* bytes, size_t numBytes)
        {
            jassert (numBytes <= 64);

            if (capacity - used < 64)
                grow (used + 64);

            std::memcpy (storage.get() + used, bytes, 64);
            used += numBytes;
        }

    private:
        std::unique_ptr<char[]> storage;

        // Most pieces are a few bytes long: copies of fixed sizes stay inline, where a call to
        // memcpy would cost more than the copy.
        static void copySmall (char* to, const char* from, size_t numBytes) noexcept
        {
            if (numBytes > 16 && numBytes <= 64)
            {
                std::memcpy (to, from, 16);

                if (numBytes > 32)
                {
                    std::memcpy (to + 16, from + 16, 16);
                    std::memcpy (to + numBytes - 32, from + numBytes - 32, 16);
                }

                std::memcpy (to + numBytes - 16, from + numBytes - 16, 16);
            }
            else if (numBytes >= 8 && numBytes <= 16)
            {
                std::memcpy (to, from, 8);
                std::memcpy (to + numBytes - 8, from + numBytes - 8, 8);
            }
            else if (numBytes >= 4 && numBytes < 8)
            {
                std::memcpy (to, from, 4);
                std::memcpy (to + numBytes - 4, from + numBytes - 4, 4);
            }
            else if (numBytes < 4)
            {
                to[0] = from[0];
                to[numBytes / 2] = from[numBytes / 2];
                to[numBytes - 1] = from[numBytes - 1];
            }
            else
            {
                std::memcpy (to, from, numBytes);
            }
        }
        // A writer's first text takes a little memory, not a whole block: most texts are short.
        static constexpr size_t minimumCapacity = 1024;
        size_t used = 0, capacity = 0;

        void grow (size_t needed)
        {
            const auto newCapacity = std::max ({ needed, 2 * capacity, minimumCapacity });
            std::unique_ptr<char[]> larger (new char[newCapacity]);

            if (used > 0)
                std::memcpy (larger.get(), storage.get(), used);

            storage = std::move (larger);
            capacity = newCapacity;
        }
    };

    // The text is gathered here and handed to the stream in large blocks (and at the end of each
    // public call), so that the stream sees a few calls rather than one per piece.
    TextBlock pending;

    // Class expressions are interned and immutable: the text of each is made once per writer.
    struct ExpressionText
    {
        juce::String text;
        const char* bytes = nullptr;
        size_t numBytes = 0, numCharacters = 0;
    };

    mutable std::unordered_map<const ClassExpression*, ExpressionText> expressionTexts;
    // The texts met last, by the expression's address, in front of the map (map entries stay put):
    // a document's classes are few, and most States have one.
    struct ExpressionSlot
    {
        const ClassExpression* expression = nullptr;
        const ExpressionText* text = nullptr;
    };

    static constexpr int expressionSlotBits = 8;
    mutable ExpressionSlot expressionSlots[1 << expressionSlotBits];

    struct Piece;

    // The widths of names: a document shares each name's text among its entries, so the counts are
    // kept by the text's address, in a small table that each writeState starts afresh (the tree may
    // change between two calls).
    struct NameWidth
    {
        const char* text = nullptr;
        size_t numBytes = 0, numCharacters = 0;
    };

    std::unique_ptr<NameWidth[]> nameWidths;
    static constexpr int nameWidthBits = 10;
    static constexpr size_t numNameWidths = (size_t) 1 << nameWidthBits;

    /** The bytes and characters of a name's text. */
    const NameWidth& getNameWidth (const char* text);
    /** Emits a pending line break and indentation, then a name of the tree. */
    void writeName (const juce::String& name);
    // Texts of values that are neither short nor held by the State (escaped strings, unusual reals),
    // made again for each such value.
    mutable std::string escapedText;
    mutable juce::String otherText;

    bool isOnOneLine() const noexcept   { return numOnOneLine > 0; }
    const ExpressionText& getExpressionText (const ClassExpression& expression) const;
    /** The short text of a value written in one piece (every type but lists, owned pointers, native
        pointers and buffers). */
    void getValueText (const State& state, Piece& piece) const;
    void markNewlineUnlessOnOneLine() noexcept;
    void emitPendingNewline();
    /** Writes UTF-8 bytes that make numCharacters characters. */
    void writeBytes (const char* utf8, size_t numBytes, size_t numCharacters);
    void writeAscii (const char* text);
    void writeVariables (const State& state);
    void writeBuffer (const State& state);
    void writeStateInLayout (const State& state);

    // Where a one-line try that failed put what it learnt, and the cursor to go back to afterwards.
    struct FailedTry
    {
        size_t knownBase = 0, knownTextBase = 0, outerCursor = 0, outerEnd = 0;
        bool learnt = false;
    };

    /** writeStateInLayout for a State that does not start on a line that an outer State keeps:
        writes it on one line when a try that went past it made its text, or when a try here fits
        (true). Otherwise sets fits when its measure fits all the same (a State whose text is made
        only as it is written), and fills failed with what the try learnt. */
    bool writeKnownOrOnOneLine (const State& state, bool& fits, FailedTry& failed);
    /** The class expression, uid and version in front of a value. */
    void writeHeader (const State& state);
    /** The value of a State, its lists and owned States laid out one entry per line where needed. */
    void writeValueInLayout (const State& state);
    void writeText (const juce::String& text);
    void flushText();
    /** Appends the one-line text of state to the gathered text (a State that fits is written from it,
        so no value is formatted twice) and adds its measure to width (as measure
        counts it) and its characters to numCharacters, stopping once width reaches limit. False when
        it stops there, or for a State whose one-line text cannot be made ahead of writing (buffers take
        the side stream's position as they are written; native pointers are measured as 10). */
    bool renderOneLine (const State& state, juce::uint64 limit, juce::uint64& width, juce::uint64& numCharacters);
    /** renderOneLine for a State nested in the one being tried, which leaves what it learns in known. */
    bool renderNested (const State& state, juce::uint64 limit, juce::uint64& width, juce::uint64& numCharacters);

    // What a one-line try that failed learnt about the States it went through, so that the layout that
    // follows neither formats a value again nor tries again a State that cannot fit: for each State
    // that it finished, its text (kept in knownText) and width; for each that it left unfinished, the
    // width reached, a lower bound of its own. Kept in the order in which the layout meets the States
    // and read with a cursor; what a try learnt is dropped once the State that it tried is written.
    struct Known
    {
        const State* state;
        size_t offset, numBytes;
        juce::uint64 numCharacters, width;
        bool finished;
    };

    std::vector<Known> known;
    TextBlock knownText;
    // The entries that may be read (those before knownEnd were learnt by tries that are over), and the next one.
    size_t knownCursor = 0, knownEnd = 0;

    /** The entry for state when it is the next one to read (it is then taken), else null. */
    const Known* takeKnown (const State& state) noexcept
    {
        if (knownCursor < knownEnd && known[knownCursor].state == &state)
            return &known[knownCursor++];

        return nullptr;
    }
};

//==============================================================================
/** The text of a value written in one piece: short texts in the buffer, the bytes of a string State
    that needs no escapes (to be quoted), other texts in the writer (valid until the next value). Not
    copyable: data may point into the piece itself. */
struct StateTextWriter::Implementation::Piece
{
    Piece() = default;

    char buffer[64];
    const char* data = nullptr;
    size_t numBytes = 0, numCharacters = 0;
    bool quoted = false;

    void setAscii (const char* ascii, size_t size) noexcept
    {
        data = ascii;
        numBytes = numCharacters = size;
    }

    JUCE_DECLARE_NON_COPYABLE (Piece)
};

//==============================================================================
StateTextWriter::Implementation::Implementation (juce::OutputStream& text, juce::OutputStream& side)
    : textStream (text), sideStream (side)
{
}

StateTextWriter::Implementation::~Implementation()
{
    flushText();
}

void StateTextWriter::Implementation::flushText()
{
    if (! pending.empty() && ! textStream.write (pending.data(), pending.size()))
        failed = true;

    pending.clear();
}

void StateTextWriter::Implementation::markNewlineUnlessOnOneLine() noexcept
{
    if (! isOnOneLine())
        pendingNewline = true;
}

void StateTextWriter::Implementation::emitPendingNewline()
{
    if (! pendingNewline)
        return;

    pendingNewline = false;
    const auto numSpaces = (size_t) (2 * indent);

    // The line break and the usual indentations in one copy.
    static constexpr char lineStart[64] = "\n                                                              ";
    static_assert (sizeof (lineStart) == 64);

    if (numSpaces < sizeof (lineStart) - 1)
    {
        pending.appendFromBlock64 (lineStart, numSpaces + 1);
    }
    else
    {
        pending.push_back ('\n');
        pending.append (numSpaces, ' ');
    }

    column = numSpaces;
}

forcedinline void StateTextWriter::Implementation::writeBytes (const char* utf8, size_t numBytes, size_t numCharacters)
{
    emitPendingNewline();
    pending.append (utf8, numBytes);
    column += numCharacters;

    if (pending.size() >= blockSize)
        flushText();
}

forcedinline void StateTextWriter::Implementation::writeAscii (const char* text)
{
    const auto size = std::strlen (text);
    writeBytes (text, size, size);
}

void StateTextWriter::Implementation::write (const juce::String& text)
{
    writeText (text);
    flushText();
}

void StateTextWriter::Implementation::writeText (const juce::String& text)
{
    // Bytes and characters counted in one pass (characters as UTF-8 lead bytes).
    const auto* bytes = text.getCharPointer().getAddress();
    const auto counts = countText (bytes);
    writeBytes (bytes, counts.numBytes, counts.numCharacters);
}

forcedinline const StateTextWriter::Implementation::NameWidth& StateTextWriter::Implementation::getNameWidth (const char* text)
{
    if (nameWidths == nullptr)
        nameWidths.reset (new NameWidth[numNameWidths]);

    auto& slot = nameWidths[codec::fibonacciSlot ((juce::uint64) reinterpret_cast<std::uintptr_t> (text), nameWidthBits)];

    if (slot.text != text)
    {
        const auto counts = countText (text);
        slot.text = text;
        slot.numBytes = counts.numBytes;
        slot.numCharacters = counts.numCharacters;
    }

    return slot;
}

void StateTextWriter::Implementation::writeName (const juce::String& name)
{
    const auto* text = name.getCharPointer().getAddress();
    const auto& width = getNameWidth (text);
    writeBytes (text, width.numBytes, width.numCharacters);
}

const StateTextWriter::Implementation::ExpressionText& StateTextWriter::Implementation::getExpressionText (const ClassExpression& expression) const
{
    auto& slot = expressionSlots[codec::fibonacciSlot ((juce::uint64) reinterpret_cast<std::uintptr_t> (&expression), expressionSlotBits)];

    if (slot.expression == &expression)
        return *slot.text;

    auto found = expressionTexts.find (&expression);

    if (found == expressionTexts.end())
    {
        ExpressionText made;
        made.text = expression.toString();
        made.bytes = made.text.getCharPointer().getAddress();
        made.numBytes = made.text.getNumBytesAsUTF8();
        made.numCharacters = (size_t) made.text.length();
        found = expressionTexts.emplace (&expression, std::move (made)).first;
    }

    slot = { &expression, &found->second };
    return found->second;
}

void StateTextWriter::Implementation::getValueText (const State& state, Piece& piece) const
{
    switch (state.getType())
    {
        case State::Type::boolean:
            if (state.getBoolean())
                piece.setAscii ("true", 4);
            else
                piece.setAscii ("false", 5);
            return;

        case State::Type::integer:
            piece.setAscii (piece.buffer, (size_t) (std::to_chars (piece.buffer, piece.buffer + sizeof (piece.buffer),
                                                                   state.getInteger()).ptr - piece.buffer));
            return;

        case State::Type::real:
        {
            size_t size = 0;

            if (formatFixedReal (state.getReal(), piece.buffer, sizeof (piece.buffer), size))
                piece.setAscii (piece.buffer, size);
            else
            {
                otherText = state.toShortString (1);
                piece.data = otherText.getCharPointer().getAddress();
                piece.numBytes = otherText.getNumBytesAsUTF8();
                piece.numCharacters = (size_t) otherText.length();
            }

            return;
        }

        case State::Type::string:
        {
            // The short form: the text in double quotes, with a backslash before every backslash and
            // every double quote. Characters are counted as UTF-8 lead bytes.
            const auto* bytes = state.getStringUTF8();
            const auto counts = countText (bytes);
            const auto numBytes = counts.numBytes, numEscapes = counts.numEscapes, numCharacters = counts.numCharacters;

            if (numEscapes == 0)
            {
                piece.data = bytes;
                piece.numBytes = numBytes;
                piece.quoted = true;
            }
            else
            {
                // Runs between escaped bytes are copied whole.
                escapedText.resize (numBytes + numEscapes + 2);
                auto* out = escapedText.data();
                *out++ = '"';

                for (size_t i = 0; i < numBytes;)
                {
                    auto run = i;

                    while (run < numBytes && bytes[run] != '\\' && bytes[run] != '"')
                        ++run;

                    std::memcpy (out, bytes + i, run - i);
                    out += run - i;

                    if (run < numBytes)
                    {
                        *out++ = '\\';
                        *out++ = bytes[run++];
                    }

                    i = run;
                }

                *out = '"';
                piece.data = escapedText.data();
                piece.numBytes = escapedText.size();
            }

            piece.numCharacters = numCharacters + numEscapes + 2;
            return;
        }

        case State::Type::weakPointer:
            if (state.getWeakPointer() == 0)
            {
                piece.setAscii ("-> nil", 6);
            }
            else
            {
                std::memcpy (piece.buffer, "-> @", 4);
                piece.setAscii (piece.buffer, 4 + formatHex (state.getWeakPointer(), piece.buffer + 4));
            }
            return;

        case State::Type::classExpression:
            // A class-expression value without an expression holds no class: it reads back as void.
            if (auto* expression = state.getClassExpressionValue())
            {
                const auto& text = getExpressionText (*expression);
                piece.data = text.bytes;
                piece.numBytes = text.numBytes;
                piece.numCharacters = text.numCharacters;
            }
            else
                piece.setAscii ("void", 4);
            return;

        case State::Type::voidType:
        case State::Type::ownedPointer:
        case State::Type::variables:
        case State::Type::nativePointer:
        case State::Type::buffer:
        default:
            piece.setAscii ("void", 4);
            return;
    }
}

//==============================================================================
void StateTextWriter::Implementation::writeState (const State& state)
{
    if (nameWidths != nullptr)
        std::fill (nameWidths.get(), nameWidths.get() + numNameWidths, NameWidth());

    writeStateInLayout (state);
    jassert (known.empty() && knownText.empty());
    flushText();
}

void StateTextWriter::Implementation::writeStateInLayout (const State& state)
{
    // A State with neither a list nor an owned child below it is written alike on one line or not:
    // no one-line decision is made for it, and its text is taken from a try that made it.
    if (state.getType() != State::Type::variables && state.getType() != State::Type::ownedPointer)
    {
        if (! isOnOneLine())
        {
            if (const auto* found = takeKnown (state); found != nullptr && found->finished)
            {
                emitPendingNewline();
                pending.append (knownText.data() + found->offset, found->numBytes);
                column += found->numCharacters;

                if (pending.size() >= blockSize)
                    flushText();

                return;
            }
        }

        writeHeader (state);
        writeValueInLayout (state);
        return;
    }

    bool oneLine = true;
    FailedTry failed;

    if (! isOnOneLine())
    {
        oneLine = false;

        if (writeKnownOrOnOneLine (state, oneLine, failed))
            return;
    }

    numOnOneLine += oneLine ? 1 : 0;
    writeHeader (state);
    writeValueInLayout (state);
    numOnOneLine -= oneLine ? 1 : 0;

    if (failed.learnt)
    {
        known.resize (failed.knownBase);
        knownText.resize (failed.knownTextBase);
        knownCursor = failed.outerCursor;
        knownEnd = failed.outerEnd;
    }
}

bool StateTextWriter::Implementation::writeKnownOrOnOneLine (const State& state, bool& fits, FailedTry& failed)
{
    const auto start = column == 0 ? 2 * indent : column;
    const auto* found = takeKnown (state);

    if (found != nullptr && found->finished)
    {
        // Its one-line text was made by a try that went past it: written from there when it fits here.
        if (start < lineWidth && found->width < lineWidth - start)
        {
            emitPendingNewline();
            pending.append (knownText.data() + found->offset, found->numBytes);
            column += found->numCharacters;

            if (pending.size() >= blockSize)
                flushText();

            return true;
        }
    }
    // A State that a try left unfinished at least as wide as the room here is not tried again.
    else if (start < lineWidth && (found == nullptr || found->width < lineWidth - start))
    {
        // The one-line text is made in place, after the line break that its first write would
        // make: kept when the State fits, taken back (line break included) when it does not.
        const auto mark = pending.size();
        const auto hadPendingNewline = pendingNewline;
        const auto previousColumn = column;
        emitPendingNewline();

        const auto textStart = pending.size();
        failed.knownBase = known.size();
        juce::uint64 width = 0, numCharacters = 0;

        if (renderOneLine (state, lineWidth - start, width, numCharacters))
        {
            known.resize (failed.knownBase);
            column += numCharacters;

            if (pending.size() >= blockSize)
                flushText();

            return true;
        }

        // What the try made is kept aside for the layout below, which reads it before anything
        // learnt earlier (that is for the States after this one).
        failed.knownTextBase = knownText.size();
        knownText.append (pending.data() + textStart, pending.size() - textStart);

        for (auto i = failed.knownBase; i < known.size(); ++i)
            known[i].offset = known[i].offset - textStart + failed.knownTextBase;

        failed.outerCursor = knownCursor;
        failed.outerEnd = knownEnd;
        knownCursor = failed.knownBase;
        knownEnd = known.size();
        failed.learnt = true;

        pending.resize (mark);
        pendingNewline = hadPendingNewline;
        column = previousColumn;

        // Stopped at the limit, or a State whose text is made only as it is written: measured.
        fits = width < lineWidth - start && measure (state, lineWidth - start) < lineWidth - start;
    }

    return false;
}

void StateTextWriter::Implementation::writeHeader (const State& state)
{
    if (auto* expression = state.getClassExpression())
    {
        writeAscii ("'");
        const auto& text = getExpressionText (*expression);
        writeBytes (text.bytes, text.numBytes, text.numCharacters);
        writeAscii (" ");
    }

    if (state.uid != 0)
    {
        char text[64] = { '@' };
        const auto size = 1 + formatHex (state.uid, text + 1);
        text[size] = ' ';
        writeBytes (text, size + 1, size + 1);
    }

    if (state.getVersion() != 0)
    {
        char text[64] = { '#' };
        const auto size = 1 + formatVersionDigits (state.getVersion(), text + 1);
        text[size] = ' ';
        writeBytes (text, size + 1, size + 1);
    }
}

void StateTextWriter::Implementation::writeValueInLayout (const State& state)
{
    switch (state.getType())
    {
        case State::Type::ownedPointer:
            writeAscii ("=> ");
            writeStateInLayout (orVoid (state.getOwnedStatePointer()));
            break;

        case State::Type::variables:
            if (state.getNumVariables() > 0)
                writeVariables (state);
            else
                writeAscii ("void");
            break;

        case State::Type::nativePointer:
            writeText (nativePointerText (state));
            break;

        case State::Type::buffer:
            writeBuffer (state);
            break;

        case State::Type::voidType:
        case State::Type::boolean:
        case State::Type::integer:
        case State::Type::real:
        case State::Type::string:
        case State::Type::weakPointer:
        case State::Type::classExpression:
        default:
        {
            Piece piece;
            getValueText (state, piece);

            if (piece.quoted)
            {
                writeBytes ("\"", 1, 1);
                writeBytes (piece.data, piece.numBytes, piece.numCharacters - 2);
                writeBytes ("\"", 1, 1);
            }
            else
            {
                writeBytes (piece.data, piece.numBytes, piece.numCharacters);
            }

            break;
        }
    }
}

void StateTextWriter::Implementation::writeVariables (const State& state)
{
    markNewlineUnlessOnOneLine();
    writeAscii ("{");
    markNewlineUnlessOnOneLine();
    ++indent;

    const auto numVariables = state.getNumVariables();
    const auto* entries = state.getVariableEntries();

    for (int i = 0; i < numVariables; ++i)
    {
        const auto& name = entries[i].name;

        if (name.isNotEmpty())
        {
            writeName (name);
            writeBytes (" = ", 3, 3);
        }

        writeStateInLayout (orVoid (entries[i].value.get()));

        if (i + 1 < numVariables)
            writeAscii (", ");

        markNewlineUnlessOnOneLine();
    }

    --indent;
    markNewlineUnlessOnOneLine();
    writeAscii ("}");
}

void StateTextWriter::Implementation::writeBuffer (const State& state)
{
    auto* buffer = state.getBuffer();
    const auto size = buffer != nullptr ? buffer->getSize() : 0;

    writeText ("[" + juce::String (sideStream.getPosition()) + " " + juce::String ((juce::int64) size) + "]");

    if (size > 0 && ! sideStream.write (buffer->getData(), (size_t) size))
        failed = true;
}

//==============================================================================
bool StateTextWriter::Implementation::renderOneLine (const State& state, juce::uint64 limit, juce::uint64& width, juce::uint64& numCharacters)
{
    auto add = [&] (const char* bytes, size_t numBytes, size_t characters, size_t measured)
    {
        pending.append (bytes, numBytes);
        numCharacters += characters;
        width += measured;
        return width < limit;
    };

    // The header is made whole even past the limit (the checks of the value's pieces stop there), so
    // that a value written in one piece is always made whole.
    if (auto* expression = state.getClassExpression())
    {
        const auto& text = getExpressionText (*expression);
        const auto length = text.numCharacters;
        pending.push_back ('\'');
        add (text.bytes, text.numBytes, length + 2, length + 2);
        pending.push_back (' ');
    }

    if (state.uid != 0)
    {
        char text[64] = { '@' };
        const auto size = 1 + formatHex (state.uid, text + 1);
        text[size] = ' ';
        add (text, size + 1, size + 1, size + 1);
    }

    if (state.getVersion() != 0)
    {
        char text[64] = { '#' };
        const auto size = 1 + formatVersionDigits (state.getVersion(), text + 1);
        text[size] = ' ';
        add (text, size + 1, size + 1, size + 1);
    }

    switch (state.getType())
    {
        case State::Type::ownedPointer:
            return add ("=> ", 3, 3, 3) && renderNested (orVoid (state.getOwnedStatePointer()), limit, width, numCharacters);

        case State::Type::variables:
        {
            const auto numVariables = state.getNumVariables();

            if (numVariables == 0)
                return add ("void", 4, 4, 2);     // measured as "{}", as existing files were laid out

            if (! add ("{", 1, 1, 1))
                return false;

            const auto* entries = state.getVariableEntries();

            for (int i = 0; i < numVariables; ++i)
            {
                const auto& name = entries[i].name;

                if (name.isNotEmpty())
                {
                    const auto* bytes = name.getCharPointer().getAddress();
                    const auto& counts = getNameWidth (bytes);

                    if (! add (bytes, counts.numBytes, counts.numCharacters, counts.numCharacters) || ! add (" = ", 3, 3, 3))
                        return false;
                }

                if (! renderNested (orVoid (entries[i].value.get()), limit, width, numCharacters))
                    return false;

                if (i + 1 < numVariables && ! add (", ", 2, 2, 2))
                    return false;
            }

            return add ("}", 1, 1, 1);
        }

        case State::Type::nativePointer:
        case State::Type::buffer:
            return false;

        case State::Type::voidType:
        case State::Type::boolean:
        case State::Type::integer:
        case State::Type::real:
        case State::Type::string:
        case State::Type::weakPointer:
        case State::Type::classExpression:
        {
            Piece piece;
            getValueText (state, piece);

            if (piece.quoted)
            {
                pending.push_back ('"');
                pending.append (piece.data, piece.numBytes);
                pending.push_back ('"');
                numCharacters += piece.numCharacters;
                width += piece.numCharacters;
                return width < limit;
            }

            return add (piece.data, piece.numBytes, piece.numCharacters, piece.numCharacters);
        }

        default:
            return width < limit;
    }
}

bool StateTextWriter::Implementation::renderNested (const State& state, juce::uint64 limit, juce::uint64& width, juce::uint64& numCharacters)
{
    if (const auto* found = takeKnown (state))
    {
        const auto entry = *found;     // known may grow below

        if (entry.finished)
        {
            known.push_back ({ &state, pending.size(), entry.numBytes, entry.numCharacters, entry.width, true });
            pending.append (knownText.data() + entry.offset, entry.numBytes);
            numCharacters += entry.numCharacters;
            width += entry.width;
            return width < limit;
        }

        if (entry.width >= limit - width)
        {
            known.push_back ({ &state, 0, 0, 0, entry.width, false });
            width += entry.width;
            return false;
        }
    }

    const auto mark = known.size();
    const auto offset = pending.size();
    const auto startWidth = width, startCharacters = numCharacters;

    if (renderOneLine (state, limit, width, numCharacters))
    {
        known.resize (mark);
        known.push_back ({ &state, offset, pending.size() - offset, numCharacters - startCharacters, width - startWidth, true });
        return true;
    }

    // A value written in one piece is whole even when it crosses the limit.
    const auto type = state.getType();
    const bool whole = type < State::Type::ownedPointer || type == State::Type::classExpression;
    known.insert (known.begin() + (std::ptrdiff_t) mark,
                  { &state, offset, pending.size() - offset, numCharacters - startCharacters, width - startWidth, whole });
    return false;
}

juce::uint64 StateTextWriter::Implementation::measure (const State& state, juce::uint64 limit) const
{
    juce::uint64 sum = 0;

    if (auto* expression = state.getClassExpression())
    {
        sum += (juce::uint64) getExpressionText (*expression).numCharacters + 2;

        if (sum >= limit)
            return sum;
    }

    char digits[20];

    if (state.uid != 0)
    {
        sum += formatHex (state.uid, digits) + 2;

        if (sum >= limit)
            return sum;
    }

    if (state.getVersion() != 0)
    {
        sum += formatVersionDigits (state.getVersion(), digits) + 2;

        if (sum >= limit)
            return sum;
    }

    switch (state.getType())
    {
        case State::Type::ownedPointer:
            sum += 3;
            return sum >= limit ? sum : sum + measure (orVoid (state.getOwnedStatePointer()), limit - sum);

        case State::Type::variables:
        {
            const auto numVariables = state.getNumVariables();

            if (numVariables == 0)
                return sum + 2;     // counted as "{}" although written "void", as existing files were laid out

            sum += 1;

            for (int i = 0; i < numVariables; ++i)
            {
                if (sum >= limit)
                    return sum;

                const auto& name = state.getVariableName (i);

                if (name.isNotEmpty())
                {
                    sum += (juce::uint64) name.length() + 3;

                    if (sum >= limit)
                        return sum;
                }

                sum += measure (orVoid (state.getVariableValuePointer (i)), limit - sum);

                if (i + 1 < numVariables)
                    sum += 2;
            }

            return sum >= limit ? sum : sum + 1;
        }

        case State::Type::nativePointer:
            return sum + 10;

        case State::Type::buffer:
        {
            auto* buffer = state.getBuffer();
            const auto size = buffer != nullptr ? buffer->getSize() : 0;
            const auto position = (juce::uint64) juce::jmax ((juce::int64) 0, sideStream.getPosition());
            return sum + numDecimalDigits (position) + numDecimalDigits (size) + 3;
        }

        case State::Type::voidType:
        case State::Type::boolean:
        case State::Type::integer:
        case State::Type::real:
        case State::Type::string:
        case State::Type::weakPointer:
        case State::Type::classExpression:
        {
            Piece piece;
            getValueText (state, piece);
            return sum + piece.numCharacters;
        }

        default:
            return sum;
    }
}

//==============================================================================
StateTextWriter::StateTextWriter (juce::OutputStream& text, juce::OutputStream& side)
    : impl (std::make_unique<Implementation> (text, side))
{
}

StateTextWriter::~StateTextWriter() = default;

void StateTextWriter::writeState (const State& state)                                  { impl->writeState (state); }
void StateTextWriter::write (const juce::String& text)                                  { impl->write (text); }
juce::uint64 StateTextWriter::measure (const State& state, juce::uint64 limit) const    { return impl->measure (state, limit); }
bool StateTextWriter::hasFailed() const noexcept                                        { return impl->hasFailed(); }

//==============================================================================
bool State::writeToTextStreams (juce::OutputStream& textStream, juce::OutputStream& sideStream) const
{
    StateTextWriter writer (textStream, sideStream);
    writer.writeState (*this);
    const bool newlineWritten = textStream.writeByte ('\n');
    return newlineWritten && ! writer.hasFailed();
}

juce::String State::toText() const
{
    TextCollector text;
    CountingOutputStream side;
    writeToTextStreams (text, side);

    // A text that lost a part for want of memory is no text: the failure is the one that any other
    // allocation of the text reports.
    if (text.ranOutOfMemory())
        throw std::bad_alloc();

    return text.toString();
}

} // namespace zek
