#pragma once

#include "Pglsl/Syntax/ParserAction.h"

#include <memory>
#include <string>

/** The parse tables of the preprocessor's grammar (Preprocessor.grammar), generated at build time.
    Pure functions of their arguments; any thread. */
namespace pglsl::PreprocessorTables
{

/** Grammar symbols the preprocessor's code names. */
enum Symbol : int
{
    start = 0,
    tokenSymbol = 42,
    newlineSymbol = 47,
    /** Reserved: no rule uses it; expression-list nodes carry it. */
    expressionList = 49,
    pirate = 50,
    endName = 93
};

/** The action of a state on a terminal (-1 for the end of input): a new object, never null; an error
    action for every pair without an entry, states outside the table included. */
std::unique_ptr<ParserAction> getAction (int state, int symbol);

/** The state after the nonterminal, or -1. */
int getGoto (int state, int symbol);

/** A new record of the rule, or null for a number outside the grammar. */
std::unique_ptr<Production> getProduction (int rule);

/** The printable name, "" for the reserved symbol and every number outside the grammar. */
std::string getSymbolName (int symbol);

/** True when a stack symbol may stand where a rule names "token": every symbol may, as the wildcard
    shifted it. */
bool isSubstitutable (int bodySymbol, int stackSymbol);

} // namespace pglsl::PreprocessorTables
