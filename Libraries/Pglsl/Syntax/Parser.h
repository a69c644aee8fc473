#pragma once

#include "Pglsl/Syntax/Lexer.h"
#include "Pglsl/Syntax/ParserAction.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pglsl
{

/** The generic table-driven LR engine. A subclass gives the tables (getAction, getGoto,
    getProduction, getSymbolName) and the semantic actions (expandParseTree); parse runs the shift,
    reduce, accept and error loop over the tokens of getNextToken and writes every diagnostic to the log,
    which the caller reads after the call. One thread at a time. */
class Parser
{
public:
    /** A symbol-stack entry: the symbol and the token it was shifted with (none for a nonterminal). */
    struct StackSymbol
    {
        int symbol;
        std::unique_ptr<Token> token;
    };

    /** The lexer may be null (a subclass then overrides getNextToken). */
    Parser (Lexer* lexer, bool ownsLexer);
    virtual ~Parser();

    Parser (const Parser&) = delete;
    Parser& operator= (const Parser&) = delete;

    /** Parses the whole input: the root node (owned by the caller), or null when the input does not
        parse, when the reductions built no node, or when the engine finds no way on (a missing action,
        an empty stack). The stacks are empty again on return. */
    std::unique_ptr<ParseTreeNode> parse();

    /** The action for the state and the lookahead symbol (-1 at the end of input); may be null. */
    virtual std::unique_ptr<ParserAction> getAction (int state, int symbol) = 0;

    /** The semantic action of a reduction: popped holds the body's entries, the last one first. */
    virtual void expandParseTree (int productionId, const Production& production, std::vector<StackSymbol>& popped) = 0;

    /** The rule of the number, or null. */
    virtual std::unique_ptr<Production> getProduction (int productionId) = 0;

    /** The state after the nonterminal, or -1. */
    virtual int getGoto (int state, int symbol) = 0;

    virtual std::string getSymbolName (int symbol) = 0;

    /** True when a stack symbol may stand where the rule's body names another one. */
    virtual bool isSubstitutable (int bodySymbol, int stackSymbol);

    /** The next token from the lexer (owned by the caller); null at the end or without a lexer. */
    virtual std::unique_ptr<Token> getNextToken();

    /** Removes and returns the node on top of the node stack, null when it is empty. */
    std::unique_ptr<ParseTreeNode> popNode();

    /** Pushes a node; null is ignored. */
    void pushNode (std::unique_ptr<ParseTreeNode> node);

    std::string getLogText() const { return log.str(); }
    const ParseError& getLastError() const { return lastError; }

    /** Writes the lookahead and the three stacks to the log before every step. */
    bool debug = false;

protected:
    /** Ends the parse after the current step with a null result; the message and a line end go to
        the log. For a subclass's semantic actions that find the input beyond what they accept. */
    void stopParse (const std::string& message);

    Lexer* lexer;
    bool ownsLexer;
    std::vector<int> states;
    std::vector<StackSymbol> symbols;
    std::vector<std::unique_ptr<ParseTreeNode>> nodes;
    std::ostringstream log;
    ParseError lastError;

private:
    bool stopped = false;
    std::vector<StackSymbol> poppedBuffer;
    static constexpr int maxCachedProduction = 4096;
    std::vector<std::unique_ptr<Production>> productionCache;  ///< the rules asked for in this parse, by number

    bool reduce (const ParserAction& action);
    void reportError (const Token* token);
    void writeTrace (const Token* token);
    void clearStacks();
};

} // namespace pglsl
