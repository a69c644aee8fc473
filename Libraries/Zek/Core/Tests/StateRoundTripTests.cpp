// Trees through every syntax: the pretty text (as a string and as a file with its ".bin" sibling) and
// the binary syntax must give back trees that are equal to the ones written. The text does not carry
// change counts, so only the binary trip compares them.

#include "Zek/Core/State.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Tests/ChangeCountComparison.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace zek
{
namespace
{

using test::bufferState;
using test::expressionNamed;
using test::ownedState;
using test::withHeader;

// A State of buffer type that was given no bytes, for a tree that has a buffer but nothing to put
// into the side file.
StatePtr emptyBuffer()
{
    auto s = makeState();
    s->setType (State::Type::buffer);
    return s;
}

// Names are read as UTF-8, and empty names and null values are passed on as they are. With no
// entries the State stays as makeState gives it, since the type is not set here, unlike in
// test::variablesState.
StatePtr list (std::initializer_list<std::pair<const char*, StatePtr>> entries)
{
    auto s = makeState();

    for (auto& e : entries)
        s->addVariable (juce::String::fromUTF8 (e.first), e.second);

    return s;
}

// Decides which trips a tree can take and whether a ".bin" sibling is expected. The search goes
// down through owned States and variables, skips null values and stops at the first buffer with a
// size above zero; a buffer of size zero does not count.
bool hasBufferBytes (const State& state)
{
    if (auto* buffer = state.getBuffer())
        return buffer->getSize() > 0;

    if (auto child = state.getOwnedState())
        return hasBufferBytes (*child);

    for (int i = 0; i < state.getNumVariables(); ++i)
        if (auto* value = state.getVariableValuePointer (i))
            if (hasBufferBytes (*value))
                return true;

    return false;
}

using test::sameChangeCounts;

//==============================================================================
class CoreStateRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random part of the name keeps test processes that run at the same time out of each
        // other's files.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("ZekStateRoundTripTests_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no trip runs without
        // its folder.
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    /** Through toText and the reader: only for trees whose buffers hold no bytes. */
    void expectTextTrip (const State& tree)
    {
        const auto text = tree.toText();
        ToStringExecutionContext context;
        auto back = State::readFromText (context, text, "Round trip");
        // A fatal assertion leaves this helper only, not the test that called it. The random tests
        // therefore ask HasFailure after each tree.
        ASSERT_NE (back, nullptr) << context.getText() << "\n" << text;
        EXPECT_TRUE (back->equals (tree)) << "written:\n" << text << "read back:\n" << back->toText();
        // What was read writes the same text again.
        EXPECT_EQ (back->toText(), text);
    }

    /** Through a file and its ".bin" sibling. */
    void expectFileTrip (const State& tree)
    {
        // Every tree of a test is written to this same name, over the one before.
        const auto file = folder.getChildFile ("tree.state");
        ToStringExecutionContext context;
        ASSERT_TRUE (tree.writeToFile (context, file)) << context.getText();
        // This must hold in both directions. When a tree without buffer bytes follows one that had
        // them, the sibling of the earlier tree has to be gone after the write.
        EXPECT_EQ (file.getSiblingFile ("tree.state.bin").exists(), hasBufferBytes (tree));

        auto back = State::readFromFile (context, file);
        ASSERT_NE (back, nullptr) << context.getText() << "\n" << file.loadFileAsString();
        EXPECT_TRUE (back->equals (tree)) << "written:\n" << file.loadFileAsString() << "read back:\n" << back->toText();
    }

    /** Through the binary syntax, change counts included. */
    void expectBinaryTrip (const State& tree)
    {
        juce::MemoryOutputStream out;
        ASSERT_TRUE (tree.writeBinary (out));
        // The stream reads the bytes of out without copying them, so out has to outlive it.
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        juce::String error;
        auto back = State::readBinary (in, error);
        ASSERT_NE (back, nullptr) << error;
        // The reader must use up exactly what was written; a byte left over would mean that the
        // two sides disagree about the format, even if the trees match.
        EXPECT_TRUE (in.isExhausted());
        EXPECT_TRUE (back->equals (tree)) << tree.toText();
        // equals also judges the text trips, which lose the change counts, so the counts need a
        // comparison of their own.
        EXPECT_TRUE (sameChangeCounts (back.get(), &tree)) << tree.toText();
    }

    void expectAllTrips (const State& tree)
    {
        // toText has no side stream for buffer bytes, so a tree that holds some goes through the
        // file and binary trips alone.
        if (! hasBufferBytes (tree))
            expectTextTrip (tree);

        expectFileTrip (tree);
        expectBinaryTrip (tree);
    }

    juce::File folder;
};

//==============================================================================
TEST_F (CoreStateRoundTrip, TableOfTrees)
{
    const auto largest = std::numeric_limits<double>::max();
    const auto* layer = expressionNamed ("Layer");
    // Template arguments are States themselves: a single argument is a State whose value is a
    // class expression, while Map takes a list with the entries key and value.
    const auto* vectorOfLayers = ClassExpression::templateInstance ("OwnedVector", makeState (layer));
    const auto* map = ClassExpression::templateInstance ("Map", list ({ { "key", makeState (expressionNamed ("String")) },
                                                                        { "value", makeState (expressionNamed ("State")) } }));
    const auto* qualified = ClassExpression::qualified (layer, "diff");
    // Bytes that would do harm if handled as text: zeros at both ends, a quote, a backslash, a
    // line feed and 0xff. The buffers case takes the first 3, all 8, and 5 from the second on,
    // which are 1, 2, 0xff, the quote and the backslash.
    const juce::uint8 bytes[] = { 0, 1, 2, 0xff, '"', '\\', '\n', 0 };

    struct Case
    {
        const char* name;
        StatePtr tree;
    };

    // The values sit at the edges of their types. The reals include both zeros, the largest double
    // and its neighbour, the smallest normal and subnormal values, and -9007199254740993.0, which
    // no double can hold and which is stored as -9007199254740992. The header versions 32767 and
    // -32768 are the ends of a signed 16-bit range, and one uid has just its top bit set.
    const Case cases[] = {
        { "void", makeState() },
        { "booleans", list ({ { "t", makeState (true) }, { "f", makeState (false) } }) },
        { "integers", list ({ { "zero", makeState (0) }, { "min", makeState (std::numeric_limits<juce::int64>::min()) },
                              { "max", makeState (std::numeric_limits<juce::int64>::max()) }, { "minus", makeState (-7) } }) },
        { "reals", list ({ { "", makeState (1e-20) }, { "", makeState (1e300) }, { "", makeState (-0.0) },
                           { "", makeState (0.0) }, { "", makeState (largest) }, { "", makeState (-largest) },
                           { "", makeState (std::nextafter (largest, 0.0)) }, { "", makeState (-std::nextafter (largest, 0.0)) },
                           { "", makeState (DBL_MIN) }, { "", makeState (std::numeric_limits<double>::denorm_min()) },
                           { "", makeState (0.1) }, { "", makeState (1.0 / 3.0) }, { "", makeState (2.5) },
                           { "", makeState (1e40) }, { "", makeState (1e47) }, { "", makeState (-1e47) }, { "", makeState (1e48) },
                           { "", makeState (123456789.123456789) }, { "", makeState (-9007199254740993.0) } }) },
        { "strings", list ({ { "empty", makeState ("") },
                             { "quotes", makeState (juce::String ("say \"hi\" \"")) },
                             { "backslashes", makeState (juce::String ("a\\b\\\\c\\")) },
                             { "backslashQuote", makeState (juce::String ("\\\"")) },
                             { "leadingBlanks", makeState (juce::String ("  \t x")) },
                             { "trailingBlanks", makeState (juce::String ("x  ")) },
                             { "lines", makeState (juce::String ("one\ntwo\r\nthree")) },
                             { "utf8", makeState (juce::String::fromUTF8 ("d\xc3\xa9j\xc3\xa0 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80")) },
                             { "syntaxInside", makeState (juce::String ("{a = 1}, => @1f #3 [0 4] -> nil")) } }) },
        { "weak pointers", list ({ { "nil", makeState (State::weakPointerTo (0)) },
                                   { "far", makeState (State::weakPointerTo (0xffffffffffffffffull)) } }) },
        { "class values", list ({ { "plain", makeState (layer) }, { "template", makeState (vectorOfLayers) },
                                  { "map", makeState (map) }, { "qualified", makeState (qualified) } }) },
        { "headers", withHeader (list ({
              { "plain", withHeader (makeState (1), layer, 0x1f, 3, 4) },
              { "template", withHeader (makeState ("x"), vectorOfLayers, 0x8000000000000000ull, -1, 0) },
              { "map", withHeader (makeState(), map, 1, 32767, 99) },
              { "qualified", withHeader (makeState (true), qualified, 0, -32768) } }),
            expressionNamed ("Show"), 0x0123456789abcdefull, 2, 12345) },
        { "owned pointers", list ({
              { "child", ownedState (withHeader (list ({ { "x", makeState (1) } }), layer, 5, 2, 8)) },
              { "nullChild", ownedState ({}) },
              { "chain", ownedState (ownedState (ownedState (withHeader (makeState (2.5), nullptr, 9, 0, 1)))) } }) },
        { "null values and unnamed entries", list ({ { "a", StatePtr() }, { "", makeState (1) }, { "", StatePtr() },
                                                     { "x_y", makeState (2) }, { "9", makeState (3) } }) },
        { "buffers", list ({ { "a", bufferState (bytes, 3) }, { "b", bufferState (bytes, sizeof (bytes)) },
                             { "empty", emptyBuffer() }, { "nested", list ({ { "c", bufferState (bytes + 1, 5) } }) } }) },
    };

    for (auto& c : cases)
    {
        // Adds the case name to every failure reported inside the trip helpers, which would
        // otherwise point at lines shared by all cases.
        SCOPED_TRACE (c.name);
        expectAllTrips (*c.tree);
    }
}

TEST_F (CoreStateRoundTrip, WideAndDeepTrees)
{
    // Layouts on several lines, and nesting as deep as the readers allow.
    auto wide = makeState();

    // Text lengths grow with i, from an empty string in entry0 to 199 characters in entry199, and
    // every third entry is a nested list. Short and long values thus meet in one tree, whatever
    // width the writer breaks lines at.
    for (int i = 0; i < 200; ++i)
        wide->addVariable ("entry" + juce::String (i), i % 3 == 0 ? list ({ { "text", makeState (juce::String::repeatedString ("w", i)) } })
                                                                  : makeState (juce::String::repeatedString ("v", i)));

    expectAllTrips (*wide);

    auto deep = makeState (1);

    // Each turn wraps the tree so far once more, by turns in a list and in an owned pointer, so
    // the innermost 1 ends up exactly maxNestingDepth levels down. One more turn would go past the
    // limit.
    for (int i = 0; i < State::maxNestingDepth; ++i)
        deep = i % 2 == 0 ? list ({ { "", deep }, { "pad", makeState (juce::String::repeatedString ("p", 40)) } })
                          : ownedState (deep);

    expectAllTrips (*deep);
}

//==============================================================================
/** Random trees from a fixed seed: every value type, header field and nesting form. */
class RandomTrees
{
public:
    // Within one build a seed gives the same sequence of trees, so the index of a failing tree is
    // enough to find it again.
    explicit RandomTrees (juce::int64 seed) : random (seed) {}

    /** Trees for the text syntax have no values that the text writes as void (native pointers, empty
        lists) or as another value (infinities, NaN). */
    StatePtr makeTree (bool forText, bool withBuffers, int depth = 0)
    {
        auto state = makeState();
        // A list at the top, so that every tree has some breadth; below it, containers become rarer
        // with depth.
        const int kind = depth == 0 ? 12 : random.nextInt (depth >= 4 ? 9 : 14);

        // Kind 12 falls to the default branch, a list. At depths 1 to 3 the draw is 0 to 13, where
        // 9 and 10 are owned pointers and 11 to 13 are lists; from depth 4 on it is 0 to 8, all of
        // them leaves. This is what ends the recursion.
        switch (kind)
        {
            case 0:  break;
            case 1:  state->setBoolean (random.nextBool()); break;
            case 2:  state->setInteger (makeInteger()); break;
            case 3:  state->setReal (makeReal (forText)); break;
            case 4:
            case 5:  state->setString (makeString()); break;
            case 6:  state->setWeakPointer (random.nextBool() ? 0 : (juce::uint64) random.nextInt64()); break;
            case 7:  state->setClassExpressionValue (makeExpression()); break;

            case 8:
                // With neither buffers nor the binary syntax asked for, this kind leaves the State
                // void, like kind 0.
                if (withBuffers)
                    fillBuffer (*state);
                else if (! forText)
                    state->setNativePointer (nullptr);     // an address read from a stream is never kept

                break;

            case 9:
            case 10:
                state->setOwnedState (random.nextInt (8) == 0 ? StatePtr() : makeTree (forText, withBuffers, depth + 1));
                break;

            default:
            {
                // The top list gets 3 to 8 entries. Below it, a text tree gets 1 to 6 and a binary
                // tree 0 to 6, as an empty list would come back from text as void.
                const int numEntries = depth == 0 ? 3 + random.nextInt (6)
                                                  : random.nextInt (forText ? 6 : 7) + (forText ? 1 : 0);
                // The type is set before the loop because with zero entries no addVariable call
                // would turn the State into a list.
                state->setType (State::Type::variables);

                // About one entry in ten has a null value, which is not the same as an entry
                // holding a void State.
                for (int i = 0; i < numEntries; ++i)
                    state->addVariable (makeName(), random.nextInt (10) == 0 ? StatePtr() : makeTree (forText, withBuffers, depth + 1));

                break;
            }
        }

        // The header fields are drawn independently of each other and of the value, so any mix can
        // occur, also on a void State.
        if (random.nextInt (3) == 0)
            state->setClassExpression (makeExpression());

        if (random.nextInt (3) == 0)
            state->uid = (juce::uint64) random.nextInt64();

        if (random.nextInt (3) == 0)
            state->setVersion (random.nextInt (65536) - 32768);   // what the binary syntax carries

        // The mask clears the sign bit, so a large count is never negative; the other half of the
        // draws gives small counts from 0 to 99.
        if (random.nextInt (2) == 0)
            state->setNumChanges (random.nextBool() ? random.nextInt64() & 0x7fffffffffffffffll : random.nextInt (100));

        return state;
    }

private:
    juce::Random random;

    juce::int64 makeInteger()
    {
        // Plain random bits would hardly ever land near the limits, so half of the draws take one
        // of the three lowest or three highest values, and a quarter lies between -1000 and 1000.
        switch (random.nextInt (4))
        {
            case 0:  return std::numeric_limits<juce::int64>::min() + random.nextInt (3);
            case 1:  return std::numeric_limits<juce::int64>::max() - random.nextInt (3);
            case 2:  return random.nextInt (2001) - 1000;
            default: return random.nextInt64();
        }
    }

    double makeReal (bool forText)
    {
        static const double specials[] = { 0.0, -0.0, 1e-20, 1e300, -1e300, DBL_MIN, std::numeric_limits<double>::denorm_min(),
                                           DBL_MAX, -DBL_MAX, std::nextafter (DBL_MAX, 0.0), 1e47, 1e48, -1e47, -1e48, 0.1 };

        if (random.nextInt (4) == 0)
            return specials[random.nextInt ((int) std::size (specials))];

        // Ordinary magnitudes of both signs: a factor from -0.5 up to 0.5 times a power of ten
        // from -20 to 19.
        if (random.nextBool())
            return (random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt (40) - 20);

        // Any bit pattern: subnormals, huge and tiny values, and (for the binary syntax) NaN and infinities.
        for (;;)
        {
            const auto bits = (juce::uint64) random.nextInt64();
            double x;
            std::memcpy (&x, &bits, sizeof (x));

            // For text, a bit pattern that is infinite or NaN is drawn again. Only one exponent
            // value in 2048 means that, so the loop nearly always ends at once.
            if (! forText || std::isfinite (x))
                return x;
        }
    }

    juce::String makeString()
    {
        // Blank, quote and backslash stand in the pool twice to make runs and mixes of them
        // likelier, such as a backslash right before a quote or at the end.
        static const juce::juce_wchar pool[] = { 'a', 'Z', '0', ' ', ' ', '\t', '\n', '\r', '"', '"', '\\', '\\', '{', '}',
                                                 ',', '=', '#', '@', '\'', 0x1, 0x7f, 0xe9, 0x65e5, 0xfeff, 0x1f600 };
        juce::String text;
        const int length = random.nextInt (16);

        for (int i = 0; i < length; ++i)
        {
            if (random.nextInt (4) == 0)
            {
                // Any code point that UTF-8 can carry, but zero and the surrogates.
                auto c = (juce::juce_wchar) (1 + random.nextInt (0x10fffe));

                // Surrogates are no characters of their own and have no valid UTF-8 form, so they
                // become the replacement character.
                if (c >= 0xd800 && c <= 0xdfff)
                    c = 0xfffd;

                text += juce::String::charToString (c);
            }
            else
            {
                text += juce::String::charToString (pool[random.nextInt ((int) std::size (pool))]);
            }
        }

        return text;
    }

    // One name in four is empty, which makes an unnamed entry, and several of these may stand in
    // one list. The others have 1 to 8 characters and may begin with a digit.
    juce::String makeName()
    {
        static const char characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

        if (random.nextInt (4) == 0)
            return {};

        juce::String name;
        const int length = 1 + random.nextInt (8);

        // The size of the array includes its terminating zero, hence the minus one.
        for (int i = 0; i < length; ++i)
            name += juce::String::charToString ((juce::juce_wchar) characters[random.nextInt ((int) sizeof (characters) - 1)]);

        return name;
    }

    // Serves both as a value and as a header. The plain class, a template with one argument, a
    // template with named arguments and a qualified class are equally likely.
    const ClassExpression* makeExpression()
    {
        static const char* names[] = { "Layer", "Clip", "Object", "Show", "Enumeration", "X1", "nilly" };
        const auto* plain = expressionNamed (names[random.nextInt ((int) std::size (names))]);

        switch (random.nextInt (4))
        {
            case 0:  return ClassExpression::templateInstance ("OwnedVector", makeState (plain));
            case 1:  return ClassExpression::templateInstance ("Map", list ({ { "key", makeState (expressionNamed ("String")) },
                                                                              { "value", makeState (plain) } }));
            case 2:  return ClassExpression::qualified (plain, "value");
            default: return plain;
        }
    }

    void fillBuffer (State& state)
    {
        // Sizes run from 0 to 39, so an empty buffer turns up now and then, and a tree with no
        // other bytes must then be written without a ".bin" file.
        juce::MemoryBlock bytes ((size_t) random.nextInt (40));

        for (size_t i = 0; i < bytes.getSize(); ++i)
            bytes[i] = (char) random.nextInt (256);

        // The last argument asks for a copy, which is needed because the local block is gone when
        // this returns.
        state.setBuffer ((juce::uint64) bytes.getSize(), bytes.getData(), true);
    }
};

TEST_F (CoreStateRoundTrip, RandomTreesThroughText)
{
    RandomTrees trees (20240611);

    for (int i = 0; i < 400; ++i)
    {
        SCOPED_TRACE (i);
        auto tree = trees.makeTree (true, false);
        expectTextTrip (*tree);
        // The same tree also goes through binary, where its change counts are compared too.
        expectBinaryTrip (*tree);

        // Stops at the first bad tree, whose index the trace has already reported, instead of
        // repeating similar failures for the rest.
        if (HasFailure())
            break;
    }
}

TEST_F (CoreStateRoundTrip, RandomTreesThroughFiles)
{
    RandomTrees trees (31337);

    for (int i = 0; i < 60; ++i)
    {
        SCOPED_TRACE (i);
        // Values stay within what text can carry, but buffers are allowed, since the file trip has
        // the sibling to put their bytes in.
        auto tree = trees.makeTree (true, true);
        expectFileTrip (*tree);
        expectBinaryTrip (*tree);

        if (HasFailure())
            break;
    }
}

TEST_F (CoreStateRoundTrip, RandomTreesThroughBinary)
{
    // The binary syntax also carries native pointers, empty lists, NaN and infinities.
    RandomTrees trees (7);

    for (int i = 0; i < 400; ++i)
    {
        SCOPED_TRACE (i);
        // Even turns make buffers; odd turns make null native pointers in their place, because one
        // kind in makeTree serves both. The temporary tree lives until the call has returned, so
        // the reference passed stays valid.
        expectBinaryTrip (*trees.makeTree (false, i % 2 == 0));

        if (HasFailure())
            break;
    }
}

} // namespace
} // namespace zek
