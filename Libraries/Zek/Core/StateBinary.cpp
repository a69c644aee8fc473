// The binary syntax of States: a 16-bit header, a class-expression field, the optional uid, version
// and change count, then the value. Every number is little-endian.
//
// The reader takes its bytes from the network and from files, so it trusts nothing it reads: every
// field is checked against the bytes that actually arrived (JUCE's readInt and friends return 0 at
// the end of a stream, which would turn a truncated message into zeros), counts and sizes are checked
// before anything is allocated, and nesting is capped.

#include "Zek/Core/State.h"

#include "Zek/Core/ClassExpression.h"

#include <cstring>
#include <limits>

namespace zek
{

namespace
{
    constexpr int formatVersion = 1;
    constexpr juce::uint16 formatVersionMask = 0x003f;
    constexpr juce::uint16 uidBit = 0x0400;
    constexpr juce::uint16 versionBit = 0x0800;
    constexpr juce::uint16 numChangesBit = 0x1000;
    constexpr int typeShift = 6;
    constexpr juce::uint16 typeMask = 0x000f;

    // The depth of the State being read on this thread (-1 when none). Class-expression fields call
    // back into readNestedBinary for their parameters; taking the depth from here keeps counting
    // across those trips, so States nested through class expressions are capped like any others.
    thread_local int depthBeingRead = -1;

    struct DepthBeingRead
    {
        explicit DepthBeingRead (int depth) noexcept : previous (depthBeingRead)   { depthBeingRead = depth; }
        ~DepthBeingRead()                                                          { depthBeingRead = previous; }

        const int previous;
    };

    // The most a buffer grows by at a time when the stream cannot say how many bytes remain.
    constexpr juce::uint64 bufferChunkSize = 64 * 1024;

    //==============================================================================
    bool readBytes (juce::InputStream& stream, void* destination, int numBytes)
    {
        return stream.read (destination, numBytes) == numBytes;
    }

    bool readUint8 (juce::InputStream& stream, juce::uint8& result)
    {
        return readBytes (stream, &result, 1);
    }

    bool readUint16 (juce::InputStream& stream, juce::uint16& result)
    {
        juce::uint8 bytes[2];

        if (! readBytes (stream, bytes, 2))
            return false;

        result = juce::ByteOrder::littleEndianShort (bytes);
        return true;
    }

    bool readInt32 (juce::InputStream& stream, juce::int32& result)
    {
        juce::uint8 bytes[4];

        if (! readBytes (stream, bytes, 4))
            return false;

        result = (juce::int32) juce::ByteOrder::littleEndianInt (bytes);
        return true;
    }

    bool readUint64 (juce::InputStream& stream, juce::uint64& result)
    {
        juce::uint8 bytes[8];

        if (! readBytes (stream, bytes, 8))
            return false;

        result = juce::ByteOrder::littleEndianInt64 (bytes);
        return true;
    }

    enum class TextRead { ok, truncated, invalid };

    // A zero-terminated UTF-8 text. The text grows with the bytes that arrive, never by a length
    // announced beforehand. A text that is not valid UTF-8 is refused: JUCE's strings hold valid
    // UTF-8 only, and the writer never produces anything else.
    TextRead readZeroTerminatedString (juce::InputStream& stream, juce::String& result)
    {
        std::string bytes;

        for (;;)
        {
            char c;

            if (stream.read (&c, 1) != 1)
                return TextRead::truncated;

            if (c == 0)
                break;

            bytes.push_back (c);
        }

        if (! juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size()))
            return TextRead::invalid;

        result = juce::String::fromUTF8 (bytes.c_str(), (int) bytes.size());

        // Overlong forms pass JUCE's check but are written back shorter (which loses the terminator
        // of a string field): only the shortest form of each character is accepted.
        if (result.getNumBytesAsUTF8() != bytes.size())
            return TextRead::invalid;

        return TextRead::ok;
    }

