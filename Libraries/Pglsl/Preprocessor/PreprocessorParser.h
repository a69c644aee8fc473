#pragma once

#include "Pglsl/Preprocessor/PreprocessorSyntaxTree.h"
#include "Pglsl/Syntax/Parser.h"

#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pglsl
{

/** Reads preprocessor input into the preprocessor's syntax tree: a source file, a source stream, or a
    ready-made token sequence (a macro body behind the "pirate" marker parses as one expression). Built
    for one parse on one thread. */
class PreprocessorParser : public Parser
{
public:
    /** Throws std::bad_alloc when the file cannot be read or is over the lexer's bound. */
    explicit PreprocessorParser (const std::string& filePath);

    /** The stream must outlive the parser. Throws std::bad_alloc when it cannot be read. */
    explicit PreprocessorParser (std::istream& stream);

    /** Parses the tokens, which the parser takes over. */
    explicit PreprocessorParser (std::vector<std::unique_ptr<Token>> tokens);

    ~PreprocessorParser() override;

    /** The tree's root (owned by the caller), or null on a syntax error or when nothing yielded a node;
        the diagnostics are in getLogText. */
    std::unique_ptr<ParseTreeNode> parse();

    std::unique_ptr<ParserAction> getAction (int state, int symbol) override;
    void expandParseTree (int productionId, const Production& production, std::vector<StackSymbol>& popped) override;
    std::unique_ptr<Production> getProduction (int productionId) override;
    int getGoto (int state, int symbol) override;
    std::string getSymbolName (int symbol) override;
    bool isSubstitutable (int bodySymbol, int stackSymbol) override;
    std::unique_ptr<Token> getNextToken() override;

private:
    std::deque<std::unique_ptr<Token>> tokenQueue;
    std::unordered_map<const ParseTreeNode*, ConditionalDirective*> lastElifOfChain;
};

} // namespace pglsl
