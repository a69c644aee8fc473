#include "Zek/Core/State.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/StateBinaryLimits.h"
#include "Zek/Core/Tests/ChangeCountComparison.h"
#include "Zek/Core/Tests/TestStreams.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zek
{
namespace
{

using test::expressionNamed;

using test::Bytes;
using test::encode;

StatePtr decode (const Bytes& bytes, juce::String& error)
{
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    return State::readBinary (in, error);
}

juce::String decodeError (const Bytes& bytes)
{
    juce::String error;
    auto state = decode (bytes, error);
    EXPECT_EQ (state, nullptr) << error;
    return error;
}

Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Bytes& operator+= (Bytes& a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

using test::sameChangeCounts;

//==============================================================================
/** A stream that cannot tell its length, as a socket cannot. */
class UnknownLengthStream : public juce::InputStream
{
public:
    explicit UnknownLengthStream (const Bytes& b) : bytes (b) {}

    juce::int64 getTotalLength() override       { return -1; }
    bool isExhausted() override                 { return position >= bytes.size(); }
    juce::int64 getPosition() override          { return (juce::int64) position; }
    bool setPosition (juce::int64) override     { return false; }

    int read (void* destination, int maxBytes) override
    {
        const auto n = std::min ((size_t) juce::jmax (0, maxBytes), bytes.size() - position);
        std::memcpy (destination, bytes.data() + position, n);
        position += n;
        largestRequest = juce::jmax (largestRequest, maxBytes);
        return (int) n;
    }

    int largestRequest = 0;

private:
    Bytes bytes;
    size_t position = 0;
};

/** The bytes read from memory, or from a stream that does not tell its length. */
StatePtr decodeFrom (const Bytes& bytes, bool fromMemory, juce::String& error)
{
    if (fromMemory)
        return decode (bytes, error);

    UnknownLengthStream in (bytes);
    return State::readBinary (in, error);
}

/** The bytes of original read back equal, from memory and from a stream of unknown length, and
    write the same bytes again. */
void expectReadsBackWhole (const State& original, const Bytes& bytes)
{
    for (const bool fromMemory : { true, false })
    {
        juce::String error;
        auto back = decodeFrom (bytes, fromMemory, error);

        ASSERT_NE (back, nullptr) << error;
        EXPECT_TRUE (back->equals (original)) << (fromMemory ? "from memory" : "from a stream");
        EXPECT_EQ (encode (*back), bytes);
    }
}

using test::LimitedOutputStream;

//==============================================================================
// A tree with every value type, header field and nesting form.
StatePtr makeRichTree()
{
    const auto* object = expressionNamed ("Object");

    auto root = makeState();
    root->setClassExpression (object);
    root->uid = 0x0123456789abcdefull;
    root->setVersion (3);
    root->setNumChanges (17);

    root->addVariable ("void", makeState());
    root->addVariable ("true", makeState (true));
    root->addVariable ("integer", makeState (std::numeric_limits<juce::int64>::min()));
    root->addVariable ("real", makeState (-0.0));
    root->addVariable ("string", makeState (juce::String::fromUTF8 ("d\xc3\xa9j\xc3\xa0 \"vu\"\\")));
    root->addVariable ("emptyString", makeState (juce::String()));
    root->addVariable ("weak", makeState (State::weakPointerTo (0x0123456789abcdefull)));

    auto child = makeState (2.5);
    child->uid = 99;
    child->setNumChanges (0);
    child->setVersion (-5);
    auto owned = makeState();
    owned->setOwnedState (child);
    root->addVariable ("owned", owned);

    auto nullOwned = makeState();
    nullOwned->setOwnedState ({});
    root->addVariable ("nullOwned", nullOwned);

    root->addUnnamedVariable (makeState ("unnamed"));
    root->addVariable ("null", {});

    auto emptyList = makeState();
    emptyList->setType (State::Type::variables);
    root->addVariable ("emptyList", emptyList);

    root->addVariable ("class", makeState (object));
    root->addVariable ("template", makeState (ClassExpression::templateInstance ("OwnedVector", makeState (object))));
    root->addVariable ("qualified", makeState (ClassExpression::qualified (object, "diff")));

    auto buffer = makeState();
    const juce::uint8 bytes[] = { 0, 1, 2, 0xff, 0 };
    buffer->setBuffer (sizeof (bytes), bytes, true);
    root->addVariable ("buffer", buffer);

    auto emptyBuffer = makeState();
    emptyBuffer->setType (State::Type::buffer);
    root->addVariable ("emptyBuffer", emptyBuffer);

    auto nested = makeState();
    nested->addVariable ("deeper", root->findVariableValue ("owned"));
    nested->uid = 1;
    root->addVariable ("nested", nested);
    return root;
}

//==============================================================================
TEST (CoreStateBinary, ByteLayouts)
{
    const auto* object = expressionNamed ("Object");

    State withClass;
    withClass.setClassExpression (object);

    State withUidAndChanges;
    withUidAndChanges.uid = 1;
    withUidAndChanges.setNumChanges (0);

    State versioned;
    versioned.setVersion (70000);

    auto nullOwned = makeState();
    nullOwned->setOwnedState ({});

    State unnamed;
    unnamed.addUnnamedVariable (makeState());

    State emptyList;
    emptyList.setType (State::Type::variables);

    State buffer;
    buffer.setBuffer (2, "AB", true);

    struct Case
    {
        const char* name;
        const State& state;
        Bytes expected;
    };

    const Case cases[] = {
        { "void", State(), { 0x01, 0x00, 0x00 } },
        { "integer 5", State (5), { 0x81, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0 } },
        { "true", State (true), { 0x41, 0x00, 0x00, 0x01 } },
        { "string", State ("ab"), { 0x01, 0x01, 0x00, 'a', 'b', 0x00 } },
        { "weak pointer", State::weakPointerTo (0x0102), { 0x41, 0x01, 0x00, 0x02, 0x01, 0, 0, 0, 0, 0, 0 } },
        { "class tag", withClass, { 0x01, 0x00, 0x01, 0x01, 'O', 'b', 'j', 'e', 'c', 't', 0x00, 0x00, 0x00 } },
        { "class value", State (object), { 0x01, 0x02, 0x00, 0x01, 0x01, 'O', 'b', 'j', 'e', 'c', 't', 0x00, 0x00, 0x00 } },
        // Bits 10 and 12 for a uid and a change count of 0; the version is left out.
        { "uid and changes", withUidAndChanges, { 0x01, 0x14, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        // 70000 keeps its low 16 bits, 4464 = 0x1170.
        { "version", versioned, { 0x01, 0x08, 0x00, 0x70, 0x11 } },
        { "null owned child", *nullOwned, { 0x81, 0x01, 0x00, 0x00 } },
        { "unnamed variable", unnamed, { 0xc1, 0x01, 0x00, 0x01, 0, 0, 0, 0x00, 0x01, 0x01, 0x00, 0x00 } },
        { "empty list", emptyList, { 0xc1, 0x01, 0x00, 0, 0, 0, 0 } },
        { "buffer", buffer, { 0x81, 0x02, 0x00, 0x02, 0, 0, 0, 'A', 'B' } },
    };

    for (auto& c : cases)
        EXPECT_EQ (encode (c.state), c.expected) << c.name;
}

TEST (CoreStateBinary, VersionsAreSixteenBitsSignExtended)
{
    const std::pair<juce::int64, juce::int64> cases[] = { { 70000, 4464 }, { 40000, -25536 }, { -1, -1 }, { 32767, 32767 } };

    for (auto& [written, read] : cases)
    {
        State s;
        s.setVersion (written);
        juce::String error;
        auto back = decode (encode (s), error);
        ASSERT_NE (back, nullptr) << error;
        EXPECT_EQ (back->getVersion(), read) << written;
    }
}

TEST (CoreStateBinary, RoundTripsOfTrees)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    std::vector<StatePtr> trees {
        makeState(), makeState (false), makeState (true), makeState (std::numeric_limits<juce::int64>::max()),
        makeState (nan), makeState (std::numeric_limits<double>::max()), makeState ("text"),
        makeState (State::weakPointerTo (0)), makeRichTree()
    };

    // A tree nested as deep as the reader allows.
    auto deep = makeState (1);

    for (int i = 0; i < State::maxNestingDepth; ++i)
    {
        auto holder = makeState();
        holder->addVariable ("x", deep);
        holder->setNumChanges (i);
        deep = holder;
    }

    trees.push_back (deep);

    for (auto& tree : trees)
    {
        const auto bytes = encode (*tree);
        juce::String error;
        auto back = decode (bytes, error);
        ASSERT_NE (back, nullptr) << error;
        EXPECT_TRUE (back->equals (*tree)) << tree->toShortString (3);
        EXPECT_TRUE (sameChangeCounts (back.get(), tree.get())) << tree->toShortString (3);
        EXPECT_EQ (encode (*back), bytes);
        EXPECT_TRUE (error.isEmpty());
    }
}

TEST (CoreStateBinary, NestedFieldsAndSeveralStatesInOneStream)
{
    juce::MemoryOutputStream out;
    auto tree = makeRichTree();
    ASSERT_TRUE (State::writeNestedBinary (tree.get(), out));
    ASSERT_TRUE (State::writeNestedBinary (nullptr, out));
    ASSERT_TRUE (State (7).writeBinary (out));

    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::String error;
    StatePtr first, second = makeState (1);
    ASSERT_TRUE (State::readNestedBinary (in, first, error)) << error;
    ASSERT_TRUE (State::readNestedBinary (in, second, error)) << error;
    auto third = State::readBinary (in, error);

    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->equals (*tree));
    EXPECT_EQ (second, nullptr);
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (third->getInteger(), 7);
    EXPECT_TRUE (in.isExhausted());

    EXPECT_FALSE (State::readNestedBinary (in, first, error));
    EXPECT_EQ (error, "Unexpected end of stream, expected State");
}

TEST (CoreStateBinary, ANestedReadReplacesWhatTheHandleHeld)
{
    juce::MemoryOutputStream out;
    auto tree = makeRichTree();
    ASSERT_TRUE (State::writeNestedBinary (tree.get(), out));
    ASSERT_TRUE (State::writeNestedBinary (tree.get(), out));

    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::String error;

    // One handle shares its State with another, one is its only holder (a leak shows under the
    // sanitizers): both get the State read, and the shared one is left as it was.
    auto kept = makeState (5);
    StatePtr shared = kept, only = makeState (9);
    ASSERT_TRUE (State::readNestedBinary (in, shared, error)) << error;
    ASSERT_TRUE (State::readNestedBinary (in, only, error)) << error;

    ASSERT_NE (shared, nullptr);
    ASSERT_NE (only, nullptr);
    EXPECT_NE (shared, kept);
    EXPECT_NE (shared, only);
    EXPECT_TRUE (shared->equals (*tree));
    EXPECT_TRUE (only->equals (*tree));
    EXPECT_EQ (kept->getInteger(), 5);
}

TEST (CoreStateBinary, NativePointersAreWrittenButNeverTrusted)
{
    int x = 0;
    State pointer (static_cast<void*> (&x));
    const auto bytes = encode (pointer);

    ASSERT_EQ (bytes.size(), 11u);
    EXPECT_EQ (bytes[0], 0x41);
    EXPECT_EQ (bytes[1], 0x02);
    juce::uint64 written = 0;
    std::memcpy (&written, bytes.data() + 3, 8);
    EXPECT_EQ (juce::ByteOrder::swapIfBigEndian (written), (juce::uint64) reinterpret_cast<std::uintptr_t> (&x));

    juce::String error;
    auto back = decode (bytes, error);
    ASSERT_NE (back, nullptr) << error;
    EXPECT_EQ (back->getType(), State::Type::nativePointer);
    EXPECT_EQ (back->getNativePointer(), nullptr);

    // Any address at all reads as null.
    auto forged = Bytes { 0x41, 0x02, 0x00 } + Bytes { 0xef, 0xbe, 0xad, 0xde, 0, 0, 0, 0 };
    back = decode (forged, error);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getNativePointer(), nullptr);
}

//==============================================================================
TEST (CoreStateBinary, MalformedInputsFailWithTheirMessage)
{
    const Bytes object { 0x01, 0x01, 'O', 'b', 'j', 'e', 'c', 't', 0x00, 0x00, 0x00 };

    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* message;
    };

    const Case cases[] = {
        { "empty stream", {}, "Unexpected end of stream, expected State" },
        { "half a header", { 0x01 }, "Unexpected end of stream, expected State" },
        { "format version 2", { 0x02, 0x00, 0x00 }, "Unexpected binary stream version: 2" },
        { "format version 0", { 0xc0, 0x00, 0x00 }, "Unexpected binary stream version: 0" },
        { "no class field", { 0x01, 0x00 }, "Unexpected end of stream, expected Class Expression" },
        { "class kind 4", { 0x01, 0x00, 0x01, 0x04, 'A', 0x00, 0x00, 0x00 }, "Unexpected type of class expression" },
        { "type 11", { 0xc1, 0x02, 0x00, 0x00 }, "Unexpected type of State" },
        { "type 15 after header fields", Bytes { 0xc1, 0x1f } + object + Bytes { 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 9 },
          "Unexpected type of State" },
        { "uid missing", { 0x01, 0x04, 0x00 }, "Unexpected end of stream, expected unique identifier" },
        { "uid cut short", { 0x01, 0x04, 0x00, 0x01, 0x02 }, "Unexpected end of stream, expected unique identifier" },
        { "version missing", { 0x01, 0x08, 0x00 }, "Unexpected end of stream, expected version Number" },
        { "version cut short", { 0x01, 0x08, 0x00, 0x01 }, "Unexpected end of stream, expected version Number" },
        { "change count missing", { 0x01, 0x10, 0x00 }, "Unexpected end of stream, expected numChanges" },
        { "change count cut short", { 0x01, 0x10, 0x00, 1, 2, 3 }, "Unexpected end of stream, expected numChanges" },
        // All three header fields: the room they need together is what counts, not the first one's.
        { "change count cut short after uid and version", { 0x01, 0x1c, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3 },
          "Unexpected end of stream, expected numChanges" },
        { "version cut short after uid", { 0x01, 0x1c, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 2 }, "Unexpected end of stream, expected version Number" },
        { "value missing after all header fields", { 0x81, 0x1c, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8 },
          "Unexpected end of stream, expected State value" },
        { "value missing", { 0x81, 0x00, 0x00 }, "Unexpected end of stream, expected State value" },
        { "integer cut short", { 0x81, 0x00, 0x00, 0x05, 0x00, 0x00 }, "Unexpected end of stream, expected State value" },
        { "real cut short", { 0xc1, 0x00, 0x00, 0x00 }, "Unexpected end of stream, expected State value" },
        { "string without end", { 0x01, 0x01, 0x00, 'a', 'b' }, "Unexpected end of stream, truncated string" },
        { "string not UTF-8", { 0x01, 0x01, 0x00, 'a', 0xc3, 0x00 }, "Unexpected text that is not valid UTF-8" },
        { "overlong UTF-8", { 0x01, 0x01, 0x00, 'd', 0xc1, 0xa9, 0x00 }, "Unexpected text that is not valid UTF-8" },
        { "name not UTF-8", { 0xc1, 0x01, 0x00, 0x01, 0, 0, 0, 0xff, 'a', 0x00, 0x00 }, "Unexpected text that is not valid UTF-8" },
        { "class name not UTF-8", { 0x01, 0x00, 0x01, 0x01, 'A', 0x9e, 0x00, 0x00, 0x00 }, "Unexpected text that is not valid UTF-8" },
        { "class value name not UTF-8", { 0x01, 0x02, 0x00, 0x01, 0x01, 0xe0, 0xff, 0x00, 0x00, 0x00 }, "Unexpected text that is not valid UTF-8" },
        { "owned child missing", { 0x81, 0x01, 0x00, 0x01 }, "Unexpected end of stream, expected State" },
        { "count cut short", { 0xc1, 0x01, 0x00, 0x02, 0x00 }, "Unexpected end of stream, expected State value" },
        { "two variables announced, none sent", { 0xc1, 0x01, 0x00, 0x02, 0, 0, 0 }, "Unexpected end of stream, expected variable name" },
        { "negative variable count", { 0xc1, 0x01, 0x00, 0xff, 0xff, 0xff, 0xff }, "Unexpected negative variable count: -1" },
        { "huge variable count", { 0xc1, 0x01, 0x00, 0xff, 0xff, 0xff, 0x7f, 'a', 0, 0 }, "Unexpected end of stream, expected variable name" },
        { "name without end", { 0xc1, 0x01, 0x00, 0x01, 0, 0, 0, 'a', 'b' }, "Unexpected end of stream, expected variable name" },
        { "variable value missing", { 0xc1, 0x01, 0x00, 0x01, 0, 0, 0, 'a', 0 }, "Unexpected end of stream, expected State" },
        { "class tag: qualified name without qualifier", { 0x01, 0x00, 0x01, 0x03, 'a', 0x00, 0x00, 0x00 }, "Unexpected empty class expression" },
        { "class value: qualified name without qualifier", { 0x01, 0x02, 0x00, 0x01, 0x03, 'a', 0x00, 0x00, 0x00 }, "Unexpected empty class expression" },
        // Names the text syntax could not write back, and template parameters with a header, are refused.
        { "empty class name", { 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00 }, "Unexpected class name that the text syntax cannot hold" },
        { "class name with a blank", { 0x01, 0x00, 0x01, 0x01, 'A', ' ', 'b', 0x00, 0x00, 0x00 }, "Unexpected class name that the text syntax cannot hold" },
        { "class name starting with a digit", { 0x01, 0x00, 0x01, 0x01, '1', 'a', 0x00, 0x00, 0x00 }, "Unexpected class name that the text syntax cannot hold" },
        { "class name void", { 0x01, 0x00, 0x01, 0x01, 'v', 'o', 'i', 'd', 0x00, 0x00, 0x00 }, "Unexpected class name that the text syntax cannot hold" },
        { "class value True", { 0x01, 0x02, 0x00, 0x01, 0x01, 'T', 'r', 'u', 'e', 0x00, 0x00, 0x00 }, "Unexpected class name that the text syntax cannot hold" },
        { "class value False:x", { 0x01, 0x02, 0x00, 0x01, 0x03, 'x', 0x00, 0x01, 0x01, 'F', 'a', 'l', 's', 'e', 0x00, 0x00, 0x00, 0x00 },
          "Unexpected class name that the text syntax cannot hold" },
        { "template parameter with a class", { 0x01, 0x00, 0x01, 0x02, 'P', 0x00, 0x00, 0x01, 0x01, 0x02, 0x01, 0x01, 'S', 0x00, 0x00, 0x00,
                                               0x01, 0x01, 'c', 0x00, 0x00, 0x00 },
          "Unexpected template parameters that the text syntax cannot hold" },
        { "template parameter with a uid", { 0x01, 0x00, 0x01, 0x02, 'P', 0x00, 0x00, 0x01, 0x01, 0x06, 0x00, 5, 0, 0, 0, 0, 0, 0, 0,
                                             0x01, 0x01, 'c', 0x00, 0x00, 0x00 },
          "Unexpected template parameters that the text syntax cannot hold" },
        { "template parameter that is a buffer", { 0x01, 0x00, 0x01, 0x02, 'P', 0x00, 0x00, 0x01, 0x81, 0x02, 0x00, 0, 0, 0, 0 },
          "Unexpected template parameters that the text syntax cannot hold" },
        { "template parameter naming no class", { 0x01, 0x00, 0x01, 0x02, 'P', 0x00, 0x00, 0x01, 0x01, 0x02, 0x00, 0x00 },
          "Unexpected template parameters that the text syntax cannot hold" },
        { "template parameter that is an empty list", { 0x01, 0x00, 0x01, 0x02, 'P', 0x00, 0x00, 0x01, 0xc1, 0x01, 0x00, 0, 0, 0, 0 },
          "Unexpected template parameters that the text syntax cannot hold" },
        { "template parameter that is a reference", { 0x01, 0x00, 0x01, 0x02, 'P', 0x00, 0x00, 0x01, 0x41, 0x01, 0x00, 1, 0, 0, 0, 0, 0, 0, 0 },
          "Unexpected template parameters that the text syntax cannot hold" },
        { "template parameter that is a native pointer", { 0x01, 0x00, 0x01, 0x02, 'P', 0x00, 0x00, 0x01, 0x41, 0x02, 0x00, 1, 0, 0, 0, 0, 0, 0, 0 },
          "Unexpected template parameters that the text syntax cannot hold" },
        { "template parameter owning nothing", { 0x01, 0x00, 0x01, 0x02, 'P', 0x00, 0x00, 0x01, 0x81, 0x01, 0x00, 0x00 },
          "Unexpected template parameters that the text syntax cannot hold" },
        { "variable name with a colon", { 0xc1, 0x01, 0x00, 0x01, 0, 0, 0, ':', 0x00, 0x01, 0x01, 0x00, 0x00 },
          "Unexpected variable name that the text syntax cannot hold" },
        { "variable name with a blank", { 0xc1, 0x01, 0x00, 0x01, 0, 0, 0, 'a', ' ', 'b', 0x00, 0x01, 0x01, 0x00, 0x00 },
          "Unexpected variable name that the text syntax cannot hold" },
        { "class value cut short", { 0x01, 0x02, 0x00, 0x01, 0x01, 'O', 'b' }, "Unexpected end of stream, expected Class Expression" },
        { "native pointer cut short", { 0x41, 0x02, 0x00, 0x01 }, "Unexpected end of stream, expected State value" },
        { "buffer size cut short", { 0x81, 0x02, 0x00, 0x04, 0x00 }, "Unexpected end of stream, expected State value" },
        { "buffer bytes missing", { 0x81, 0x02, 0x00, 0x04, 0, 0, 0 }, "Unexpected end of stream, expected buffer" },
        { "buffer of 4 with 2 bytes", { 0x81, 0x02, 0x00, 0x04, 0, 0, 0, 'a', 'b' }, "Unexpected end of stream, truncated buffer" },
        { "negative buffer size", { 0x81, 0x02, 0x00, 0xfd, 0xff, 0xff, 0xff }, "Unexpected negative buffer size: -3" },
        { "huge buffer size", { 0x81, 0x02, 0x00, 0xff, 0xff, 0xff, 0x7f, 'a' }, "Unexpected end of stream, truncated buffer" },
    };

    for (auto& c : cases)
        EXPECT_EQ (decodeError (c.bytes), c.message) << c.name;
}

TEST (CoreStateBinary, EmptyBufferAndAnyNonZeroBoolean)
{
    juce::String error;
    auto empty = decode ({ 0x81, 0x02, 0x00, 0, 0, 0, 0 }, error);
    ASSERT_NE (empty, nullptr) << error;
    ASSERT_EQ (empty->getType(), State::Type::buffer);
    EXPECT_EQ (empty->getBuffer()->getSize(), 0u);

    auto boolean = decode ({ 0x41, 0x00, 0x00, 0x7f }, error);
    ASSERT_NE (boolean, nullptr) << error;
    EXPECT_TRUE (boolean->getBoolean());
    EXPECT_TRUE (boolean->equals (State (true)));
}

TEST (CoreStateBinary, EveryTruncationOfAValidEncodingFails)
{
    const auto bytes = encode (*makeRichTree());

    for (size_t length = 0; length < bytes.size(); ++length)
    {
        const Bytes prefix (bytes.begin(), bytes.begin() + (std::ptrdiff_t) length);
        juce::String error;
        EXPECT_EQ (decode (prefix, error), nullptr) << "length " << length;
        EXPECT_TRUE (error.startsWith ("Unexpected end of stream")) << "length " << length << ": " << error;

        // Through a stream that cannot tell its length as well.
        UnknownLengthStream stream (prefix);
        juce::String streamError;
        EXPECT_EQ (State::readBinary (stream, streamError), nullptr) << "length " << length;
        EXPECT_FALSE (streamError.isEmpty());
    }
}

TEST (CoreStateBinary, StreamsOfUnknownLength)
{
    // A large buffer read in chunks, and a huge announced size that the stream does not hold.
    Bytes payload (200000);

    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = (juce::uint8) (i * 7);

    State big;
    big.setBuffer (payload.size(), payload.data(), true);

    UnknownLengthStream stream (encode (big));
    juce::String error;
    auto back = State::readBinary (stream, error);
    ASSERT_NE (back, nullptr) << error;
    EXPECT_TRUE (back->equals (big));
    EXPECT_LE (stream.largestRequest, 64 * 1024);

    UnknownLengthStream liar (Bytes { 0x81, 0x02, 0x00, 0xff, 0xff, 0xff, 0x7f } + Bytes (1000, 0xaa));
    EXPECT_EQ (State::readBinary (liar, error), nullptr);
    EXPECT_EQ (error, "Unexpected end of stream, truncated buffer");

    UnknownLengthStream manyVariables (Bytes { 0xc1, 0x01, 0x00, 0xff, 0xff, 0xff, 0x7f } + Bytes { 'a', 0, 0, 'b', 0, 0 });
    EXPECT_EQ (State::readBinary (manyVariables, error), nullptr);
    EXPECT_EQ (error, "Unexpected end of stream, expected variable name");
}

//==============================================================================
Bytes nestedOwnedPointers (int levels)
{
    Bytes bytes;

    for (int i = 0; i < levels; ++i)
        bytes += Bytes { 0x81, 0x01, 0x00, 0x01 };

    return bytes + Bytes { 0x01, 0x00, 0x00 };
}

// Each level: a class-expression value T(<next level>); the innermost parameter is true.
Bytes nestedClassParameters (int levels)
{
    Bytes bytes;

    for (int i = 0; i < levels; ++i)
        bytes += Bytes { 0x01, 0x02, 0x00, 0x01, 0x02, 'T', 0x00, 0x00, 0x01 };

    return bytes + Bytes { 0x41, 0x00, 0x00, 0x01 };
}

// Each level: a class-expression value T(<next level>); the last level is void. (Parameters carry no
// class of their own, so the depth goes on through the values' expression fields.)
Bytes classValuesNestedByParameters (int levels)
{
    Bytes bytes;

    for (int i = 0; i < levels; ++i)
        bytes += Bytes { 0x01, 0x02, 0x00, 0x01, 0x02, 'T', 0x00, 0x00, 0x01 };

    return bytes + Bytes { 0x01, 0x00, 0x00 };
}

TEST (CoreStateBinary, NestingIsCapped)
{
    juce::String error;
    EXPECT_NE (decode (nestedOwnedPointers (State::maxNestingDepth), error), nullptr) << error;

    EXPECT_EQ (decode (nestedOwnedPointers (State::maxNestingDepth + 1), error), nullptr);
    EXPECT_TRUE (error.contains ("nested")) << error;

    // Far deeper than the stack would allow without the cap.
    EXPECT_EQ (decode (nestedOwnedPointers (100000), error), nullptr);

    // Nesting through variables and through class-expression parameters counts as well.
    Bytes variables;

    for (int i = 0; i < 5000; ++i)
        variables += Bytes { 0xc1, 0x01, 0x00, 0x01, 0, 0, 0, 'v', 0x00, 0x01 };

    EXPECT_EQ (decode (variables + Bytes { 0x01, 0x00, 0x00 }, error), nullptr);
    EXPECT_FALSE (error.isEmpty());

    auto shallow = decode (nestedClassParameters (3), error);
    ASSERT_NE (shallow, nullptr) << error;
    ASSERT_NE (shallow->getClassExpressionValue(), nullptr);
    EXPECT_EQ (shallow->getClassExpressionValue()->toString(), "T(T(T(true)))");

    EXPECT_EQ (decode (nestedClassParameters (20000), error), nullptr);
    EXPECT_FALSE (error.isEmpty());

    // A mix: each State's class parameter is the next State; the depth goes on through the class fields.
    EXPECT_NE (decode (classValuesNestedByParameters (400), error), nullptr) << error;
    EXPECT_EQ (decode (classValuesNestedByParameters (600), error), nullptr);
    EXPECT_FALSE (error.isEmpty());
}

TEST (CoreStateBinary, PlainValuesOfListsAreCheckedAgainstTheNestingCap)
{
    // A list's plain values (no class, a value of a fixed size or a text) are read in the list's own
    // loop: one at the deepest level allowed is read, one a level deeper refused, whatever its type.
    const StatePtr leaves[] = { makeState(), makeState (true), makeState (42), makeState (2.5),
                                makeState (State::weakPointerTo (7)), makeState ("text") };

    for (const auto& leaf : leaves)
    {
        for (const int depth : { State::maxNestingDepth, State::maxNestingDepth + 1 })
        {
            // The lists nest depth levels: the leaf is at depth, the outermost list at 0.
            auto tree = leaf;

            for (int level = 0; level < depth; ++level)
            {
                auto list = makeState();
                list->addVariable ("v", tree);
                tree = list;
            }

            juce::String error;
            auto back = decode (encode (*tree), error);

            if (depth <= State::maxNestingDepth)
            {
                ASSERT_NE (back, nullptr) << leaf->toString() << ": " << error;
                EXPECT_TRUE (back->equals (*tree)) << leaf->toString();
            }
            else
            {
                EXPECT_EQ (back, nullptr) << leaf->toString();
                EXPECT_TRUE (error.contains ("nested")) << leaf->toString() << ": " << error;
            }
        }
    }
}

// A class read once is remembered by its bytes; met again deeper, it must still be checked there.
TEST (CoreStateBinary, ARepeatedClassIsCheckedAgainstTheNestingCapWhereverItStands)
{
    // A qualified chain costs one level per step.
    const auto* chain = ClassExpression::fromName ("Chained");

    for (int i = 0; i < 400; ++i)
        chain = ClassExpression::qualified (chain, "step");

    ASSERT_NE (chain, nullptr);
    const auto cost = chain->getBinaryDepthCost();

    auto classed = [chain]
    {
        auto state = makeState (juce::int64 { 1 });
        state->setClassExpression (chain);
        return state;
    };

    // The same class near the top, then at a depth where it no longer fits.
    const int fittingDepth = State::maxNestingDepth - cost;
    auto deep = classed();

    for (int depth = fittingDepth + 1; depth > 1; --depth)
    {
        auto owner = makeState();
        owner->setOwnedState (deep);
        deep = owner;
    }

    // Met twice near the top, so that the deep one follows a field just found in the cache too.
    State root;
    root.addVariable ("shallow", classed());
    root.addVariable ("again", classed());
    root.addVariable ("deep", deep);

    juce::String error;
    EXPECT_EQ (decode (encode (root), error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());

    // One level higher, it fits, as it does alone.
    root.setVariableValue (2, deep->getOwnedState());
    auto back = decode (encode (root), error);
    ASSERT_NE (back, nullptr) << error;
    EXPECT_TRUE (back->equals (root));
}

TEST (CoreStateBinary, ClassFieldsFoundAgainAmongManyThatStartAlike)
{
    // Class fields read before are found again by their bytes, first among the ones found lately that
    // start with the same word: with more classes than the reader keeps, all starting alike and met
    // in changing orders, each State still gets its own class.
    const auto* object = expressionNamed ("Object");
    std::vector<const ClassExpression*> classes;

    for (int i = 0; i < 100; ++i)
        classes.push_back (ClassExpression::qualified (object, "shared_prefix_" + juce::String (i)));

    auto root = makeState();
    std::vector<int> order;

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int i = 0; i < 100; ++i)
        {
            const int index = pass == 0 ? i : (pass == 1 ? 99 - i : (i * 37) % 100);
            auto state = makeState (index);
            state->setClassExpression (classes[(size_t) index]);
            root->addUnnamedVariable (state);
            order.push_back (index);
        }
    }

    juce::String error;
    auto back = decode (encode (*root), error);
    ASSERT_NE (back, nullptr) << error;
    ASSERT_EQ (back->getNumVariables(), (int) order.size());

    for (size_t i = 0; i < order.size(); ++i)
    {
        const auto* value = back->getVariableValuePointer ((int) i);
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (value->getClassExpression(), classes[(size_t) order[i]]) << i;
        EXPECT_EQ (value->getInteger(), order[i]);
    }
}

