#include "Zek/Core/State.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Tests/TestStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace zek
{
namespace
{

using test::Bytes;
using test::encode;

void appendLittleEndian (Bytes& bytes, juce::uint64 value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        bytes.push_back ((juce::uint8) (value >> (8 * i)));
}

void appendText (Bytes& bytes, const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    bytes.insert (bytes.end(), raw, raw + std::strlen (raw) + 1);
}

const ClassExpression* objectExpression()
{
    ClassRegistry::getInstance();
    return ClassExpression::fromName ("Object");
}

/** A name of the given length (at least that of its number), letters, digits and underscores. */
juce::String nameOfLength (int number, int length)
{
    return ("v" + juce::String (number)).paddedRight ('_', length);
}

/** A text of the given number of bytes, with two-byte characters among them. */
juce::String textOfBytes (int numBytes)
{
    std::string bytes;

    for (int i = 0; (int) bytes.size() < numBytes; ++i)
        bytes += i % 3 == 2 && numBytes - (int) bytes.size() >= 2 ? std::string ("\xc3\xa9") : std::string (1, (char) ('a' + i % 26));

    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

/** A list whose entries hold every value type that has a fixed size, and texts, under every mix of
    the optional header fields, with and without a class; the names take every length up to well
    past the longest one the writer copies from its own table, and there are more of them than its
    table holds, each used several times. The bytes the writer should give are gathered alongside. */
struct ManyEntries
{
    StatePtr list = makeState();
    Bytes expected;

    explicit ManyEntries (int numNames, int numRounds)
    {
        std::vector<juce::String> names;

        for (int i = 0; i < numNames; ++i)
            names.push_back (i == 0 ? juce::String() : nameOfLength (i, 4 + i % 45));

        list->setType (State::Type::variables);
        appendLittleEndian (expected, 0x01 | (7 << 6), 2);
        expected.push_back (0);
        appendLittleEndian (expected, (juce::uint64) (numNames * numRounds), 4);

        for (int round = 0; round < numRounds; ++round)
        {
            for (int i = 0; i < numNames; ++i)
            {
                const int k = round * numNames + i;
                appendText (expected, names[(size_t) i]);
                list->addVariable (names[(size_t) i], makeEntry (k));
            }
        }
    }

    StatePtr makeEntry (int k)
    {
        auto value = makeState();
        juce::uint16 header = 0x01;
        Bytes valueBytes;

        switch ((k / 8) % 7)
        {
            case 0:
                value->setInteger (-1000000007LL * k);
                header |= 2 << 6;
                appendLittleEndian (valueBytes, (juce::uint64) (-1000000007LL * k), 8);
                break;

            case 1:
            {
                const double x = k * 0.25 - 3.0;
                value->setReal (x);
                header |= 3 << 6;
                juce::uint64 bits;
                std::memcpy (&bits, &x, 8);
                appendLittleEndian (valueBytes, bits, 8);
                break;
            }

            case 2:
                value->setBoolean (k % 3 == 0);
                header |= 1 << 6;
                valueBytes.push_back (k % 3 == 0 ? 1 : 0);
                break;

            case 3:
                break;

            case 4:
            {
                const auto text = textOfBytes (k % 70);
                value->setString (text);
                header |= 4 << 6;
                appendText (valueBytes, text);
                break;
            }

            case 5:
                value->setWeakPointer (0x0102030405060708ull + (juce::uint64) k);
                header |= 5 << 6;
                appendLittleEndian (valueBytes, 0x0102030405060708ull + (juce::uint64) k, 8);
                break;

            default:
            {
                // A nested list with two entries, named as the list's own entries are.
                value->setType (State::Type::variables);
                value->addVariable (nameOfLength (k % 40 + 1, 4 + k % 45), makeState (k));
                value->addVariable ("", {});
                header |= 7 << 6;
                appendLittleEndian (valueBytes, 2, 4);
                appendText (valueBytes, nameOfLength (k % 40 + 1, 4 + k % 45));
                valueBytes.insert (valueBytes.end(), { 0x01, 0x81, 0x00, 0x00 });
                appendLittleEndian (valueBytes, (juce::uint64) k, 8);
                valueBytes.insert (valueBytes.end(), { 0x00, 0x00 });
                break;
            }
        }

        if (k % 2 == 1)   { value->uid = 0xa0b0c0d0e0f00000ull + (juce::uint64) k; header |= 0x0400; }
        if (k % 4 >= 2)   { value->setVersion (k); header |= 0x0800; }
        if (k % 8 >= 4)   { value->setNumChanges (k % 16 == 4 ? 0 : k); header |= 0x1000; }

        expected.push_back (0x01);
        appendLittleEndian (expected, header, 2);

        if (k % 5 == 0)
        {
            value->setClassExpression (objectExpression());
            expected.insert (expected.end(), { 0x01, 0x01, 'O', 'b', 'j', 'e', 'c', 't', 0x00, 0x00, 0x00 });
        }
        else
        {
            expected.push_back (0);
        }

        if (value->uid != 0)             appendLittleEndian (expected, value->uid, 8);
        if (value->getVersion() != 0)         appendLittleEndian (expected, (juce::uint64) value->getVersion(), 2);
        if (value->getNumChanges() != -1)     appendLittleEndian (expected, (juce::uint64) value->getNumChanges(), 8);

        expected.insert (expected.end(), valueBytes.begin(), valueBytes.end());
        return value;
    }
};

//==============================================================================
TEST (CoreStateBinaryWriter, ExactBytesOfManyNamesValuesAndHeaderFields)
{
    // Several of the writer's blocks long, so that its block ends fall inside names and fields alike;
    // more names than the writer's table of checked names holds.
    ManyEntries entries (1200, 2);
    ASSERT_GT (entries.expected.size(), (size_t) 40000);

    const auto bytes = encode (*entries.list);
    ASSERT_EQ (bytes.size(), entries.expected.size());
    EXPECT_TRUE (bytes == entries.expected);

    // The bytes read back into the same tree.
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    juce::String error;
    auto back = State::readBinary (in, error);
    ASSERT_NE (back, nullptr) << error;
    EXPECT_TRUE (back->equals (*entries.list));
}

TEST (CoreStateBinaryWriter, ClassesMoreThanTheWriterKeepsTakeTurnsWithoutMixingTheirFields)
{
    // The writer keeps the fields of the classes it wrote, and the reader those it read; a document with
    // more classes than either keeps at first (plain, templates and qualified ones, in an order that
    // returns to each) makes them give way to each other, or the reader's table grow, and every State
    // must still get its own class.
    std::vector<const ClassExpression*> classes;

    for (int i = 0; i < 400; ++i)
    {
        const auto* plain = ClassExpression::fromName ("Kind" + juce::String (i));
        ASSERT_NE (plain, nullptr);

        if (i % 3 == 1)
        {
            auto parameters = makeState();
            parameters->setType (State::Type::variables);
            parameters->addVariable ("", makeState (i));
            juce::String error;
            plain = ClassExpression::templateInstanceRead ("Holder" + juce::String (i % 7), parameters, error);
            ASSERT_NE (plain, nullptr) << error;
        }
        else if (i % 3 == 2)
        {
            juce::String error;
            plain = ClassExpression::qualifiedRead (plain, "Inner" + juce::String (i % 5), error);
            ASSERT_NE (plain, nullptr) << error;
        }

        classes.push_back (plain);
    }

    State list;

    for (int round = 0; round < 3; ++round)
    {
        for (size_t i = 0; i < classes.size(); ++i)
        {
            auto value = makeState ((int) i);
            value->setClassExpression (classes[(i * 7 + (size_t) round * 13) % classes.size()]);
            list.addVariable ("v" + juce::String ((int) i), value);

            // Classes as values too, which the writer keeps in the same table.
            auto classValue = makeState();
            classValue->setClassExpressionValue (classes[(i * 11 + (size_t) round) % classes.size()]);
            list.addVariable ("c", classValue);
        }
    }

    const auto bytes = encode (list);
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    juce::String error;
    auto back = State::readBinary (in, error);
    ASSERT_NE (back, nullptr) << error;
    ASSERT_EQ (back->getNumVariables(), list.getNumVariables());

    for (int i = 0; i < list.getNumVariables(); ++i)
    {
        const auto* written = list.getVariableValuePointer (i);
        const auto* read = back->getVariableValuePointer (i);
        ASSERT_NE (read, nullptr) << i;
        ASSERT_EQ (read->getClassExpression(), written->getClassExpression()) << i;
        ASSERT_EQ (read->getClassExpressionValue(), written->getClassExpressionValue()) << i;
    }

    EXPECT_TRUE (back->equals (list));
}

TEST (CoreStateBinaryWriter, NamesWithCharactersOfSeveralBytesAroundTheCopiedLength)
{
    // A name of two-byte characters ends on either side of the longest name copied whole.
    for (int numBytes = 26; numBytes <= 38; ++numBytes)
    {
        const auto name = textOfBytes (numBytes);
        ASSERT_EQ ((int) name.getNumBytesAsUTF8(), numBytes);

        State list;
        Bytes expected;
        appendLittleEndian (expected, 0x01 | (7 << 6), 2);
        expected.push_back (0);
        appendLittleEndian (expected, 4, 4);

        for (int i = 0; i < 4; ++i)
        {
            list.addVariable (name, makeState (i % 2 == 0));
            appendText (expected, name);
            expected.insert (expected.end(), { 0x01, 0x41, 0x00, 0x00, (juce::uint8) (i % 2 == 0 ? 1 : 0) });
        }

        EXPECT_EQ (encode (list), expected) << numBytes;
    }
}

TEST (CoreStateBinaryWriter, LargeTextsAndBuffersAmongSmallFields)
{
    // Texts and buffers larger than the writer's block go to the stream in one piece, between fields
    // gathered in the block.
    for (const int size : { 16 * 1024 - 40, 16 * 1024, 70000 })
    {
        State list;
        const auto text = textOfBytes (size);
        Bytes bytes ((size_t) size + 3);

        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (juce::uint8) (i * 7);

        list.addVariable ("before", makeState (1));
        list.addVariable ("text", makeState (text));
        auto buffer = makeState();
        buffer->setBuffer (bytes.size(), bytes.data(), true);
        list.addVariable ("buffer", buffer);
        list.addVariable ("after", makeState (2));

        Bytes expected;
        appendLittleEndian (expected, 0x01 | (7 << 6), 2);
        expected.push_back (0);
        appendLittleEndian (expected, 4, 4);
        appendText (expected, "before");
        expected.insert (expected.end(), { 0x01, 0x81, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0, 0 });
        appendText (expected, "text");
        expected.insert (expected.end(), { 0x01, 0x01, 0x01, 0x00 });
        appendText (expected, text);
        appendText (expected, "buffer");
        expected.insert (expected.end(), { 0x01, 0x81, 0x02, 0x00 });
        appendLittleEndian (expected, bytes.size(), 4);
        expected.insert (expected.end(), bytes.begin(), bytes.end());
        appendText (expected, "after");
        expected.insert (expected.end(), { 0x01, 0x81, 0x00, 0x00, 2, 0, 0, 0, 0, 0, 0, 0 });

        EXPECT_TRUE (encode (list) == expected) << size;
    }
}

TEST (CoreStateBinaryWriter, ATextThatIsNotWellFormedFailsWhereverItStands)
{
    const char overlong[] = { 'a', 'b', (char) 0xe0, (char) 0x90, (char) 0x8f, 0 };
    const juce::String bad (juce::CharPointer_UTF8 (overlong), juce::CharPointer_UTF8 (overlong + 5));
    ASSERT_STREQ (bad.toRawUTF8(), overlong);
    const auto longBad = juce::String::repeatedString ("long", 10) + bad;

    struct Case
    {
        const char* what;
        std::function<void (State&)> spoil;
    };

    const Case cases[] = {
        // After many good names, each seen several times already.
        { "a name", [&] (State& list) { list.addVariable (bad, makeState (1)); } },
        { "a long name", [&] (State& list) { list.addVariable (longBad, makeState (1)); } },
        { "a text", [&] (State& list) { list.addVariable ("text", makeState (bad)); } },
        { "a name in a nested list", [&] (State& list)
            {
                auto inner = makeState();
                inner->addVariable ("fine", makeState (1));
                inner->addVariable (bad, makeState (2));
                auto owned = makeState();
                owned->setOwnedState (inner);
                list.addVariable ("owned", owned);
            } },
    };

    for (const auto& c : cases)
    {
        ManyEntries entries (100, 2);
        c.spoil (*entries.list);
        entries.list->addVariable ("last", makeState (3));
        juce::MemoryOutputStream out;
        EXPECT_FALSE (entries.list->writeBinary (out)) << c.what;
    }
}

TEST (CoreStateBinaryWriter, AFailedWriteOfALargeTreeIsReported)
{
    ManyEntries entries (200, 2);
    entries.list->addVariable ("text", makeState (textOfBytes (20000)));
    entries.list->addVariable ("end", makeState (1));
    const auto full = encode (*entries.list);

    for (const size_t limit : { (size_t) 0, (size_t) 1, (size_t) 16383, (size_t) 16384, (size_t) 16385, full.size() / 2,
                                full.size() - 20020, full.size() - 1 })
    {
        test::LimitedOutputStream out (limit);
        EXPECT_FALSE (entries.list->writeBinary (out)) << "limit " << limit;
    }

    test::LimitedOutputStream enough (full.size());
    EXPECT_TRUE (entries.list->writeBinary (enough));
}

} // namespace
} // namespace zek
