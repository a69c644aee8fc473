/*
 * Feeds literal texts to the State text reader and compares what comes out as a compact string, an
 * error message or an interned pointer. describe and describeExpression call each other to turn a
 * tree into that string, so an expected tree can be written as a literal. Helpers such as readText
 * build a fresh ExecutionContext for a read and attach an ErrorRecorder, which fills a string
 * array that the test then checks. Several tests also send the tree through writeBinary and
 * readBinary, because both readers must accept the same nesting depths.
 */
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/State.h"
#include "Zek/Core/StateTextParser.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zek
{
namespace
{

using test::ErrorRecorder;

//==============================================================================
// A compact, writer-independent description of a tree, so that expected trees fit in one table cell.
// Header: 'class @uid #version, then the value: void, true/false, int:N, real:X (shortest round-trip
// form), str:[text], ->uid, =>child, {name=value,...}, class:expression, buffer:hexbytes.
juce::String describe (const State* state);

// Works from the outside in: a qualified expression prints its qualifier first and its own name
// last, so the chain read from "A : b : c" comes out as "A:b:c". Template parameters are
// themselves a State, so they go back through describe, which is why describe is declared ahead of
// this function. A null expression gives "null", which keeps a failed lookup printable.
juce::String describeExpression (const ClassExpression* expression)
{
    if (expression == nullptr)
        return "null";

    switch (expression->getKind())
    {
        case ClassExpression::Kind::plain:            return expression->getName();
        case ClassExpression::Kind::templateInstance: return expression->getName() + "(" + describe (expression->getParameters().get()) + ")";
        case ClassExpression::Kind::qualified:        return describeExpression (expression->getQualifier()) + ":" + expression->getName();
        // Leaves the switch for the "none" below, so this kind stays distinguishable from a null
        // expression, which has already returned "null".
        case ClassExpression::Kind::none:             break;
    }

    return "none";
}

// Uses to_chars because it gives the shortest digits that read back to the same double and ignores
// the locale. The expected strings therefore look like "1e+05" for 100000 and "-0" for negative
// zero, and they stay the same in the test that switches to a comma locale.
juce::String formatReal (double x)
{
    char buffer[64] = {};
    auto result = std::to_chars (buffer, buffer + sizeof (buffer) - 1, x);
    // to_chars writes no terminator, so the length comes from the end pointer it returns.
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

// Builds the header first and appends the value to it, recursing for owned states, variables and
// template parameters. A null state gives "null", so a failed read shows up as a mismatch in a
// comparison and does not crash the test.
juce::String describe (const State* state)
{
    if (state == nullptr)
        return "null";

    juce::String header;

    // A class that tags a value is marked with a quote, while a class that is the value itself is
    // marked "class:" further down. Thus "'Camera 5" gives "'Camera int:5" but "Camera" gives
    // "class:Camera".
    if (auto* expression = state->getClassExpression())
        header << "'" << describeExpression (expression) << " ";

    // A uid of zero is left out of the header, so "nil 5" and "5" are described alike as "int:5".
    if (state->uid != 0)
        header << "@" << juce::String::toHexString ((juce::int64) state->uid) << " ";

    // Version zero is left out in the same way: "# 5" gives "int:5", while "#-1 5" keeps its
    // negative version as "#-1 int:5".
    if (state->getVersion() != 0)
        header << "#" << juce::String (state->getVersion()) << " ";

    // There is no default case. A type that matches none of the labels falls out of the switch and
    // ends as "?" after its header.
    switch (state->getType())
    {
        case State::Type::voidType:        return header + "void";
        case State::Type::boolean:         return header + (state->getBoolean() ? "true" : "false");
        case State::Type::integer:         return header + "int:" + juce::String (state->getInteger());
        case State::Type::real:            return header + "real:" + formatReal (state->getReal());
        case State::Type::string:          return header + "str:[" + state->getString() + "]";
        case State::Type::weakPointer:     return header + "->" + juce::String::toHexString ((juce::int64) state->getWeakPointer());
        case State::Type::ownedPointer:    return header + "=>" + describe (state->getOwnedState().get());
        case State::Type::classExpression: return header + "class:" + describeExpression (state->getClassExpressionValue());
        case State::Type::nativePointer:   return header + "native";

        case State::Type::variables:
        {
            juce::StringArray entries;

            for (int i = 0; i < state->getNumVariables(); ++i)
            {
                // Variables are visited by index and not by name, so order and duplicates stay
                // visible: "{a = 1, a = 2}" gives "{a=int:1,a=int:2}".
                auto value = describe (state->getVariableValuePointer (i));
                // An unnamed variable prints its value without an equals sign. In "{1, x}" the x
                // is therefore an unnamed class value, described as "class:x", and not a variable
                // called x without a value.
                entries.add (state->getVariableName (i).isEmpty() ? value : state->getVariableName (i) + "=" + value);
            }

            return header + "{" + entries.joinIntoString (",") + "}";
        }

        case State::Type::buffer:
        {
            auto* buffer = state->getBuffer();
            // The group size of 0 keeps the hex digits together without spaces, so the bytes "cde"
            // print as "636465".
            return header + "buffer:" + juce::String::toHexString (buffer->getData(), (int) buffer->getSize(), 0);
        }
    }

    return header + "?";
}

//==============================================================================
struct ReadResult
{
    StatePtr state;
    juce::StringArray errors;
};

// Each call uses its own context, so errors of one read cannot show up in the next. The recorder
// writes straight into result.errors, and result is declared before the context so that it is
// still there when the context is destroyed. The returned tree is used after the context has gone.
ReadResult readText (const juce::String& text, const juce::String& streamName = "Test")
{
    ReadResult result;
    ExecutionContext context;
    context.addView (std::make_unique<ErrorRecorder> (result.errors));
    result.state = State::readFromText (context, text, streamName);
    return result;
}

// Builds the location text that precedes the message of an error. Line and column count from zero,
// and the column counts bytes, not characters. The two last arguments are the offending line split
// at the error: for "{a = }" they are "{a = " and "}" with column 5. The rest runs up to the line
// feed, so a carriage return before it is still part of it.
juce::String location (const juce::String& stream, int line, int column, const juce::String& before, const juce::String& rest)
{
    return "Stream: " + stream + "\nLine: " + juce::String (line) + "\nColumn: " + juce::String (column)
         + "\nEntire line in question: " + before + "[*Here*] " + rest + "\n";
}

juce::String repeat (const char* piece, int times)
{
    return juce::String::repeatedString (piece, times);
}

//==============================================================================
struct TreeCase
{
    const char* text;
    const char* expected;
};

// Demands an empty error list as well as the right tree, so a read that yields the expected tree
// but also complains still fails. SCOPED_TRACE names the input, since all rows share the same two
// assertions.
void expectTrees (std::initializer_list<TreeCase> cases)
{
    for (auto& c : cases)
    {
        // The table cells hold raw UTF-8 bytes, such as those of an accented letter, so they are
        // converted explicitly wherever they become a juce::String.
        SCOPED_TRACE (juce::String ("input: ") + juce::String::fromUTF8 (c.text));
        auto result = readText (juce::String::fromUTF8 (c.text));
        EXPECT_TRUE (result.errors.isEmpty()) << result.errors.joinIntoString ("\n");
        EXPECT_EQ (describe (result.state.get()), juce::String::fromUTF8 (c.expected));
    }
}

TEST (CoreStateTextReader, ReadsScalarsAndTheirTokenRules)
{
    // The dot decides between integer and real: "5" is an integer, "5." is a real, and "1.e5" is a
    // real although "1e5" is refused in the error table. A leading plus is likewise accepted for
    // "+1.5" but not for "+5". Integers clamp by value and not by digit count: 9223372036854775808
    // becomes 9223372036854775807, while the 22 digits of "0000000000000000000042" still give 42.
    expectTrees ({
        { "void",               "void" },
        { "  void  ",           "void" },
        { "true",               "true" },
        { "True",               "true" },
        { "false",              "false" },
        { "False",              "false" },
        { "TRUE",               "class:TRUE" },     // only the two spellings are booleans
        { "5",                  "int:5" },
        { "-12",                "int:-12" },
        { "-",                  "int:0" },          // a lone minus sign
        { "-0",                 "int:0" },
        { "007",                "int:7" },
        { "99999999999999999999",  "int:9223372036854775807" },   // clamped
        { "-99999999999999999999", "int:-9223372036854775808" },
        { "999999999999999999",    "int:999999999999999999" },    // the longest that cannot clamp
        { "-999999999999999999",   "int:-999999999999999999" },
        { "9223372036854775807",   "int:9223372036854775807" },
        { "9223372036854775808",   "int:9223372036854775807" },
        { "-9223372036854775808",  "int:-9223372036854775808" },
        { "-9223372036854775809",  "int:-9223372036854775808" },
        { "0000000000000000000042", "int:42" },
        { "5.",                 "real:5" },
        { ".5",                 "real:0.5" },
        { "-2.25",              "real:-2.25" },
        { "-0.",                "real:-0" },
        { "1.e5",               "real:1e+05" },
        { "1.5e-3",             "real:0.0015" },
        { "1.5e+2",             "real:150" },
        { "+1.5",               "real:1.5" },
        { "1.5-3",              "real:1.5" },       // conversion stops at the first unusable byte
        { "1.5e+-3",            "real:1.5" },
        { ".",                  "real:0" },
        { "-.",                 "real:0" },
        { "e.",                 "real:0" },         // a real token before it could be a class name
        { "1.e400",             "real:inf" },       // as the C library converts it; "+oo" is the largest double
        { "1.e999",             "real:inf" },
        { "-1.e999",            "real:-inf" },
        { "88e888.",            "real:inf" },
        { "1.7976931348623157e308", "real:1.7976931348623157e+308" },
        { "1.e-999",            "real:0" },
        { "0.000000000000000000000000000000000000000000000001e-300", "real:0" },
        { "+oo",                "real:1.7976931348623157e+308" },
        { "-oo",                "real:-1.7976931348623157e+308" },
        { "0x1f",               "void" },           // native pointers are not kept
        { "0x",                 "void" },
    });
}

TEST (CoreStateTextReader, ReadsStrings)
{
    // Only an escaped backslash and an escaped quote are unescaped. In the raw literals a
    // backslash followed by n therefore stays two characters, while the row with a real line feed
    // inside the quotes keeps that line feed. Braces, commas and equals signs inside quotes have
    // no meaning to the reader.
    expectTrees ({
        { R"("hello world")",        "str:[hello world]" },
        { R"("")",                   "str:[]" },
        { R"("  x")",                "str:[  x]" },          // leading blanks inside the quotes are kept
        { R"("x  ")",                "str:[x  ]" },
        { R"("a\\b\"c")",            R"(str:[a\b"c])" },
        { R"("\\")",                 R"(str:[\])" },
        { R"("\\\"")",               R"(str:[\"])" },
        { R"("a\nb")",               R"(str:[a\nb])" },      // other escapes stay as written
        { "\"line\nbreak\"",         "str:[line\nbreak]" },
        { "\"{a = 1, b}\"",          "str:[{a = 1, b}]" },
        { "\"caf\xc3\xa9 \xe2\x82\xac\"", "str:[caf\xc3\xa9 \xe2\x82\xac]" },
    });
}

TEST (CoreStateTextReader, ReadsHeadersPointersAndVariables)
{
    // The order before a value is class, uid, version, as in "'Camera @a #2 {x = 1}", and each
    // part may be missing. An empty list reads as void, a trailing comma adds no entry, and a name
    // may start with a digit, so "9 = 1" is a variable called 9. The seventeen digits of
    // "@123456789abcdef01" lose their first one and leave 23456789abcdef01.
    expectTrees ({
        { "{a = 1, b = 2.5, c = -> nil, d = true}", "{a=int:1,b=real:2.5,c=->0,d=true}" },
        { "{a=-7,b=2.5,c=-0.0,d=5.}",            "{a=int:-7,b=real:2.5,c=real:-0,d=real:5}" },
        { "{a=12\t,b=-3.25\r\n}",                "{a=int:12,b=real:-3.25}" },
        { "{}",                          "void" },
        { "{ }",                         "void" },
        { "{a = 1,}",                    "{a=int:1}" },
        { "{1, x, \"s\"}",               "{int:1,class:x,str:[s]}" },     // unnamed variables
        { "{x_y = 1, _a = 2, b_ = 3}",   "{x_y=int:1,_a=int:2,b_=int:3}" },
        { "{9 = 1, a1 = 2}",             "{9=int:1,a1=int:2}" },
        { "{a = 1, a = 2}",              "{a=int:1,a=int:2}" },
        { "{a={b={c=void}}}",            "{a={b={c=void}}}" },
        { "{\r\n\ta = 1,\r\n\tb = 2\r\n}\r\n", "{a=int:1,b=int:2}" },
        { "-> nil",                      "->0" },
        { "->@1f",                       "->1f" },
        { "=> 5",                        "=>int:5" },
        { "=> => void",                  "=>=>void" },
        { "nil 5",                       "int:5" },
        { "@1f 5",                       "@1f int:5" },
        { "@123456789abcdef01 5",        "@23456789abcdef01 int:5" },   // only the last 16 digits count
        { "@1f{x = 1}",                  "@1f {x=int:1}" },             // a brace ends a uid
        { "{a = ->@1f}",                 "{a=->1f}" },
        { "{a = -> @ab, b = -> nil}",    "{a=->ab,b=->0}" },
        { "{a=true,b=false,c=truex,d=fals,e=true}", "{a=true,b=false,c=class:truex,d=class:fals,e=true}" },
        { "#3 5",                        "#3 int:5" },
        { "# 5",                         "int:5" },                     // "#" alone is version 0
        { "#-1 5",                       "#-1 int:5" },                 // the writer writes negative versions
        { "'Camera #2 {}",               "'Camera #2 void" },
        { "'Camera @a #2 {x = 1}",       "'Camera @a #2 {x=int:1}" },
        { "' Camera 5",                  "'Camera int:5" },
        { "'Layer => 'Layer @b {}",      "'Layer =>'Layer @b void" },
        { "[0 4]",                       "buffer:" },                   // no side stream: empty buffer
        { "[ 7 0 ]",                     "buffer:" },
        { "{\n  layers = 'OwnedVector(Layer) {\n    => 'Layer @10 #1 {name = \"A\", opacity = 0.5}\n  }\n}",
          "{layers='OwnedVector(class:Layer) {=>'Layer @10 #1 {name=str:[A],opacity=real:0.5}}}" },
    });
}

TEST (CoreStateTextReader, IndentedEntriesReadAsCompactOnes)
{
    // Written documents indent each entry by its depth: runs of spaces shorter and longer than a word,
    // tabs and carriage returns among them, and runs that reach the end of the text.
    const char* lineEnds[] = { "\n", "\r\n" };
    const char* indentKinds[] = { " ", "\t", " \t " };

    // Twenty-one widths are tried so that a run of blanks starts and ends at many different
    // offsets, including no blanks at all at width 0.
    for (int width = 0; width <= 20; ++width)
    {
        for (auto* lineEnd : lineEnds)
        {
            for (auto* kind : indentKinds)
            {
                // Only widths 1, 4, 7 and so on up to 19 get the extra blank. Width 4 with the tab
                // kind is four spaces and a tab, while width 5 is five spaces whatever the kind.
                const auto indent = repeat (" ", width) + (width % 3 == 1 ? kind : "");
                const auto deeper = indent + repeat (" ", 9);
                // Mixes a named value, a nested list, an unnamed class "d", an unnamed owned
                // pointer and a trailing comma, so that an indent comes before each sort of token.
                // The last indent after the closing brace checks that blanks at the end of the
                // text are not taken for a further value.
                const juce::String text = "{" + juce::String (lineEnd)
                                        + indent + "a = 1," + lineEnd
                                        + indent + "b = {" + lineEnd
                                        + deeper + "c = \"x\"," + lineEnd
                                        + deeper + "d" + lineEnd
                                        + indent + "}," + lineEnd
                                        + indent + "=> 2," + lineEnd
                                        + indent + "}" + indent;
                SCOPED_TRACE ("width " + juce::String (width) + ", text: " + text.quoted());
                auto result = readText (text);
                EXPECT_TRUE (result.errors.isEmpty()) << result.errors.joinIntoString ("\n");
                EXPECT_EQ (describe (result.state.get()), "{a=int:1,b={c=str:[x],class:d},=>int:2}");

                // Cut short after an entry and its indent: the value expected where the text ends.
                auto cut = readText ("{a = 1," + indent);
                // A failed readText gives two errors: the located one, checked next, and then the
                // one that quotes the whole text. The size must be asserted first because the next
                // check looks into the array.
                ASSERT_EQ (cut.errors.size(), 2);
                // The seven characters of "{a = 1," come before the indent, so an indent of five
                // puts the end of the text at column 12. Nothing follows the error, hence the
                // empty rest.
                EXPECT_EQ (cut.errors[0], location ("Test", 0, 7 + indent.length(), "{a = 1," + indent, "")
                                            + " => Expected a value.");

                // An error after an indent is located at the first byte that is not blank.
                auto wrong = readText ("{" + juce::String (lineEnd) + indent + "a = 1," + lineEnd + indent + "b = ]}");
                ASSERT_EQ (wrong.errors.size(), 2);
                EXPECT_EQ (wrong.errors[0], location ("Test", 2, indent.length() + 4, indent + "b = ", "]}")
                                              + " => Expected a value.");
            }
        }
    }
}

TEST (CoreStateTextReader, ReadsClassExpressions)
{
    // A list of parameters reads the same with or without its braces, and a single parameter named
    // target reads like an unnamed one. Hence "OwnedVector(target=Transaction)" gives the same
    // expression as "OwnedVector(Transaction)". Blanks around parentheses and colons are skipped,
    // and characters such as the dot, the dash and angle brackets can be part of a name, as in
    // "a.b-c<d>".
    expectTrees ({
        { "Object",                           "class:Object" },
        { "OwnedVector(Transaction)",         "class:OwnedVector(class:Transaction)" },
        { "OwnedVector ( Transaction )",      "class:OwnedVector(class:Transaction)" },
        { "OwnedVector(target=Transaction)",  "class:OwnedVector(class:Transaction)" },
        { "Map({key=String,value=State})",    "class:Map({key=class:String,value=class:State})" },
        { "Map(key=String, value=State)",     "class:Map({key=class:String,value=class:State})" },
        { "Pair(A, 5)",                       "class:Pair({class:A,int:5})" },
        { "A:B",                              "class:A:B" },
        { "A : b : c",                        "class:A:b:c" },
        { "OwnedVector(Layer):target",        "class:OwnedVector(class:Layer):target" },
        { "a.b-c<d>",                         "class:a.b-c<d>" },
        { "{x = A:b, y = B(C(D))}",           "{x=class:A:b,y=class:B(class:C(class:D))}" },
    });
}

TEST (CoreStateTextReader, InternsEqualClassExpressionsOnce)
{
    // The tree that was read dies before the lambda returns, so the pointers compared below must
    // outlive it: they belong to interned expressions and not to the State. The state is
    // dereferenced without a check, so pass only texts that read successfully.
    auto read = [] (const char* text) { return readText (text).state->getClassExpressionValue(); };

    auto* vector = read ("OwnedVector(Layer)");
    // Comparing against a null pointer would let the later equality checks pass when all the reads
    // gave null, so this has to hold first.
    ASSERT_NE (vector, nullptr);
    EXPECT_EQ (read ("OwnedVector(target=Layer)"), vector);
    EXPECT_EQ (read ("  OwnedVector ( Layer )  "), vector);
    // With one unnamed parameter, the parameters State holds the class expression directly as its
    // value and not as a list with one entry.
    EXPECT_EQ (vector->getParameters()->getClassExpressionValue(), ClassExpression::fromName ("Layer"));
    EXPECT_EQ (read ("Map(key=String, value=State)"), read ("Map({key=String,value=State})"));
    // A chain nests to the left: in "A:b:c" the outer expression is named c, and its qualifier is
    // the whole of "A:b".
    EXPECT_EQ (read ("A:b:c"), ClassExpression::qualified (ClassExpression::qualified (ClassExpression::fromName ("A"), "b"), "c"));
}

//==============================================================================
enum class Failure { expectedValue, trailing };

// One refused text with the place where it must be reported. The fields before and rest are the
// two halves of the offending line, and line and column count from zero. The failure kind selects
// the message that follows the location.
struct ErrorCase
{
    const char* text;
    Failure failure;
    int line, column;
    const char* before;
    const char* rest;
};

TEST (CoreStateTextReader, ReportsLocatedErrors)
{
    // expectedValue means no value could be read at that place; trailing means a complete value
    // was read and something is left over. "A(B" is of the second kind: without the closing
    // parenthesis no template is made, A alone is the value, and "(B" is the surplus. In "Name()"
    // the failure is a missing parameter value, so it is reported inside the parentheses at column
    // 5.
    const ErrorCase cases[] = {
        { "",                    Failure::expectedValue, 0, 0, "",        "" },
        { "   ",                 Failure::expectedValue, 0, 3, "   ",     "" },
        { "+5",                  Failure::expectedValue, 0, 0, "",        "+5" },
        { "1e5",                 Failure::expectedValue, 0, 0, "",        "1e5" },
        { "\"abc",               Failure::expectedValue, 0, 0, "",        "\"abc" },       // no closing quote
        { "\"abc\\\"",           Failure::expectedValue, 0, 0, "",        "\"abc\\\"" },   // the last quote is escaped
        { "nil",                 Failure::expectedValue, 0, 3, "nil",     "" },
        { "nil\t5",              Failure::expectedValue, 0, 0, "",        "nil\t5" },      // a tab does not end a uid
        { "@1F 5",               Failure::expectedValue, 0, 0, "",        "@1F 5" },       // upper-case uid digits
        { "@1f\t5",              Failure::expectedValue, 0, 0, "",        "@1f\t5" },      // a tab does not end a uid
        { "@1g 5",               Failure::expectedValue, 0, 0, "",        "@1g 5" },
        { "@ 5",                 Failure::expectedValue, 0, 0, "",        "@ 5" },
        { "#1.5 5",              Failure::expectedValue, 0, 0, "",        "#1.5 5" },
        { "#- 5",                Failure::expectedValue, 0, 0, "",        "#- 5" },
        { "-> 5",                Failure::expectedValue, 0, 0, "",        "-> 5" },
        { "=>",                  Failure::expectedValue, 0, 2, "=>",      "" },
        { "=> =>  ",             Failure::expectedValue, 0, 7, "=> =>  ", "" },
        { "[1 2",                Failure::expectedValue, 0, 0, "",        "[1 2" },
        { "[-1 2]",              Failure::expectedValue, 0, 0, "",        "[-1 2]" },
        { "[1 2.5]",             Failure::expectedValue, 0, 0, "",        "[1 2.5]" },
        { "Name()",              Failure::expectedValue, 0, 5, "Name(",   ")" },
        { "Name(a,)",            Failure::expectedValue, 0, 7, "Name(a,", ")" },
        { "'A(=) 5",             Failure::expectedValue, 0, 3, "'A(",     "=) 5" },
        { "(((",                 Failure::expectedValue, 0, 0, "",        "(((" },
        { "  }",                 Failure::expectedValue, 0, 2, "  ",      "}" },
        { "\n{a = }",            Failure::expectedValue, 0, 5, "{a = ",   "}" },    // a first line feed is not counted
        { "{\n\ta = \"x\",\n\tb = ]\n}", Failure::expectedValue, 2, 5, "\tb = ", "]" },
        { "{a = 1,\r\n b = }\r\n", Failure::expectedValue, 1, 5, " b = ", "}\r" },
        { "{a = 1 b",            Failure::expectedValue, 0, 7, "{a = 1 ", "b" },    // never the class expression b
        { "{a = 1 b}",           Failure::expectedValue, 0, 7, "{a = 1 ", "b}" },
        { "{a = 1 =}",           Failure::expectedValue, 0, 7, "{a = 1 ", "=}" },
        { "{a b = 1}",           Failure::expectedValue, 0, 3, "{a ",     "b = 1}" },
        { "{a = 1",              Failure::expectedValue, 0, 6, "{a = 1",  "" },     // cut short
        { "{a = {b = 1}",        Failure::expectedValue, 0, 12, "{a = {b = 1}", "" },
        { "{a => 1}",            Failure::expectedValue, 0, 4, "{a =",    "> 1}" },
        { "0x1F",                Failure::expectedValue, 0, 0, "",        "0x1F" },     // upper-case: no native pointer
        { "'A({a = 1 b}) 5",     Failure::expectedValue, 0, 10, "'A({a = 1 ", "b}) 5" },
        { "1 2",                 Failure::trailing,      0, 2, "1 ",      "2" },
        { "A:",                  Failure::trailing,      0, 1, "A",       ":" },
        { "A(B",                 Failure::trailing,      0, 1, "A",       "(B" },
        { "A(B C)",              Failure::trailing,      0, 1, "A",       "(B C)" },
        // Template parameters are written without class, uid or version: such parameters are refused.
        { "A('B c)",             Failure::trailing,      0, 1, "A",       "('B c)" },
        { "A(@5 c)",             Failure::trailing,      0, 1, "A",       "(@5 c)" },
        { "A({x = #2 c})",       Failure::trailing,      0, 1, "A",       "({x = #2 c})" },
        { "A({x = [0 4]})",      Failure::trailing,      0, 1, "A",       "({x = [0 4]})" },
        { "\"a\" \"b\"",         Failure::trailing,      0, 4, "\"a\" ",  "\"b\"" },
        { "{\n  }}",             Failure::trailing,      1, 3, "  }",     "}" },
        { "{x = 1}\n{y = 2}",    Failure::trailing,      1, 0, "",        "{y = 2}" },
        { "\n\n5 }",             Failure::trailing,      1, 2, "5 ",      "}" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("input: ") + c.text);
        // A stream name other than the helper's default shows that the name given by the caller is
        // the one that appears in the message.
        auto result = readText (c.text, "doc.state");
        EXPECT_FALSE (result.state);

        // The trailing message contains the location a second time after its own words, so where
        // is built once and used both in the message and in front of it.
        auto where = location ("doc.state", c.line, c.column, c.before, c.rest);
        auto message = c.failure == Failure::expectedValue ? juce::String ("Expected a value.")
                                                           : "Unexpected expression at the end of state: " + where;
        // The located error must come first and the error with the whole text second. This test
        // looks only at the first one, and the next test at the second.
        ASSERT_EQ (result.errors.size(), 2);
        EXPECT_EQ (result.errors[0], where + " => " + message);
    }
}

TEST (CoreStateTextReader, ReadFromTextAddsTheWholeTextAsSecondError)
{
    // The second error quotes the text exactly as it was given, with trailing blanks kept: "{a = 1
    // " still ends in its space before the closing quote. The empty text gives a pair of quotes
    // with nothing between them.
    const std::pair<const char*, const char*> cases[] = {
        { "1 2",     "Could not parse value \"1 2\"" },
        { "\"abc",   "Could not parse value \"abc\"" },      // no second quote at the front
        { "{a = 1 ", "Could not parse value \"{a = 1 \"" },
        { "",        "Could not parse value \"\"" },
    };

    for (auto& c : cases)
    {
        auto result = readText (c.first);
        ASSERT_EQ (result.errors.size(), 2) << c.first;
        EXPECT_EQ (result.errors[1], c.second);
    }
}

TEST (CoreStateTextReader, ToStringContextGetsBothErrorLines)
{
    juce::String collected;
    // This context appends to the string it is given, so the string has to be declared before it.
    // Each error becomes one entry that starts with "Error: " and ends with a line feed.
    ToStringExecutionContext context (collected);
    EXPECT_FALSE (State::readFromText (context, "}", "S"));
    EXPECT_EQ (collected, "Error: " + location ("S", 0, 0, "", "}") + " => Expected a value.\n"
                          + "Error: Could not parse value \"}\"\n");
}

//==============================================================================
TEST (CoreStateTextReader, NestingDeeperThanTheLimitIsAnErrorNotACrash)
{
    // charactersPerLevel is the length of the piece, which turns a nesting depth into a column. It
    // must match the piece, since the expected column is computed from it.
    struct DeepCase { const char* piece; int charactersPerLevel; };
    const DeepCase cases[] = { { "{", 1 }, { "=>", 2 }, { "A(", 2 }, { "'A(", 3 }, { "{a=", 3 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.piece);
        // A hundred thousand levels would exhaust the stack if each of them were followed by a
        // recursive call, so the reader has to stop at its own limit and report an error.
        auto result = readText (repeat (c.piece, 100000));
        EXPECT_FALSE (result.state);
        ASSERT_GE (result.errors.size(), 1);

        // The piece that goes one level too deep has already been consumed when the error is
        // raised, hence the plus one. With the limit of 512 and "{a=", that is 513 times 3, or
        // column 1539.
        const int column = (State::maxNestingDepth + 1) * c.charactersPerLevel;
        EXPECT_TRUE (result.errors[0].startsWith ("Stream: Test\nLine: 0\nColumn: " + juce::String (column) + "\n"))
            << result.errors[0].substring (0, 60);
        // All the pieces after the failing one must appear as the rest of the line: 100000 - 513 =
        // 99487 of them. This also pins down that a very long line is reported whole.
        EXPECT_TRUE (result.errors[0].endsWith ("[*Here*] " + repeat (c.piece, 100000 - State::maxNestingDepth - 1)
                                                 + "\n => Value nested deeper than 512 levels."));
    }

    // Parentheses without a name open nothing: the very first byte fails.
    auto parentheses = readText (repeat ("(", 100000));
    // An unnamed parenthesis is no value in any position, so the reader fails at column 0 before
    // it has nested at all, and with the ordinary message, not the one about depth.
    ASSERT_GE (parentheses.errors.size(), 1);
    EXPECT_TRUE (parentheses.errors[0].startsWith ("Stream: Test\nLine: 0\nColumn: 0\n"));
    EXPECT_TRUE (parentheses.errors[0].endsWith (" => Expected a value."));
}

TEST (CoreStateTextReader, NestingUpToTheLimitIsRead)
{
    // Three kinds of nesting are tried right at the limit and one step beyond it, so a change that
    // moves the limit by one in either direction is noticed.
    const int limit = State::maxNestingDepth;

    // Each "=>" opens one level and the 5 inside opens none, so exactly limit pointers still read.
    auto pointers = readText (repeat ("=>", limit) + "5");
    ASSERT_TRUE (pointers.state) << pointers.errors.joinIntoString ("\n");
    EXPECT_EQ (describe (pointers.state.get()), repeat ("=>", limit) + "int:5");
    EXPECT_FALSE (readText (repeat ("=>", limit + 1) + "5").state);

    // A list costs one level like a pointer does, and its integer costs nothing extra. The closing
    // braces have to balance, or the text would fail for another reason than its depth.
    auto variables = readText (repeat ("{a=", limit) + "1" + repeat ("}", limit));
    ASSERT_TRUE (variables.state);
    EXPECT_EQ (describe (variables.state.get()), repeat ("{a=", limit) + "int:1" + repeat ("}", limit));
    EXPECT_FALSE (readText (repeat ("{a=", limit + 1) + "1" + repeat ("}", limit + 1)).state);

    // Each template level opens a class field, the innermost name one more and its empty qualifier
    // field another, as the binary reader counts them.
    auto templates = readText (repeat ("A(", limit - 2) + "B" + repeat (")", limit - 2));
    // The message holds the long line of text, so on failure only the last 200 characters after
    // the error mark are printed.
    ASSERT_TRUE (templates.state) << templates.errors[0].fromLastOccurrenceOf ("[*Here*]", false, false).getLastCharacters (200);
    EXPECT_EQ (describe (templates.state.get()), repeat ("class:A(", limit - 2) + "class:B" + repeat (")", limit - 2));
    EXPECT_FALSE (readText (repeat ("A(", limit - 1) + "B" + repeat (")", limit - 1)).state);
}

// Compares pointers for identity and descriptions for content, then repeats the comparison around
// the depth limit, where reusing an earlier result could wrongly bypass the depth check.
TEST (CoreStateTextReader, RepeatedTemplateInstancesReadAlikeWherever)
{
    // A template instance met again is taken from what was read the first time: it must give the same
    // expression, and an occurrence too deep for the limit must still fail as it would alone.
    auto same = readText ("{a = 'Map({key=String,value=State}) 1, b = {c = 'Map({key=String,value=State}) 2},"
                          " d = Map({key=String,value=State}), e = 'Map({key = String, value = State}) 3,"
                          " f = 'Map({key=String,value=Clip}) 4}");
    // The four equal maps stand in different roles: as a class tag at the top, as a tag inside a
    // nested list, as a value, and as a tag with different blanks. They must all give one pointer,
    // although "{key = String, value = State}" is not the same text as "{key=String,value=State}".
    ASSERT_TRUE (same.state) << same.errors.joinIntoString ("\n");
    auto& root = *same.state;
    const auto* map = root.findVariableValue ("a")->getClassExpression();
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (root.findVariableValue ("b")->findVariableValue ("c")->getClassExpression(), map);
    EXPECT_EQ (root.findVariableValue ("d")->getClassExpressionValue(), map);
    EXPECT_EQ (root.findVariableValue ("e")->getClassExpression(), map);
    // Only one parameter value differs here, Clip in place of State, so a match on the name or on
    // the beginning of the text would wrongly return the first map.
    EXPECT_NE (root.findVariableValue ("f")->getClassExpression(), map);
    EXPECT_EQ (describe (&root), "{a='Map({key=class:String,value=class:State}) int:1,"
                                 "b={c='Map({key=class:String,value=class:State}) int:2},"
                                 "d=class:Map({key=class:String,value=class:State}),"
                                 "e='Map({key=class:String,value=class:State}) int:3,"
                                 "f='Map({key=class:String,value=class:Clip}) int:4}");

    // Around the depth where the nested occurrence stops fitting, reading it after a shallow one gives
    // what reading it alone gives.
    const juce::String instance = "'A(B(C(D)))";
    // Record that the loop below met both outcomes. Without them the comparison would prove
    // nothing if the chosen depths all fell on the same side of the limit.
    bool sawRead = false, sawRefused = false;

    // With the limit of 512 this covers 506 to 513 pointers. The instance nests three template
    // levels of its own, so it stops fitting somewhere inside that range and not exactly at the
    // limit.
    for (int levels = State::maxNestingDepth - 6; levels <= State::maxNestingDepth + 1; ++levels)
    {
        SCOPED_TRACE (levels);
        const auto deep = repeat ("=>", levels) + instance + " 2";
        const auto alone = readText ("{b = " + deep + "}");
        // The same deep value is read a second time with a shallow occurrence of the instance in
        // front of it. If the reader reused the shallow result without counting its levels, this
        // text would be accepted where the text with b alone is refused.
        const auto afterShallow = readText ("{a = " + instance + " 1, b = " + deep + "}");
        EXPECT_EQ ((bool) afterShallow.state, (bool) alone.state);
        EXPECT_EQ (afterShallow.errors.size(), alone.errors.size());

        // Only the entry b is compared, because the second tree also holds a and the two would
        // never be equal as a whole.
        if (alone.state && afterShallow.state)
        {
            EXPECT_EQ (describe (afterShallow.state->findVariableValue ("b").get()),
                       describe (alone.state->findVariableValue ("b").get()));
        }

        (alone.state ? sawRead : sawRefused) = true;
    }

    EXPECT_TRUE (sawRead);
    EXPECT_TRUE (sawRefused);
}

TEST (CoreStateTextReader, RepeatedStringsAreSharedButIndependent)
{
    // The pairs cover a string with escaped quotes, a plain one and an empty one. The last pair is
    // different: g is written with an escaped backslash and h with a lone one, and both read as
    // the same three characters.
    auto result = readText (R"({a = "clip \"take\"", b = "clip \"take\"", c = "clip", d = "clip", e = "", f = "",)"
                            R"( g = "a\\b", h = "a\b"})");
    ASSERT_TRUE (result.state) << result.errors.joinIntoString ("\n");
    EXPECT_EQ (describe (result.state.get()),
               R"({a=str:[clip "take"],b=str:[clip "take"],c=str:[clip],d=str:[clip],e=str:[],f=str:[],g=str:[a\b],h=str:[a\b]})");

    // Changing one string leaves the equal ones alone.
    auto a = result.state->findVariableValue ("a"), b = result.state->findVariableValue ("b");
    // Reading may let equal strings share their characters, but each variable keeps its own State,
    // so setting a must not reach b.
    a->setString ("changed");
    EXPECT_EQ (b->getString(), "clip \"take\"");
    EXPECT_EQ (result.state->findVariableValue ("d")->getString(), "clip");
}

TEST (CoreStateTextReader, NamesAndStringsRepeatedManyTimesOutliveTheirTree)
{
    // Repeated names and strings share one text each, copied far more often than one batch of
    // references; the copies kept must stay whole once the tree and the reader are gone.
    juce::String text ("{");

    // Each round adds three variables: a plain string, an escaped string, and one whose name
    // cycles through n0 to n6. Names and values therefore both repeat hundreds of times.
    for (int i = 0; i < 300; ++i)
        text << "name = \"clip\", escaped = \"a \\\"b\\\"\", n" << (i % 7) << " = \"n\", ";

    text << "last = \"clip\"}";
    juce::String keptName, keptString, keptEscaped;

    {
        // The inner block exists so that the tree is destroyed before the kept strings are checked
        // after it.
        auto result = readText (text);
        ASSERT_TRUE (result.state) << result.errors.joinIntoString ("\n");
        // 300 rounds of three variables and the final one make 901, which puts "last" at index
        // 900.
        ASSERT_EQ (result.state->getNumVariables(), 901);

        // Steps by one round: index i is the plain variable, i + 1 the escaped one and i + 2 the
        // one with the numbered name. For i = 24 the round is 8, and 8 % 7 makes the last name
        // "n1".
        for (int i = 0; i < 900; i += 3)
        {
            EXPECT_EQ (result.state->getVariableName (i), "name");
            EXPECT_EQ (result.state->getVariableValue (i)->getString(), "clip");
            EXPECT_EQ (result.state->getVariableValue (i + 1)->getString(), "a \"b\"");
            EXPECT_EQ (result.state->getVariableName (i + 2), "n" + juce::String (i / 3 % 7));
        }

        // 597 is 3 * 199, the plain variable of a late round. The values at 900 and 4 are the
        // final string and the escaped string of the second round, so the copies come from both
        // ends of the text.
        keptName = result.state->getVariableName (597);
        keptString = result.state->getVariableValue (900)->getString();
        keptEscaped = result.state->getVariableValue (4)->getString();
    }

    EXPECT_EQ (keptName, "name");
    EXPECT_EQ (keptString, "clip");
    EXPECT_EQ (keptEscaped, "a \"b\"");
}

TEST (CoreStateTextReader, ManyNamesThatComeBackInOtherOrdersReadAsWritten)
{
    // More names than the reader keeps slots for, each used in three lists in three orders and as a
    // class name: names that share a slot keep taking it from each other, and each must still read
    // as written, wherever it comes back.
    constexpr int numNames = 1500;
    const auto nameOf = [] (int i) { return "name" + juce::String (i); };
    // Maps position i of a list to the number of its name: forwards, backwards, or in steps of
    // seven. 7 and 1500 have no common factor, so the third order also uses each name exactly
    // once, starting with 3, 10, 17.
    const auto order = [] (int list, int i) { return list == 0 ? i : list == 1 ? numNames - 1 - i : (i * 7 + 3) % numNames; };
    juce::String text ("{");

    for (int list = 0; list < 3; ++list)
    {
        text << "list" << list << " = {";

        // The name depends on the list's order but the value only on the position. In list 1,
        // position 10 is name1489 with the class Nname10. As the same class names come back in all
        // three lists, they compete with the variable names as well as with each other.
        for (int i = 0; i < numNames; ++i)
            text << nameOf (order (list, i)) << " = " << (i % 10 == 0 ? "'N" + nameOf (i) + " {}" : juce::String (i)) << ", ";

        text << "end = 0}, ";
    }

    text << "last = 0}";
    auto result = readText (text);
    ASSERT_TRUE (result.state) << result.errors.joinIntoString ("\n");

    for (int list = 0; list < 3; ++list)
    {
        // The lists are written in order at the top level, so the list number is also the
        // variable's index.
        const auto* entries = result.state->getVariableValuePointer (list);
        ASSERT_NE (entries, nullptr);
        // The plus one is the closing "end = 0" entry, which lets every generated entry be written
        // with a comma after it.
        ASSERT_EQ (entries->getNumVariables(), numNames + 1);

        for (int i = 0; i < numNames; ++i)
        {
            EXPECT_EQ (entries->getVariableName (i), nameOf (order (list, i))) << list << " " << i;
            const auto* expression = entries->getVariableValuePointer (i)->getClassExpression();

            // Every tenth position holds an empty list with a class tag; the others hold a plain
            // integer and must have no class. The null check comes before toString, so a missing
            // class is reported and not dereferenced.
            if (i % 10 == 0)
                EXPECT_TRUE (expression != nullptr && expression->toString() == "N" + nameOf (i)) << list << " " << i;
            else
                EXPECT_EQ (expression, nullptr);
        }
    }
}

TEST (CoreStateTextReader, StringsThatSeldomRepeatReadWhole)
{
    // Where nearly every string value is new, the reader stops keeping them by their text and makes
    // each on its own, and tries its slots again now and then: every value reads as written, whether
    // new, repeated, escaped or long, and repeated ones stay independent of each other.
    const auto valueText = [] (int i)
    {
        // The conditions are tried in order, so the first that matches wins. Number 3 gives
        // "Intro", 5 gives a text with quotes, 6 gives "long " twenty times followed by 6, and 0
        // falls through to "clip 0" with a non-ASCII tail. About one value in seven is the
        // repeated one and the others contain their own number.
        if (i % 7 == 3)   return juce::String ("Intro");
        if (i % 11 == 5)  return "say \"" + juce::String (i) + "\" now";
        if (i % 13 == 6)  return juce::String::repeatedString ("long ", 20) + juce::String (i);
        return "clip " + juce::String (i) + juce::String (juce::CharPointer_UTF8 (" \xc3\xbc take"));
    };

    constexpr int numValues = 1500;
    juce::String text ("{");

    // Quotes inside a value are escaped while writing, and the expected value below is the
    // unescaped text, so the comparison also covers the unescaping.
    for (int i = 0; i < numValues; ++i)
        text << "v" << i << " = \"" << valueText (i).replace ("\"", "\\\"") << "\", ";

    text << "end = 0}";
    auto result = readText (text);
    ASSERT_TRUE (result.state) << result.errors.joinIntoString ("\n");
    ASSERT_EQ (result.state->getNumVariables(), numValues + 1);

    for (int i = 0; i < numValues; ++i)
        EXPECT_EQ (result.state->getVariableValue (i)->getString(), valueText (i)) << i;

    // 3, 10 and 1494 all leave 3 when divided by 7, so all three were read as "Intro". Changing
    // the first must leave a near and a very distant repetition as they were.
    result.state->getVariableValue (3)->setString ("changed");
    EXPECT_EQ (result.state->getVariableValue (10)->getString(), "Intro");
    EXPECT_EQ (result.state->getVariableValue (1494)->getString(), "Intro");
}

TEST (CoreStateTextReader, QualifiedChainsAreCountedAsTheBinaryReaderCountsThem)
{
    // Whatever chain the text reader accepts, the binary reader reads back once written, and the first
    // chain too long for the binary reader is refused by the text reader, wherever the chain stands.
    struct Shape { const char* name; juce::String before, after; };
    // A test text is before, then a number of ":q" steps, then after. Each shape puts the chain in
    // a different place with a different depth already used up, so the longest accepted chain
    // differs from shape to shape and is found by the loop, not written down here.
    const Shape shapes[] = {
        { "class tag",                "'T",                                  " 1" },
        { "class-expression value",   "T",                                   "" },
        { "deep in variables",        repeat ("{a = ", 40) + "'T",           " 1" + repeat ("}", 40) },
        { "below owned pointers",     repeat ("=> ", 300) + "T",             "" },
        { "in class parameters",      "'A(T",                                ") 1" },
        { "after a template",         "'A(B)",                               " 1" },
        { "in a parameter list",      "A(x = 1, y = T",                      ")" },
    };

    for (auto& shape : shapes)
    {
        SCOPED_TRACE (shape.name);
        int longestAccepted = -1;

        // The loop adds one step at a time until the first refusal. The upper bound lies beyond
        // the limit, so a reader that never refuses ends the loop normally and is caught by the
        // check on longestAccepted.
        for (int steps = 0; steps <= State::maxNestingDepth + 2; ++steps)
        {
            auto result = readText (shape.before + repeat (":q", steps) + shape.after);

            if (! result.state)
            {
                ASSERT_GE (result.errors.size(), 1);
                // The refusal must be the one about the class expression's depth. Any other
                // message would mean that the text of the shape itself is malformed.
                EXPECT_TRUE (result.errors[0].endsWith (" => Class expression nested deeper than 512 levels.")) << result.errors[0];
                break;
            }

            // Each accepted chain is written and read back at once, since acceptance by the text
            // reader promises that the binary reader accepts the result. The input stream does not
            // copy the bytes, so out must stay alive during the read.
            juce::MemoryOutputStream out;
            ASSERT_TRUE (result.state->writeBinary (out)) << steps;
            juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
            juce::String error;
            auto back = State::readBinary (in, error);
            ASSERT_NE (back, nullptr) << steps << " steps: " << error;
            EXPECT_TRUE (back->equals (*result.state));
            longestAccepted = steps;
        }

        // At least the bare name without steps must have been accepted, or the shape has tested
        // nothing.
        ASSERT_GE (longestAccepted, 0);
        // If no step had been refused, longestAccepted would be the last value of the loop, which
        // is exactly this bound. Staying below it proves that the loop ended with a refusal.
        ASSERT_LT (longestAccepted, State::maxNestingDepth + 2);
    }

    // At the top, a class takes the frame of its field, the field of each qualifier and the empty
    // field below the last: 510 steps are the most the binary reader reads, and the text reader too.
    EXPECT_TRUE (readText ("'T" + repeat (":q", 510) + " 1").state);
    // With 510 steps accepted and 511 refused, this fixes the exact number at the top level, where
    // the loop above only requires the two readers to agree.
    EXPECT_FALSE (readText ("'T" + repeat (":q", 511) + " 1").state);

    auto* chain = ClassExpression::fromName ("T");

    // Builds the chain with 511 steps directly, without the text reader, which would refuse it.
    // This is how the binary reader's own limit can be reached.
    for (int i = 0; i < 511; ++i)
        chain = ClassExpression::qualified (chain, "q");

    State tagged (1);
    tagged.setClassExpression (chain);
    juce::MemoryOutputStream out;
    // Writing has no such limit: the chain is written successfully and only reading it back fails,
    // with a reason in error.
    ASSERT_TRUE (tagged.writeBinary (out));
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::String error;
    EXPECT_EQ (State::readBinary (in, error), nullptr);
    EXPECT_FALSE (error.isEmpty());

    // Chains far beyond the limit fail the same way, without exhausting the stack.
    for (int steps : { 7000, 100000, 500000 })
    {
        auto result = readText ("'T" + repeat (":q", steps) + " 1");
        EXPECT_FALSE (result.state) << steps;
        ASSERT_GE (result.errors.size(), 1);
        // The two characters of "'T" and 510 accepted steps of two characters each put the error
        // at column 1022, the colon of the 511th step. The column does not depend on how many
        // steps follow.
        EXPECT_TRUE (result.errors[0].startsWith ("Stream: Test\nLine: 0\nColumn: " + juce::String (2 + 2 * 510) + "\n"));
        EXPECT_TRUE (result.errors[0].endsWith (" => Class expression nested deeper than 512 levels."));
    }
}

TEST (CoreStateTextReader, TemplateParametersMayHoldOwnedValues)
{
    // Any value whose short text reads back as itself may be a parameter: the expression's text parses
    // back to the same interned expression, and the State reads back from the binary syntax.
    for (auto* text : { "'P(=> 5) 1", "'P(=> {x = 1, y = Q}) 1", "'P(a = => 2.5, b = => Q) 1", "P(=> => \"t\")" })
    {
        SCOPED_TRACE (text);
        auto result = readText (text);
        ASSERT_NE (result.state, nullptr) << result.errors.joinIntoString ("\n");
        // Picks the tag when there is one and otherwise the value, so the same checks serve both
        // kinds of text.
        const auto* expression = result.state->getClassExpression() != nullptr ? result.state->getClassExpression()
                                                                                : result.state->getClassExpressionValue();
        ASSERT_NE (expression, nullptr);
        EXPECT_EQ (expression->getKind(), ClassExpression::Kind::templateInstance);

        juce::String error;
        // Compares pointers: the expression's own text, parsed again, must find the interned
        // expression and not merely an equal copy.
        EXPECT_EQ (ClassExpression::parse (expression->toString(), error), expression) << expression->toString() << error;

        juce::MemoryOutputStream out;
        ASSERT_TRUE (result.state->writeBinary (out));
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        auto back = State::readBinary (in, error);
        ASSERT_NE (back, nullptr) << error;
        EXPECT_TRUE (back->equals (*result.state));
    }
}

TEST (CoreStateTextReader, EveryClassIsCountedAsTheBinaryReaderCountsIt)
{
    // Not only qualified names: a plain name costs a level too (its empty qualifier field), and template
    // parameters one more. At each place the deepest text the binary reader takes back is accepted
    // and round-trips; one level deeper is refused by the text reader.
    struct Shape { const char* name; std::function<juce::String (int)> text; int deepest; };
    // Each shape turns a number of levels into a text, and deepest is the largest number that must
    // be accepted. The numbers depend on the place: 500 pointers and 11 templates make 511 levels
    // in the fifth shape, while templates alone at the top stop at 510. Do not derive one row from
    // another when changing them.
    const Shape shapes[] = {
        { "class value below owned pointers",    [] (int n) { return repeat ("=>", n) + "X"; },                                      511 },
        { "template value below owned pointers", [] (int n) { return repeat ("=>", n) + "X(Y)"; },                                   510 },
        { "class tag below owned pointers",      [] (int n) { return repeat ("=> ", n) + "'X 1"; },                                  511 },
        { "class value in nested lists",         [] (int n) { return repeat ("{", n) + "X" + repeat ("}", n); },                     511 },
        { "nested template parameters",          [] (int n) { return repeat ("=>", 500) + repeat ("A(", n) + "X" + repeat (")", n); }, 11 },
        { "templates nested at the top",         [] (int n) { return repeat ("A(", n) + "X" + repeat (")", n); },                    510 },
    };

    for (auto& shape : shapes)
    {
        SCOPED_TRACE (shape.name);

        auto accepted = readText (shape.text (shape.deepest));
        ASSERT_NE (accepted.state, nullptr) << accepted.errors.joinIntoString ("\n");
        juce::MemoryOutputStream out;
        // The deepest accepted text also has to survive writing and reading in binary form, which
        // shows that the text reader does not accept more than the binary reader takes back.
        ASSERT_TRUE (accepted.state->writeBinary (out));
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        juce::String error;
        auto back = State::readBinary (in, error);
        ASSERT_NE (back, nullptr) << error;
        EXPECT_TRUE (back->equals (*accepted.state));

        // One level more must be refused, and with the message about class expressions. Lists or
        // pointers alone would still fit at that depth, so it is the class inside them that
        // crosses the limit.
        auto refused = readText (shape.text (shape.deepest + 1));
        EXPECT_EQ (refused.state, nullptr);
        ASSERT_GE (refused.errors.size(), 1);
        EXPECT_TRUE (refused.errors[0].endsWith (" => Class expression nested deeper than 512 levels.")) << refused.errors[0];
    }
}

TEST (CoreStateTextReader, TextsThatAreNotWellFormedUtf8AreRefused)
{
    // Overlong forms and encoded surrogates, in a string, a variable name position and a class name:
    // refused at the first bad byte, as the binary reader refuses them.
    struct Case { const char* name; std::vector<char> bytes; int column; };
    // The bytes are kept in a vector with their exact number, and column is the index of the first
    // bad byte. In the list, the brace, the name, the blanks, the equals sign and the quote take
    // indices 0 to 5, so the bad sequence starts at 6. The error is expected there and not at the
    // start of the string or name that contains it.
    const Case cases[] = {
        { "overlong in a string",      { '"', 'a', (char) 0xe0, (char) 0x90, (char) 0x8f, '"' }, 2 },
        { "surrogate in a string",     { '"', (char) 0xed, (char) 0xa0, (char) 0x80, '"' }, 1 },
        { "overlong in a class name",  { '\'', 'A', (char) 0xc1, (char) 0xa9, ' ', '1' }, 2 },
        { "overlong in a list",        { '{', 'a', ' ', '=', ' ', '"', (char) 0xe0, (char) 0x80, (char) 0xaf, '"', ',', ' ', 'b', ' ', '=', ' ', '1', '}' }, 6 },
        { "cut sequence at the end",   { '"', 'x', '"', ' ', (char) 0xe2, (char) 0x82 }, 4 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // JUCE keeps the bytes as they are given.
        const juce::String text (juce::CharPointer_UTF8 (c.bytes.data()), juce::CharPointer_UTF8 (c.bytes.data() + c.bytes.size()));
        // Guards the test itself: if the conversion had dropped or replaced bytes, the reader
        // would never see the bad ones.
        ASSERT_EQ (std::strlen (text.toRawUTF8()), c.bytes.size());

        auto result = readText (text);
        EXPECT_FALSE (result.state);
        ASSERT_GE (result.errors.size(), 1);
        EXPECT_TRUE (result.errors[0].startsWith ("Stream: Test\nLine: 0\nColumn: " + juce::String (c.column) + "\n")) << result.errors[0];
        EXPECT_TRUE (result.errors[0].endsWith (" => Unexpected text that is not valid UTF-8")) << result.errors[0];

        // The same bytes are also read through a stream. No view is attached to this context, so
        // only the refusal is checked and not the message.
        juce::MemoryInputStream stream (c.bytes.data(), c.bytes.size(), false);
        ExecutionContext context;
        EXPECT_EQ (State::readFromTextStream (context, stream, "file.state"), nullptr);
    }

    // Long runs of plain ASCII are stepped over in blocks: a bad byte is found at every place around
    // their edges, and also after well-formed sequences that follow such a run.
    for (const int badAt : { 1, 62, 63, 64, 65, 127, 128, 129, 200 })
    {
        for (const bool wellFormedBefore : { false, true })
        {
            SCOPED_TRACE (juce::String (badAt) + (wellFormedBefore ? " after a well-formed sequence" : ""));
            std::string bytes = "\"" + std::string ((size_t) badAt - 1, 'a');

            // Replaces the last two letters with one two-byte character, which leaves the bad byte
            // at the same index. The condition keeps the opening quote at index 0 from being
            // overwritten, so for badAt = 1 both variants are the same text.
            if (wellFormedBefore && badAt > 2)
                bytes.replace ((size_t) badAt - 2, 2, "\xc3\xa9");

            // The hundred letters after the bad bytes make sure that it is not the end of the text
            // that stops the reader.
            bytes += "\xed\xa0\x80" + std::string (100, 'b') + "\"";
            auto result = readText (juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size())));
            EXPECT_FALSE (result.state);
            ASSERT_GE (result.errors.size(), 1);
            EXPECT_TRUE (result.errors[0].startsWith ("Stream: Test\nLine: 0\nColumn: " + juce::String (badAt) + "\n")) << result.errors[0];
            EXPECT_TRUE (result.errors[0].endsWith (" => Unexpected text that is not valid UTF-8")) << result.errors[0];
        }
    }

    // Well-formed text around the edges of the ranges is read.
    auto fine = readText (juce::String::fromUTF8 ("\"\xf4\x8f\xbf\xbf\xed\x9f\xbf\xee\x80\x80\xc2\x80\""));
    ASSERT_TRUE (fine.state) << fine.errors.joinIntoString ("\n");
    // The four characters lie just inside the permitted ranges: U+10FFFF is the last one, U+D7FF
    // and U+E000 stand on either side of the surrogates, and U+0080 is the first that needs two
    // bytes. They take 4 + 3 + 3 + 2 = 12 bytes.
    EXPECT_EQ (fine.state->getString().getNumBytesAsUTF8(), 12u);

    const char overlongName[] = "A\xe0\x90\x8f";
    juce::String error;
    // The name is A followed by a three-byte overlong form, hence the end at offset 4, which
    // leaves out the terminator. Parsing a class expression on its own must apply the same check
    // as reading a document.
    EXPECT_EQ (ClassExpression::parse (juce::String (juce::CharPointer_UTF8 (overlongName), juce::CharPointer_UTF8 (overlongName + 4)), error), nullptr);
}

//==============================================================================
/** A side stream that claims more bytes than it delivers. */
class ShortDeliveryStream : public juce::InputStream
{
public:
    // Deliberately larger than the ten bytes that read can deliver, so a range such as [0 50]
    // looks valid until it is actually read.
    juce::int64 getTotalLength() override           { return 100; }
    bool isExhausted() override                     { return position >= 10; }
    juce::int64 getPosition() override              { return position; }
    bool setPosition (juce::int64 p) override       { position = p; return true; }

    // Delivers the letter z until position 10. The count is limited to zero when the position lies
    // beyond that, so a seek past the end gives an empty read and not a negative size for memset.
    int read (void* destination, int maxBytes) override
    {
        auto n = (int) juce::jlimit<juce::int64> (0, maxBytes, 10 - position);
        std::memset (destination, 'z', (size_t) n);
        position += n;
        return n;
    }

private:
    juce::int64 position = 0;
};

// The text stream does not copy its bytes, so text must stay alive during the read, which the
// reference parameter ensures. The side stream may be null. Errors are appended to the caller's
// array, so a test that reads several times sees them all together.
std::unique_ptr<State> readStreams (const juce::String& text, juce::InputStream* side, juce::StringArray& errors)
{
    ExecutionContext context;
    context.addView (std::make_unique<ErrorRecorder> (errors));
    juce::MemoryInputStream textStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    return State::readFromTextStreams (context, textStream, side, "file.state");
}

TEST (CoreStateTextReader, ABadSequenceIsRefusedWhereverItFalls)
{
    // In a string, after an escape, in a variable name, a class name, a template's parameters or a
    // qualifier, in a number or a uid, between tokens or after the end: the text is refused at the
    // bad sequence's first byte, and never read.
    const std::string document = "'Layer @1f #2 {\n"
                                 "  name = \"Gr\xc3\xbc\xc3\x9f" "e\",\n"
                                 "  clips = 'OwnedVector(Clip) {\n"
                                 "    => 'Clip {a = 1.5, b = -> @1f, c = Camera:Lens, 42}\n"
                                 "  },\n"
                                 "  \"x\\\\y\\\"\",\n"
                                 "  d = true\n"
                                 "}\n";
    // The document must read without the inserted bytes, or each refusal below could have another
    // cause.
    ASSERT_TRUE (readText (juce::String::fromUTF8 (document.data(), (int) document.size())).state);

    // In order: a lone continuation byte, an overlong form, an encoded surrogate, a byte that
    // occurs nowhere in UTF-8, and a sequence that lacks its last byte. The last one is bad
    // wherever it is inserted, because what follows is never a continuation byte.
    const char* badSequences[] = { "\x80", "\xc0\xaf", "\xed\xa0\x80", "\xff", "\xe2\x82" };

    // The end of the document is included, so bad bytes after the last line feed are tried too.
    for (size_t at = 0; at <= document.size(); ++at)
    {
        // Not inside a well-formed sequence of the document: its lead byte would then be the bad one.
        if (at < document.size() && ((unsigned char) document[at] & 0xc0) == 0x80)
            continue;

        // Searching from at - 1 finds the line feed before the insertion point even when the byte
        // at that point is a line feed itself. At 0 the subtraction would wrap around, so the
        // search result is meaningless there, and the column below ignores it.
        const auto lineStart = document.rfind ('\n', at == 0 ? std::string::npos : at - 1);
        const auto line = std::count (document.begin(), document.begin() + (std::ptrdiff_t) at, '\n');
        const auto column = lineStart == std::string::npos || at == 0 ? at : at - lineStart - 1;

        for (auto* bad : badSequences)
        {
            const auto bytes = document.substr (0, at) + bad + document.substr (at);
            SCOPED_TRACE ("bad bytes at " + std::to_string (at) + ": " + bytes);
            auto result = readText (juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size())));
            EXPECT_FALSE (result.state);
            ASSERT_GE (result.errors.size(), 1);
            EXPECT_TRUE (result.errors[0].startsWith ("Stream: Test\nLine: " + juce::String ((int) line) + "\nColumn: "
                                                      + juce::String ((int) column) + "\n")) << result.errors[0];
            EXPECT_TRUE (result.errors[0].endsWith (" => Unexpected text that is not valid UTF-8")) << result.errors[0];
        }
    }
}

TEST (CoreStateTextReader, BuffersTakeTheirBytesFromTheSideStream)
{
    const char sideBytes[] = "abcdef";
    // The length of 6 leaves out the literal's terminator, so a range that ends at 7 really lies
    // outside the stream.
    juce::MemoryInputStream side (sideBytes, 6, false);
    juce::StringArray errors;

    // Each pair is an offset and a size in the side stream. "[2 3]" takes the bytes c, d and e,
    // which print as 636465. The last entry is a valid range after several unusable ones and shows
    // that those do not disturb the entries behind them.
    auto state = readStreams ("{a = [2 3], b = [0 4], c = [0 0], d = [4 4], e = [6 0], f = [7 1], "
                              "g = [9223372036854775807 9223372036854775807], h = [99999999999999999999 1], i = [1 2]}",
                              &side, errors);
    ASSERT_NE (state, nullptr) << errors.joinIntoString ("\n");
    EXPECT_TRUE (errors.isEmpty());
    // d and f run past the end, g's offset plus size overflows 64 bits, h's offset is clamped past the end:
    // all of them stay empty, and reading goes on.
    EXPECT_EQ (describe (state.get()), "{a=buffer:636465,b=buffer:61626364,c=buffer:,d=buffer:,e=buffer:,"
                                       "f=buffer:,g=buffer:,h=buffer:,i=buffer:6263}");
    // The buffer must hold its own copy, because the side stream can be gone while the tree is
    // still in use.
    EXPECT_TRUE (state->findVariableValuePointer ("a")->getBuffer()->ownsBytes());

    ShortDeliveryStream shortStream;
    // The range of 50 bytes fits the claimed length but only ten arrive, so the buffer stays empty
    // and is not left half filled. The second range must still give three bytes, which requires a
    // new seek for each buffer, since the first read has moved the position.
    auto shortRead = readStreams ("{a = [0 50], b = [2 3]}", &shortStream, errors);
    ASSERT_NE (shortRead, nullptr);
    EXPECT_EQ (describe (shortRead.get()), "{a=buffer:,b=buffer:7a7a7a}");

    auto noSide = readStreams ("[0 4]", nullptr, errors);
    ASSERT_NE (noSide, nullptr);
    EXPECT_EQ (describe (noSide.get()), "buffer:");
    // The array has collected the errors of all three reads, so this also covers the short
    // delivery and the missing side stream: neither counts as an error.
    EXPECT_TRUE (errors.isEmpty());
}

TEST (CoreStateTextReader, StreamReadersDecodeTheWholeStreamAndReportOneError)
{
    juce::StringArray errors;
    // One context serves all the reads of this test, so errors add up across them. The array must
    // be known to be empty before a failing read, and it is cleared after one.
    ExecutionContext context;
    context.addView (std::make_unique<ErrorRecorder> (errors));

    // UTF-8 with a byte-order mark.
    const char utf8[] = "\xef\xbb\xbf{a = \"\xc3\xa9\"}";
    // The size leaves out the terminator that the literal adds. The byte-order mark is part of the
    // stream and must not end up in the tree.
    juce::MemoryInputStream utf8Stream (utf8, sizeof (utf8) - 1, false);
    auto fromUtf8 = State::readFromTextStream (context, utf8Stream, "utf8");
    ASSERT_NE (fromUtf8, nullptr);
    EXPECT_EQ (describe (fromUtf8.get()), juce::String::fromUTF8 ("{a=str:[\xc3\xa9]}"));

    // UTF-16 little-endian with its byte-order mark.
    juce::MemoryOutputStream utf16;
    // These two bytes are the byte-order mark 0xfeff with its low byte first, which announces
    // little-endian UTF-16.
    utf16.writeByte ((char) 0xff);
    utf16.writeByte ((char) 0xfe);

    // writeShort writes the low byte first, as the mark promises. One short for each character is
    // enough here because all of them lie in the Basic Multilingual Plane; the euro sign is
    // 0x20ac.
    for (auto c : juce::String::fromUTF8 ("{b = \"\xe2\x82\xac\"}"))
        utf16.writeShort ((short) c);

    juce::MemoryInputStream utf16Stream (utf16.getData(), utf16.getDataSize(), false);
    auto fromUtf16 = State::readFromTextStream (context, utf16Stream, "utf16");
    ASSERT_NE (fromUtf16, nullptr);
    EXPECT_EQ (describe (fromUtf16.get()), juce::String::fromUTF8 ("{b=str:[\xe2\x82\xac]}"));
    EXPECT_TRUE (errors.isEmpty());

    // Characters outside the Basic Multilingual Plane arrive as surrogate pairs, in either byte order.
    const std::vector<juce::uint8> emojiLittle { 0xff, 0xfe, 0x22, 0x00, 0x3d, 0xd8, 0x00, 0xde, 0x22, 0x00 };
    const std::vector<juce::uint8> emojiBig    { 0xfe, 0xff, 0x00, 0x22, 0xd8, 0x3d, 0xde, 0x00, 0x00, 0x22 };

    for (auto& bytes : { emojiLittle, emojiBig })
    {
        juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
        auto emoji = State::readFromTextStream (context, stream, "utf16");
        ASSERT_NE (emoji, nullptr) << errors.joinIntoString ("\n");
        EXPECT_EQ (emoji->getString(), juce::String::fromUTF8 ("\xf0\x9f\x98\x80"));
    }

    EXPECT_TRUE (errors.isEmpty());

    // A lone surrogate stands for no character: the text is refused, not read as something else.
    const std::vector<juce::uint8> lone { 0xff, 0xfe, 0x22, 0x00, 0x3d, 0xd8, 0x41, 0x00, 0x22, 0x00 };
    // Here the high surrogate d83d is followed by the letter A in place of its second half.
    juce::MemoryInputStream loneStream (lone.data(), lone.size(), false);
    EXPECT_EQ (State::readFromTextStream (context, loneStream, "utf16"), nullptr);
    // Reading from a stream reports the located error alone, while State::readFromText adds a
    // second one with the whole text.
    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].endsWith (" => Unexpected text that is not valid UTF-8")) << errors[0];
    errors.clear();

    // The 11 is the exact byte count of the text. The error is the b on the second line, after two
    // blanks, where a comma or a brace would have been needed.
    juce::MemoryInputStream bad ("{a = 1\n  b}", 11, false);
    EXPECT_EQ (State::readFromTextStream (context, bad, "/tmp/bad.state"), nullptr);
    ASSERT_EQ (errors.size(), 1);
    EXPECT_EQ (errors[0], location ("/tmp/bad.state", 1, 2, "  ", "b}") + " => Expected a value.");
}