//==============================================================================
TEST (CoreStateBinary, FieldsThatNameNoClass)
{
    // A class-expression value without an expression, and a template whose parameters field is empty:
    // both name no class. They are read (peers and stored files may hold them), and written back.
    juce::String error;

    auto noValue = decode ({ 0x01, 0x02, 0x00, 0x00 }, error);
    ASSERT_NE (noValue, nullptr) << error;
    EXPECT_EQ (noValue->getType(), State::Type::classExpression);
    EXPECT_EQ (noValue->getClassExpressionValue(), nullptr);
    EXPECT_EQ (encode (*noValue), (Bytes { 0x01, 0x02, 0x00, 0x00 }));

    auto emptyTemplateTag = decode ({ 0x01, 0x00, 0x01, 0x02, 'A', 0x00, 0x00, 0x00 }, error);
    ASSERT_NE (emptyTemplateTag, nullptr) << error;
    EXPECT_TRUE (emptyTemplateTag->isVoid());
    EXPECT_EQ (emptyTemplateTag->getClassExpression(), nullptr);
    EXPECT_EQ (encode (*emptyTemplateTag), (Bytes { 0x01, 0x00, 0x00 }));

    auto emptyTemplateValue = decode ({ 0x01, 0x02, 0x00, 0x01, 0x02, 'T', 0x00, 0x00, 0x00 }, error);
    ASSERT_NE (emptyTemplateValue, nullptr) << error;
    EXPECT_EQ (emptyTemplateValue->getType(), State::Type::classExpression);
    EXPECT_EQ (emptyTemplateValue->getClassExpressionValue(), nullptr);

    // Inside a variables State the entries that follow are read in their place.
    const Bytes list { 0xc1, 0x01, 0x00, 0x02, 0, 0, 0, 'a', 0x00, 0x01, 0x01, 0x02, 0x00, 0x00,
                       'b', 0x00, 0x01, 0x81, 0x00, 0x00, 7, 0, 0, 0, 0, 0, 0, 0 };
    auto back = decode (list, error);
    ASSERT_NE (back, nullptr) << error;
    ASSERT_EQ (back->getNumVariables(), 2);
    EXPECT_EQ (back->getVariableValue (0)->getClassExpressionValue(), nullptr);
    EXPECT_EQ (back->getVariableName (1), "b");
    EXPECT_EQ (back->getVariableValue (1)->getInteger(), 7);
    EXPECT_EQ (encode (*back), list);
}

