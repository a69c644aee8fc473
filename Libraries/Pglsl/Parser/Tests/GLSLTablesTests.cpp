/*
 * Pins the generated LR parse tables of the GLSL parser to known numbers, so that a change to the
 * grammar or its numbering shows up as a failed expectation. The parser is built on an empty
 * stream and nothing is parsed: the tests call its lookups directly with state and symbol numbers.
 * Actions are looked up for terminals, with -1 as the end of input, and gotos for the
 * non-terminals 154 to 225. Broad counts catch a change anywhere in the tables, while sampled
 * cells and exact lists help to show where it happened.
 */
#include "Pglsl/Parser/GLSLParser.h"
#include "Pglsl/Parser/GLSLTerminals.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace pglsl::glsltablestest
{
namespace
{

/** A parser on an empty source, for its table lookups. */
class ParserTables : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so the terminals, type names and stream must
    // stay above the parser that is constructed from them.
    const GLSLTerminals terminals;
    TypeNameMap typeNames;
    std::istringstream source;
    GLSLParser parser { source, &typeNames, terminals };

    // The lookup returns an owning pointer, so the field is read out before the temporary action
    // is destroyed at the end of the expression.
    int kindOf (int state, int symbol) { return parser.getAction (state, symbol)->kind; }
    int valueOf (int state, int symbol) { return parser.getAction (state, symbol)->pid; }

    // Both ends are inclusive, which makes 63 concrete type symbols; the generic NATIVE-TYPE
    // symbol, 148, lies outside the range.
    static bool isNativeType (int symbol) { return symbol >= 79 && symbol <= 141; }
};

// Valid states are 0 to 414, so 415 is the first number past the tables.
constexpr int numberOfStates = 415;
enum : int
{
    // The enum is unscoped so that these symbol numbers convert to int when passed to the lookups.
    rightParenthesis = 23, leftParenthesis = 22, leftBracket = 24, rightBrace = 27, comma = 31, semicolon = 33,
    elseKeyword = 64, identifier = 142, typeName = 143, nativeType = 148, leading = 149, trailing = 150, vec4 = 94
};

TEST_F (ParserTables, CountsOverEveryStateAndTerminal)
{
    int shifts = 0, reduces = 0, gotos = 0;
    std::vector<std::pair<int, int>> accepts;
    std::set<int> gotoStates;
    for (int state = 0; state < numberOfStates; ++state)
    {
        for (int symbol = -1; symbol <= 153; ++symbol)
        {
            if (isNativeType (symbol))
                continue;  // counted once, as NATIVE-TYPE
            switch (kindOf (state, symbol))
            {
                case ParserAction::transition: ++shifts; break;
                case ParserAction::reduce: ++reduces; break;
                case ParserAction::accept: accepts.emplace_back (state, symbol); break;
                default: break;
            }
        }
        // A missing goto is negative, so the test is for >= 0: state 0 would be a valid target.
        for (int symbol = 154; symbol <= 225; ++symbol)
            if (parser.getGoto (state, symbol) >= 0)
            {
                ++gotos;
                gotoStates.insert (state);
            }
    }
    EXPECT_EQ (shifts, 2709);
    EXPECT_EQ (reduces, 4855);
    // Acceptance happens in one cell only: state 30, which state 0 reaches on [program], at the
    // end of input.
    EXPECT_EQ (accepts, (std::vector<std::pair<int, int>> { { 30, -1 } }));
    EXPECT_EQ (gotos, 2284);
    EXPECT_EQ (gotoStates.size(), 117u);
}

TEST_F (ParserTables, NumberStateZeroByTheNamesOrder)
{
    // State 0's 43 transitions, shifts and gotos interleaved in the byte order of their names.
    const int state0[] = { leading, nativeType, typeName, 46, 53, 47, 158, 159, 156, 56, 176, 157, 208, 209, 160, 60, 48,
                           203, 153, 215, 54, 55, 217, 59, 61, 58, 50, 62, 204, 154, 214, 57, 218, 75, 220, 155, 206, 188,
                           205, 219, 51, 52, 78 };
    // New states are numbered in the order the transitions are taken, so entry i leads to state i
    // + 1: NATIVE-TYPE at index 1 gives state 2, and [program] at index 29 gives state 30.
    for (int i = 0; i < 43; ++i)
    {
        const int symbol = state0[i];
        // Non-terminals have their targets in the goto table; for a terminal the target is the
        // value of its shift action.
        const int target = symbol >= 154 ? parser.getGoto (0, symbol) : valueOf (0, symbol);
        EXPECT_EQ (target, i + 1) << "symbol " << symbol;
    }
    // A concrete type has to act as NATIVE-TYPE does, so vec4 also leads to state 2.
    EXPECT_EQ (kindOf (0, vec4), ParserAction::transition);
    EXPECT_EQ (valueOf (0, vec4), 2);
}

TEST_F (ParserTables, SampleRows)
{
    // The value is the next state for a transition, the production number for a reduce and 0 for
    // an error. State 384 shows the dangling else: on else it shifts to 402, binding it to the
    // nearest if, while a right brace reduces by 29.
    const struct { int state, symbol, kind, value; } cells[] = {
        { 384, elseKeyword, ParserAction::transition, 402 },
        { 384, rightBrace, ParserAction::reduce, 29 },
        { 210, rightParenthesis, ParserAction::transition, 292 },
        { 210, leftParenthesis, ParserAction::reduce, 208 },
        { 210, leftBracket, ParserAction::reduce, 208 },
        { 210, comma, ParserAction::error, 0 },
        { 210, semicolon, ParserAction::error, 0 },
        { 210, identifier, ParserAction::error, 0 },
        { 2, identifier, ParserAction::reduce, 209 },
        { 108, rightParenthesis, ParserAction::reduce, 126 },
        { 7, trailing, ParserAction::transition, 49 },
        { 1, leading, ParserAction::error, 0 },
        { 49, trailing, ParserAction::error, 0 },
        { 0, -1, ParserAction::error, 0 },
        { 65, -1, ParserAction::error, 0 },
    };
    for (const auto& c : cells)
    {
        EXPECT_EQ (kindOf (c.state, c.symbol), c.kind) << c.state << " " << c.symbol;
        EXPECT_EQ (valueOf (c.state, c.symbol), c.value) << c.state << " " << c.symbol;
    }
    const struct { int symbol, state; } fromZero[] = { { 154, 30 }, { 155, 36 }, { 156, 9 }, { 204, 29 } };
    for (const auto& g : fromZero)
        EXPECT_EQ (parser.getGoto (0, g.symbol), g.state) << g.symbol;
}

TEST_F (ParserTables, EndOfInputAndNativeTypes)
{
    std::vector<int> endStates;
    for (int state = 0; state < numberOfStates; ++state)
    {
        if (kindOf (state, -1) != ParserAction::error)
            endStates.push_back (state);
        // The NATIVE-TYPE cell is the reference for its state: the 63 concrete types must match it
        // in both kind and value.
        const int kind = kindOf (state, nativeType), value = valueOf (state, nativeType);
        for (int symbol = 79; symbol <= 141; ++symbol)
        {
            ASSERT_EQ (kindOf (state, symbol), kind) << state << " " << symbol;
            ASSERT_EQ (valueOf (state, symbol), value) << state << " " << symbol;
        }
    }
    // State 0 is absent, so a source without tokens is a syntax error.
    EXPECT_EQ (endStates, (std::vector<int> { 7, 8, 9, 12, 30, 36, 44, 49, 63, 64, 67, 78, 79, 83, 155, 235, 260, 377, 397, 412, 414 }));
}

TEST_F (ParserTables, AnswerErrorsOutsideTheGrammar)
{
    // These are ids that no action may use: 0 is the start symbol, 226 is the $END$ name although
    // lookups take -1 for the end, and the extremes probe the range check.
    std::vector<int> symbols { 0, 151, 152, 226, -2, 227, 2147483647 };
    // Non-terminals must give errors here too, since their transitions are reached through getGoto
    // alone.
    for (int symbol = 154; symbol <= 225; ++symbol)
        symbols.push_back (symbol);
    for (int state = 0; state < numberOfStates; ++state)
        for (int symbol : symbols)
            ASSERT_EQ (kindOf (state, symbol), ParserAction::error) << state << " " << symbol;

    // The symbols are ordinary ones, so the error must come from the state being out of range.
    for (int state : { 415, -1, 2147483647 })
        for (int symbol : { -1, 1, int (vec4), int (nativeType), int (identifier) })
        {
            auto action = parser.getAction (state, symbol);
            ASSERT_EQ (action->kind, ParserAction::error);
            auto* error = dynamic_cast<ParserActionError*> (action.get());
            ASSERT_NE (error, nullptr);
            EXPECT_EQ (error->message, "");
            EXPECT_EQ (parser.getGoto (state, 154), -1);
        }

    auto first = parser.getAction (384, elseKeyword);
    auto second = parser.getAction (384, elseKeyword);
    // Both actions are still alive here, so different addresses prove separate objects; had the
    // first been freed, its address could have been reused.
    EXPECT_NE (first.get(), second.get()) << "one new action per lookup";
    first.reset();
    // Destroying one action must leave the other intact, as each caller owns its own.
    EXPECT_EQ (second->pid, 402);
    EXPECT_EQ (parser.getGoto (0, identifier), -1) << "no goto on a terminal";
}

TEST_F (ParserTables, ProductionsNamesAndSubstitution)
{
    auto longest = parser.getProduction (138);
    ASSERT_NE (longest, nullptr);
    EXPECT_EQ (longest->head, 158);
    EXPECT_EQ (longest->body.size(), 10u);
    auto start = parser.getProduction (0);
    ASSERT_NE (start, nullptr);
    EXPECT_EQ (start->head, 0);
    EXPECT_EQ (start->body, std::vector<int> { 154 });
    EXPECT_EQ (parser.getProduction (236), nullptr);
    EXPECT_EQ (parser.getProduction (-1), nullptr);
    // Rule 0 is left out because its head is 0, below the non-terminals. No body is empty, so a
    // reduce takes at least one symbol off the stack.
    for (int rule = 1; rule < 236; ++rule)
    {
        auto production = parser.getProduction (rule);
        ASSERT_NE (production, nullptr);
        EXPECT_GE (production->head, 154);
        EXPECT_LE (production->head, 225);
        EXPECT_FALSE (production->body.empty());
    }

    const struct { int symbol; const char* name; } names[] = {
        { 0, "[$START$]" }, { 1, "<<" }, { 45, "?" }, { 64, "else" }, { 78, "void" }, { 79, "" }, { vec4, "" },
        { 141, "" }, { 142, "IDENTIFIER" }, { 148, "NATIVE-TYPE" }, { 151, "RESERVED-KEYWORD" }, { 152, "" },
        { 153, "interface" }, { 154, "[program]" }, { 225, "[struct-function-header-with-parameters]" },
        { 226, "$END$" }, { 227, "" }, { -1, "" },
    };
    for (const auto& n : names)
        EXPECT_EQ (parser.getSymbolName (n.symbol), n.name) << n.symbol;

    // Substitution runs one way: NATIVE-TYPE in a rule body accepts a concrete type from 79 to 141
    // on the stack. The neighbours 78 and 142 check both ends of the range, and 148 does not count
    // as a substitute for itself.
    const struct { int body, stack; bool substitutable; } pairs[] = {
        { 148, 79, true }, { 148, 141, true }, { 148, 78, false }, { 148, 142, false }, { 147, 94, false },
        { 148, 148, false },
    };
    for (const auto& p : pairs)
        EXPECT_EQ (parser.isSubstitutable (p.body, p.stack), p.substitutable) << p.body << " " << p.stack;
}

} // namespace
} // namespace pglsl::glsltablestest
