/*
 * Tests the table-driven parser engine without a lexer. TableParser builds LALR tables from a
 * small sum grammar and answers the engine's questions from them: the action for a state and
 * symbol, the production to reduce by, and the state to go to afterwards. Tokens come from a list
 * filled by feed before parse is called. Further subclasses replace one of these answers to
 * provoke a failure, and the tests then compare the log text, the recorded reductions or the
 * number of lookups.
 */
#include "Pglsl/Syntax/LalrTables.h"
#include "Pglsl/Syntax/Tests/TokenListParser.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

// The numbered lines declare the symbols, with nonterminals in brackets. The rules count from 0 in
// the order written, so 1 is the sum rule and 2 is the single n; reductions and error texts refer
// to these numbers.
const char* const sumGrammar = R"(
0 [S]
1 n
2 +
3 [E]
[S] ::= [E]
[E] ::= [E] + n
[E] ::= n
)";

class SumNode : public ParseTreeNode
{
public:
    using ParseTreeNode::ParseTreeNode;
    int getKind() const override { return 1; }
};

/** The engine over tables built from a grammar text, fed from a list of tokens. Each reduction
    builds a node of its head with the nodes of its body's nonterminals as children. */
class TableParser : public test::TokenListParser
{
public:
    explicit TableParser (const char* grammarText)
    {
        std::string error;
        EXPECT_TRUE (grammar.parse (grammarText, error)) << error;
        tables = std::make_unique<LalrTables> (grammar);
    }

    // The token text is the printable name of its symbol, which is why error messages show the
    // same word twice, as in 'n'(= 'n').
    void feed (std::initializer_list<int> symbols)
    {
        for (int symbol : symbols)
            tokens.push_back (std::make_unique<GenericToken> (symbol, grammar.getPrintableName (symbol)));
    }

    std::unique_ptr<ParserAction> getAction (int state, int symbol) override
    {
        ++lookups;
        const auto cell = tables->getAction (state, symbol);
        switch (cell.kind)
        {
            case LalrTables::Cell::shift:  return std::make_unique<ParserActionTransition> (cell.value);
            case LalrTables::Cell::reduce: return std::make_unique<ParserActionReduce> (cell.value);
            case LalrTables::Cell::accept: return std::make_unique<ParserActionAccept>();
            // An empty table cell ends up here and becomes an error action, so the engine gets an
            // action object for each lookup.
            default:                       return std::make_unique<ParserActionError>();
        }
    }

    // Keeps the node stack in step with the symbol stack: one node is popped for each nonterminal
    // of the body and one is pushed for the head. Entries with a token are terminals and own no
    // node. For [E] ::= [E] + n, three entries are popped but just one node.
    void expandParseTree (int productionId, const Production& production, std::vector<StackSymbol>& popped) override
    {
        reductions.push_back (productionId);
        EXPECT_EQ (popped.size(), production.body.size());
        auto node = std::make_unique<SumNode> (production.head);
        std::vector<std::unique_ptr<ParseTreeNode>> children;
        for (const auto& entry : popped)
            if (entry.token == nullptr)
                children.push_back (popNode());
        // Nodes come off the stack from right to left, so they are added in reverse to give
        // children in source order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            node->addChild (std::move (*child));
        pushNode (std::move (node));
    }

    std::unique_ptr<Production> getProduction (int productionId) override
    {
        const auto& rules = grammar.getRules();
        // An ID outside the rules gives null, which the engine reports as a missing production,
        // and keeps the indexing below within range.
        if (productionId < 0 || productionId >= static_cast<int> (rules.size()))
            return nullptr;
        std::vector<int> body;
        for (const auto* symbol : rules[static_cast<std::size_t> (productionId)]->body)
            body.push_back (symbol->number);
        return std::make_unique<Production> (rules[static_cast<std::size_t> (productionId)]->head->number, body);
    }

    int getGoto (int state, int symbol) override { return tables->getGoto (state, symbol); }
    std::string getSymbolName (int symbol) override { return grammar.getPrintableName (symbol); }

    Grammar grammar;
    std::unique_ptr<LalrTables> tables;
    std::vector<int> reductions;
};

TEST (SyntaxParser, ParsesAndReturnsTheRootWithItsChildren)
{
    TableParser parser (sumGrammar);
    // This is n + n + n.
    parser.feed ({ 1, 2, 1, 2, 1 });
    auto root = parser.parse();
    ASSERT_NE (root, nullptr) << parser.getLogText();
    EXPECT_EQ (parser.getLogText(), "  accepted.\n");
    // The first n is reduced by rule 2 and each following "+ n" by rule 1. Rule 0 does not appear
    // because the parser accepts in its place, so the root is [E], symbol 3, and not [S].
    EXPECT_EQ (parser.reductions, (std::vector<int> { 2, 1, 1 }));
    EXPECT_EQ (root->symbol, 3);
    // Terminals leave no nodes, so the tree is a chain of three [E] nodes, the innermost without
    // children.
    ASSERT_EQ (root->children.size(), 1u);
    ASSERT_EQ (root->children[0]->children.size(), 1u);
    EXPECT_EQ (root->children[0]->children[0]->children.size(), 0u);
}

