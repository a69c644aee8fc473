/*
 * Stores macro definitions by name and finds them through a table and the tables linked to it. A
 * table owns its symbols through unique pointers, while parents are plain pointers whose tables
 * must outlive the link. Both walks recurse through the parents and carry a depth, which is what
 * ends them when tables link in a circle.
 */
#include "Pglsl/Preprocessor/PreprocessorSymbols.h"

namespace pglsl
{
namespace
{

// Tables link to the tables of what their sources include; a chain deeper than this (or a cycle) is not
// followed further.
constexpr int maxParentDepth = 256;

PreprocessorSymbol* lookupIn (const SymbolTable& table, const std::string& name, int depth)
{
    // The table's own symbol hides those of its parents, so they are searched only when it has
    // none.
    auto found = table.symbols.find (name);
    if (found != table.symbols.end())
        return found->second.get();
    if (depth >= maxParentDepth)
        return nullptr;
    for (auto* parent : table.parents)
        if (parent != nullptr)
            if (auto* symbol = lookupIn (*parent, name, depth + 1))
                return symbol;
    return nullptr;
}

void collectIn (const SymbolTable& table, std::map<std::string, PreprocessorSymbol*>& into, int depth)
{
    // Parents are written first so that the table's own entries, assigned afterwards, replace
    // theirs.
    if (depth < maxParentDepth)
        for (auto* parent : table.parents)
            if (parent != nullptr)
                collectIn (*parent, into, depth + 1);
    for (const auto& [name, symbol] : table.symbols)
        into[name] = symbol.get();
}

} // namespace

// A null replacement becomes an empty list, so code that walks the body needs no null check.
PreprocessorSymbol::PreprocessorSymbol (std::string symbolName, bool isFunctionLike, std::unique_ptr<TokenList> replacement,
                                        std::vector<std::string> parameterNames)
    : Symbol (std::move (symbolName)), functionLike (isFunctionLike),
      body (replacement != nullptr ? std::move (replacement) : std::make_unique<TokenList>()),
      parameters (std::move (parameterNames))
{
}

bool SymbolTable::define (std::unique_ptr<PreprocessorSymbol> symbol)
{
    if (symbol == nullptr)
        return false;
    // The name is copied because the symbol is moved from in the same call that needs the key.
    const auto name = symbol->name;
    return symbols.emplace (name, std::move (symbol)).second;
}

PreprocessorSymbol* SymbolTable::lookup (const std::string& name) const
{
    return lookupIn (*this, name, 0);
}

void SymbolTable::collectAll (std::map<std::string, PreprocessorSymbol*>& into) const
{
    collectIn (*this, into, 0);
}

void SymbolTable::addParent (SymbolTable* parent)
{
    parents.push_back (parent);
}

void SymbolTable::clear()
{
    // Pointers handed out by lookup or collectAll dangle once their symbols are destroyed here.
    symbols.clear();
    parents.clear();
}

} // namespace pglsl