TEST (CoreStateBinary, TextsThatAreNotWellFormedAreNeitherReadNorWritten)
{
    // Overlong forms and encoded surrogates are refused wherever a text is read.
    const Bytes overlong { 0xe0, 0x90, 0x8f }, surrogate { 0xed, 0xa0, 0x80 }, lastSurrogate { 0xed, 0xbf, 0xbf },
                beyondUnicode { 0xf4, 0x90, 0x80, 0x80 };

    for (const auto& bad : { overlong, surrogate, lastSurrogate, beyondUnicode })
    {
        EXPECT_EQ (decodeError (Bytes { 0x01, 0x01, 0x00, 'a' } + bad + Bytes { 0x00 }), "Unexpected text that is not valid UTF-8");
        EXPECT_EQ (decodeError (Bytes { 0xc1, 0x01, 0x00, 0x01, 0, 0, 0 } + bad + Bytes { 0x00, 0x00 }), "Unexpected text that is not valid UTF-8");
        EXPECT_EQ (decodeError (Bytes { 0x01, 0x00, 0x01, 0x01, 'A' } + bad + Bytes { 0x00, 0x00, 0x00 }), "Unexpected text that is not valid UTF-8");
    }

    // The largest code point and the characters around the surrogates are fine.
    juce::String error;
    const Bytes fine { 0x01, 0x01, 0x00, 0xf4, 0x8f, 0xbf, 0xbf, 0xed, 0x9f, 0xbf, 0xee, 0x80, 0x80, 0x00 };
    auto back = decode (fine, error);
    ASSERT_NE (back, nullptr) << error;
    EXPECT_EQ (encode (*back), fine);

    // A text holding an overlong form (JUCE keeps the bytes as given) is not written: the writer fails
    // rather than write a field whose length disagrees with its terminator.
    const char overlongText[] = { 'a', (char) 0xe0, (char) 0x90, (char) 0x8f, 0 };
    const juce::String text (juce::CharPointer_UTF8 (overlongText), juce::CharPointer_UTF8 (overlongText + 4));
    ASSERT_STREQ (text.toRawUTF8(), overlongText);

    juce::MemoryOutputStream out;
    EXPECT_FALSE (State (text).writeBinary (out));

    auto list = makeState();
    list->addVariable (text, makeState (1));
    list->addVariable ("next", makeState (2));
    juce::MemoryOutputStream listOut;
    EXPECT_FALSE (list->writeBinary (listOut));
}

