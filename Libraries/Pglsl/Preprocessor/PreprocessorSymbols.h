#pragma once

#include "Pglsl/Preprocessor/PreprocessorLexer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pglsl
{

/** The base of symbol-table entries. */
class Symbol
{
public:
    explicit Symbol (std::string symbolName) : name (std::move (symbolName)) {}
    virtual ~Symbol() = default;

    std::string name;
};

/** A macro definition: its replacement tokens (owned) and its parameter names. */
class PreprocessorSymbol : public Symbol
{
public:
    PreprocessorSymbol (std::string name, bool isFunctionLike, std::unique_ptr<TokenList> replacement,
                        std::vector<std::string> parameterNames = {});

    bool defined = true;  ///< cleared by "#undef"
    bool functionLike;
    std::unique_ptr<TokenList> body;  ///< never null
    std::vector<std::string> parameters;
};

/** The macro definitions of one source, with the tables of the sources it includes as parents (not
    owned). One thread at a time. */
class SymbolTable
{
public:
    SymbolTable() = default;
    ~SymbolTable() { clear(); }

    SymbolTable (const SymbolTable&) = delete;
    SymbolTable& operator= (const SymbolTable&) = delete;

    /** Stores the symbol unless its name is present (the first definition stays); true when stored. A
        refused symbol is destroyed. */
    bool define (std::unique_ptr<PreprocessorSymbol> symbol);

    /** The own symbol of the name, else the first a parent finds, in list order; null when none has it. */
    PreprocessorSymbol* lookup (const std::string& name) const;

    /** Every visible symbol by name: parents first in list order, then the own ones, later entries winning. */
    void collectAll (std::map<std::string, PreprocessorSymbol*>& into) const;

    void addParent (SymbolTable* parent);

    /** Deletes the own symbols and forgets the parents. */
    void clear();

    std::map<std::string, std::unique_ptr<PreprocessorSymbol>> symbols;
    std::vector<SymbolTable*> parents;
};

} // namespace pglsl
