/*
 * Checks the grammar reader and the LALR tables built from it. Small grammars written inline each
 * isolate one rule: how conflicts are settled, how narrow lookaheads are, how states are numbered,
 * what a wildcard does and how errors are worded. The last test reads the full shader grammar from
 * disk and pins its state numbers. Grammars are parsed first and tables are then constructed from
 * them; a lookup takes a state and a symbol number, with -1 for the end of input.
 */
#include "Pglsl/Syntax/GLSLSymbols.h"
#include "Pglsl/Syntax/LalrTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pglsl
{
namespace
{

// A failed parse is reported but the grammar is still returned, because the fatal ASSERT macros
// cannot be used in a function that returns a value.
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
    // After "if [statement]" with else next, the parser could reduce the short form or shift else.
    // Shifting wins, which ties an else to the nearest if, and the choice is still counted as a
    // conflict.
    EXPECT_EQ (tables.getNumberOfConflicts(), 1);
    ASSERT_EQ (tables.getConflicts().size(), 1u);
    EXPECT_NE (tables.getConflicts()[0].find ("on else: shift to"), std::string::npos) << tables.getConflicts()[0];

    // State 0: [statement] 1, if 2, x 3 in byte order of "if", "statement", "x".
    EXPECT_EQ (tables.getAction (0, 1).kind, LalrTables::Cell::shift);
    // New states are numbered in the order of the names: if leads to 1, [statement] to 2 and x to
    // 3. The state numbers in the lines below follow from this.
    EXPECT_EQ (tables.getAction (0, 1).value, 1);
    EXPECT_EQ (tables.getGoto (0, 4), 2);
    EXPECT_EQ (tables.getAction (0, 3).value, 3);
    EXPECT_EQ (tables.getAction (2, -1).kind, LalrTables::Cell::accept);
    EXPECT_EQ (tables.getAction (0, -1).kind, LalrTables::Cell::error) << "no default reductions";
    EXPECT_EQ (tables.getAction (3, 2).kind, LalrTables::Cell::reduce);
    EXPECT_EQ (tables.getAction (3, 1).kind, LalrTables::Cell::error) << "x cannot be followed by if";
    // A state outside the table gives an error cell, and -1 from getGoto, so callers may ask
    // without checking the range.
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
    // After [L] the parser can shift "=" or reduce to [R]. FOLLOW of [R] contains "=", through "*
    // [R]" on the left of an assignment, so a table built on FOLLOW sets would report a conflict.
    // At that point the real lookahead is only the end of input.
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
    // State 2 is absent from the list because it belongs to the goto on [a], checked below.
    for (const auto& e : expected)
        EXPECT_EQ (tables.getAction (0, e.symbol).value, e.state) << e.symbol;
    // A nonterminal sorts by its name without brackets. It ties with the terminal a, and its lower
    // symbol number, 5 against 7, puts it first.
    EXPECT_EQ (tables.getGoto (0, 5), 2);
    // Seven transitions leave state 0, six shifts and one goto, which with state 0 itself makes 8
    // states. Each of the six terminals is then reduced at the end of input.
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
    // The grammar has no symbol 77, yet the wildcard takes it too. The end of input is the
    // exception, checked in the next line: it must never be shifted.
    EXPECT_EQ (tables.getAction (0, 77).kind, LalrTables::Cell::shift);
    EXPECT_EQ (tables.getAction (0, -1).kind, LalrTables::Cell::error);
    const int afterToken = tables.getAction (0, 1).value;
    EXPECT_EQ (tables.getAction (afterToken, -1).kind, LalrTables::Cell::reduce) << "a wildcard reduction serves the end too";
    // Symbol 3 occurs in no rule, so this reduction can only come from the wildcard's cell.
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
    // The rule "[A] ::= y" is there already, so it is refused and the grammar stays as it was. The
    // empty alternative added next gets number 3, directly after 0 to 2.
    EXPECT_FALSE (grammar.addAlternative (head, { grammar.getSymbol (2) }));
    EXPECT_TRUE (grammar.addAlternative (head, {}));
    EXPECT_EQ (grammar.getRules().back()->number, 3) << "the refused rule gave its number back";
    EXPECT_EQ (grammar.getRules().back()->toString(), "[A]");

    // Asked after the empty alternative was added: [A] can now vanish, and through it [S], so the
    // empty symbol belongs to the set beside y.
    const auto& first = grammar.getFirst (*grammar.getSymbol (0));
    EXPECT_EQ (first.count (grammar.getSymbol (2)), 1u);
    EXPECT_EQ (first.count (&grammar.getEmptySymbol()), 1u);
    EXPECT_EQ (grammar.getFirst (*grammar.getSymbol (1)).count (grammar.getSymbol (1)), 1u);
}

TEST (SyntaxLalr, GrammarTextErrorsNameTheLine)
{
    // Lines are counted from 1. Problems that show only once the whole text is read, such as a
    // bracketed symbol without a rule, carry no line number.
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
        // A new grammar for each case, so that symbols read before an error cannot affect the next
        // one.
        Grammar grammar;
        std::string error;
        EXPECT_FALSE (grammar.parse (c.text, error));
        EXPECT_EQ (error, c.error);
    }
}