TEST (CoreStateBinary, RepeatedStringsReadBackEqualAndIndependent)
{
    // Equal string values are read into one shared text: each State must still hold its own value.
    auto list = makeState();

    for (const char* text : { "media/clip 1.mov", "media/clip 1.mov", "", "x", "", "media/clip 1.mov", "x", "name" })
        list->addVariable ("name", makeState (text));

    list->addVariable ("x", makeState (juce::String ("name")));
    const auto bytes = encode (*list);
    juce::String error;
    auto back = decode (bytes, error);
    ASSERT_NE (back, nullptr) << error;
    EXPECT_TRUE (back->equals (*list));
    EXPECT_EQ (encode (*back), bytes);

    back->getVariableValue (0)->setString ("changed");
    EXPECT_EQ (back->getVariableValue (1)->getString(), "media/clip 1.mov");
    EXPECT_EQ (back->getVariableValue (5)->getString(), "media/clip 1.mov");
    EXPECT_EQ (back->getVariableName (8), "x");

    // A text met before does not let a bad one through: the same bytes up to a bad ending still fail.
    EXPECT_EQ (decodeError (Bytes { 0xc1, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00,
                                    'a', 0x00, 0x01, 0x01, 0x01, 0x00, 'a', 'b', 0x00,
                                    'b', 0x00, 0x01, 0x01, 0x01, 0x00, 'a', 'b', 0xe0, 0x90, 0x8f, 0x00 }),
               "Unexpected text that is not valid UTF-8");
}

