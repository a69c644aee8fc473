/*
 * Checks the preprocessor's compiled parse tables against three things: the tables a generator
 * builds at run time from the grammar file, the figures the host program prints for that file, and
 * the parses an engine makes with them. Tests on single cells call the lookup functions directly,
 * with -1 as the end of input. Tests on whole parses go through RecordingParser, which answers the
 * engine from the same tables and notes the rules it reduces, so precedence can be read from their
 * order. States, symbols and rules appear as plain numbers, so a changed grammar can shift many
 * expectations together.
 */
#include "Pglsl/Preprocessor/PreprocessorTables.h"
#include "Pglsl/Syntax/LalrTables.h"
#include "Pglsl/Syntax/Tests/TokenListParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef _WIN32
 #define popen _popen
 #define pclose _pclose
#endif

namespace pglsl::preprocessortablestest
{
namespace
{

namespace tables = PreprocessorTables;

// These numbers have to match the tables' own: rule 33, #include " string " newline, has the body
// 15, 21, 46, 21, 47, hence newline = 47. The enum is unscoped so that its members convert to int
// in the token lists and lookups.
enum : int
{
    hash = 1, define = 2, ifKeyword = 4, endif = 7, error = 10, pragma = 11, extension = 14, concatenate = 17,
    leftParenthesis = 18, rightParenthesis = 19, plus = 22, minus = 23, shiftLeft = 29, logicalAnd = 40,
    logicalOr = 41, text = 43, identifier = 44, intConstant = 45, newline = 47, pirate = 50
};

// Valid states run from 0 to 183; loops that go up to and including this number also probe the
// first state past the end.
constexpr int numberOfStates = 184;

// Reads the whole grammar file. One that cannot be opened gives an empty string and no error, so
// it shows only in what the caller checks afterwards.
std::string readGrammarText()
{
    std::ifstream file (std::string (ZEK_SOURCE_ROOT) + "/Libraries/Pglsl/Preprocessor/Preprocessor.grammar");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Dereferences the action unchecked, so it relies on getAction returning an object for cells
// outside the tables too, as with state -1 or 184 below.
int kindOf (int state, int symbol)
{
    return tables::getAction (state, symbol)->kind;
}

TEST (PreprocessorTables, GeneratorFiguresOfTheGrammar)
{
    Grammar grammar;
    std::string problem;
    ASSERT_TRUE (grammar.parse (readGrammarText(), problem)) << problem;
    EXPECT_EQ (grammar.getRules().size(), 103u);
    EXPECT_EQ (grammar.getRules()[33]->toString(), "[include-directive] ::= #include \" string \" newline");

    const LalrTables generated (grammar);
    EXPECT_EQ (generated.getSummary(), "184 states, 541 shifts, 490 gotos, 1440 reduces, 1 accept, 0 conflicts");

    // The compiled tables are the generator's: every cell agrees.
    for (int state = 0; state <= numberOfStates; ++state)
    {
        // Both edges are covered: -1 is the end of input, and 94 is one past the last named
        // symbol, 93.
        for (int symbol = -1; symbol <= 94; ++symbol)
        {
            const auto action = tables::getAction (state, symbol);
            const auto cell = generated.getAction (state, symbol);
            ASSERT_EQ (action->kind, cell.kind) << state << " " << symbol;
            // Only a shift or a reduce is compared by value too, a target state or a rule number;
            // for the other kinds the kind alone has to agree.
            if (cell.kind == LalrTables::Cell::shift || cell.kind == LalrTables::Cell::reduce)
            {
                ASSERT_EQ (action->pid, cell.value) << state << " " << symbol;
            }
            ASSERT_EQ (tables::getGoto (state, symbol), generated.getGoto (state, symbol)) << state << " " << symbol;
        }
    }
}

TEST (PreprocessorTables, TheHostProgramPrintsTheFigures)
{
    const std::string command = std::string ("\"") + PGLSL_LALR_PROGRAM + "\" \"" + ZEK_SOURCE_ROOT
                              + "/Libraries/Pglsl/Preprocessor/Preprocessor.grammar\"";
    FILE* pipe = popen (command.c_str(), "r");
    ASSERT_NE (pipe, nullptr);
    std::string output;
    char buffer[256];
    // The pipe is read to its end before pclose, so the program can write everything and exit by
    // itself.
    while (std::fgets (buffer, sizeof (buffer), pipe) != nullptr)
        output += buffer;
    EXPECT_EQ (pclose (pipe), 0);
    EXPECT_EQ (output, "184 states, 541 shifts, 490 gotos, 1440 reduces, 1 accept, 0 conflicts\n");

    FILE* failing = popen ((std::string ("\"") + PGLSL_LALR_PROGRAM + "\" /nonexistent.grammar 2>&1").c_str(), "r");
    ASSERT_NE (failing, nullptr);
    while (std::fgets (buffer, sizeof (buffer), failing) != nullptr) {}
    EXPECT_NE (pclose (failing), 0) << "a grammar that cannot be read fails the build step";
}

TEST (PreprocessorTables, AcceptsOnceInStateThirtyOne)
{
    for (int state = 0; state < numberOfStates; ++state)
        EXPECT_EQ (kindOf (state, -1) == ParserAction::accept, state == 31) << state;
    EXPECT_EQ (tables::getGoto (0, 51), 31) << "state 0 reaches it through [program]";
}

TEST (PreprocessorTables, WildcardStatesTakeEverySymbolButTheEnd)
{
    const std::vector<int> shifting { 3, 4, 10, 36, 39, 41, 69, 88, 136, 169, 170, 179 };
    const std::vector<int> reducing { 38, 90 };

    for (int state = 0; state < numberOfStates; ++state)
    {
        bool shiftsAll = true, reducesAll = true;
        // The sample mixes terminals, nonterminals such as 51 and the far-off 1000, so a state
        // passes only if it treats symbols alike by default.
        for (int symbol : { 0, 1, 15, 17, 18, 21, 42, 43, 44, 47, 49, 50, 51, 93, 94, 1000 })
        {
            shiftsAll &= kindOf (state, symbol) == ParserAction::transition;
            reducesAll &= kindOf (state, symbol) == ParserAction::reduce;
        }
        const bool isShifting = std::count (shifting.begin(), shifting.end(), state) != 0;
        const bool isReducing = std::count (reducing.begin(), reducing.end(), state) != 0;
        EXPECT_EQ (shiftsAll, isShifting) << state;
        EXPECT_EQ (reducesAll, isReducing) << state;
        if (isShifting)
        {
            EXPECT_EQ (kindOf (state, -1), ParserAction::error) << "the wildcard never shifts the end, state " << state;
            for (int symbol : { 0, 1, 17, 42, 43, 50, 93, 1000 })
                EXPECT_EQ (kindOf (state, symbol), ParserAction::transition) << state << " " << symbol;
        }
        if (isReducing)
        {
            EXPECT_EQ (kindOf (state, -1), ParserAction::reduce) << state;
        }
    }

    // Only after "#pragma" does the newline itself become the first token.
    EXPECT_EQ (kindOf (10, newline), ParserAction::transition);
    // In state 10 the newline leads to the same state as ordinary text, while in state 3 it leads
    // to another one.
    EXPECT_EQ (tables::getAction (10, newline)->pid, tables::getAction (10, text)->pid);
    EXPECT_NE (tables::getAction (3, newline)->pid, tables::getAction (3, text)->pid);
    EXPECT_EQ (tables::getAction (38, 7)->pid, tables::getAction (38, -1)->pid);
}

TEST (PreprocessorTables, LookupsOutsideTheTables)
{
    for (int symbol : { -1, 0, 42, 47 })
        EXPECT_EQ (kindOf (numberOfStates, symbol), ParserAction::error);
    EXPECT_EQ (kindOf (-1, text), ParserAction::error);
    EXPECT_EQ (kindOf (0, -1), ParserAction::error) << "an empty input is a syntax error";

    bool anyGoto = false;
    for (int state = 0; state <= numberOfStates; ++state)
        for (int symbol = 48; symbol <= 93; ++symbol)
        {
            if (state > 174)
            {
                EXPECT_EQ (tables::getGoto (state, symbol), -1) << state;
            }
            anyGoto |= tables::getGoto (state, symbol) != -1;
        }
    EXPECT_TRUE (anyGoto);

    EXPECT_EQ (tables::getSymbolName (49), "");
    EXPECT_EQ (tables::getSymbolName (94), "");
    EXPECT_EQ (tables::getSymbolName (-1), "");
    EXPECT_EQ (tables::getSymbolName (0), "[$START$]");
    EXPECT_EQ (tables::getSymbolName (21), "\"");
    EXPECT_EQ (tables::getSymbolName (93), "$END$");
    EXPECT_EQ (tables::getSymbolName (54), "[constant-expression]");

    // Rules run from 0 to 102, so 103 is the first number without one; rule 33 is the #include
    // directive, and both its quotes are symbol 21.
    EXPECT_EQ (tables::getProduction (103), nullptr);
    EXPECT_EQ (tables::getProduction (-1), nullptr);
    auto include = tables::getProduction (33);
    ASSERT_NE (include, nullptr);
    EXPECT_EQ (include->head, 61);
    EXPECT_EQ (include->body, (std::vector<int> { 15, 21, 46, 21, 47 }));
    EXPECT_EQ (tables::getProduction (0)->body, (std::vector<int> { 51 }));
}

/** The engine over the preprocessor's tables, building no node; it records the rules it reduces. */
class RecordingParser : public test::TokenListParser
{
public:
    RecordingParser (std::initializer_list<int> symbols)
    {
        // Only integer constants carry text, always "1"; the other tokens are known by their
        // symbol alone.
        for (int symbol : symbols)
            tokens.push_back (symbol == intConstant ? std::make_unique<GenericToken> (symbol, "1")
                                                    : std::make_unique<Token> (symbol));
    }

    std::unique_ptr<ParserAction> getAction (int state, int symbol) override
    {
        // Past 10000 lookups no action is handed out any more, a limit for tables that would
        // otherwise keep the engine going; the case table further down expects fewer than 1000.
        if (++lookups > 10000)
            return nullptr;
        return tables::getAction (state, symbol);
    }
    void expandParseTree (int productionId, const Production&, std::vector<StackSymbol>&) override { reductions.push_back (productionId); }
    std::unique_ptr<Production> getProduction (int rule) override { return tables::getProduction (rule); }
    int getGoto (int state, int symbol) override { return tables::getGoto (state, symbol); }
    std::string getSymbolName (int symbol) override { return tables::getSymbolName (symbol); }
    bool isSubstitutable (int body, int stack) override { return tables::isSubstitutable (body, stack); }

    // Runs the parse and reads the outcome from the log. The return value of parse() cannot tell,
    // being null even for an accepted input, because expandParseTree builds no nodes. Read
    // reductions only after this call.
    bool accepted()
    {
        parse();
        return getLogText().find ("  accepted.") != std::string::npos;
    }

    // Gives the position of the rule's first reduction, or reductions.size() if it was never
    // reduced, which then compares as later than every real position.
    std::size_t firstReduction (int rule) const
    {
        return static_cast<std::size_t> (std::find (reductions.begin(), reductions.end(), rule) - reductions.begin());
    }

    std::vector<int> reductions;
};

TEST (PreprocessorTables, ExpressionMarkerParsesOneConstantExpression)
{
    RecordingParser marked { pirate, intConstant, plus, intConstant };
    EXPECT_EQ (marked.parse(), nullptr);
    EXPECT_EQ (marked.getLogText(), "  accepted.\n !!! Error: parse tree has no  root !!!\n");

    // The expression has been reduced to [constant-expression] by the time the newline arrives,
    // which is why the message names that symbol: the marked form ends with the expression, not
    // with a line.
    RecordingParser withNewline { pirate, intConstant, plus, intConstant, newline };
    EXPECT_EQ (withNewline.parse(), nullptr);
    EXPECT_EQ (withNewline.getLogText(), "unexpected symbol 'newline' following symbol '[constant-expression]'\n");

    RecordingParser unmarked { intConstant, plus, intConstant };
    EXPECT_FALSE (unmarked.accepted());
}

TEST (PreprocessorTables, DirectivesAndTokenLists)
{
    const struct { std::initializer_list<int> tokens; bool accepted; const char* what; } cases[] = {
        { { define, identifier, newline }, true, "a name alone" },
        { { define, identifier, leftParenthesis, identifier, rightParenthesis, newline }, true, "parameters, no body" },
        { { define, identifier, leftParenthesis, rightParenthesis, leftParenthesis, newline }, true, "empty parameters, a body" },
        { { define, identifier, identifier, concatenate, leftParenthesis, text, ifKeyword, newline }, true, "any symbol in a body" },
        { { define, identifier, leftParenthesis, intConstant, newline }, false, "a parameter must be a name" },
        { { error, newline }, true, "#error alone" },
        { { extension, newline }, true, "#extension alone" },
        { { hash, newline }, true, "the null directive" },
        { { pragma, newline, text, endif, newline }, true, "#pragma takes its newline and runs to the next" },
        { { pragma, newline }, false, "#pragma at the very end: the end of input is not a token" },
        { { ifKeyword, intConstant, newline, text, endif, newline }, true, "a conditional" },
        { { ifKeyword, intConstant, newline, text }, false, "an unclosed conditional" },
        { {}, false, "an empty input" },
    };
    for (const auto& c : cases)
    {
        RecordingParser parser (c.tokens);
        EXPECT_EQ (parser.accepted(), c.accepted) << c.what << "\n" << parser.getLogText();
        EXPECT_LT (parser.lookups, 1000) << c.what;
    }
}

TEST (PreprocessorTables, OperatorsGroupByPrecedenceAndToTheLeft)
{
    // Reductions run from the inside out, so the tighter operator comes first. In 1 || 1 && 1 rule
    // 69, the &&, is reduced before rule 67, the ||.
    RecordingParser orAnd { pirate, intConstant, logicalOr, intConstant, logicalAnd, intConstant };
    ASSERT_TRUE (orAnd.accepted());
    EXPECT_LT (orAnd.firstReduction (69), orAnd.firstReduction (67)) << "&& binds tighter than ||";

    // 1 << 1 + 1 groups as 1 << (1 + 1): the sum, rule 88, is reduced before the shift, rule 85.
    RecordingParser shiftPlus { pirate, intConstant, shiftLeft, intConstant, plus, intConstant };
    ASSERT_TRUE (shiftPlus.accepted());
    EXPECT_LT (shiftPlus.firstReduction (88), shiftPlus.firstReduction (85));

    // 1 - 2 - 3: the first subtraction is reduced before the third operand is read, so two
    // subtractions with an operand reduction in between.
    RecordingParser minusMinus { pirate, intConstant, minus, intConstant, minus, intConstant };
    ASSERT_TRUE (minusMinus.accepted());
    const auto first = minusMinus.firstReduction (89);
    // Without this, a missing rule 89 would start the search below past the end of reductions.
    ASSERT_LT (first, minusMinus.reductions.size());
    // Rule 101 reduces an operand. Grouped to the right, as 1 - (2 - 3), all three operands would
    // be reduced before the first subtraction and none would follow it.
    EXPECT_NE (std::find (minusMinus.reductions.begin() + static_cast<long> (first) + 1, minusMinus.reductions.end(), 101),
               minusMinus.reductions.end());

    RecordingParser unary { pirate, minus, minus, intConstant };
    ASSERT_TRUE (unary.accepted());
    EXPECT_EQ (std::count (unary.reductions.begin(), unary.reductions.end(), 96), 2);
}

} // namespace
} // namespace pglsl::preprocessortablestest
