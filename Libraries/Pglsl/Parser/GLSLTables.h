#pragma once

#include "Pglsl/Syntax/ParserAction.h"

#include <memory>
#include <string>

/** The parse tables of the shader language's grammar (GLSL.grammar), generated at build time: 415
    states numbered breadth-first with transitions in the byte order of the names, LALR(1)
    lookaheads, no default reductions, the dangling "else" shifted. Pure functions of their
    arguments; any thread. The native type keywords are folded into NATIVE-TYPE by the parser, not
    here. */
namespace pglsl::GLSLTables
{

/** The action of a state on a terminal (-1 for the end of input): a new object, never null; an error
    action for every pair without an entry, states outside the table included. */
std::unique_ptr<ParserAction> getAction (int state, int symbol);

/** The state after the nonterminal, or -1. */
int getGoto (int state, int symbol);

/** A new record of the rule, or null for a number outside the grammar. */
std::unique_ptr<Production> getProduction (int rule);

/** The printable name; "" for the native type keywords, the unnamed symbol and every number outside
    the grammar. */
std::string getSymbolName (int symbol);

} // namespace pglsl::GLSLTables