TEST (CoreStateBinary, NamesAndTextsOfEveryLengthAroundTheWordSizes)
{
    // Names and string values are found again by their bytes read eight at a time: lengths around
    // each multiple of eight, up to and past the longest text found that way, repeated more often
    // than one batch of shared references, and ending right at the end of the bytes.
    for (int length = 0; length <= 70; ++length)
    {
        juce::String name, text;

        for (int i = 0; i < length; ++i)
        {
            name << juce::String::charToString ((juce::juce_wchar) ('a' + (i * 7 + length) % 26));
            text << juce::String::charToString ((juce::juce_wchar) (i % 5 == 4 ? 0xe9 : 'A' + i % 26));
        }

        auto list = makeState();

        for (int i = 0; i < 150; ++i)
        {
            list->addVariable (name, makeState (text));
            list->addVariable ("n" + juce::String (i), makeState (i));
        }

        list->addVariable (name, makeState (text));
        const auto bytes = encode (*list);

        for (const bool fromMemory : { true, false })
        {
            juce::String error;
            auto back = decodeFrom (bytes, fromMemory, error);

            ASSERT_NE (back, nullptr) << "length " << length << ": " << error;
            EXPECT_TRUE (back->equals (*list)) << "length " << length;

            // Copies outlive the tree they were read into.
            const auto keptName = back->getVariableName (back->getNumVariables() - 1);
            const auto keptText = back->getVariableValue (0)->getString();
            back.reset();
            EXPECT_EQ (keptName, name);
            EXPECT_EQ (keptText, text);
        }
    }
}