//==============================================================================
/** What a read gave: the tree described, and the errors reported. */
struct StreamDoorRead
{
    // Holds "null" when the read failed, because describe turns a null state into that word.
    // Failed reads can thus be compared like successful ones.
    juce::String tree;
    juce::StringArray errors;
};

/** Reads bytes through a text stream: a memory stream over exactly those bytes (nothing after them to
    stop a read that runs past their end), or a stream that is not one and delivers them in pieces. */
StreamDoorRead readStreamDoor (const std::vector<char>& bytes, bool throughMemoryStream)
{
    StreamDoorRead read;
    ExecutionContext context;
    context.addView (std::make_unique<ErrorRecorder> (read.errors));
    // The size is at least 1 so that there is an allocation even for the empty text; the stream is
    // still given the real length of zero.
    const auto heapCopy = std::make_unique<char[]> (juce::jmax ((size_t) 1, bytes.size()));
    std::copy (bytes.begin(), bytes.end(), heapCopy.get());
    juce::MemoryInputStream memory (heapCopy.get(), bytes.size(), false);
    juce::BufferedInputStream buffered (memory, 3);
    // Both streams are views of the same memory stream, so only one of them may be read in a call.
    // The cast gives both branches the same type, which the conditional expression needs in order
    // to yield a reference.
    auto& stream = throughMemoryStream ? static_cast<juce::InputStream&> (memory) : buffered;
    read.tree = describe (State::readFromTextStream (context, stream, "door.state").get());
    // The stream has to be read to its end even when the text was refused or stopped early at a
    // zero byte.
    EXPECT_TRUE (stream.isExhausted());
    return read;
}

