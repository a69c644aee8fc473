#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace zek
{

class ClassExpression;
class State;

//==============================================================================
/** One row of the table of renamed classes: a class name written by an earlier version of the system
    and the name its class bears now. Both are plain class names. */
struct LegacyClassName
{
    const char* legacyName;
    const char* currentName;
};

/** The rows of the table of renamed classes, one per legacy name, in a fixed order; numRows receives
    their count. The rows are static data that live as long as the process. */
const LegacyClassName* getLegacyClassNameRows (size_t& numRows) noexcept;

//==============================================================================
/** Fills the process-wide table of renamed classes from getLegacyClassNameRows(), once: later calls
    return at once. Any thread; concurrent first calls fill it exactly once. The table is never changed
    afterwards and is released at process exit. */
void fillLegacyClassNames();

/** True once fillLegacyClassNames() has run. */
bool areLegacyClassNamesFilled() noexcept;

/** Fills the table when needed and returns the number of distinct legacy names it holds. */
int getNumLegacyClassNames();

/** The name the table gives to a legacy class name (one step, no chain followed), or an empty text when
    the name is not in the table or the table has not been filled yet. Does not fill the table. */
juce::String findCurrentClassName (const juce::String& legacyName);

/** Empties the table and clears its filled flag, so that the behaviour before the first fill can be
    tested. Only for tests: no other thread may be converting class names meanwhile. */
void resetLegacyClassNamesForTests();

namespace legacyclassnames
{
    /** The conversion behind ClassExpression::applyLegacyNames: the fixed conversions first, then the
        table (only once it is filled). state may be null; a few conversions read it and one may add a
        variable to it. */
    const ClassExpression* convert (const ClassExpression* expression, State* state);

    /** The furthest a chain of renames is followed in the table: the table's own chains are at most two
        steps long, and the bound keeps a table that loops from stalling a load. */
    constexpr int maxChainLength = 16;
}

} // namespace zek
