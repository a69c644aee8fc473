/*
 * Keeps a row-major grid of cell states and searches it for the cheapest route in horizontal and
 * vertical steps between two pixels. setGridSize() stores the extents that buildGrid() turns into
 * cells; the obstacle calls overwrite states through markArea(), while addCable() and
 * removeCable() work with a count and a saved state in each cell. computePath() reads the states
 * as step costs and leaves its costs and parent links in the same cells, from which buildPath()
 * reads the route back. A computed path marks nothing until it is passed to addCable(), so only
 * then do later searches pay for crossing it.
 */
#include "Flox/Utilities/AStarCablesLayoutAlgorithm.h"

#include <algorithm>
#include <list>

namespace flox
{

namespace
{
    using State = AStarCablesLayoutAlgorithm::GridCellState;

    // Rounds up without forming a + b - 1, which could overflow: 100 pixels in cells of 30 give 3
    // + 1 = 4, the last one partly outside. The divisor must not be 0.
    std::uint64_t ceilDiv (std::uint64_t a, std::uint64_t b) noexcept    { return a / b + (a % b != 0 ? 1 : 0); }

    /** The cost of stepping into a cell, or a negative number when it cannot be entered. */
    std::int64_t stepCost (State state) noexcept
    {
        // One cable cell costs as much as ten free cells, so a longer way round wins while it is
        // cheaper in total. No cost may drop below 1: the search's distance estimate counts 1 for
        // each step.
        switch (state)
        {
            case State::free:           return 1;
            case State::cable:          return 10;
            case State::softObstacle:   return 5;
            case State::obstacle:       break;
        }

        return -1;
    }
}

AStarCablesLayoutAlgorithm::AStarCablesLayoutAlgorithm()
{
    // With a width and height of 0 this leaves no cells, so every pixel lookup gives null until
    // setGridSize() succeeds.
    buildGrid();
}

//==============================================================================
const AStarCablesLayoutAlgorithm::GridCell* AStarCablesLayoutAlgorithm::getCell (int column, int row) const noexcept
{
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return nullptr;

    // Rows lie one after another: with 5 columns, column 3 of row 2 is index 3 + 2 * 5 = 13.
    return &grid[(size_t) column + (size_t) row * (size_t) columns];
}

const AStarCablesLayoutAlgorithm::GridCell* AStarCablesLayoutAlgorithm::getCellAt (juce::Point<int> pixel) const noexcept
{
    // The sign is tested first because a negative coordinate cast to unsigned would become a huge
    // number.
    if (pixel.x < 0 || pixel.y < 0 || (std::uint64_t) pixel.x >= width || (std::uint64_t) pixel.y >= height)
        return nullptr;

    return getCell ((int) ((std::uint64_t) pixel.x / cellSize), (int) ((std::uint64_t) pixel.y / cellSize));
}

AStarCablesLayoutAlgorithm::GridCell* AStarCablesLayoutAlgorithm::findCell (juce::Point<int> pixel) noexcept
{
    // The cast is sound because this method is not const, so the grid it points into is not const
    // either.
    return const_cast<GridCell*> (getCellAt (pixel));
}

//==============================================================================
void AStarCablesLayoutAlgorithm::setGridSize (std::uint64_t newWidth, std::uint64_t newHeight, std::uint64_t newCellSize)
{
    if (newCellSize == 0)
        return;

    // The extents are tested before the product. Each count is then at most 2^30, so their product
    // cannot overflow 64 bits.
    if (newWidth > maximumExtent || newHeight > maximumExtent || newCellSize > maximumExtent
         || ceilDiv (newWidth, newCellSize) * ceilDiv (newHeight, newCellSize) > maximumCellCount)
    {
        // The area is too large for a grid of this cell size: choose a larger cell size.
        jassertfalse;
        return;
    }

    if (newWidth == width && newHeight == height && newCellSize == cellSize)
    {
        for (auto& cell : grid)
            cell.state = State::free;

        return;
    }

    width = newWidth;
    height = newHeight;
    cellSize = newCellSize;
    buildGrid();
}

void AStarCablesLayoutAlgorithm::buildGrid()
{
    columns = (int) ceilDiv (width, cellSize);
    rows = (int) ceilDiv (height, cellSize);

    // An area with one zero side, such as 100 by 0, would otherwise report columns that hold no
    // cells.
    if (columns == 0 || rows == 0)
        columns = rows = 0;

    // Clearing first makes resize() construct every cell anew; without it, surviving cells would
    // keep their old states and cable counts.
    grid.clear();
    grid.resize ((size_t) columns * (size_t) rows);

    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            grid[(size_t) column + (size_t) row * (size_t) columns].position = { (int) ((std::uint64_t) column * cellSize),
                                                                                 (int) ((std::uint64_t) row * cellSize) };
}

//==============================================================================
void AStarCablesLayoutAlgorithm::markArea (juce::Rectangle<int> area, GridCellState newState)
{
    // In 64 bits: a rectangle may reach past the end of the integer range.
    const auto x0 = std::max<std::int64_t> (area.getX(), 0);
    const auto y0 = std::max<std::int64_t> (area.getY(), 0);
    const auto x1 = std::min<std::int64_t> ((std::int64_t) area.getX() + area.getWidth(), (std::int64_t) width);
    const auto y1 = std::min<std::int64_t> ((std::int64_t) area.getY() + area.getHeight(), (std::int64_t) height);

    // Also ends the call for an empty rectangle, one wholly outside the area, and a grid without
    // cells.
    if (x1 <= x0 || y1 <= y0)
        return;

    const auto size = (std::int64_t) cellSize;
    // The end is exclusive and rounded up, the start rounded down, so partly covered cells count.
    // With cells of 20, x from 25 to 45 gives columns 1 and 2: 25 / 20 = 1, and 45 / 20 rounds up
    // to 3.
    const auto lastColumn = (int) ceilDiv ((std::uint64_t) x1, cellSize);
    const auto lastRow = (int) ceilDiv ((std::uint64_t) y1, cellSize);

    for (int row = (int) (y0 / size); row < lastRow; ++row)
        for (int column = (int) (x0 / size); column < lastColumn; ++column)
            grid[(size_t) column + (size_t) row * (size_t) columns].state = newState;
}

void AStarCablesLayoutAlgorithm::addObstacle (juce::Rectangle<int> area)          { markArea (area, State::obstacle); }
void AStarCablesLayoutAlgorithm::removeObstacle (juce::Rectangle<int> area)       { markArea (area, State::free); }
void AStarCablesLayoutAlgorithm::addSoftObstacle (juce::Rectangle<int> area)      { markArea (area, State::softObstacle); }
void AStarCablesLayoutAlgorithm::removeSoftObstacle (juce::Rectangle<int> area)   { markArea (area, State::free); }

//==============================================================================
void AStarCablesLayoutAlgorithm::addCable (const CablePath& path)
{
    for (auto position : path.cells)
    {
        if (auto* cell = findCell (position))
        {
            ++cell->cableCount;

            // The state is saved only by the first cable; a second would save "cable" and lose the
            // original. A soft obstacle crossed by two cables has count 2, stays a cable cell
            // after one removal and turns soft again after the second.
            if (cell->state != State::cable)
            {
                cell->stateBeforeCable = cell->state;
                cell->state = State::cable;
            }
        }
    }
}

void AStarCablesLayoutAlgorithm::removeCable (const CablePath& path)
{
    for (auto position : path.cells)
    {
        auto* cell = findCell (position);

        // A cell that no cable crosses keeps its state: removing a cable that was never added, or
        // one already removed, must not wipe the obstacles under it.
        if (cell == nullptr || cell->cableCount <= 0)
            continue;

        if (--cell->cableCount <= 0)
        {
            cell->state = cell->stateBeforeCable;
            cell->cableCount = 0;
        }
    }
}

void AStarCablesLayoutAlgorithm::removeAllCables()
{
    for (auto& cell : grid)
    {
        if (cell.state == State::cable)
            cell.state = cell.stateBeforeCable;

        // Also where an obstacle has since covered a cable: no cable is counted any more.
        cell.cableCount = 0;
    }
}

//==============================================================================
std::uint64_t AStarCablesLayoutAlgorithm::distanceBetween (const GridCell& a, const GridCell& b) const noexcept
{
    // Signed, so that the differences can be negative before std::abs. With cells of 20, positions
    // (0, 0) and (60, 20) are 3 + 1 = 4 steps apart.
    const auto size = (std::int64_t) cellSize;
    return (std::uint64_t) (std::abs (a.position.x / size - b.position.x / size)
                             + std::abs (a.position.y / size - b.position.y / size));
}

bool AStarCablesLayoutAlgorithm::computePath (juce::Point<int> start, juce::Point<int> end, CablePath& path)
{
    auto* startCell = findCell (start);
    auto* goal = findCell (end);

    if (startCell == nullptr || goal == nullptr || start == end
         || startCell->state == State::obstacle || goal->state == State::obstacle)
        return false;

    // Costs and parents left by the previous search would make cells look already reached, so they
    // are reset before each one.
    for (auto& cell : grid)
    {
        cell.costFromStart = -1;
        cell.estimatedCost = ~std::uint64_t (0);
        cell.parent = nullptr;
    }

    // No step can improve on a cost of 0, so the start cell never gets a parent. That is what ends
    // the walk back in buildPath().
    startCell->costFromStart = 0;
    startCell->estimatedCost = distanceBetween (*startCell, *goal);

    // Two points of one cell: the cable joins them directly.
    if (startCell == goal)
    {
        buildPath (*goal, start, end, path);
        return true;
    }

    // The start cell is never in the open list; a cell enters it once, when first reached.
    std::list<GridCell*> open;
    auto* current = startCell;

    for (;;)
    {
        // The cells are contiguous, so the pointer's offset gives its place: index 13 with 5
        // columns is column 3, row 2.
        const auto index = (int) (current - grid.data());
        const int column = index % columns, row = index / columns;
        const juce::Point<int> neighbours[] = { { column - 1, row }, { column, row - 1 }, { column + 1, row }, { column, row + 1 } };

        for (auto n : neighbours)
        {
            if (n.x < 0 || n.y < 0 || n.x >= columns || n.y >= rows)
                continue;

            auto& neighbour = grid[(size_t) n.x + (size_t) n.y * (size_t) columns];
            const auto step = stepCost (neighbour.state);

            if (step < 0)
                continue;

            const auto newCost = current->costFromStart + step;

            // Unsigned, so that the -1 of a cell not reached yet is the largest cost.
            if ((std::uint64_t) newCost >= (std::uint64_t) neighbour.costFromStart)
                continue;

            // Reached cells are not added again, even after leaving the list. That is enough: a
            // step costs at least 1 and shortens the remaining distance by at most 1, so a cell
            // taken out as the best already has its lowest cost.
            if (neighbour.costFromStart == -1)
                open.push_front (&neighbour);

            neighbour.costFromStart = newCost;
            neighbour.parent = current;
            neighbour.estimatedCost = (std::uint64_t) newCost + distanceBetween (neighbour, *goal);
        }

        // Every cell that can be reached has been expanded without meeting the goal, so no route
        // exists.
        if (open.empty())
            return false;

        // A linear scan for the lowest estimate. On a tie, a later entry replaces the current best
        // only if it lies in the same row; otherwise the more recently reached cell, nearer the
        // front, stays.
        auto best = open.begin();

        for (auto it = std::next (best); it != open.end(); ++it)
        {
            const auto& candidate = **it;
            const auto& provisional = **best;

            if (candidate.estimatedCost < provisional.estimatedCost
                 || (candidate.estimatedCost == provisional.estimatedCost
                      && candidate.position.y == provisional.position.y
                      && candidate.position.x != provisional.position.x))
                best = it;
        }

        current = *best;
        open.erase (best);

        // Tested when the goal is taken out, not when it is first reached, since a cheaper way
        // into it may still turn up in between.
        if (current == goal)
        {
            buildPath (*goal, start, end, path);
            return true;
        }
    }
}

void AStarCablesLayoutAlgorithm::buildPath (const GridCell& goal, juce::Point<int> start, juce::Point<int> end, CablePath& path) const
{
    const auto half = (int) (cellSize / 2);

    // Gathered from the goal backwards, then turned round.
    std::vector<juce::Point<int>> points { end }, cells { goal.position };

    for (auto* cell = goal.parent; cell != nullptr; cell = cell->parent)
    {
        points.push_back (cell->position + juce::Point<int> (half, half));
        cells.push_back (cell->position);
    }

    // A start lying exactly on its cell's centre is already the last point and must not appear
    // twice. When both ends share a cell the loop adds nothing, and this adds the start.
    if (points.back() != start)
        points.push_back (start);

    std::reverse (points.begin(), points.end());
    std::reverse (cells.begin(), cells.end());
    path.points = std::move (points);
    path.cells = std::move (cells);
}

//==============================================================================
void AStarCablesLayoutAlgorithm::paintGrid (juce::Graphics& g)
{
    const auto size = (int) cellSize;

    for (int column = 0; column < columns; ++column)
    {
        for (int row = 0; row < rows; ++row)
        {
            const auto& cell = grid[(size_t) column + (size_t) row * (size_t) columns];
            // Squares are drawn at full size, so those in the last column or row can reach past
            // the area: a width of 50 in cells of 20 paints up to 60.
            const juce::Rectangle<int> square (cell.position.x, cell.position.y, size, size);

            switch (cell.state)
            {
                // The cast on the alpha selects the constructor that takes 0 to 255 rather than a
                // float; 100 lets what lies beneath show through.
                case State::free:           g.setColour (juce::Colour ((juce::uint8) 255, 255, 255, (juce::uint8) 100)); break;
                case State::obstacle:       g.setColour (juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) 100)); break;
                case State::softObstacle:   g.setColour (juce::Colour ((juce::uint8) 88, 88, 88, (juce::uint8) 100)); break;
                case State::cable:          break;  // drawn in the colour in use: the outline's red after the first cell
            }

            g.fillRect (square);
            g.setColour (juce::Colour ((juce::uint8) 255, 0, 0, (juce::uint8) 100));
            g.drawRect (square, 1);
        }
    }
}

} // namespace flox