TEST (CoreStateBinary, EqualNamesShareOneText)
{
    // A name that a list repeats is made once per read: every entry holds the same text, whatever
    // the name's length (up to the longest found by its words) and wherever its zero falls in a word.
    for (int length = 1; length <= 63; ++length)
    {
        juce::String name;

        for (int i = 0; i < length; ++i)
            name << juce::String::charToString ((juce::juce_wchar) ('a' + (i * 5 + length) % 26));

        auto list = makeState();

        for (int i = 0; i < 12; ++i)
        {
            list->addVariable (name, makeState (i));
            list->addVariable ("other" + juce::String (i % 3), makeState (i));
        }

        const auto bytes = encode (*list);
        expectReadsBackWhole (*list, bytes);

        for (const bool fromMemory : { true, false })
        {
            juce::String error;
            const auto back = decodeFrom (bytes, fromMemory, error);
            ASSERT_NE (back, nullptr) << error;
            const auto* first = back->getVariableName (0).getCharPointer().getAddress();

            for (int i = 2; i < back->getNumVariables(); i += 2)
                EXPECT_EQ (back->getVariableName (i).getCharPointer().getAddress(), first)
                    << "length " << length << ", entry " << i << (fromMemory ? ", from memory" : ", from a stream");
        }
    }
}

