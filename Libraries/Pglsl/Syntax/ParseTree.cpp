/*
 * Builds and walks trees of owned nodes, and keeps the two-way lookup between terminal names and
 * ids. The walk uses its own stack, so deep trees don't use up the call stack. Keyword tokens made
 * during registration are the ones a Lexer copies.
 */
#include "Pglsl/Syntax/ParseTree.h"

namespace pglsl
{

ParseTreeNode::ParseTreeNode (int nodeSymbol)
    : symbol (nodeSymbol)
{
}

void ParseTreeNode::addChild (std::unique_ptr<ParseTreeNode> child)
{
    if (child != nullptr)
        children.push_back (std::move (child));
}

void ParseTreeVisitor::traverse (ParseTreeNode* root)
{
    if (root == nullptr)
        return;

    std::vector<ParseTreeNode*> stack { root };
    while (! stack.empty())
    {
        auto* node = stack.back();
        stack.pop_back();
        if (node == nullptr)
            continue;

        visit (*node);
        // Pushed in reverse so the leftmost child is popped first. Children are read after visit,
        // so those it adds to the node are walked too.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            stack.push_back (child->get());
    }
}

bool TerminalsMap::addTerminal (const std::string& name, int id, bool isKeyword)
{
    const bool newName = idsByName.emplace (name, id).second;
    if (isKeyword && keywordTokens.find (name) == keywordTokens.end())
        keywordTokens.emplace (name, std::make_unique<StringGenericToken> (id, name));
    const bool newId = namesById.emplace (id, name).second;
    // Registering one name under ids 5 and then 6 returns false: the name still gives 5, though
    // both ids now give the name.
    return newName && newId;
}

std::string TerminalsMap::getTerminalName (int id) const
{
    auto found = namesById.find (id);
    return found != namesById.end() ? found->second : std::string();
}

int TerminalsMap::getTerminalId (const std::string& name) const
{
    auto found = idsByName.find (name);
    return found != idsByName.end() ? found->second : -1;
}

} // namespace pglsl
