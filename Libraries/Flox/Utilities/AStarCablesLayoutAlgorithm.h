#pragma once

#include "Flox/Utilities/CablesLayoutAlgorithm.h"

#include <vector>

namespace flox
{

//==============================================================================
/** Cables routed by an A* search over a grid of square cells covering the area (0, 0, width,
    height): around obstacles, and at a higher cost through soft obstacles and through cells that
    other cables already cross.

    The grid, with its marks, persists between searches; the caller keeps it in step with the
    screen. A cell of column c and row r covers the pixels from (c × cellSize, r × cellSize); the
    cell of a point (x, y) is column x / cellSize, row y / cellSize. Message thread only.
*/
class AStarCablesLayoutAlgorithm : public CablesLayoutAlgorithm
{
public:
    /** What occupies a cell. */
    enum class GridCellState : std::int32_t
    {
        free         = 0,   ///< step cost 1
        cable        = 1,   ///< step cost 10
        obstacle     = 2,   ///< never entered
        softObstacle = 3    ///< step cost 5
    };

    /** One cell of the grid, with the search's bookkeeping. */
    struct GridCell
    {
        GridCellState state = GridCellState::free;
        juce::Point<int> position;                      ///< the cell's top-left pixel
        std::int64_t costFromStart = -1;                ///< best cost found by the last search; -1 when not reached
        std::uint64_t estimatedCost = 0;                ///< costFromStart plus the distance to the goal
        std::int32_t cableCount = 0;                    ///< how many added cables cross the cell
        GridCellState stateBeforeCable = GridCellState::free;  ///< the state a cable last replaced
        GridCell* parent = nullptr;                     ///< where the best route of the last search came from
    };

    /** An area of 0 by 0 pixels (no cells), with a cell size of 1. */
    AStarCablesLayoutAlgorithm();

    /** The largest width, height and cell size that setGridSize() accepts: positions and cell
        centres stay within 32-bit coordinates. */
    static constexpr std::uint64_t maximumExtent = std::uint64_t (1) << 30;
    /** The largest number of cells that setGridSize() accepts. */
    static constexpr std::uint64_t maximumCellCount = std::uint64_t (1) << 22;

    std::uint64_t getWidth() const noexcept         { return width; }
    std::uint64_t getHeight() const noexcept        { return height; }
    std::uint64_t getCellSize() const noexcept      { return cellSize; }
    int getNumColumns() const noexcept              { return columns; }
    int getNumRows() const noexcept                 { return rows; }

    /** The cell of a column and row, or null outside the grid. */
    const GridCell* getCell (int column, int row) const noexcept;
    /** The cell that holds a pixel, or null outside the area. */
    const GridCell* getCellAt (juce::Point<int> pixel) const noexcept;

    /** Searches the cheapest route from the cell of start to the cell of end. Fails, leaving the
        path untouched, when either point is outside the area or on an obstacle, when start equals
        end, or when no route exists. On success the path's points read: start, the centres of the
        cells crossed up to the one before the end's cell, end; and its cells hold every crossed
        cell from the start's to the end's.

        Two different points in the same cell give the path (start, end) over that one cell. */
    bool computePath (juce::Point<int> start, juce::Point<int> end, CablePath& path) override;

    /** With the current values, frees every cell (cable counts and saved states stay). With new
        values, rebuilds an unmarked grid. A cell size of 0 is ignored, and so (with an assertion)
        is a size beyond maximumExtent or maximumCellCount. */
    void setGridSize (std::uint64_t newWidth, std::uint64_t newHeight, std::uint64_t newCellSize) override;

    /** Mark every cell that the rectangle touches, clipped to the area, whatever its state was. */
    void addObstacle (juce::Rectangle<int> area) override;
    void removeObstacle (juce::Rectangle<int> area) override;
    void addSoftObstacle (juce::Rectangle<int> area) override;
    void removeSoftObstacle (juce::Rectangle<int> area) override;

    /** Counts the cable in each of its cells, marking them as cable cells. Cells outside the
        current grid (a path computed before a change of size) are skipped. */
    void addCable (const CablePath& path) override;
    /** Uncounts the cable in each of its cells; a cell that no cable crosses any more gets back
        the state it had before the first of them. Cells that no cable crosses, and cells outside
        the current grid, are left alone. */
    void removeCable (const CablePath& path) override;
    /** Gives every cable cell back its state from before the cables; no cell counts a cable after. */
    void removeAllCables() override;

    /** Fills each cell in the colour of its state and outlines it in red. */
    void paintGrid (juce::Graphics& g) override;

private:
    void buildGrid();
    void markArea (juce::Rectangle<int> area, GridCellState newState);
    GridCell* findCell (juce::Point<int> pixel) noexcept;
    std::uint64_t distanceBetween (const GridCell& a, const GridCell& b) const noexcept;
    void buildPath (const GridCell& goal, juce::Point<int> start, juce::Point<int> end, CablePath& path) const;

    std::uint64_t width = 0, height = 0, cellSize = 1;
    int columns = 0, rows = 0;
    std::vector<GridCell> grid;
};

/** The meta-class "AStarCablesLayoutAlgorithm": no variables; creates a layout of area 0 by 0 and cell size 1. */
class AStarCablesLayoutAlgorithmClass : public zek::CppClassOf<AStarCablesLayoutAlgorithm, AStarCablesLayoutAlgorithmClass>
{
public:
    AStarCablesLayoutAlgorithmClass() : CppClassOf ({ "CablesLayoutAlgorithm" }) {}
};

} // namespace flox
