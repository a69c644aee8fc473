#pragma once

#include "Zek/Core/State.h"

namespace palvo
{

//==============================================================================
/**
    Counts how deep the walks over layers (drawing, and the questions containers ask their children)
    are nested on the calling thread, for the lifetime of the scope. A walk deeper than a document
    can hold (zek::State::maxNestingDepth levels) is refused: the scope tells so, and its owner then
    goes no further down, so that a tree built deeper by code cannot exhaust the thread's stack.
    Built on the stack; not copyable.
*/
class LayerWalkDepth
{
public:
    LayerWalkDepth() noexcept           { ++getDepth(); }
    ~LayerWalkDepth()                   { --getDepth(); }

    /** Whether this level lies below the deepest level walked. */
    bool isRefused() const noexcept     { return getDepth() > zek::State::maxNestingDepth; }

    LayerWalkDepth (const LayerWalkDepth&) = delete;
    LayerWalkDepth& operator= (const LayerWalkDepth&) = delete;

private:
    static int& getDepth() noexcept
    {
        thread_local int depth = 0;
        return depth;
    }
};

} // namespace palvo
