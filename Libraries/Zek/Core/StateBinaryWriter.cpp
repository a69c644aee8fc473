// The writer of the binary syntax of States (StateBinaryFormat.h). It gathers its bytes in a plain
// buffer that goes to the stream in large blocks, and refuses what the reader could not read back.

#include "Zek/Core/State.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/StateBinaryFormat.h"
#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Core/Utf8Validation.h"

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zek
{

//==============================================================================
/** The writer of the binary syntax: States and class expressions, gathered in a Writer. */
struct StateBinaryWriter : StateBinaryFormat
{
    //==============================================================================
    /** Gathers the written bytes in a block of its own and hands them to the stream block by block.
        A failed write is remembered: nothing more reaches the stream, and the write reports false
        at the end. A State's fixed-size fields are stored through a cursor into room reserved once
        for all of them, and names already checked are copied from the writer's own copy of their
        bytes as one fixed-size block. */
    class Writer
    {
    public:
        /** Room for what a State writes before and after a class field that is absent: the 2 bytes
            of the header, the 0 of the absent field, the uid, version and change count (18 bytes at
            most) and a fixed-size value (9 bytes at most). */
        static constexpr size_t maxFixedBytes = 32;
        /** Names shorter than this are kept with their zero in the table of checked names, and
            copied from there as one block of this size. */
        static constexpr size_t inlineNameBytes = 32;

        struct CheckedName
        {
            const char* text = nullptr;
            size_t size = 0;
            /** The bytes and their zero when size < inlineNameBytes; zeros after them. */
            char bytes[inlineNameBytes];
        };

        explicit Writer (juce::OutputStream& s) : stream (s), sharedOutput (dynamic_cast<SharedBytesOutput*> (&s)) {}

        /** The bytes of a buffer value: handed over uncopied when they are shared and large, and the
            stream takes shared bytes; else copied as put does. */
        void putBuffer (const StateBuffer& buffer)
        {
            if (sharedOutput == nullptr || ! buffer.isShared() || buffer.getSize() < StateBuffer::minSharedSize)
            {
                put (buffer.getData(), (size_t) buffer.getSize());
                return;
            }

            flush();

            if (! failed)
                failed = ! sharedOutput->writeShared (buffer);
        }

        /** Room for numBytes (at most blockSize) at the returned cursor: the bytes stored there are
            taken by commit (cursor past them). */
        forcedinline char* reserve (size_t numBytes)
        {
            if (blockSize - used < numBytes)
                flush();

            return block + used;
        }

        forcedinline void commit (const char* cursor) noexcept     { used = (size_t) (cursor - block); }

        void putByte (juce::uint8 byte)
        {
            *reserve (1) = (char) byte;
            ++used;
        }

        void put (const void* data, size_t numBytes)
        {
            if (blockSize - used < numBytes)
            {
                flush();

                if (numBytes > blockSize)
                {
                    if (! failed)
                        failed = ! stream.write (data, numBytes);

                    return;
                }
            }

            std::memcpy (block + used, data, numBytes);
            used += numBytes;
        }

        static forcedinline char* store16 (char* cursor, juce::uint16 v) noexcept
        {
            v = juce::ByteOrder::swapIfBigEndian (v);
            std::memcpy (cursor, &v, 2);
            return cursor + 2;
        }

        static forcedinline char* store32 (char* cursor, juce::uint32 v) noexcept
        {
            v = juce::ByteOrder::swapIfBigEndian (v);
            std::memcpy (cursor, &v, 4);
            return cursor + 4;
        }

        static forcedinline char* store64 (char* cursor, juce::uint64 v) noexcept
        {
            v = juce::ByteOrder::swapIfBigEndian (v);
            std::memcpy (cursor, &v, 8);
            return cursor + 8;
        }

        /** The entry of the table of checked names that holds the name at raw, or null. */
        forcedinline const CheckedName* findCheckedName (const char* raw) noexcept
        {
            const auto* pair = checkedNamePairOf (raw);
            return pair[0].text == raw ? pair : pair[1].text == raw ? pair + 1 : nullptr;
        }

        /** A name (a variable name, a class name): the UTF-8 bytes and the terminating zero; false for
            a name that is not well formed (the reader would refuse it). Names are shared by many
            States (the readers make them so), and are checked once. */
        bool putName (const char* raw)
        {
            if (const auto* checked = findCheckedName (raw))
            {
                put (raw, checked->size + 1);
                return true;
            }

            const auto size = std::strlen (raw);

            if (! utf8::isWellFormed (raw, size))
                return false;

            // The name checked last in its pair takes the first slot, and the older of the two goes.
            auto* pair = checkedNamePairOf (raw);
            pair[1] = pair[0];
            auto& slot = pair[0];
            slot.text = raw;
            slot.size = size;

            if (size < inlineNameBytes)
            {
                std::memcpy (slot.bytes, raw, size + 1);
                std::memset (slot.bytes + size + 1, 0, inlineNameBytes - size - 1);
            }

            put (raw, size + 1);
            return true;
        }

        bool putName (const juce::String& name)         { return putName (name.getCharPointer().getAddress()); }

        /** A text value, as putName writes a name; texts are checked once by the address of their
            bytes too, in a table of their own, so that a document's many texts used once do not push
            out its names. */
        bool putText (const char* raw)
        {
            auto& checked = checkedTexts[codec::fibonacciSlot (reinterpret_cast<std::uintptr_t> (raw), 6)];

            if (checked.text != raw)
            {
                const auto size = std::strlen (raw);

                if (! utf8::isWellFormed (raw, size))
                    return false;

                checked = { raw, size };
            }

            put (raw, checked.size + 1);
            return true;
        }

        /** False once a write has failed. */
        bool spill() const noexcept                         { return ! failed; }

        bool flush()
        {
            if (! failed && used > 0)
                failed = ! stream.write (block, used);

            used = 0;
            return ! failed;
        }

        /** The field of an expression when this writer has written it before and kept its bytes;
            null otherwise. */
        forcedinline const std::string* findWrittenExpressionBytes (const ClassExpression* expression)
        {
            auto* entry = findExpressionEntry (expression);
            return entry != nullptr && ! entry->bytes.empty() ? &entry->bytes : nullptr;
        }

        /** The bytes of class expressions already written by this writer: an expression is immutable,
            so its field is the same every time. */
        std::string* findExpressionBytes (const ClassExpression* expression)
        {
            if (auto* entry = findExpressionEntry (expression))
                return &entry->bytes;

            auto* set = expressionSetOf (expression);

            // The entry used least lately gives way.
            auto* oldest = set;

            for (size_t i = 1; i < expressionWays; ++i)
                if (set[i].lastUse < oldest->lastUse)
                    oldest = set + i;

            auto& slot = *oldest;
            slot.expression = expression;
            slot.bytes.clear();
            slot.lastUse = clock;
            return &slot.bytes;
        }

        /** The most bytes of a known class field that writeState copies together with the room
            for the fields after it (more than a block holds cannot be reserved). */
        static constexpr size_t maxCopiedExpressionBytes = 1024;

        size_t getNumBytesWritten() const noexcept          { return used; }
        const char* getBlock() const noexcept               { return block; }

    private:
        static constexpr size_t blockSize = 16 * 1024, numCheckedTexts = 64 /* the top six bits of a hash */,
                                numCheckedNamePairBits = 8, numExpressionSetBits = 6, expressionWays = 4,
                                numExpressionSlots = expressionWays << numExpressionSetBits;

        // Two-way, by a hash of the address, as the expressions below: a document's variable and class
        // names (a hundred and fifty in one of eight levels) must not take turns in one slot, where each
        // turn measures and checks the name again. With 128 slots of one way, writing such a document
        // took about a quarter longer.
        forcedinline CheckedName* checkedNamePairOf (const char* raw) noexcept
        {
            return checkedNames + 2 * codec::fibonacciSlot (reinterpret_cast<std::uintptr_t> (raw), numCheckedNamePairBits);
        }

        struct ExpressionBytes
        {
            const ClassExpression* expression = nullptr;
            std::string bytes;
            juce::uint64 lastUse = 0;
        };

        // Four-way, by a hash of the address: interned expressions sit wherever the heap put them, and
        // those that a document uses all the time must not take turns in one set, where each turn
        // writes the field anew through a writer of its own. With two ways, three of a few dozen
        // classes shared a pair in about one layout of the heap in three, and writing such a document
        // took a third longer than in the others.
        forcedinline ExpressionBytes* expressionSetOf (const ClassExpression* expression) noexcept
        {
            return expressionBytes + expressionWays * codec::fibonacciSlot (reinterpret_cast<std::uintptr_t> (expression),
                                                                               numExpressionSetBits);
        }

        /** The entry of an expression in its set, marked as used now; null when it has none. */
        forcedinline ExpressionBytes* findExpressionEntry (const ClassExpression* expression) noexcept
        {
            auto* set = expressionSetOf (expression);
            ++clock;

            for (size_t i = 0; i < expressionWays; ++i)
            {
                if (set[i].expression == expression)
                {
                    set[i].lastUse = clock;
                    return set + i;
                }
            }

            return nullptr;
        }

        juce::uint64 clock = 0;

        juce::OutputStream& stream;
        SharedBytesOutput* const sharedOutput;
        char block[blockSize];
        size_t used = 0;
        bool failed = false;
        struct CheckedText
        {
            const char* text = nullptr;
            size_t size = 0;
        };

        CheckedName checkedNames[(size_t) 2 << numCheckedNamePairBits];
        CheckedText checkedTexts[numCheckedTexts];
        ExpressionBytes expressionBytes[numExpressionSlots];
    };

    /** A class-expression field, from the bytes written for it before when there are some. */
    static bool writeExpressionField (const ClassExpression* expression, Writer& out)
    {
        if (expression == nullptr)
        {
            out.putByte (0);
            return true;
        }

        auto* known = out.findExpressionBytes (expression);

        if (! known->empty())
        {
            out.put (known->data(), known->size());
            return out.spill();
        }

        // Written into a writer of its own, kept, then copied: most documents use a few classes.
        struct Collector : juce::OutputStream
        {
            std::string& bytes;
            explicit Collector (std::string& b) : bytes (b) {}
            void flush() override {}
            bool setPosition (juce::int64) override     { return false; }
            juce::int64 getPosition() override          { return (juce::int64) bytes.size(); }
            bool write (const void* data, size_t n) override { bytes.append (static_cast<const char*> (data), n); return true; }
        };

        std::string bytes;
        Collector collector (bytes);
        auto ownWriter = std::make_unique<Writer> (collector);

        if (! writeExpression (expression, *ownWriter) || ! ownWriter->flush())
            return false;

        out.put (bytes.data(), bytes.size());

        if (bytes.size() <= 4096)
            *out.findExpressionBytes (expression) = std::move (bytes);

        return out.spill();
    }

    static bool writeExpression (const ClassExpression* expression, Writer& out)
    {
        // A qualified chain A:b:c is the field of c holding the field of b holding the field of A, each
        // followed by an empty parameters field: written from the outside in, then the closing bytes.
        size_t numQualifiedSteps = 0;

        for (;;)
        {
            if (expression == nullptr || expression->getKind() == ClassExpression::Kind::none)
            {
                out.putByte (0);
                break;
            }

            out.putByte (1);
            out.putByte ((juce::uint8) expression->getKind());

            if (! out.putName (expression->getName()))
                return false;

            if (expression->getKind() == ClassExpression::Kind::qualified)
            {
                ++numQualifiedSteps;
                expression = expression->getQualifier();

                if (! out.spill())
                    return false;

                continue;
            }

            out.putByte (0);

            if (expression->getKind() == ClassExpression::Kind::templateInstance)
            {
                if (! writeNested (expression->getParameters().get(), out))
                    return false;
            }
            else
            {
                out.putByte (0);
            }

            break;
        }

        for (size_t i = 0; i < numQualifiedSteps; ++i)
            out.putByte (0);

        return out.spill();
    }

    static bool writeNested (const State* state, Writer& out)
    {
        auto* cursor = out.reserve (1 + Writer::maxFixedBytes);
        *cursor++ = state != nullptr ? 1 : 0;

        if (state == nullptr)
        {
            out.commit (cursor);
            return true;
        }

        return writeStateAt (*state, out, cursor);
    }

    static bool writeState (const State& state, Writer& out)
    {
        return writeStateAt (state, out, out.reserve (Writer::maxFixedBytes));
    }

    /** How far ahead of each State the writer asks for memory. */
    static constexpr std::uintptr_t streamAheadBytes = 4096;

    /** Writes the class field of a State at a cursor; returns the cursor after it, with room for
        Writer::maxFixedBytes, or null when the expression cannot be written. */
    static char* writeClassFieldAt (const ClassExpression& expression, Writer& out, char* cursor)
    {
        out.commit (cursor);

        // Usually one of the few classes of the document, written before: copied with the room for
        // the fields after it.
        const auto* known = out.findWrittenExpressionBytes (&expression);

        if (known != nullptr && known->size() <= Writer::maxCopiedExpressionBytes)
        {
            cursor = out.reserve (known->size() + Writer::maxFixedBytes);
            std::memcpy (cursor, known->data(), known->size());
            return cursor + known->size();
        }

        if (! writeExpressionField (&expression, out))
            return nullptr;

        return out.reserve (Writer::maxFixedBytes);
    }

    /** Writes a State at a cursor with room for Writer::maxFixedBytes. */
    static bool writeStateAt (const State& state, Writer& out, char* cursor)
    {
        // A tree that a reader made sits in memory much in the order of this walk, its States, lists
        // and texts a page or two at a time: asking for the memory a page ahead of each State has it
        // streamed in before the walk gets there. Anywhere else the request costs one instruction (a
        // prefetch never faults).
        codec::prefetch (reinterpret_cast<const void*> (reinterpret_cast<std::uintptr_t> (&state) + streamAheadBytes));

        const auto type = state.getType();
        const auto uid = state.uid;
        const auto version = state.getVersion();
        const auto numChanges = state.getNumChanges();
        const bool hasUid = uid != 0, hasVersion = version != 0, hasNumChanges = numChanges != -1;

        cursor = Writer::store16 (cursor, (juce::uint16) (formatVersion | ((int) type << typeShift)
                                                           | (hasUid ? uidBit : 0) | (hasVersion ? versionBit : 0)
                                                           | (hasNumChanges ? numChangesBit : 0)));

        if (state.getClassExpression() == nullptr)
            *cursor++ = 0;
        else if ((cursor = writeClassFieldAt (*state.getClassExpression(), out, cursor)) == nullptr)
            return false;

        // Each optional field is stored whether present or not, and passed only when present.
        Writer::store64 (cursor, uid);
        cursor += hasUid ? 8 : 0;
        Writer::store16 (cursor, (juce::uint16) (version & 0xffff));
        cursor += hasVersion ? 2 : 0;
        Writer::store64 (cursor, (juce::uint64) numChanges);
        cursor += hasNumChanges ? 8 : 0;

        return writeValueAt (state, out, cursor);
    }

    /** Writes the value of a State at a cursor with room for Writer::maxFixedBytes, after its header. */
    static bool writeValueAt (const State& state, Writer& out, char* cursor)
    {
        switch (state.getType())
        {
            case State::Type::voidType:        break;
            case State::Type::boolean:         *cursor++ = state.getBoolean() ? 1 : 0; break;
            case State::Type::integer:         cursor = Writer::store64 (cursor, (juce::uint64) state.getInteger()); break;
            case State::Type::weakPointer:     cursor = Writer::store64 (cursor, state.getWeakPointer()); break;

            case State::Type::real:
            {
                const auto real = state.getReal();
                juce::uint64 bits;
                std::memcpy (&bits, &real, sizeof (bits));
                cursor = Writer::store64 (cursor, bits);
                break;
            }

            case State::Type::string:
                out.commit (cursor);
                return out.putText (state.getStringUTF8());

            case State::Type::ownedPointer:
                out.commit (cursor);
                return writeNested (state.getOwnedStatePointer(), out);

            case State::Type::variables:
            {
                const auto numEntries = (size_t) state.getNumVariables();

                // The count is a signed 32-bit field: a larger list cannot be written truthfully.
                if (numEntries > (size_t) std::numeric_limits<juce::int32>::max())
                    return false;

                out.commit (Writer::store32 (cursor, (juce::uint32) numEntries));
                return writeEntries (state.getVariableEntries(), numEntries, out);
            }

            case State::Type::classExpression:
                // A value without an expression is the single 0 byte of "no expression".
                out.commit (cursor);
                return writeExpressionField (state.getClassExpressionValue(), out);

            case State::Type::nativePointer:
                cursor = Writer::store64 (cursor, (juce::uint64) reinterpret_cast<std::uintptr_t> (state.getNativePointer()));
                break;

            case State::Type::buffer:
            {
                const auto& buffer = *state.getBuffer();
                const auto size = buffer.getSize();

                if (size > (juce::uint64) std::numeric_limits<juce::int32>::max())
                    return false;

                out.commit (Writer::store32 (cursor, (juce::uint32) size));

                if (size > 0)
                    out.putBuffer (buffer);

                return out.spill();
            }

            default:
                return false;
        }

        out.commit (cursor);
        return true;
    }

    /** The entries of a variables State: each name, then its value as a nested State field. A name
        checked before is copied from the writer's table with the room for the field that follows it. */
    static bool writeEntries (const StateVariable* entries, size_t numEntries, Writer& out)
    {
        for (size_t i = 0; i < numEntries; ++i)
        {
            const auto* name = entries[i].name.getCharPointer().getAddress();
            const auto* checked = out.findCheckedName (name);
            char* cursor;

            if (checked != nullptr && checked->size < Writer::inlineNameBytes)
            {
                cursor = out.reserve (Writer::inlineNameBytes + 1 + Writer::maxFixedBytes);
                std::memcpy (cursor, checked->bytes, Writer::inlineNameBytes);
                cursor += checked->size + 1;
            }
            else
            {
                if (! out.putName (name))
                    return false;

                cursor = out.reserve (1 + Writer::maxFixedBytes);
            }

            const auto* child = entries[i].value.get();

            if (child == nullptr)
            {
                *cursor++ = 0;
                out.commit (cursor);
                continue;
            }

            *cursor++ = 1;

            if (! writeStateAt (*child, out, cursor))
                return false;
        }

        return out.spill();
    }
};

//==============================================================================
bool State::writeNestedBinary (const State* state, juce::OutputStream& stream)
{
    StateBinaryWriter::Writer out (stream);
    return StateBinaryWriter::writeNested (state, out) && out.flush();
}

bool State::writeBinary (juce::OutputStream& stream) const
{
    StateBinaryWriter::Writer out (stream);
    return StateBinaryWriter::writeState (*this, out) && out.flush();
}

bool ClassExpression::writeBinary (const ClassExpression* expression, juce::OutputStream& stream)
{
    StateBinaryWriter::Writer out (stream);
    return StateBinaryWriter::writeExpression (expression, out) && out.flush();
}

} // namespace zek