TEST (CoreStateBinary, NamesAreCheckedHoweverTheyAreFound)
{
    // A name met before, a name too long to be found by its words and a name at the very end of the
    // bytes each pass the same checks: well-formed UTF-8, and only what the text syntax can hold.
    const juce::String longName = juce::String::repeatedString ("abcdefgh", 9);

    struct Case
    {
        juce::String name;
        const char* error;
    };

    const Case cases[] = {
        { "bad-name", "Unexpected variable name that the text syntax cannot hold" },
        { "with space", "Unexpected variable name that the text syntax cannot hold" },
        { longName + "-", "Unexpected variable name that the text syntax cannot hold" },
        { juce::String::fromUTF8 ("caf\xc3\xa9"), "Unexpected variable name that the text syntax cannot hold" },
    };

    for (const auto& c : cases)
    {
        for (int position = 0; position < 3; ++position)
        {
            // The bad name first, between good ones, or last.
            Bytes bytes { 0xc1, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00 };

            for (int i = 0; i < 3; ++i)
            {
                const auto entryName = i == position ? c.name : juce::String ("good");
                bytes.insert (bytes.end(), entryName.toRawUTF8(), entryName.toRawUTF8() + entryName.getNumBytesAsUTF8() + 1);
                bytes += Bytes { 0x01, 0x81, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0 };
            }

            EXPECT_EQ (decodeError (bytes), c.error) << c.name << " at " << position;
        }
    }

    // Bytes that are not well-formed, at every length around the word sizes.
    for (size_t length = 1; length <= 66; ++length)
    {
        Bytes name (length, 'a');
        name[length - 1] = 0xe0;
        Bytes bytes { 0xc1, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 'o', 'k', 0x00, 0x00 };
        bytes += name + Bytes { 0x00, 0x00 };
        EXPECT_EQ (decodeError (bytes), "Unexpected text that is not valid UTF-8") << length;

        Bytes text { 0x01, 0x01, 0x00 };
        text += name + Bytes { 0x00 };
        EXPECT_EQ (decodeError (text), "Unexpected text that is not valid UTF-8") << length;
    }
}

TEST (CoreStateBinary, NamesGuessedFromTheListsBeforeAreCheckedByTheirBytes)
{
    // Lists of one kind repeat their names in the same order, and the reader first tries the name
    // that followed the previous entry's name the last time: a guess wrong by one byte, one shorter
    // or longer, or one where an unnamed entry stands must read the name that is there.
    const std::vector<std::vector<const char*>> lists {
        { "start", "length", "file", "loop" },
        { "start", "length", "file", "loop" },
        { "start", "lengthy", "file", "loop" },
        { "start", "len", "file", "loop" },
        { "start", "lengtH", "file", "loop" },
        { "start", "", "file", "" },
        { "start", "length", "file", "loop" },
        { "start", "a_name_that_takes_more_than_eight_bytes_and_less_than_sixty_four", "file" },
        { "start", "a_name_that_takes_more_than_eight_bytes_and_less_than_sixty_fouR", "file" },
        { "start", "a_name_that_takes_more_than_eight_bytes", "file" },
        { "start", "length" },
        { "length", "start" },
    };

    auto root = makeState();

    for (const auto& names : lists)
    {
        auto list = makeState();

        for (const auto* name : names)
        {
            if (*name == 0)
                list->addUnnamedVariable (makeState (1));
            else
                list->addVariable (name, makeState (juce::String (name)));
        }

        root->addUnnamedVariable (list);
    }

    // Room after the last list, so that every name in it can be guessed too.
    root->addVariable ("padding", makeState (juce::String::repeatedString ("p", 100)));
    const auto bytes = encode (*root);
    juce::String error;
    auto back = decode (bytes, error);
    ASSERT_NE (back, nullptr) << error;
    EXPECT_TRUE (back->equals (*root));
    EXPECT_EQ (encode (*back), bytes);

    // A name that the guess matches up to the guess's end, and then goes on: with bytes that are not
    // well-formed, or with ones that the text syntax cannot hold, it fails as it would unguessed.
    auto entry = [] (const Bytes& name, juce::uint8 value)
    {
        return name + Bytes { 0x00, 0x01, 0x81, 0x00, 0x00, value, 0, 0, 0, 0, 0, 0, 0 };
    };

    auto list = [] (const Bytes& entries, juce::uint8 count)
    {
        return Bytes { 0x00, 0x01, 0xc1, 0x01, 0x00, count, 0x00, 0x00, 0x00 } + entries;
    };

    struct Case
    {
        Bytes name;
        const char* error;
    };

    const Case cases[] = {
        { { 'g', 'o', 'o', 'd', 0xe0 }, "Unexpected text that is not valid UTF-8" },
        { { 'g', 'o', 'o', 'd', '-' }, "Unexpected variable name that the text syntax cannot hold" },
        { { 'g', 'o', 'o' }, nullptr },
        { { 'g', 'o', 'o', 'd', 's' }, nullptr },
    };

    for (const auto& c : cases)
    {
        Bytes document { 0xc1, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00 };
        document += list (entry ({ 'a' }, 1) + entry ({ 'g', 'o', 'o', 'd' }, 2), 2);
        document += list (entry ({ 'a' }, 3) + entry (c.name, 4), 2);
        document += Bytes { 'p', 0x00, 0x01, 0x01, 0x01, 0x00 } + Bytes (80, 'p') + Bytes { 0x00 };

        if (c.error != nullptr)
        {
            EXPECT_EQ (decodeError (document), c.error);
            continue;
        }

        auto read = decode (document, error);
        ASSERT_NE (read, nullptr) << error;
        ASSERT_EQ (read->getNumVariables(), 3);
        const auto* second = read->getVariableValuePointer (1);
        ASSERT_NE (second, nullptr);
        EXPECT_EQ (second->getVariableName (1), juce::String ((const char*) c.name.data(), c.name.size()));
        EXPECT_EQ (second->getVariableValuePointer (1)->getInteger(), 4);
    }
}