TEST (SyntaxParser, LeftoverNodesBecomeChildrenOfTheBottomNode)
{
    TableParser parser (sumGrammar);
    parser.feed ({ 1 });
    parser.pushNode (std::make_unique<SumNode> (40));
    parser.pushNode (nullptr);
    // parse empties the stacks first: the pushed node is dropped, the parse's own node is the root.
    auto root = parser.parse();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->symbol, 3);
    EXPECT_EQ (parser.popNode(), nullptr) << "the stacks are empty after a parse";
}

TEST (SyntaxParser, SyntaxErrorsNameTheTokenAndWhatItFollows)
{
    // The message has two parts that can each be absent. With "+" alone nothing precedes the
    // token, so there is no "following" part. With "n +" the input ends, so there is no token to
    // name and only the "following" part is written.
    const struct { std::initializer_list<int> input; const char* log; } cases[] = {
        { { 1, 1 }, "unexpected symbol 'n'(= 'n') following symbol 'n'\n" },
        { { 2 }, "unexpected symbol '+'(= '+')\n" },
        { { 1, 2 }, " following symbol '+'\n" },
        { {}, "" },  // nothing located and nothing said: the log stays empty
    };
    for (const auto& c : cases)
    {
        TableParser parser (sumGrammar);
        parser.feed (c.input);
        EXPECT_EQ (parser.parse(), nullptr);
        EXPECT_EQ (parser.getLogText(), c.log);
    }

    TableParser located (sumGrammar);
    located.feed ({ 1, 1 });
    // The place comes from the offending token, so setting its line and position after feeding is
    // enough to add the prefix.
    located.tokens[1]->line = 4;
    located.tokens[1]->position = 2;
    EXPECT_EQ (located.parse(), nullptr);
    EXPECT_EQ (located.getLogText(), "Error in line 4 near position 2:\nunexpected symbol 'n'(= 'n') following symbol 'n'\n");
    EXPECT_EQ (located.getLastError().line, 4);
}

TEST (SyntaxParser, AcceptWithoutNodesHasNoRoot)
{
    class NoNodes : public TableParser
    {
    public:
        NoNodes() : TableParser (sumGrammar) {}
        // States and symbols still move on as usual, but no node is pushed, so the input is
        // accepted with an empty node stack.
        void expandParseTree (int, const Production&, std::vector<StackSymbol>&) override {}
    };
    NoNodes parser;
    parser.feed ({ 1 });
    EXPECT_EQ (parser.parse(), nullptr);
    EXPECT_EQ (parser.getLogText(), "  accepted.\n !!! Error: parse tree has no  root !!!\n");
}

TEST (SyntaxParser, TraceWritesTokenAndStacks)
{
    TableParser parser (sumGrammar);
    parser.debug = true;
    parser.feed ({ 1 });
    ASSERT_NE (parser.parse(), nullptr);
    const auto log = parser.getLogText();
    // Searching backwards from position 0 matches only at the start of the log, so this checks the
    // first trace entry: the start state is on the stack and nothing has been shifted.
    EXPECT_EQ (log.rfind ("current token: <n, ID = 1>\nstates: [0 ]\nsymbols: []\nnodes: []\n\n", 0), 0u) << log;
    EXPECT_NE (log.find ("current token: NULL\n"), std::string::npos);

    // Stacks are listed from the top down.
    TableParser longer (sumGrammar);
    longer.debug = true;
    longer.feed ({ 1, 2, 1 });
    ASSERT_NE (longer.parse(), nullptr);
    // This is the moment before the second n is shifted. The "+" has a symbol entry but no node,
    // so the node list is shorter. The search text begins at the start state, since the numbers of
    // the states above it depend on the tables.
    EXPECT_NE (longer.getLogText().find (" 0 ]\nsymbols: [+ [E] ]\nnodes: [[E] ]\n\n"), std::string::npos) << longer.getLogText();
}

TEST (SyntaxParser, StopsOnAMissingAction)
{
    class Missing : public TableParser
    {
    public:
        Missing() : TableParser (sumGrammar) {}
        std::unique_ptr<ParserAction> getAction (int state, int symbol) override
        {
            // State 0 uses the real table, so the first n is shifted; the lookup in the state
            // after it then finds nothing.
            if (state == 0)
                return TableParser::getAction (state, symbol);
            ++lookups;
            return nullptr;
        }
    };
    Missing parser;
    parser.feed ({ 1, 2, 1 });
    EXPECT_EQ (parser.parse(), nullptr);
    EXPECT_EQ (parser.lookups, 2) << "one lookup in state 0, one that finds nothing";
    EXPECT_NE (parser.getLogText().find ("  parser error: no action was found for topmost state '"), std::string::npos);
    EXPECT_NE (parser.getLogText().find ("' and symbol '+'!\n"), std::string::npos) << parser.getLogText();
}

