#pragma once

#include "Pglsl/Syntax/Token.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pglsl
{

/** The base of every node of both syntax trees: the grammar symbol it stands for and its children,
    which it owns (entries may be null). */
class ParseTreeNode
{
public:
    explicit ParseTreeNode (int symbol);
    virtual ~ParseTreeNode() = default;

    ParseTreeNode (const ParseTreeNode&) = delete;
    ParseTreeNode& operator= (const ParseTreeNode&) = delete;

    /** The node class's fixed kind number. */
    virtual int getKind() const = 0;

    /** Appends the node to children; a null node is ignored. */
    void addChild (std::unique_ptr<ParseTreeNode> child);

    int symbol;
    std::vector<std::unique_ptr<ParseTreeNode>> children;
};

/** The base of visitors over ParseTreeNode trees, with a log for their diagnostics. */
class ParseTreeVisitor
{
public:
    virtual ~ParseTreeVisitor() = default;

    /** Handles one node (not its children); tells whether it succeeded. */
    virtual bool visit (ParseTreeNode& node) = 0;

    /** Visits every node reachable from root once, depth first, parents before children and siblings
        left to right, without recursion. visit's result never prunes the walk; null nodes are skipped. */
    void traverse (ParseTreeNode* root);

    std::ostringstream log;
};

/** The terminal table of one grammar: names and ids both ways, and a ready-made token for each
    keyword. Filled by a subclass's constructor and not changed afterwards. */
class TerminalsMap
{
public:
    virtual ~TerminalsMap() = default;

    /** Registers name and id (and the keyword token when isKeyword); an existing entry is never
        replaced. True when both the name's and the id's entries were new. */
    bool addTerminal (const std::string& name, int id, bool isKeyword);

    /** The name registered for the id, or "". */
    std::string getTerminalName (int id) const;

    /** The id registered for the name, or -1. */
    int getTerminalId (const std::string& name) const;

    const std::map<std::string, std::unique_ptr<StringGenericToken>>& getKeywordTokens() const { return keywordTokens; }

protected:
    TerminalsMap() = default;

private:
    std::map<std::string, int> idsByName;
    std::map<int, std::string> namesById;
    std::map<std::string, std::unique_ptr<StringGenericToken>> keywordTokens;
};

} // namespace pglsl
