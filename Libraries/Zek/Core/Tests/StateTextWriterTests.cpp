#include "Zek/Core/StateTextWriter.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Tests/TestStreams.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

namespace zek
{
namespace
{

using test::bufferState;
using test::expressionNamed;
using test::ownedState;
using test::variablesState;
using test::withHeader;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

/** What writeToTextStreams gives, with the side stream's bytes. */
struct Written
{
    juce::String text;
    juce::MemoryBlock side;
    bool ok = false;
};

Written writeBoth (const State& state, juce::MemoryOutputStream& side)
{
    juce::MemoryOutputStream text;
    Written result;
    result.ok = state.writeToTextStreams (text, side);
    result.text = text.toUTF8();
    result.side = side.getMemoryBlock();
    return result;
}

StatePtr readTextBack (const juce::String& text, juce::String* errors = nullptr)
{
    ToStringExecutionContext context;
    auto state = State::readFromText (context, text, "Written text");

    if (errors != nullptr)
        *errors = context.getText();

    return state;
}

using test::LimitedOutputStream;

//==============================================================================
TEST (CoreStateTextWriter, ValuesAndHeaders)
{
    const auto* object = expressionNamed ("Object");
    const auto largest = std::numeric_limits<double>::max();
    int x = 0;

    struct Case
    {
        const char* name;
        StatePtr state;
        juce::String expected;      // without the final line feed
    };

    const Case cases[] = {
        { "uid, version, integer", withHeader (makeState (42), nullptr, 0x1f, 3), "@1f #3 42" },
        { "class prefix", withHeader (makeState (true), object, 0, 0), "'Object true" },
        { "all of the header", withHeader (makeState ("t"), object, 0xfedcba9876543210ull, 7), "'Object @fedcba9876543210 #7 \"t\"" },
        { "negative version", withHeader (makeState (5), nullptr, 0, -1), "#-1 5" },
        { "version keeps its low 32 bits", withHeader (makeState (5), nullptr, 0, 0x100000002ll), "#2 5" },
        { "version low bits read signed", withHeader (makeState (5), nullptr, 0, 0xffffffffll), "#-1 5" },
        { "void", makeState(), "void" },
        { "false", makeState (false), "false" },
        { "smallest integer", makeState (std::numeric_limits<juce::int64>::min()), "-9223372036854775808" },
        { "2.5", makeState (2.5), "2.500000000000" },
        { "zero", makeState (0.0), "0.000000000000" },
        { "infinity", makeState (std::numeric_limits<double>::infinity()), "0.0" },
        { "largest finite", makeState (largest), "+oo" },
        { "lowest finite", makeState (-largest), "-oo" },
        { "1e40 loses six decimals", makeState (1e40), "10000000000000000303786028427003666890752.000000" },
        { "escapes", makeState (juce::String ("a\\\"b")), "\"a\\\\\\\"b\"" },
        { "weak pointer", makeState (State::weakPointerTo (0xabc)), "-> @abc" },
        { "weak nil", makeState (State::weakPointerTo (0)), "-> nil" },
        { "class value", makeState (object), "Object" },
        { "template class value", makeState (ClassExpression::templateInstance ("OwnedVector", makeState (object))), "OwnedVector(Object)" },
        { "empty list", variablesState ({}), "void" },
        { "small list", variablesState ({ { "a", makeState (1) }, { "b", makeState (2) } }), "{a = 1, b = 2}" },
        { "unnamed entries", variablesState ({ { "", makeState (1) }, { "", makeState ("x") } }), "{1, \"x\"}" },
        { "names as they are", variablesState ({ { "x_y", makeState (1) }, { "9", makeState (2) } }), "{x_y = 1, 9 = 2}" },
        { "null value", variablesState ({ { "a", StatePtr() } }), "{a = void}" },
        { "owned pointer", ownedState (withHeader (variablesState ({ { "x", makeState (1) } }), object, 5, 2)), "=> 'Object @5 #2 {x = 1}" },
        { "null owned child", ownedState ({}), "=> void" },
        { "native pointer", makeState (static_cast<void*> (&x)), "0x" + juce::String::toHexString ((juce::int64) reinterpret_cast<std::uintptr_t> (&x)) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MemoryOutputStream side;
        auto written = writeBoth (*c.state, side);
        EXPECT_TRUE (written.ok);
        EXPECT_EQ (written.text, c.expected + "\n");
        EXPECT_EQ (c.state->toText(), c.expected + "\n");
        EXPECT_EQ (side.getDataSize(), 0u);
    }

    // The pretty writer and the short form part ways on an empty list.
    EXPECT_EQ (variablesState ({})->toShortString (1), "{}");
}

TEST (CoreStateTextWriter, WhatDoesNotReadBackExactly)
{
    // Values that the text cannot carry are written so that they still read: as void.
    int x = 0;
    auto nullExpression = makeState();
    nullExpression->setType (State::Type::classExpression);

    for (auto& state : { makeState (static_cast<void*> (&x)), variablesState ({}), nullExpression })
    {
        juce::String errors;
        auto back = readTextBack (state->toText(), &errors);
        ASSERT_NE (back, nullptr) << errors;
        EXPECT_TRUE (back->isVoid());
    }

    // A version needs more than its low 32 bits only in States the text is not meant for.
    auto back = readTextBack (withHeader (makeState (1), nullptr, 0, 0x100000002ll)->toText());
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getVersion(), 2);
}

TEST (CoreStateTextWriter, ScalarsAreWrittenInTheirShortForm)
{
    // The writer makes the common texts itself (reals without streams, strings without copies); they
    // must be the short forms, whichever path a value takes.
    juce::Random random (4242);
    std::vector<StatePtr> states;

    for (double x : { 0.0, -0.0, 0.5, -2.25, 1e-12, 5e-13, 0.0001220703125, 1e14 + 0.5, 999999999999999.9, 1e15, -1e15,
                      1e47, 1e48, 0.1, 1.0 / 3.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::quiet_NaN() })
        states.push_back (makeState (x));

    for (int i = 0; i < 2000; ++i)
    {
        const auto bits = (juce::uint64) random.nextInt64();
        double x;
        std::memcpy (&x, &bits, sizeof (x));
        states.push_back (makeState (i % 2 == 0 ? x : std::round ((random.nextDouble() - 0.5) * 1e6) / 1024.0));
    }

    // Around the magnitude below which the twelve decimals are taken from the shortest text: values
    // with up to fifteen decimals, so that some need more than twelve, and the neighbours of the edge.
    for (double x : { 8192.0, std::nextafter (8192.0, 0.0), std::nextafter (8192.0, 1e9), -8191.999999999999, 8192.1,
                      4095.000000000001, 0.1 + 0.2, 1e-13, 2.5e-12, 1234.5678, 5e-324, 1e-300 })
        states.push_back (makeState (x));

    for (int i = 0; i < 3000; ++i)
    {
        const auto scale = std::pow (10.0, random.nextInt (16));
        states.push_back (makeState (std::round ((random.nextDouble() - 0.5) * 16384.0 * scale) / scale));
    }

    // Halfway between two twelve-decimal texts (odd multiples of 2^-13), and around the magnitude
    // from which the twelve decimals no longer fit in 64 bits.
    for (int i = 0; i < 500; ++i)
        states.push_back (makeState (std::ldexp ((double) (((juce::uint64) random.nextInt64() >> (11 + random.nextInt (30))) | 1), -13)));

    for (double x : { 18446744.073709551615, std::nextafter (18446744.073709551615, 0.0), std::nextafter (18446744.073709551615, 1e9),
                      -18446744.07370955, 9007.199254740992, std::nextafter (9007.199254740992, 0.0), 0.5e-12, 1.5e-12, 7e-15 })
        states.push_back (makeState (x));

    for (auto* text : { "", "plain", "a\\b", "say \"hi\"", "d\xc3\xa9j\xc3\xa0", "  lead" })
        states.push_back (makeState (juce::String::fromUTF8 (text)));

    for (auto i : { (juce::int64) 0, (juce::int64) -1, std::numeric_limits<juce::int64>::min(), std::numeric_limits<juce::int64>::max() })
        states.push_back (makeState (i));

    for (auto& state : states)
        EXPECT_EQ (state->toText(), state->toShortString (1) + "\n");
}

//==============================================================================
TEST (CoreStateTextWriter, BuffersGoToTheSideStream)
{
    juce::MemoryOutputStream side;
    side.write ("0123456789", 10);

    auto written = writeBoth (*bufferState ("abcd"), side);
    EXPECT_TRUE (written.ok);
    EXPECT_EQ (written.text, "[10 4]\n");
    EXPECT_EQ (written.side.toString(), "0123456789abcd");

    // Offsets follow the side stream: two buffers of 3 and 5 bytes, and an empty one that writes nothing.
    juce::MemoryOutputStream side2;
    auto tree = variablesState ({ { "a", bufferState ("abc") }, { "b", bufferState ("defgh") }, { "c", bufferState ("") } });
    written = writeBoth (*tree, side2);
    EXPECT_EQ (written.text, "{a = [0 3], b = [3 5], c = [8 0]}\n");
    EXPECT_EQ (written.side.toString(), "abcdefgh");

    // toText drops the bytes but keeps the offsets.
    EXPECT_EQ (tree->toText(), written.text);
}

TEST (CoreStateTextWriter, FailedWritesAreReported)
{
    auto tree = variablesState ({ { "a", makeState ("some text that is long enough") }, { "b", bufferState ("bytes") } });

    juce::MemoryOutputStream goodSide;
    LimitedOutputStream shortText (10);
    EXPECT_FALSE (tree->writeToTextStreams (shortText, goodSide));

    juce::MemoryOutputStream goodText;
    LimitedOutputStream noSide (2);
    EXPECT_FALSE (tree->writeToTextStreams (goodText, noSide));
    // The text is still whole when only the side stream failed.
    EXPECT_EQ (goodText.toString(), "{a = \"some text that is long enough\", b = [0 5]}\n");

    // The final line feed counts too.
    const auto text = makeState (7)->toText();
    LimitedOutputStream noLineFeed ((size_t) text.length() - 1);
    EXPECT_FALSE (makeState (7)->writeToTextStreams (noLineFeed, goodSide));
}

//==============================================================================
TEST (CoreStateTextWriter, TheLineIs140Columns)
{
    // {a = "..."} is 8 columns wider than its text: 139 columns fit on the line, 140 do not.
    for (int length : { 131, 132 })
    {
        SCOPED_TRACE (length);
        const auto text = juce::String::repeatedString ("x", length);
        auto tree = variablesState ({ { "a", makeState (text) } });
        const auto expected = length + 8 < 140 ? "{a = " + quoted (text) + "}\n"
                                               : "\n{\n  a = " + quoted (text) + "\n}\n";
        EXPECT_EQ (tree->toText(), expected);
    }

    // {name = 1} is 6 columns wider than its name; a name far past the line is laid out the same.
    for (int length : { 133, 134, 300 })
    {
        SCOPED_TRACE (length);
        const auto name = juce::String::repeatedString ("n", length);
        auto tree = variablesState ({ { name.toRawUTF8(), makeState (1) } });
        const auto expected = length + 6 < 140 ? "{" + name + " = 1}\n" : "\n{\n  " + name + " = 1\n}\n";
        EXPECT_EQ (tree->toText(), expected);
    }

    // Characters are counted, not bytes.
    const auto accents = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 131);
    EXPECT_EQ (variablesState ({ { "a", makeState (accents) } })->toText(), "{a = " + quoted (accents) + "}\n");
}

TEST (CoreStateTextWriter, TextsLargerThanTheGatheringBlockStayWhole)
{
    // The text is gathered in blocks of a few hundred kilobytes: a value larger than a block, one
    // that is taken back when it does not fit on the line, and many entries across block boundaries.
    const auto huge = juce::String::repeatedString ("h", 400 * 1024);
    auto inner = variablesState ({ { "big", makeState (huge) } });
    auto tree = variablesState ({ { "inner", inner } });
    juce::String expected = "\n{\n  inner = \n  {\n    big = " + quoted (huge) + "\n  }";

    for (int i = 0; i < 400; ++i)
    {
        const auto text = juce::String (i) + juce::String::repeatedString ("s", 1000);
        tree->addVariable ("e" + juce::String (i), makeState (text));
        expected << ", \n  e" << i << " = " << quoted (text);
    }

    expected << "\n}\n";
    EXPECT_EQ (tree->toText(), expected);
}

TEST (CoreStateTextWriter, MultiLineLayout)
{
    const auto x60 = quoted (juce::String::repeatedString ("x", 60));
    const auto y70 = quoted (juce::String::repeatedString ("y", 70));
    const auto z70 = quoted (juce::String::repeatedString ("z", 70));

    auto tree = variablesState ({
        { "title", makeState (juce::String::repeatedString ("x", 60)) },
        { "small", variablesState ({ { "a", makeState (1) }, { "b", makeState (2) } }) },
        { "wide", variablesState ({ { "p", makeState (juce::String::repeatedString ("y", 70)) },
                                    { "q", makeState (juce::String::repeatedString ("z", 70)) } }) },
    });

    // A list that fits the rest of its line stays there; one that does not opens on a line of its own
    // after "name = ", whose final blank stays, as does the blank after every entry's comma.
    const auto expected = "\n{\n"
                          "  title = " + x60 + ", \n"
                          "  small = {a = 1, b = 2}, \n"
                          "  wide = \n"
                          "  {\n"
                          "    p = " + y70 + ", \n"
                          "    q = " + z70 + "\n"
                          "  }\n"
                          "}\n";
    EXPECT_EQ (tree->toText(), expected);
}

TEST (CoreStateTextWriter, AnEntryAfterALineBreakIsMeasuredFromTheEndOfThePreviousLine)
{
    // The fit of an entry is decided from the column where the previous line ended, as existing
    // files were laid out: after a long line even a short list goes over several lines.
    const auto long130 = juce::String::repeatedString ("x", 130);
    auto tree = variablesState ({ { "", makeState (long130) },
                                  { "", variablesState ({ { "a", makeState (1) } }) } });

    EXPECT_EQ (tree->toText(), "\n{\n  " + quoted (long130) + ", \n  {\n    a = 1\n  }\n}\n");

    // After a short line the same list stays on one line.
    auto shortTree = variablesState ({ { "", makeState (juce::String::repeatedString ("x", 100)) },
                                       { "", variablesState ({ { "a", makeState (1) }, { "b", makeState (juce::String::repeatedString ("y", 10)) } }) },
                                       { "", makeState (juce::String::repeatedString ("z", 30)) } });
    EXPECT_TRUE (shortTree->toText().contains ("{a = 1, b = "));
}

TEST (CoreStateTextWriter, AListTriedWithinItsParentIsLaidOutForItsOwnPlace)
{
    // A list is tried on one line within its parent first; where the parent goes over several lines,
    // the list starts at another column and its fit is decided again there.
    const auto x = [] (int length) { return juce::String::repeatedString ("x", length); };

    // {a = "..."} is 8 columns wider than its text. Within "{n = ...}" it starts at column 5; after
    // "  n = " at column 6: 134 columns fit in the first place only.
    auto tooWideNow = variablesState ({ { "n", variablesState ({ { "a", makeState (x (126)) } }) } });
    EXPECT_EQ (tooWideNow->toText(), "\n{\n  n = \n  {\n    a = " + quoted (x (126)) + "\n  }\n}\n");

    auto stillFits = variablesState ({ { "n", variablesState ({ { "a", makeState (x (125)) } }) }, { "m", makeState (1) } });
    EXPECT_EQ (stillFits->toText(), "\n{\n  n = {a = " + quoted (x (125)) + "}, \n  m = 1\n}\n");

    // Behind the parent's class prefix the list is cut off; on its own line it fits.
    auto fitsOnItsOwnLine = withHeader (variablesState ({ { "n", variablesState ({ { "a", makeState (x (115)) },
                                                                                     { "b", makeState (1) } }) } }),
                                        expressionNamed ("Object"), 0, 0);
    EXPECT_EQ (fitsOnItsOwnLine->toText(), "'Object \n{\n  n = {a = " + quoted (x (115)) + ", b = 1}\n}\n");

    // The same list twice in one tree: each place decides for itself (the second is measured from the
    // end of the first one's line).
    auto shared = variablesState ({ { "a", makeState (x (118)) } });
    auto twice = variablesState ({ { "n", shared }, { "", shared } });
    EXPECT_EQ (twice->toText(), "\n{\n  n = {a = " + quoted (x (118)) + "}, \n  {\n    a = " + quoted (x (118)) + "\n  }\n}\n");
}

TEST (CoreStateTextWriter, OwnedPointersAndHeadersInTheLayout)
{
    const auto* layer = expressionNamed ("Layer");
    const auto y130 = juce::String::repeatedString ("y", 130);

    // The owned child is measured after "=> ": its own header and list go where they fit.
    auto tree = withHeader (variablesState ({
        { "", ownedState (withHeader (variablesState ({ { "n", makeState (1) } }), layer, 0x2a, 2)) },
        { "", ownedState (withHeader (variablesState ({ { "n", makeState (y130) } }), layer, 0x2b, 0)) },
    }), expressionNamed ("OwnedVector"), 1, 0);

    const auto expected = "'OwnedVector @1 \n"
                          "{\n"
                          "  => 'Layer @2a #2 {n = 1}, \n"
                          "  => 'Layer @2b \n"
                          "  {\n"
                          "    n = " + quoted (y130) + "\n"
                          "  }\n"
                          "}\n";
    EXPECT_EQ (tree->toText(), expected);
}

TEST (CoreStateTextWriter, MeasureIsTheOneLineWidthAndStopsAtItsLimit)
{
    const auto* object = expressionNamed ("Object");
    juce::MemoryOutputStream text, side;
    StateTextWriter writer (text, side);

    const StatePtr states[] = {
        makeState (1.5),
        withHeader (makeState ("a \"quoted\" text"), object, 0xabc, -3),
        variablesState ({ { "a", makeState (1) }, { "", ownedState ({}) }, { "c", variablesState ({ { "d", StatePtr() } }) } }),
        withHeader (ownedState (withHeader (makeState (State::weakPointerTo (9)), object, 7, 0)), nullptr, 0, 12),
        makeState (ClassExpression::templateInstance ("Map", variablesState ({ { "key", makeState (object) } }))),
        bufferState ("12345678901"),
    };

    for (auto& state : states)
    {
        const auto oneLine = state->toText().trimCharactersAtEnd ("\n");
        SCOPED_TRACE (oneLine);
        ASSERT_FALSE (oneLine.containsChar ('\n'));
        EXPECT_EQ (writer.measure (*state, 1000), (juce::uint64) oneLine.length());
    }

    // A list of a hundred entries is not measured to its end when the limit is small.
    auto many = makeState();

    for (int i = 0; i < 100; ++i)
        many->addVariable ("entry" + juce::String (i), makeState (i));

    const auto measured = writer.measure (*many, 10);
    EXPECT_GE (measured, 10u);
    EXPECT_LT (measured, 40u);
    EXPECT_GT (writer.measure (*many, 100000), 1000u);
}

TEST (CoreStateTextWriter, WriteHonoursAPendingLineBreak)
{
    juce::MemoryOutputStream text, side;
    StateTextWriter writer (text, side);
    writer.write ("a");
    writer.writeState (*variablesState ({ { "long", makeState (juce::String::repeatedString ("w", 140)) } }));
    writer.write ("b");

    EXPECT_EQ (text.toString(), "a\n{\n  long = " + quoted (juce::String::repeatedString ("w", 140)) + "\n}b");
}

//==============================================================================
// Golden files: each input tree is built here, its pretty text kept in Tests/Golden/<name>.expected.
// Run with ZEK_UPDATE_GOLDEN=1 to write the files anew after a deliberate change of layout, then read
// the difference before keeping it.
juce::File goldenFolder()
{
    return juce::File (ZEK_SOURCE_ROOT).getChildFile ("Libraries/Zek/Core/Tests/Golden");
}

StatePtr goldenShow()
{
    const auto* layer = expressionNamed ("Layer");
    const auto* clip = expressionNamed ("Clip");
    auto layers = withHeader (makeState(), ClassExpression::templateInstance ("OwnedVector", makeState (layer)), 0, 0);

    for (int i = 0; i < 3; ++i)
    {
        auto clips = withHeader (makeState(), ClassExpression::templateInstance ("OwnedVector", makeState (clip)), 0, 0);

        for (int j = 0; j < i + 1; ++j)
            clips->addUnnamedVariable (ownedState (withHeader (variablesState ({
                { "start", makeState (0.5 * j) },
                { "length", makeState (1000 + j) },
                { "file", makeState (juce::String::fromUTF8 ("media/clip \"take\" \\ final \xc3\xa9t\xc3\xa9.mov")) },
                { "source", makeState (State::weakPointerTo (0x100 + (juce::uint64) j)) },
            }), clip, 0xc000 + (juce::uint64) (10 * i + j), 0)));

        layers->addUnnamedVariable (ownedState (withHeader (variablesState ({
            { "name", makeState ("Layer " + juce::String (i)) },
            { "opacity", makeState (1.0 / (i + 1)) },
            { "enabled", makeState (i % 2 == 0) },
            { "position", variablesState ({ { "x", makeState (i * 10) }, { "y", makeState (-i) } }) },
            { "kind", makeState (ClassExpression::templateInstance ("Map", variablesState ({
                  { "key", makeState (expressionNamed ("String")) }, { "value", makeState (expressionNamed ("State")) } }))) },
            { "properties", variablesState ({}) },
            { "clips", clips },
        }), layer, 0xa000 + (juce::uint64) i, 2)));
    }

    return withHeader (variablesState ({
        { "name", makeState ("Benchmark show") },
        { "layers", layers },
        { "tiny", makeState (1e-20) },
        { "huge", makeState (1e300) },
        { "nothing", StatePtr() },
    }), expressionNamed ("Show"), 1, 3);
}

StatePtr goldenDeepLists()
{
    // Lists inside lists, each level a little too wide for its line, down to one that fits.
    auto inner = variablesState ({ { "leaf", makeState (juce::String::repeatedString ("l", 20)) } });

    for (int level = 0; level < 5; ++level)
        inner = variablesState ({ { "pad", makeState (juce::String::repeatedString ("p", 30)) },
                                  { "", inner },
                                  { "level", makeState (level) } });

    return inner;
}

StatePtr goldenBuffers()
{
    auto tree = variablesState ({ { "a", bufferState ("abc") }, { "b", bufferState ("defgh") } });
    tree->addVariable ("list", variablesState ({ { "", bufferState ("") }, { "", bufferState (juce::String::repeatedString ("z", 200).toRawUTF8()) } }));
    tree->addVariable ("text", makeState (juce::String::repeatedString ("t", 120)));
    return tree;
}

TEST (CoreStateTextWriter, GoldenFiles)
{
    const std::pair<const char*, std::function<StatePtr()>> cases[] = {
        { "StateTextWriterShow", goldenShow },
        { "StateTextWriterDeepLists", goldenDeepLists },
        { "StateTextWriterBuffers", goldenBuffers },
    };

    const bool update = std::getenv ("ZEK_UPDATE_GOLDEN") != nullptr;

    for (auto& [name, build] : cases)
    {
        SCOPED_TRACE (name);
        const auto file = goldenFolder().getChildFile (juce::String (name) + ".expected");
        const auto written = build()->toText();

        if (update)
        {
            ASSERT_TRUE (file.replaceWithText (written, false, false, "\n"));
        }

        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        EXPECT_EQ (written, file.loadFileAsString());

        // Every golden text reads back.
        juce::String errors;
        EXPECT_NE (readTextBack (written, &errors), nullptr) << errors;
    }
}

} // namespace
} // namespace zek
