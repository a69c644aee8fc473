#include "Pglsl/Syntax/LalrTables.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

Grammar readGrammar (const char* text)
{
    Grammar grammar;
    std::string error;
    EXPECT_TRUE (grammar.parse (text, error)) << error;
    return grammar;
}

TEST (SyntaxLalr, DanglingElseIsOneConflictShifted)
{
    auto grammar = readGrammar (R"(
0 [S]
1 if
2 else
3 x
4 [statement]
[S] ::= [statement]
[statement] ::= if [statement]
[statement] ::= if [statement] else [statement]
[statement] ::= x
)");
    const LalrTables tables (grammar);
    EXPECT_EQ (tables.getNumberOfConflicts(), 1);
    ASSERT_EQ (tables.getConflicts().size(), 1u);
    EXPECT_NE (tables.getConflicts()[0].find ("on else: shift to"), std::string::npos) << tables.getConflicts()[0];

    // State 0: [statement] 1, if 2, x 3 in byte order of "if", "statement", "x".
    EXPECT_EQ (tables.getAction (0, 1).kind, LalrTables::Cell::shift);
    EXPECT_EQ (tables.getAction (0, 1).value, 1);
    EXPECT_EQ (tables.getGoto (0, 4), 2);
    EXPECT_EQ (tables.getAction (0, 3).value, 3);
    EXPECT_EQ (tables.getAction (2, -1).kind, LalrTables::Cell::accept);
    EXPECT_EQ (tables.getAction (0, -1).kind, LalrTables::Cell::error) << "no default reductions";
    EXPECT_EQ (tables.getAction (3, 2).kind, LalrTables::Cell::reduce);
    EXPECT_EQ (tables.getAction (3, 1).kind, LalrTables::Cell::error) << "x cannot be followed by if";
    EXPECT_EQ (tables.getAction (99, 1).kind, LalrTables::Cell::error);
    EXPECT_EQ (tables.getGoto (99, 4), -1);
}

TEST (SyntaxLalr, LookaheadsAreLalrNotFollowSets)
{
    // The classic grammar that SLR(1) cannot take: R ::= L reduces on "=" only where no "=" can follow.
    auto grammar = readGrammar (R"(
0 [S']
1 =
2 *
3 id
4 [S]
5 [L]
6 [R]
[S'] ::= [S]
[S] ::= [L] = [R]
[S] ::= [R]
[L] ::= * [R]
[L] ::= id
[R] ::= [L]
)");
    const LalrTables tables (grammar);
    EXPECT_EQ (tables.getNumberOfConflicts(), 0);
    EXPECT_EQ (tables.getNumberOfStates(), 10);
}

TEST (SyntaxLalr, TransitionsAreNumberedByTheByteOrderOfNames)
{
    auto grammar = readGrammar (R"(
0 [S]
1 b
2 B
3 a-b
4 {
5 [a]
6 ab
7 a
[S] ::= [a]
[a] ::= b
[a] ::= B
[a] ::= a-b
[a] ::= {
[a] ::= ab
[a] ::= a
)");
    const LalrTables tables (grammar);
    // B, [a] (named "a", before the terminal "a" of a higher number), a, a-b, ab, b, {: upper case
    // first, a hyphen before a letter, a proper prefix first, "{" after every letter.
    const struct { int symbol, state; } expected[] = { { 2, 1 }, { 7, 3 }, { 3, 4 }, { 6, 5 }, { 1, 6 }, { 4, 7 } };
    for (const auto& e : expected)
        EXPECT_EQ (tables.getAction (0, e.symbol).value, e.state) << e.symbol;
    EXPECT_EQ (tables.getGoto (0, 5), 2);
    EXPECT_EQ (tables.getSummary(), "8 states, 6 shifts, 1 gotos, 6 reduces, 1 accept, 0 conflicts");
}

TEST (SyntaxLalr, WildcardServesEverySymbolButNeverShiftsTheEnd)
{
    auto grammar = readGrammar (R"(
%wildcard any
0 [S]
1 any
2 end
3 other
4 [list]
[S] ::= [list] end
[list] ::= any
[list] ::= [list] any
)");
    const LalrTables tables (grammar);
    EXPECT_EQ (tables.getAction (0, 3).kind, LalrTables::Cell::shift) << "taken as the wildcard";
    EXPECT_EQ (tables.getAction (0, 2).kind, LalrTables::Cell::shift);
    EXPECT_EQ (tables.getAction (0, 77).kind, LalrTables::Cell::shift);
    EXPECT_EQ (tables.getAction (0, -1).kind, LalrTables::Cell::error);
    const int afterToken = tables.getAction (0, 1).value;
    EXPECT_EQ (tables.getAction (afterToken, -1).kind, LalrTables::Cell::reduce) << "a wildcard reduction serves the end too";
    EXPECT_EQ (tables.getAction (afterToken, 3).kind, LalrTables::Cell::reduce);
}

TEST (SyntaxLalr, GrammarModelPrintsRefusesDuplicatesAndComputesFirst)
{
    auto grammar = readGrammar (R"(
0 [S]
1 x
2 y
3 [A]
[S] ::= [A]
[A] ::= [A] x
[A] ::= y
)");
    ASSERT_EQ (grammar.getRules().size(), 3u);
    EXPECT_EQ (grammar.getRules()[1]->toString(), "[A] ::= [A] x");
    EXPECT_EQ (grammar.getSymbol (1)->toString(), "x");
    EXPECT_EQ (grammar.getSymbol (3)->toString(), "[A]");

    auto& head = *grammar.getSymbol (3);
    EXPECT_FALSE (grammar.addAlternative (head, { grammar.getSymbol (2) }));
    EXPECT_TRUE (grammar.addAlternative (head, {}));
    EXPECT_EQ (grammar.getRules().back()->number, 3) << "the refused rule gave its number back";
    EXPECT_EQ (grammar.getRules().back()->toString(), "[A]");

    const auto& first = grammar.getFirst (*grammar.getSymbol (0));
    EXPECT_EQ (first.count (grammar.getSymbol (2)), 1u);
    EXPECT_EQ (first.count (&grammar.getEmptySymbol()), 1u);
    EXPECT_EQ (grammar.getFirst (*grammar.getSymbol (1)).count (grammar.getSymbol (1)), 1u);
}

TEST (SyntaxLalr, GrammarTextErrorsNameTheLine)
{
    const struct { const char* text; const char* error; } cases[] = {
        { "0 [S]\n1 x\n[S] ::= y\n", "line 3: unknown symbol y" },
        { "0 [S]\n0 x\n", "line 2: symbol 0 is numbered twice" },
        { "0 [S]\n1 x\n[S] ::= x\n[S] ::= x\n", "line 4: the rule is given twice" },
        { "0 [S]\n1 x\n", "the grammar has no rule" },
        { "0 [S]\n1 [x]\n[S] ::= [x]\n", "the symbol [x] has brackets but no rule" },
        { "%wildcard [S]\n0 [S]\n1 x\n[S] ::= x\n", "the wildcard [S] is no terminal" },
        { "0 [S]\nwhat\n", "line 2: neither a symbol nor a rule: what" },
    };
    for (const auto& c : cases)
    {
        Grammar grammar;
        std::string error;
        EXPECT_FALSE (grammar.parse (c.text, error));
        EXPECT_EQ (error, c.error);
    }
}

} // namespace
} // namespace pglsl