/** Reads the text that JUCE decodes from bytes (juce::String::createStringFromData), as a text. */
StreamDoorRead readDecodedText (const std::vector<char>& bytes)
{
    StreamDoorRead read;
    ExecutionContext context;
    context.addView (std::make_unique<ErrorRecorder> (read.errors));
    // A terminated copy: JUCE looks at the byte after a text that is only a byte-order mark.
    const std::string terminated (bytes.begin(), bytes.end());
    const auto text = juce::String::createStringFromData (terminated.c_str(), (int) terminated.size());
    auto state = makeState();
    // Goes to the parser directly, because State::readFromText would add its second error and the
    // list could then not equal that of a stream. A failed parse may leave a partly filled state,
    // so it is replaced with null before it is described.
    read.tree = describe (StateTextParser (context, text, "door.state").parseDocument (*state) ? state.get() : nullptr);
    return read;
}

TEST (CoreStateTextReader, AStreamReadsAsTheTextJuceDecodesFromItsBytes)
{
    // The stream's bytes are parsed where they are; whatever they are, the tree and the errors are
    // those of the text that JUCE makes of them: Windows-1252 where they are not UTF-8, one character
    // for a single byte, up to the first zero byte, without a UTF-8 byte-order mark.
    const std::vector<std::string> cases {
        "{a = 1, b = \"x\"}",
        "12",
        "{a = -> @1f}",
        "{a = \"caf\xe9\"}",
        "{a = \"caf\xe9\"",
        "\"\x80 \x9f\"",
        "'Caf\xe9 5",
        "{a = 1}  \x85",
        "{u = \"\x8f= \"\"}",
        "\xe9",
        "\x41",
        std::string ("5\0{", 3),
        std::string ("\"\xe9\"\0\xff", 5),
        "\xef\xbb\xbf{a = 1}",
        "\xef\xbb\xbf\"caf\xe9\"",
        "\xef\xbb\xbf",
        "{a = \"\xc3\xa9\"}",
        "\"\xc0\xaf\"",
        "{a = \"\xed\xa0\x80\"}",
        "{a = 1\n  b}",
        "",
        "  \n ",
    };

    // The decoded text serves as the reference, and both kinds of stream are held against it. A
    // case needs no expected tree of its own, so a new one can be added as bytes alone.
    for (auto& c : cases)
    {
        // Printed as hex because some cases contain zero bytes or bytes that are no valid text.
        SCOPED_TRACE (juce::String::toHexString (c.data(), (int) c.size()));
        const std::vector<char> bytes (c.begin(), c.end());
        const auto expected = readDecodedText (bytes);

        for (bool throughMemoryStream : { true, false })
        {
            SCOPED_TRACE (throughMemoryStream ? "memory stream" : "other stream");
            const auto read = readStreamDoor (bytes, throughMemoryStream);
            EXPECT_EQ (read.tree, expected.tree);
            EXPECT_EQ (read.errors, expected.errors);
        }
    }

    // A few of them, spelt out.
    EXPECT_EQ (readDecodedText ({ '"', 'c', 'a', 'f', '\xe9', '"' }).tree, juce::String::fromUTF8 ("str:[caf\xc3\xa9]"));
    // The loop above only compares one way of reading with another, and both could be wrong alike.
    // These fixed results tie the reference down: the zero byte ends the text, so the brace behind
    // it is never seen as trailing text.
    EXPECT_EQ (readDecodedText ({ '5', 0, '{' }).tree, "int:5");
    EXPECT_EQ (readDecodedText ({ '\xef', '\xbb', '\xbf', '7' }).tree, "int:7");
}

