#pragma once

#include "Pglsl/Parser/GLSLLexer.h"
#include "Pglsl/Syntax/GLSLSyntaxTree.h"
#include "Pglsl/Syntax/Parser.h"

namespace pglsl
{

/** The LR engine bound to the shader language's grammar: the generated tables, the native type
    keywords read as NATIVE-TYPE, and one tree step per rule, so that parse returns the source's
    GLSLTranslation (null and the error in the log when it does not parse). It owns its lexer. One
    parse per object, on one thread.

    Sources are outside input: the parse stack and the depth of the tree it builds are bounded
    (maxStackDepth, maxTreeDepth); beyond either the parse stops with null and a line in the log, so
    that no later walk over the tree can run out of stack. */
class GLSLParser : public Parser
{
public:
    static constexpr std::size_t maxStackDepth = 10000;
    static constexpr int maxTreeDepth = 1000;

    /** On the caller's stream, which must outlive the parser; std::bad_alloc when it has failed.
        The type-name map (kept by the caller) learns the struct and interface names of the source. */
    GLSLParser (std::istream& source, TypeNameMap* typeNames, const TerminalsMap& terminals);

    /** On a file the lexer opens; std::bad_alloc when it cannot be read. */
    GLSLParser (const std::string& fileName, TypeNameMap* typeNames, const TerminalsMap& terminals);

    ~GLSLParser() override;

    std::unique_ptr<ParserAction> getAction (int state, int symbol) override;
    void expandParseTree (int productionId, const Production& production, std::vector<StackSymbol>& popped) override;
    std::unique_ptr<Production> getProduction (int productionId) override;
    int getGoto (int state, int symbol) override;
    std::string getSymbolName (int symbol) override;

    /** True exactly for NATIVE-TYPE in the rule and a native type keyword on the stack. */
    bool isSubstitutable (int bodySymbol, int stackSymbol) override;

    /** Removes the top node and returns it as a T, or null: when the stack is empty (nothing
        changes), or when the node is of another class (it is deleted with its subtree). */
    template <typename T>
    std::unique_ptr<T> popNodeAs()
    {
        auto node = popNode();
        if (auto* cast = dynamic_cast<T*> (node.get()))
        {
            node.release();
            return std::unique_ptr<T> (cast);
        }
        return nullptr;
    }

private:
    void buildNode (int productionId, const Production& production, std::vector<StackSymbol>& popped);

    std::vector<int> nodeDepths;  ///< the depth of each subtree on the node stack, bottom first
};

} // namespace pglsl