TEST (SyntaxParser, NeverShiftsTheEndOfInput)
{
    // Tables whose wildcard would shift the end: the engine must stop instead of shifting for ever.
    class ShiftsEverything : public TableParser
    {
    public:
        ShiftsEverything() : TableParser (sumGrammar) {}
        std::unique_ptr<ParserAction> getAction (int, int) override
        {
            // Bounds the test: an engine that went on shifting the end of input would get an error
            // after 100 lookups instead of hanging.
            if (++lookups > 100)
                return std::make_unique<ParserActionError>();
            return std::make_unique<ParserActionTransition> (1);
        }
    };
    ShiftsEverything parser;
    parser.feed ({ 1 });
    EXPECT_EQ (parser.parse(), nullptr);
    // The first lookup shifts n, and the second meets the end of input and stops the parse.
    EXPECT_EQ (parser.lookups, 2);
}

TEST (SyntaxParser, NeverReadsAnEmptyStateStack)
{
    // A rule as long as the whole stack takes the start state with it: nothing is left to go on
    // from, and a longer one finds the stack empty while it pops.
    for (int length : { 2, 3 })
    {
        // After one shift the stack holds the start state and the state for n. A body of 2 empties
        // it exactly, and a body of 3 runs out while popping; both must end with the same message.
        class LongRule : public TableParser
        {
        public:
            explicit LongRule (int bodyLength) : TableParser (sumGrammar), length (bodyLength) {}
            std::unique_ptr<ParserAction> getAction (int state, int symbol) override
            {
                // Only the first n is looked up in the real table. Other lookups ask for a
                // reduction, whatever the symbol.
                if (state == 0 && symbol == 1)
                    return TableParser::getAction (state, symbol);
                return std::make_unique<ParserActionReduce> (2);
            }
            std::unique_ptr<Production> getProduction (int) override
            {
                return std::make_unique<Production> (3, std::vector<int> (static_cast<std::size_t> (length), 1));
            }
            int length;
        };
        LongRule parser (length);
        parser.feed ({ 1, 1 });
        EXPECT_EQ (parser.parse(), nullptr);
        EXPECT_EQ (parser.getLogText(), "fatal error: stack is empty!\n");
    }
}

TEST (SyntaxParser, ReductionFailuresAreReported)
{
    // Breaks one step of a reduction, chosen by mode: 0 finds no production, 1 gives a body with
    // the wrong symbol, 2 finds no following state, and 3 gives a wrong body that is also longer
    // than the stack.
    class Broken : public TableParser
    {
    public:
        Broken() : TableParser (sumGrammar) {}
        std::unique_ptr<Production> getProduction (int id) override
        {
            if (mode == 0)
                return nullptr;
            if (mode == 1)
                return std::make_unique<Production> (3, std::vector<int> { 2 });
            if (mode == 3)
                return std::make_unique<Production> (3, std::vector<int> { 2, 2, 2 });
            return TableParser::getProduction (id);
        }
        // A negative state tells the engine that there is no following state.
        int getGoto (int state, int symbol) override { return mode == 2 ? -1 : TableParser::getGoto (state, symbol); }
        int mode = 0;
    };

    // The texts are indexed by mode. The input is a single n, which is shifted and then reduced by
    // rule 2, hence the ID 2 in the messages.
    const char* const expected[] = {
        "fatal error: there is no production with ID = 2!\n",
        "fatal error: top symbol ('n') does not match the symbol in the production's body ('+')\nProdcutionID = 2\n",
        "fatal: no following state found for state 0 and symbol [E]\n",
        // A mismatch does not end the popping: the rest of the body is still taken off.
        ("fatal error: top symbol ('n') does not match the symbol in the production's body ('+')\nProdcutionID = 2\n"
         "fatal error: stack is empty!\n"),
    };
    for (int mode = 0; mode < 4; ++mode)
    {
        Broken parser;
        parser.mode = mode;
        parser.feed ({ 1 });
        EXPECT_EQ (parser.parse(), nullptr);
        EXPECT_EQ (parser.getLogText(), expected[mode]);
    }

    class Substitutes : public Broken
    {
    public:
        // Mode 1 expects symbol 2 in the body while the stack holds symbol 1. Declaring that pair
        // substitutable lets the same reduction pass without a mismatch message.
        bool isSubstitutable (int body, int top) override { return body == 2 && top == 1; }
    };
    Substitutes parser;
    parser.mode = 1;
    parser.feed ({ 1 });
    parser.parse();
    EXPECT_EQ (parser.getLogText().find ("does not match"), std::string::npos) << parser.getLogText();
}

} // namespace
} // namespace pglsl
