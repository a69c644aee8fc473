#pragma once

#include "Flox/Utilities/CablesLayoutAlgorithm.h"

namespace flox
{

//==============================================================================
/** Cables routed around obstacles by an A* search on a grid of cells covering an area. */
class AStarCablesLayoutAlgorithm : public CablesLayoutAlgorithm
{
public:
    /** A grid over width by height pixels, in square cells of cellSize pixels (at least 1). */
    explicit AStarCablesLayoutAlgorithm (int width = 0, int height = 0, int cellSize = 1);

    int getWidth() const noexcept       { return width; }
    int getHeight() const noexcept      { return height; }
    int getCellSize() const noexcept    { return cellSize; }

private:
    int width, height, cellSize;
};

/** The meta-class "AStarCablesLayoutAlgorithm": no variables; creates a layout of area 0 by 0 and cell size 1. */
class AStarCablesLayoutAlgorithmClass : public zek::CppClassOf<AStarCablesLayoutAlgorithm, AStarCablesLayoutAlgorithmClass>
{
public:
    AStarCablesLayoutAlgorithmClass() : CppClassOf ({ "CablesLayoutAlgorithm" }) {}
};

} // namespace flox
