#pragma once

#include "Pglsl/Syntax/Grammar.h"

#include <map>
#include <string>
#include <vector>

namespace pglsl
{

/** The LALR(1) tables of a grammar, as the table code the parsers compile in is generated from.

    States are those of the LR(0) automaton, told apart by their kernel items and numbered in the
    order a breadth-first construction meets them: state 0 is the closure of the start rule's item,
    states are expanded in increasing number, and each state's transitions are taken in the byte
    order of their symbols' names (a nonterminal's without its brackets; a proper prefix first).
    Lookaheads are the LALR(1) sets. There are no default reductions: a symbol neither shifted nor
    among a reduction's lookaheads is an error. A shift/reduce conflict is resolved as the shift (the
    dangling "else"), a reduce/reduce conflict as the rule given first; both are counted.

    The grammar's wildcard terminal, when it has one, also serves in a state that has an entry on it
    every symbol without an entry of its own; it never shifts the end of input. */
class LalrTables
{
public:
    struct Cell
    {
        enum Kind { shift = 0, reduce = 1, error = 2, accept = 3 };
        int kind = error;
        int value = 0;  ///< the next state of a shift, the rule of a reduce
    };

    /** Builds the tables; the grammar must have been read without error. */
    explicit LalrTables (Grammar& grammar);

    int getNumberOfStates() const { return static_cast<int> (states.size()); }
    int getNumberOfShifts() const { return shifts; }
    int getNumberOfGotos() const { return gotos; }
    int getNumberOfReduces() const { return reduces; }
    int getNumberOfAccepts() const { return accepts; }
    int getNumberOfConflicts() const { return conflicts; }

    /** "N states, N shifts, N gotos, N reduces, N accept, N conflicts". */
    std::string getSummary() const;

    /** The action of a state on a symbol (-1 for the end of input), the wildcard applied. */
    Cell getAction (int state, int symbol) const;

    /** The state after a nonterminal, or -1. */
    int getGoto (int state, int symbol) const;

    /** The states and symbols of every conflict, one line each. */
    const std::vector<std::string>& getConflicts() const { return conflictDescriptions; }

    /** C++ source of the four lookups getAction, getGoto, getProduction and getSymbolName in the
        namespace pglsl::<namespaceName>, including the header that declares them. */
    std::string generateCode (const std::string& header, const std::string& namespaceName, const std::string& sourceName) const;

private:
    struct State
    {
        std::vector<int> kernel;
        std::vector<std::pair<int, int>> transitions;  ///< (symbol, next state) in name order
        std::map<int, Cell> actions;                   ///< on terminals, -1 the end of input
        std::map<int, int> gotoTable;
        bool wildcardDefault = false;
        Cell wildcardCell;
    };

    void buildAutomaton();
    void computeLookaheads();
    void fillTables();

    Grammar& grammar;
    std::vector<State> states;
    int shifts = 0, gotos = 0, reduces = 0, accepts = 0, conflicts = 0;
    std::vector<std::string> conflictDescriptions;
    std::map<std::pair<int, int>, std::vector<bool>> lookaheads;  ///< (state, item) to the terminals after it
};

} // namespace pglsl
