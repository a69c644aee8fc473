#pragma once

#include "Zek/Core/State.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zek
{

//==============================================================================
/**
    Writes the pretty State text: a State that fits in the 140-column line goes on one line, others
    are laid out one entry per line, indented by two spaces per level. Buffer bytes go to a side
    stream and are written in the text as "[offset size]". Used by one thread per writer.

    Every value is written so that the reader gives it back: a null owned child and a null variable
    value are written "void", reals through their short form (which falls back to an exact form when
    twelve decimals would lose digits). Native pointers ("0x...") and empty variable lists ("void")
    read back as void.
*/
class StateTextWriter
{
public:
    /** Both streams must outlive the writer. */
    StateTextWriter (juce::OutputStream& textStream, juce::OutputStream& sideStream);

    /** Hands what is still gathered to the text stream. */
    ~StateTextWriter();

    /** Writes one State (recursively). */
    void writeState (const State& state);
    /** Emits a pending line break and indentation, then the text. */
    void write (const juce::String& text);
    /** The width, in characters, of the State written on one line, counted until limit is reached
        (the result is then limit or more). Buffers are measured at the side stream's current position. */
    juce::uint64 measure (const State& state, juce::uint64 limit) const;

    /** True once a write to either stream has failed (the writer goes on, so the text stays whole
        where the other stream still works). */
    bool hasFailed() const noexcept     { return failed; }

    /** The width of the line within which a State is put on one line. */
    static constexpr juce::uint64 lineWidth = 140;

private:
    static constexpr size_t blockSize = 256 * 1024;

public:

private:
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
        size_t used = 0, capacity = 0;

        void grow (size_t needed)
        {
            const auto newCapacity = std::max (needed, 2 * capacity);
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
        size_t numBytes = 0, numCharacters = 0;
    };

    mutable std::unordered_map<const ClassExpression*, ExpressionText> expressionTexts;
    // The last one asked for: runs of States of one class find it without a lookup (map entries stay put).
    mutable const ClassExpression* lastExpression = nullptr;
    mutable const ExpressionText* lastExpressionText = nullptr;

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
    static constexpr size_t numNameWidths = 256;

    /** The bytes and characters of a name's text. */
    const NameWidth& getNameWidth (const char* text);
    /** Emits a pending line break and indentation, then a name of the tree. */
    void writeName (const juce::String& name);
    // Texts of values that are neither short nor held by the State (escaped strings, unusual reals),
    // made again for each such value.
    mutable std::string escapedText;
    mutable juce::String otherText;

    /** Asks for the memory that writing entry index of a list will read soon: the value State of the
        entry two ahead, and what the next entry's value points to (its entries, its text or its owned State). */
    static void prefetchAhead (const StateVariable* entries, int index, int numEntries) noexcept;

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

} // namespace zek