TEST (CoreStateTextReader, AStreamIsReadFromWhereItStandsAndNoPartOfItIsKept)
{
    std::vector<char> bytes;

    // The four letters of "skip" are not part of the document. If reading began at the start of
    // the stream, they would be taken for a class name and the brace for trailing text.
    for (auto c : std::string ("skip{name = \"a string long enough to be kept on its own\", x = 'Camera @1f {y = Camera}}"))
        bytes.push_back (c);

    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
    stream.setPosition (4);
    ToStringExecutionContext context;
    auto state = State::readFromTextStream (context, stream, "kept.state");
    ASSERT_NE (state, nullptr) << context.getText();
    // The whole rest of the stream has been consumed, and the position counts from the start of
    // the stream, not from where reading began.
    EXPECT_EQ (stream.getPosition(), (juce::int64) bytes.size());

    // The tree holds copies: the stream's memory may go as soon as the read is over.
    const auto before = describe (state.get());
    // Overwrites the memory that the stream pointed at. Any name, string or class that still
    // referred to it would now change the description.
    std::fill (bytes.begin(), bytes.end(), 'x');
    EXPECT_EQ (describe (state.get()), before);
    EXPECT_EQ (before, "{name=str:[a string long enough to be kept on its own],x='Camera @1f {y=class:Camera}}");
}