    // The class-expression field keeps the bytes of its names as they came; a name that is not valid
    // UTF-8 would be written back as other bytes, so such a State is refused like a string would be.
    bool hasValidNames (const ClassExpression* expression)
    {
        for (int guard = 0; expression != nullptr && guard <= State::maxNestingDepth; ++guard)
        {
            const auto& name = expression->getName();
            const auto* raw = name.toRawUTF8();
            const auto numBytes = std::strlen (raw);

            if (! juce::CharPointer_UTF8::isValidString (raw, (int) numBytes) || name.getNumBytesAsUTF8() != numBytes)
                return false;

            expression = expression->getQualifier();
        }

        return true;
    }

    // The number of bytes the stream still holds, or -1 when it cannot tell.
    juce::int64 bytesRemaining (juce::InputStream& stream)
    {
        const auto remaining = stream.getNumBytesRemaining();
        return remaining >= 0 ? remaining : -1;
    }

    bool fail (juce::String& error, const juce::String& message)
    {
        error = message;
        return false;
    }

    const char* const endExpectingState       = "Unexpected end of stream, expected State";
    const char* const endExpectingUid         = "Unexpected end of stream, expected unique identifier";
    const char* const endExpectingVersion     = "Unexpected end of stream, expected version Number";
    const char* const endExpectingNumChanges  = "Unexpected end of stream, expected numChanges";
    const char* const endExpectingValue       = "Unexpected end of stream, expected State value";
    const char* const endExpectingName        = "Unexpected end of stream, expected variable name";
    const char* const endExpectingBuffer      = "Unexpected end of stream, expected buffer";
    const char* const truncatedBuffer         = "Unexpected end of stream, truncated buffer";
    const char* const truncatedString         = "Unexpected end of stream, truncated string";
    const char* const invalidText             = "Unexpected text that is not valid UTF-8";
    const char* const unexpectedType          = "Unexpected type of State";
    const char* const emptyClassExpression    = "Unexpected empty class expression";
}

//==============================================================================
bool State::writeNestedBinary (const State* state, juce::OutputStream& stream)
{
    if (! stream.writeByte (state != nullptr ? 1 : 0))
        return false;

    return state == nullptr || state->writeBinary (stream);
}

bool State::writeBinary (juce::OutputStream& stream) const
{
    auto header = (juce::uint16) (formatVersion | ((int) type << typeShift));

    if (uid != 0)           header |= uidBit;
    if (version != 0)       header |= versionBit;
    if (numChanges != -1)   header |= numChangesBit;

    if (! stream.writeShort ((short) header))
        return false;

    if (! ClassExpression::writeBinary (classExpression, stream))
        return false;

    if (uid != 0 && ! stream.writeInt64 ((juce::int64) uid))
        return false;

    if (version != 0 && ! stream.writeShort ((short) (juce::int16) (version & 0xffff)))
        return false;

    if (numChanges != -1 && ! stream.writeInt64 (numChanges))
        return false;

    switch (type)
    {
        case Type::voidType:        return true;
        case Type::boolean:         return stream.writeByte (value.boolean ? 1 : 0);
        case Type::integer:         return stream.writeInt64 (value.integer);
        case Type::real:            return stream.writeDouble (value.real);
        case Type::string:          return stream.writeString (*value.string);
        case Type::weakPointer:     return stream.writeInt64 ((juce::int64) value.uid);
        case Type::ownedPointer:    return writeNestedBinary (value.owned->get(), stream);

        case Type::variables:
        {
            const auto& list = *value.variables;

            // The count is a signed 32-bit field: a larger list cannot be written truthfully.
            if (list.size() > (size_t) std::numeric_limits<juce::int32>::max())
                return false;

            if (! stream.writeInt ((int) list.size()))
                return false;

            for (const auto& entry : list)
                if (! stream.writeString (entry.name) || ! writeNestedBinary (entry.value.get(), stream))
                    return false;

            return true;
        }

        case Type::classExpression:
            // The field would be the single 0 byte of "no expression", which the reader refuses.
            if (value.expression == nullptr)
                return false;

            return ClassExpression::writeBinary (value.expression, stream);

        case Type::nativePointer:
            return stream.writeInt64 ((juce::int64) reinterpret_cast<std::uintptr_t> (value.pointer));

        case Type::buffer:
        {
            const auto size = value.buffer->getSize();

            if (size > (juce::uint64) std::numeric_limits<juce::int32>::max())
                return false;

            if (! stream.writeInt ((int) size))
                return false;

            return size == 0 || stream.write (value.buffer->getData(), (size_t) size);
        }

        default:
            return false;
    }
}