TEST (CoreStateBinary, MoreDistinctNamesAndTextsThanTheFirstTablesHold)
{
    // The reader's tables of names and texts start small and grow once many distinct ones have come:
    // here they grow while a nested list is read and the list around it is half read, and then hold
    // fewer than the document has. Every name and text reads back, and so do lists that repeat the
    // names of earlier ones in order (which the reader guesses across the growth, once the run of
    // new names, each a wrong guess, has made it stop guessing and try again later).
    auto root = makeState();

    for (int pass = 0; pass < 2; ++pass)
    {
        for (int outer = 0; outer < 30; ++outer)
        {
            auto inner = makeState();

            for (int i = 0; i < 50; ++i)
            {
                const auto n = juce::String (outer * 50 + i);
                inner->addVariable ("name" + n, makeState ("text " + n + (pass == 0 ? "" : " again")));
            }

            root->addVariable ("list" + juce::String (outer) + "_" + juce::String (pass), inner);
            root->addVariable ("after" + juce::String (outer), makeState (juce::String (outer)));
        }
    }

    const auto bytes = encode (*root);

    expectReadsBackWhole (*root, bytes);
}

TEST (CoreStateBinary, StringValuesThatSeldomRepeatReadBackWhole)
{
    // In a document whose string values are nearly all new, the reader stops keeping them in its table
    // of texts and makes each on its own. Every text reads back, repeated or not, as a list entry or as
    // an owned child; and a text that is not well-formed is refused wherever it comes, before the
    // reader gives up on the table, while it makes texts on its own, and after it has tried it again.
    const auto makeDocument = [] (int numValues)
    {
        auto root = makeState();

        for (int i = 0; i < numValues; ++i)
        {
            const auto text = i % 7 == 3 ? juce::String ("Intro")
                                         : "clip " + juce::String (i) + juce::String (juce::CharPointer_UTF8 (" \xc3\xbc take"));
            auto value = makeState (text);

            if (i % 5 == 4)
            {
                auto holder = makeState();
                holder->setOwnedState (value);
                value = holder;
            }

            root->addVariable ("v" + juce::String (i % 13), value);
        }

        return root;
    };

    const auto root = makeDocument (1200);
    const auto bytes = encode (*root);

    expectReadsBackWhole (*root, bytes);

    // The text of one value cut short by a lead byte that no continuation byte follows.
    for (const int badAt : { 0, 149, 150, 300, 704, 1199 })
    {
        auto bad = makeDocument (1200);
        const auto* entry = bad->getVariableValuePointer (badAt);
        auto* value = badAt % 5 == 4 ? entry->getOwnedStatePointer() : const_cast<State*> (entry);
        value->setString ("B@D text");
        auto badBytes = encode (*bad);
        const Bytes marker { 'B', '@', 'D', ' ' };
        const auto found = std::search (badBytes.begin(), badBytes.end(), marker.begin(), marker.end());
        ASSERT_NE (found, badBytes.end());
        found[1] = 0xc3;

        for (const bool fromMemory : { true, false })
        {
            juce::String error;
            EXPECT_EQ (decodeFrom (badBytes, fromMemory, error), nullptr) << badAt;
            EXPECT_EQ (error, "Unexpected text that is not valid UTF-8") << badAt << (fromMemory ? " from memory" : " from a stream");
        }
    }
}

TEST (CoreStateBinary, AReadMakesNoMoreValuesThanItsLimit)
{
    // Entries (named, unnamed or null), owned children and template parameters are values; the top is
    // not. Each tree holds exactly the given number of values: read with that limit it is whole, with
    // one less it fails, and a list too long fails on its count, before its entries are made.
    auto list = makeState();
    list->addVariable ("a", makeState (1));
    list->addUnnamedVariable (makeState ("b"));
    list->addVariable ("c", StatePtr());

    auto chain = makeState (7);

    for (int i = 0; i < 3; ++i)
    {
        auto holder = makeState();
        holder->setOwnedState (chain);
        chain = holder;
    }

    auto parameters = makeState();
    parameters->addVariable ("key", makeState (ClassExpression::fromName ("String")));
    parameters->addVariable ("value", makeState (ClassExpression::fromName ("State")));
    auto classed = makeState (ClassExpression::templateInstance ("Map", parameters));
    classed->setClassExpression (ClassExpression::templateInstance ("OwnedVector", makeState (ClassExpression::fromName ("Layer"))));

    auto mixed = makeState();
    mixed->addVariable ("list", list);
    mixed->addVariable ("chain", chain);
    mixed->addVariable ("classed", classed);

    struct Case { const char* name; StatePtr tree; juce::uint64 values; };
    const Case cases[] = {
        { "a scalar",               makeState (5), 0 },
        { "a list of three",        list,          3 },
        { "three owned pointers",   chain,         3 },
        { "a class and its value",  classed,       4 },
        { "all of them in a list",  mixed,         3 + 3 + 3 + 4 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = encode (*c.tree);

        juce::MemoryInputStream whole (bytes.data(), bytes.size(), false);
        juce::String error;
        auto back = StateBinaryLimits::readBinary (whole, error, c.values);
        ASSERT_NE (back, nullptr) << error;
        EXPECT_TRUE (back->equals (*c.tree));

        if (c.values > 0)
        {
            juce::MemoryInputStream cut (bytes.data(), bytes.size(), false);
            EXPECT_EQ (StateBinaryLimits::readBinary (cut, error, c.values - 1), nullptr);
            EXPECT_EQ (error, "Unexpected State with more than " + juce::String (c.values - 1) + " values");
        }
    }

    // A count within the bytes but past the limit is refused at once, from a stream as from memory.
    Bytes many { 0xc1, 0x01, 0x00, 0x10, 0x27, 0x00, 0x00 };   // variables, 10000 entries

    for (int i = 0; i < 10000; ++i)
        many += Bytes { 0x00, 0x00 };

    juce::MemoryInputStream fromMemory (many.data(), many.size(), false);
    juce::String error;
    EXPECT_EQ (StateBinaryLimits::readBinary (fromMemory, error, 9999), nullptr);
    EXPECT_EQ (error, "Unexpected State with more than 9999 values");
    EXPECT_EQ (fromMemory.getPosition(), 7);

    juce::MemoryInputStream fromMemoryAgain (many.data(), many.size(), false);
    EXPECT_NE (StateBinaryLimits::readBinary (fromMemoryAgain, error, 10000), nullptr);
}

TEST (CoreStateBinary, WhatTheWriterRefuses)
{
    // Deeper than the reader takes: written all the same, refused when read.
    auto deep = makeState();

    for (int i = 0; i <= State::maxNestingDepth; ++i)
    {
        auto holder = makeState();
        holder->setOwnedState (deep);
        deep = holder;
    }

    const auto deepBytes = encode (*deep);
    EXPECT_EQ (decodeError (deepBytes), "States nested deeper than 512 levels");
}

TEST (CoreStateBinary, WriterStopsAtTheFirstFailedWrite)
{
    auto tree = makeRichTree();
    const auto full = encode (*tree);

    for (size_t limit = 0; limit < full.size(); ++limit)
    {
        LimitedOutputStream out (limit);
        EXPECT_FALSE (tree->writeBinary (out)) << "limit " << limit;
    }

    LimitedOutputStream enough (full.size());
    EXPECT_TRUE (tree->writeBinary (enough));
}

} // namespace
} // namespace zek