//==============================================================================
/** Switches every locale category for the scope of a test and puts the previous one back. */
class ScopedLocale
{
public:
    // The name of the previous locale is copied into a std::string in the initialiser, before the
    // body calls setlocale again, because that call may overwrite the text the first one returned.
    explicit ScopedLocale (const char* name)
        : previous (std::setlocale (LC_ALL, nullptr))
    {
        // setlocale returns null and changes nothing when the locale is not installed, so active
        // tells the test whether the switch took place.
        active = std::setlocale (LC_ALL, name) != nullptr;
    }

    // The locale belongs to the whole process, so without this the tests that run afterwards would
    // convert numbers with a comma.
    ~ScopedLocale()     { std::setlocale (LC_ALL, previous.c_str()); }

    bool active = false;

private:
    std::string previous;
};

TEST (CoreStateTextReader, RealsReadTheSameInACommaLocale)
{
    // The same locale goes by different names on different systems, so several are tried and the
    // first usable one decides.
    for (auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR" })
    {
        ScopedLocale locale (name);

        // A locale can be present without using a comma, so the decimal point is checked as well.
        // The continue also destroys the ScopedLocale, which restores the previous locale before
        // the next name is tried.
        if (! locale.active || std::strcmp (std::localeconv()->decimal_point, ",") != 0)
            continue;

        expectTrees ({
            { "{a = 2.5, b = 1.25e2, c = -0.125, d = .5, e = 1.e999}",
              "{a=real:2.5,b=real:125,c=real:-0.125,d=real:0.5,e=real:inf}" },
            { "{1,5}", "{int:1,int:5}" },     // a comma still separates
        });
        // One comma locale is enough. Returning here is what keeps the failure at the end from
        // being reached.
        return;
    }

    // Fails and does not skip, because a machine without such a locale would otherwise pass
    // without having tested anything.
    FAIL() << "no locale with a decimal comma: the locale de_DE.UTF-8 is not installed (scripts/setup generates it)";
}

TEST (CoreStateTextReader, RealsReadAsTheDoubleNearestTheirText)
{
    // Short reals are converted another way than long ones: every length must give the double that
    // the full decimal conversion gives, sign and last bit included.
    std::vector<std::string> texts { "0.1", "0.3", "-0.7", "1.005", "9.995", "-0.0", "0.", "123456789012.345",
                                     "999999999999999.", "99999999999999.9", ".000000000000001", "0.0000000000000001",
                                     "1234567890123456.", "9007199254740993.", "2.2250738585072014", "4.9406564584124654",
                                     "0.1e1", "123.456e-2", "000000000000000000000.5", "5.000000000000000000001" };
    // The fixed seed makes each run use the same 3000 texts, so a failure can be repeated.
    juce::Random random (2026);

    for (int i = 0; i < 3000; ++i)
    {
        std::string text = random.nextBool() ? "-" : "";
        // Gives 1 to 18 digits, with the dot in any position from before the first digit to after
        // the last.
        const auto numDigits = 1 + random.nextInt (18);
        const auto dot = random.nextInt (numDigits + 1);

        for (int d = 0; d < numDigits; ++d)
        {
            // The dot goes in front of digit number dot. With the digits 123, a dot of 0 gives
            // ".123" and a dot of 1 gives "1.23".
            if (d == dot)
                text += '.';

            text += (char) ('0' + random.nextInt (10));
        }

        // The loop never reaches the position after the last digit, so a dot there is added now.
        // Without it the text would read as an integer and fail the type check below.
        if (dot == numDigits)
            text += '.';

        texts.push_back (text);
    }

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        ExecutionContext context;
        auto state = State::readFromText (context, juce::String (text), "Real");
        ASSERT_NE (state, nullptr);
        ASSERT_EQ (state->getType(), State::Type::real);

        // The sign is taken off and applied after the conversion, so the expected value of "-0.0"
        // is a negative zero.
        const bool negative = text[0] == '-';
        const auto* digits = text.data() + (negative ? 1 : 0);
        double expected = 0.0;
        // from_chars gives the double nearest to the decimal text and ignores the locale, which
        // makes it a reference that does not depend on the reader.
        std::from_chars (digits, text.data() + text.size(), expected);
        expected = negative ? -expected : expected;

        const auto actual = state->getReal();
        // Compares the bytes because == treats 0.0 and -0.0 as equal and would hide a lost sign.
        EXPECT_EQ (std::memcmp (&expected, &actual, sizeof (double)), 0)
            << formatReal (actual) << " instead of " << formatReal (expected);
    }
}