TEST (SyntaxLalr, ShaderLanguageGrammar)
{
    std::ifstream file (std::string (ZEK_SOURCE_ROOT) + "/Libraries/Pglsl/Parser/GLSL.grammar");
    std::ostringstream text;
    text << file.rdbuf();
    Grammar grammar;
    std::string problem;
    ASSERT_TRUE (grammar.parse (text.str(), problem)) << problem;
    // A file that cannot be opened leaves the text empty, and the test ends here at the latest.
    // The assertion also makes the index 138 below valid.
    ASSERT_EQ (grammar.getRules().size(), 236u);
    EXPECT_EQ (grammar.getRules()[138]->body.size(), 10u);

    // The symbols the syntax tree names are the grammar's.
    const struct { int symbol; const char* name; } named[] = {
        { GLSLSymbols::leftParenthesis, "(" }, { GLSLSymbols::leftBracket, "[" }, { GLSLSymbols::leftBrace, "{" },
        { GLSLSymbols::dot, "." }, { GLSLSymbols::comma, "," }, { GLSLSymbols::semicolon, ";" },
        { GLSLSymbols::attributeKeyword, "attribute" }, { GLSLSymbols::constKeyword, "const" }, { GLSLSymbols::inKeyword, "in" },
        { GLSLSymbols::outKeyword, "out" }, { GLSLSymbols::uniformKeyword, "uniform" }, { GLSLSymbols::varyingKeyword, "varying" },
        { GLSLSymbols::centroidKeyword, "centroid" }, { GLSLSymbols::layoutKeyword, "layout" }, { GLSLSymbols::doKeyword, "do" },
        { GLSLSymbols::forKeyword, "for" }, { GLSLSymbols::ifKeyword, "if" }, { GLSLSymbols::whileKeyword, "while" },
        { GLSLSymbols::caseKeyword, "case" }, { GLSLSymbols::defaultKeyword, "default" }, { GLSLSymbols::switchKeyword, "switch" },
        { GLSLSymbols::breakKeyword, "break" }, { GLSLSymbols::continueKeyword, "continue" }, { GLSLSymbols::discardKeyword, "discard" },
        { GLSLSymbols::returnKeyword, "return" }, { GLSLSymbols::structKeyword, "struct" }, { GLSLSymbols::identifier, "IDENTIFIER" },
        { GLSLSymbols::typeName, "TYPE-NAME" }, { GLSLSymbols::intConstant, "INTCONSTANT" }, { GLSLSymbols::unnamed, "" },
        { GLSLSymbols::interfaceKeyword, "interface" },
    };
    // Ties the constants used by the syntax tree to the numbers in the grammar text. Renumbering
    // one without the other fails here, naming the symbol.
    for (const auto& n : named)
        EXPECT_EQ (grammar.getPrintableName (n.symbol), n.name) << n.symbol;

    const LalrTables tables (grammar);
    // Pins the size of the whole table. A change to the grammar is likely to change these counts
    // and the state numbers below, which then have to be updated together.
    EXPECT_EQ (tables.getSummary(), "415 states, 2709 shifts, 2284 gotos, 4855 reduces, 1 accept, 1 conflicts");
    ASSERT_EQ (tables.getConflicts().size(), 1u);
    EXPECT_EQ (tables.getConflicts()[0], "state 384 on else: shift to 402 kept, reduce by rule 29 dropped");

    const int identifier = 142, typeName = 143, nativeType = 148, leading = 149, trailing = 150, elseKeyword = 64;
    EXPECT_EQ (tables.getAction (384, elseKeyword).kind, LalrTables::Cell::shift);
    EXPECT_EQ (tables.getAction (384, elseKeyword).value, 402);
    EXPECT_EQ (tables.getAction (384, 27).kind, LalrTables::Cell::reduce) << "}";
    // Rule 29 is the one dropped on else in this state; on other lookaheads it still applies.
    EXPECT_EQ (tables.getAction (384, 27).value, 29);

    // State 0's 43 transitions in the order of their names: shifts and gotos interleaved.
    const int state0[] = { leading, nativeType, typeName, 46, 53, 47, 158, 159, 156, 56, 176, 157, 208, 209, 160, 60, 48, 203,
                           153, 215, 54, 55, 217, 59, 61, 58, 50, 62, 204, 154, 214, 57, 218, 75, 220, 155, 206, 188, 205,
                           219, 51, 52, 78 };
    // The position in the list gives the expected state: the first symbol leads to state 1 and the
    // last, 78, to state 43. Symbols from 154 up are looked up as gotos, the lower ones as
    // actions.
    for (int i = 0; i < 43; ++i)
    {
        const int symbol = state0[i];
        const int target = symbol >= 154 ? tables.getGoto (0, symbol) : tables.getAction (0, symbol).value;
        EXPECT_EQ (target, i + 1) << "symbol " << symbol;
    }
    // Numbering goes on in the order in which states are expanded. State 0 used up 1 to 43, so
    // state 1 gets 44 and 45, state 5 gets 46 to 48, state 7 gets 49 and state 11 gets 50.
    EXPECT_EQ (tables.getGoto (1, 158), 44);
    EXPECT_EQ (tables.getGoto (1, 160), 45);
    EXPECT_EQ (tables.getAction (5, 48).value, 46);
    EXPECT_EQ (tables.getAction (5, 50).value, 47);
    EXPECT_EQ (tables.getAction (5, 52).value, 48);
    EXPECT_EQ (tables.getAction (7, trailing).value, 49);
    EXPECT_EQ (tables.getAction (11, identifier).value, 50);

    // The end of input: accepted in state 30 only, reduced in the 20 states that end a construct at file scope.
    std::vector<int> endStates;
    // Goes through every state, so an end action that appears where none is expected is caught as
    // well as one that is lost.
    for (int state = 0; state < tables.getNumberOfStates(); ++state)
        if (tables.getAction (state, -1).kind != LalrTables::Cell::error)
            endStates.push_back (state);
    EXPECT_EQ (endStates, (std::vector<int> { 7, 8, 9, 12, 30, 36, 44, 49, 63, 64, 67, 78, 79, 83, 155, 235, 260, 377, 397, 412, 414 }));
    EXPECT_EQ (tables.getAction (30, -1).kind, LalrTables::Cell::accept);

    // Lookaheads narrower than FOLLOW: after a call header and "void", only "(" and "[" reduce.
    EXPECT_EQ (tables.getAction (210, 23).kind, LalrTables::Cell::shift);
    EXPECT_EQ (tables.getAction (210, 23).value, 292);
    for (int symbol : { 22, 24 })
        EXPECT_EQ (tables.getAction (210, symbol).value, 208);
    for (int symbol : { 31, 33, identifier })
        EXPECT_EQ (tables.getAction (210, symbol).kind, LalrTables::Cell::error);
    // State 2 reduces by rule 209 on all six symbols, including the three that are errors in state
    // 210. The contrast shows that lookaheads are kept per state.
    for (int symbol : { 22, 23, 24, 31, 33, identifier })
        EXPECT_EQ (tables.getAction (2, symbol).value, 209);
    EXPECT_EQ (tables.getAction (2, 94).kind, LalrTables::Cell::error) << "native types are folded by the lookup, not the tables";
}

} // namespace
} // namespace pglsl