//==============================================================================
StatePtr State::readBinary (juce::InputStream& stream, juce::String& error)
{
    StatePtr result (new State());

    if (! result->readBinaryFields (stream, error, depthBeingRead + 1))
        return {};

    return result;
}

bool State::readNestedBinary (juce::InputStream& stream, StatePtr& result, juce::String& error)
{
    return readNestedBinary (stream, result, error, depthBeingRead + 1);
}

bool State::readNestedBinary (juce::InputStream& stream, StatePtr& result, juce::String& error, int depth)
{
    depth = juce::jmax (depth, depthBeingRead + 1);

    if (depth > maxNestingDepth)
        return fail (error, "States nested deeper than " + juce::String (maxNestingDepth) + " levels");

    juce::uint8 present = 0;

    if (stream.isExhausted() || ! readUint8 (stream, present))
        return fail (error, endExpectingState);

    if (present == 0)
    {
        result.reset();
        return true;
    }

    if (stream.isExhausted())
        return fail (error, endExpectingState);

    result = StatePtr (new State());
    return result->readBinaryFields (stream, error, depth);
}

bool State::readBinaryFields (juce::InputStream& stream, juce::String& error, int depth)
{
    const DepthBeingRead depthGuard (depth);
    juce::uint16 header = 0;

    if (stream.isExhausted() || ! readUint16 (stream, header))
        return fail (error, endExpectingState);

    if ((header & formatVersionMask) != formatVersion)
        return fail (error, "Unexpected binary stream version: " + juce::String (header & formatVersionMask));

    const ClassExpression* expression = nullptr;
    const auto classFieldStart = stream.getPosition();

    if (! ClassExpression::readBinary (stream, expression, error, depth))
        return false;

    // A field longer than the single 0 byte of "no expression" that still gives none (a template
    // without parameters, a qualified name without qualifier) is malformed, not an absent class.
    if (expression == nullptr && stream.getPosition() - classFieldStart > 1)
        return fail (error, emptyClassExpression);

    if (! hasValidNames (expression))
        return fail (error, invalidText);

    setClassExpression (expression);

    uid = 0;

    if ((header & uidBit) != 0 && (stream.isExhausted() || ! readUint64 (stream, uid)))
        return fail (error, endExpectingUid);

    version = 0;

    if ((header & versionBit) != 0)
    {
        juce::uint16 low = 0;

        if (stream.isExhausted() || ! readUint16 (stream, low))
            return fail (error, endExpectingVersion);

        version = (juce::int16) low;
    }

    numChanges = -1;

    if ((header & numChangesBit) != 0)
    {
        juce::uint64 count = 0;

        if (stream.isExhausted() || ! readUint64 (stream, count))
            return fail (error, endExpectingNumChanges);

        numChanges = (juce::int64) count;
    }

    const auto typeCode = (header >> typeShift) & typeMask;

    if (typeCode != 0 && stream.isExhausted())
        return fail (error, endExpectingValue);

    switch (typeCode)
    {
        case (int) Type::voidType:
            setVoid();
            return true;

        case (int) Type::boolean:
        {
            juce::uint8 byte = 0;

            if (! readUint8 (stream, byte))
                return fail (error, endExpectingValue);

            setBoolean (byte != 0);
            return true;
        }

        case (int) Type::integer:
        case (int) Type::weakPointer:
        case (int) Type::real:
        case (int) Type::nativePointer:
        {
            juce::uint64 bits = 0;

            if (! readUint64 (stream, bits))
                return fail (error, endExpectingValue);

            if (typeCode == (int) Type::integer)
                setInteger ((juce::int64) bits);
            else if (typeCode == (int) Type::weakPointer)
                setWeakPointer (bits);
            else if (typeCode == (int) Type::real)
            {
                double x;
                std::memcpy (&x, &bits, sizeof (x));
                setReal (x);
            }
            else
                setNativePointer (nullptr);     // an address from a stream is never trusted

            return true;
        }

        case (int) Type::string:
        {
            juce::String text;
            const auto outcome = readZeroTerminatedString (stream, text);

            if (outcome != TextRead::ok)
                return fail (error, outcome == TextRead::invalid ? invalidText : truncatedString);

            setString (text);
            return true;
        }

        case (int) Type::ownedPointer:
        {
            setType (Type::ownedPointer);
            return readNestedBinary (stream, *value.owned, error, depth + 1);
        }

        case (int) Type::variables:
        {
            juce::int32 count = 0;

            if (! readInt32 (stream, count))
                return fail (error, endExpectingValue);

            if (count < 0)
                return fail (error, "Unexpected negative variable count: " + juce::String (count));

            setType (Type::variables);

            // Each entry takes at least two bytes (an empty name and a presence byte): a count that
            // the rest of the stream cannot hold fails now rather than after reading it all.
            const auto remaining = bytesRemaining (stream);

            if (remaining >= 0 && (juce::int64) count * 2 > remaining)
                return fail (error, endExpectingName);

            for (juce::int32 i = 0; i < count; ++i)
            {
                juce::String name;

                if (stream.isExhausted())
                    return fail (error, endExpectingName);

                const auto outcome = readZeroTerminatedString (stream, name);

                if (outcome != TextRead::ok)
                    return fail (error, outcome == TextRead::invalid ? invalidText : endExpectingName);

                StatePtr variableValue;

                if (! readNestedBinary (stream, variableValue, error, depth + 1))
                    return false;

                addVariable (name, variableValue);
            }

            return true;
        }

        case (int) Type::classExpression:
        {
            const ClassExpression* valueExpression = nullptr;

            if (! ClassExpression::readBinary (stream, valueExpression, error, depth))
                return false;

            if (valueExpression == nullptr)
                return fail (error, emptyClassExpression);

            if (! hasValidNames (valueExpression))
                return fail (error, invalidText);

            setClassExpressionValue (valueExpression);
            return true;
        }

        case (int) Type::buffer:
        {
            setType (Type::buffer);

            juce::int32 size = 0;

            if (! readInt32 (stream, size))
                return fail (error, endExpectingValue);

            if (size < 0)
                return fail (error, "Unexpected negative buffer size: " + juce::String (size));

            if (size == 0)
                return true;

            if (stream.isExhausted())
                return fail (error, endExpectingBuffer);

            auto& buffer = *value.buffer;
            const auto remaining = bytesRemaining (stream);

            if (remaining >= 0)
            {
                // The stream knows its length: refuse a size it cannot hold before allocating.
                if ((juce::int64) size > remaining)
                    return fail (error, truncatedBuffer);

                auto* data = buffer.allocate ((juce::uint64) size);

                if (data == nullptr)
                    return fail (error, "Could not allocate a buffer of " + juce::String (size) + " bytes");

                if (! readBytes (stream, data, size))
                    return fail (error, truncatedBuffer);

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

                if (! readBytes (stream, destination, (int) wanted))
                    return fail (error, truncatedBuffer);

                received += wanted;
            }

            return true;
        }

        default:
            return fail (error, unexpectedType);
    }
}

} // namespace zek