//==============================================================================
const ClassExpression* parseWhole (const juce::String& text, juce::StringArray* errors = nullptr)
{
    // The context and the parser end with this function, yet the result can be returned, because
    // class expressions are interned and outlive both. Without an errors array no view is
    // attached, and a failure shows only as null.
    ExecutionContext context;

    if (errors != nullptr)
        context.addView (std::make_unique<ErrorRecorder> (*errors));

    return StateTextParser (context, text, "Class Expression").parseWholeClassExpression();
}

TEST (CoreStateTextReader, WholeClassExpressions)
{
    auto* vector = parseWhole ("OwnedVector(Layer)");
    ASSERT_NE (vector, nullptr);
    EXPECT_EQ (vector->getKind(), ClassExpression::Kind::templateInstance);
    EXPECT_EQ (vector->getName(), "OwnedVector");

    // The blanks before, after and inside the expression must not matter, nor the name target on
    // the single parameter: all of these give the same pointer.
    for (auto* same : { " \t OwnedVector(Layer) \r\n", "OwnedVector (Layer)", "OwnedVector( target = Layer )" })
        EXPECT_EQ (parseWhole (same), vector) << same;

    EXPECT_EQ (parseWhole ("Map(key=String, value=State)"), parseWhole ("Map({key=String,value=State})"));
    // A whole class expression treats "True" as a name, while the same word read as a value is a
    // boolean. The lower-case "true" is refused here, as the list of invalid texts shows.
    EXPECT_EQ (parseWhole ("True"), ClassExpression::fromName ("True"));

    auto* qualified = parseWhole ("A:b:c");
    ASSERT_NE (qualified, nullptr);
    EXPECT_EQ (qualified->getKind(), ClassExpression::Kind::qualified);
    EXPECT_EQ (qualified->getName(), "c");
    EXPECT_EQ (qualified->getQualifier(), ClassExpression::qualified (ClassExpression::fromName ("A"), "b"));

    // Covers texts that are empty or blank, words with another meaning such as nil and void, names
    // with an invalid start, other kinds of value, and valid beginnings with something left over.
    // "A(B" and "A:" belong to the last group: the document reader takes A and complains about the
    // rest, whereas here the whole text must be used up.
    for (auto* invalid : { "", "   ", "Name()", "Name(a,)", "nil", "void", "true", "false", "5abc", "_a",
                           "OwnedVector(Layer) x", "A:", "A(B", "A(B C)", "A:5", "'A", "\"A\"", "{a = A}" })
        EXPECT_EQ (parseWhole (invalid), nullptr) << invalid;

    // A failed parameter value is reported with its location.
    juce::StringArray errors;
    EXPECT_EQ (parseWhole ("Name()", &errors), nullptr);
    // Only the located error is reported, because the parser is called directly and not through
    // State::readFromText.
    ASSERT_EQ (errors.size(), 1);
    EXPECT_EQ (errors[0], location ("Class Expression", 0, 5, "Name(", ")") + " => Expected a value.");
}

TEST (CoreStateTextReader, ClassExpressionParseUsesTheWholeText)
{
    juce::String error;
    // Blanks around the expression are allowed, and after successful parses error must be empty.
    // The same string is passed to both calls, so the check that follows covers either of them.
    EXPECT_EQ (ClassExpression::parse ("  OwnedVector(Layer)  ", error), ClassExpression::parse ("OwnedVector(Layer)", error));
    EXPECT_TRUE (error.isEmpty());

    EXPECT_EQ (ClassExpression::parse ("OwnedVector(Layer) x", error), nullptr);
    // This entry point describes a failure by quoting the whole text, without a stream name, line
    // or column.
    EXPECT_EQ (error, "Could not parse class expression: OwnedVector(Layer) x");
}

} // namespace
} // namespace zek
