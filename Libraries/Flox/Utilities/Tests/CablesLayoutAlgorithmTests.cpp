/*
 * Checks the two cable layouts against routes worked out by hand. The straight layout turns two
 * ends into four points, whatever its grid holds. The A* layout is first given a grid and marks
 * (obstacles, soft obstacles, cables) and then returns a cheapest route, both as points and as
 * cells named by the pixel position of their corner. addCable and removeCable take those cells
 * back, so a route found once can become a mark that later searches pay for. Marks and counts
 * carry over between calls on one layout, so the order of calls within a test matters.
 */
#include "Flox/Utilities/AStarCablesLayoutAlgorithm.h"
#include "Flox/Utilities/StraightCablesLayoutAlgorithm.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

namespace juce
{
    // Readable points in the messages of failed expectations.
    template <typename T>
    void PrintTo (const Point<T>& p, std::ostream* os)     { *os << "(" << p.x << ", " << p.y << ")"; }
}

namespace flox::test
{
namespace
{

using Points = std::vector<juce::Point<int>>;
using State = AStarCablesLayoutAlgorithm::GridCellState;

//==============================================================================
TEST (FloxCablesStraightLayout, FourPointsWithStubsTowardsTheEnd)
{
    struct Case { juce::Point<int> start, end; Points expected; };

    // When start.x <= end.x, the second point is start.x + 10 and the third is end.x - 10;
    // otherwise both signs flip. The stubs are not shortened for close ends, so (5, 5) to itself
    // swings out to 15 and back to -5. Near the limits of int the sum has to stop at the limit:
    // INT_MAX - 5 plus 10 gives INT_MAX.
    const Case cases[] = {
        { { 0, 0 },   { 100, 50 }, { { 0, 0 }, { 10, 0 }, { 90, 50 }, { 100, 50 } } },
        { { 100, 0 }, { 0, 50 },   { { 100, 0 }, { 90, 0 }, { 10, 50 }, { 0, 50 } } },
        { { 20, 0 },  { 20, 40 },  { { 20, 0 }, { 30, 0 }, { 10, 40 }, { 20, 40 } } },   // equal x: right, then left
        { { 5, 5 },   { 5, 5 },    { { 5, 5 }, { 15, 5 }, { -5, 5 }, { 5, 5 } } },
        { { INT_MAX, 0 }, { INT_MIN, 0 }, { { INT_MAX, 0 }, { INT_MAX - 10, 0 }, { INT_MIN + 10, 0 }, { INT_MIN, 0 } } },
        { { INT_MAX - 5, 0 }, { INT_MAX, 0 }, { { INT_MAX - 5, 0 }, { INT_MAX, 0 }, { INT_MAX - 10, 0 }, { INT_MAX, 0 } } },
    };

    for (auto& c : cases)
    {
        StraightCablesLayoutAlgorithm layout;
        CablePath path;
        EXPECT_TRUE (layout.computePath (c.start, c.end, path));
        EXPECT_EQ (path.points, c.expected) << c.start.toString() << " -> " << c.end.toString();
        EXPECT_TRUE (path.cells.empty());
    }
}

TEST (FloxCablesStraightLayout, PutsItsPointsInFrontOfThoseAlreadyThereAndIgnoresTheGrid)
{
    StraightCablesLayoutAlgorithm layout;
    layout.setGridSize (100, 100, 10);
    // The obstacle fills the whole grid, so a layout that consulted it could find no route. The
    // point (1, 2) put in beforehand ends up last and the cell stays, so a caller who wants the
    // new route alone must pass an empty path.
    layout.addObstacle ({ 0, 0, 100, 100 });

    CablePath path;
    path.points = { { 1, 2 } };
    path.cells = { { 30, 40 } };

    EXPECT_TRUE (layout.computePath ({ 0, 0 }, { 100, 50 }, path));
    EXPECT_EQ (path.points, (Points { { 0, 0 }, { 10, 0 }, { 90, 50 }, { 100, 50 }, { 1, 2 } }));
    EXPECT_EQ (path.cells, (Points { { 30, 40 } }));
}

//==============================================================================
/** The cost of a path as the search counts it: a step into each cell after the first. */
int64_t costOf (const AStarCablesLayoutAlgorithm& layout, const CablePath& path)
{
    // The prices come from the marks the grid holds now, so the sum agrees with the search only if
    // nothing was marked since the route was found.
    int64_t cost = 0;

    for (size_t i = 1; i < path.cells.size(); ++i)
    {
        auto a = path.cells[i - 1], b = path.cells[i];
        // A distance of exactly one cell size, summed over both axes, rules out diagonal steps (20
        // for cells of 10), gaps, and a cell repeated in a row (0).
        EXPECT_EQ (std::abs (a.x - b.x) + std::abs (a.y - b.y), (int) layout.getCellSize()) << "cells " << i - 1 << " and " << i << " are not neighbours";

        // The cells must lie inside the grid: getCellAt gives a null pointer for positions outside
        // it, and the result is dereferenced here.
        switch (layout.getCellAt (b)->state)
        {
            case State::free:           cost += 1; break;
            case State::cable:          cost += 10; break;
            case State::softObstacle:   cost += 5; break;
            case State::obstacle:       ADD_FAILURE() << "the path crosses an obstacle"; break;
        }
    }

    return cost;
}

/** A grid of 100 by 100 pixels in cells of 10. */
class FloxCablesAStarLayout : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so marks and counts never leak from one test
    // into the next.
    FloxCablesAStarLayout()     { layout.setGridSize (100, 100, 10); }

    State stateAt (int column, int row) const
    {
        // A position outside the grid reads as an obstacle, so a mistaken column or row cannot
        // pass for a free cell.
        auto* cell = layout.getCell (column, row);
        return cell != nullptr ? cell->state : State::obstacle;
    }

    // There is no null check here, so column and row must be inside the grid.
    int countAt (int column, int row) const     { return layout.getCell (column, row)->cableCount; }

    /** The cells whose state is not free, as (column, row). */
    std::set<std::pair<int, int>> markedCells() const
    {
        std::set<std::pair<int, int>> marked;

        for (int r = 0; r < layout.getNumRows(); ++r)
            for (int c = 0; c < layout.getNumColumns(); ++c)
                if (stateAt (c, r) != State::free)
                    marked.insert ({ c, r });

        return marked;
    }

    AStarCablesLayoutAlgorithm layout;
};

TEST_F (FloxCablesAStarLayout, ANewLayoutHasNoCellsAndRoutesNothing)
{
    AStarCablesLayoutAlgorithm empty;
    EXPECT_EQ (empty.getWidth(), 0u);
    EXPECT_EQ (empty.getHeight(), 0u);
    EXPECT_EQ (empty.getCellSize(), 1u);
    EXPECT_EQ (empty.getNumColumns(), 0);
    EXPECT_EQ (empty.getCellAt ({ 0, 0 }), nullptr);

    CablePath path;
    EXPECT_FALSE (empty.computePath ({ 0, 0 }, { 1, 0 }, path));

    // Marking and cables on an empty grid touch nothing.
    empty.addObstacle ({ 0, 0, 10, 10 });
    path.cells = { { 0, 0 } };
    empty.addCable (path);
    empty.removeCable (path);
    empty.removeAllCables();
}

TEST_F (FloxCablesAStarLayout, CellsCoverTheAreaWithTheLastOnesCutShort)
{
    EXPECT_EQ (layout.getNumColumns(), 10);
    EXPECT_EQ (layout.getNumRows(), 10);
    EXPECT_EQ (layout.getCell (3, 7)->position, juce::Point<int> (30, 70));
    // The area is half-open: 99 is the last pixel of column 9, and 100 is already outside. The
    // check of -1 matters because integer division alone turns -1 / 10 into 0, which is a valid
    // column.
    EXPECT_EQ (layout.getCellAt ({ 99, 0 }), layout.getCell (9, 0));
    EXPECT_EQ (layout.getCellAt ({ 100, 0 }), nullptr);
    EXPECT_EQ (layout.getCellAt ({ -1, 0 }), nullptr);

    layout.setGridSize (95, 31, 10);    // rounded up: 10 by 4 cells
    EXPECT_EQ (layout.getNumColumns(), 10);
    EXPECT_EQ (layout.getNumRows(), 4);
    // Column 9 now keeps the 5 pixels from 90 to 94, and row 3 keeps the single pixel 30. Since 95
    // / 10 is still 9, the lookup has to be bounded by the width and not by the number of columns.
    EXPECT_EQ (layout.getCellAt ({ 94, 30 }), layout.getCell (9, 3));
    EXPECT_EQ (layout.getCellAt ({ 95, 30 }), nullptr);
}

TEST_F (FloxCablesAStarLayout, RoutesOverAFreeGridThroughCellCentres)
{
    struct Case { juce::Point<int> start, end; Points points, cells; };

    // Of the many equally cheap routes to a diagonal end, the search always takes the same one.
    const Case cases[] = {
        { { 5, 5 },  { 35, 5 },  { { 5, 5 }, { 15, 5 }, { 25, 5 }, { 35, 5 } },             { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 } } },
        { { 5, 25 }, { 25, 5 },  { { 5, 25 }, { 5, 15 }, { 5, 5 }, { 15, 5 }, { 25, 5 } },  { { 0, 20 }, { 0, 10 }, { 0, 0 }, { 10, 0 }, { 20, 0 } } },
        { { 5, 5 },  { 25, 25 }, { { 5, 5 }, { 5, 15 }, { 5, 25 }, { 15, 25 }, { 25, 25 } }, { { 0, 0 }, { 0, 10 }, { 0, 20 }, { 10, 20 }, { 20, 20 } } },
    };

    // Both diagonal cases run vertically first and then horizontally. The other four-step routes
    // cost the same, so a change in how the search orders neighbours or breaks ties can fail these
    // expectations without making any route dearer.
    for (auto& c : cases)
    {
        CablePath path;
        ASSERT_TRUE (layout.computePath (c.start, c.end, path));
        EXPECT_EQ (path.points, c.points) << c.start.toString() << " -> " << c.end.toString();
        EXPECT_EQ (path.cells, c.cells) << c.start.toString() << " -> " << c.end.toString();
    }
}

TEST_F (FloxCablesAStarLayout, PointsOffTheCellCentresAreKeptAtBothEndsBesideTheCentres)
{
    CablePath path;
    // The start lies in cell (0, 0), whose centre (5, 5) follows it. The centre of the last cell,
    // (25, 5), is left out and the end itself stands in its place. Three cells thus give four
    // points, while a start that is already on its centre is not doubled.
    ASSERT_TRUE (layout.computePath ({ 2, 8 }, { 21, 3 }, path));
    EXPECT_EQ (path.points, (Points { { 2, 8 }, { 5, 5 }, { 15, 5 }, { 21, 3 } }));
    EXPECT_EQ (path.cells, (Points { { 0, 0 }, { 10, 0 }, { 20, 0 } }));
}

TEST_F (FloxCablesAStarLayout, RoutesAroundAnObstacle)
{
    layout.addObstacle ({ 20, 0, 10, 60 });     // column 2, rows 0 to 5

    CablePath path;
    ASSERT_TRUE (layout.computePath ({ 5, 5 }, { 35, 5 }, path));

    // The route goes down column 1 to row 6, the first row below the wall, crosses column 2 there
    // and climbs column 3: 1 + 7 + 1 + 7 = 16 cells. Going down column 0 instead would also take
    // 15 steps, so the tie is pinned here too.
    Points expectedPoints { { 5, 5 }, { 15, 5 } }, expectedCells { { 0, 0 } };

    for (int y = 0; y <= 60; y += 10)    { expectedPoints.push_back ({ 15, y + 5 }); expectedCells.push_back ({ 10, y }); }
    expectedPoints.erase (expectedPoints.begin() + 2);    // (15, 5) is there once
    expectedPoints.push_back ({ 25, 65 });
    expectedCells.push_back ({ 20, 60 });
    for (int y = 60; y >= 0; y -= 10)   { expectedPoints.push_back ({ 35, y + 5 }); expectedCells.push_back ({ 30, y }); }

    ASSERT_EQ (path.points.size(), 16u);
    EXPECT_EQ (path.points, expectedPoints);
    EXPECT_EQ (path.cells, expectedCells);

    // The grid's marks persist: the same request gives the same route again.
    CablePath again;
    ASSERT_TRUE (layout.computePath ({ 5, 5 }, { 35, 5 }, again));
    EXPECT_EQ (again.points, path.points);
}

TEST_F (FloxCablesAStarLayout, SoftObstaclesAndCablesAreCrossedOnlyWhenCheaperThanGoingRound)
{
    // From column 0 to column 4 of row 0, on a grid of 5 by 3 cells.
    struct Case
    {
        const char* what;
        // Runs after the grid has been sized, because setGridSize clears the marks.
        std::function<void (AStarCablesLayoutAlgorithm&)> mark;
        int64_t expectedCost;
        bool crossesColumn2OnRow0;
    };

    auto cableOver = [] (Points cells)
    {
        // The inner lambda copies the cells because it is stored in the table and runs after the
        // parameter is gone. The positions are pixels, so (20, 10) means column 2, row 1.
        return [cells] (AStarCablesLayoutAlgorithm& l) { CablePath p; p.cells = cells; l.addCable (p); };
    };

    // Going straight takes 4 steps, and a detour takes 6 through row 1 or 8 through row 2. One
    // soft obstacle on row 0 makes the straight way 3 + 5 = 8, so the detour of 6 wins; right
    // across, it makes the detour 10, so straight wins. A cable makes the straight way 3 + 10 =
    // 13, which loses to 8 through row 2 unless that row is covered as well.
    const Case cases[] = {
        { "nothing",                         [] (auto&) {},                                                4,  true },
        { "soft obstacle on row 0",          [] (auto& l) { l.addSoftObstacle ({ 20, 0, 10, 10 }); },     6,  false },
        { "soft obstacle across",            [] (auto& l) { l.addSoftObstacle ({ 20, 0, 10, 30 }); },     8,  true },
        { "cable on rows 0 and 1",           cableOver ({ { 20, 0 }, { 20, 10 } }),                        8,  false },
        { "cable across",                    cableOver ({ { 20, 0 }, { 20, 10 }, { 20, 20 } }),            13, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AStarCablesLayoutAlgorithm grid;
        grid.setGridSize (50, 30, 10);
        c.mark (grid);

        CablePath path;
        ASSERT_TRUE (grid.computePath ({ 5, 5 }, { 45, 5 }, path));
        // The search leaves its own total in the end cell, and costOf adds up the returned cells
        // independently. Holding both to the table catches a wrong price as well as a route that
        // differs from the one the search priced.
        EXPECT_EQ (grid.getCell (4, 0)->costFromStart, c.expectedCost);

        const bool crosses = std::find (path.cells.begin(), path.cells.end(), juce::Point<int> (20, 0)) != path.cells.end();
        EXPECT_EQ (crosses, c.crossesColumn2OnRow0);
        EXPECT_EQ (costOf (grid, path), c.expectedCost);
    }
}

TEST_F (FloxCablesAStarLayout, FailuresLeaveThePathUntouched)
{
    layout.addObstacle ({ 50, 50, 10, 10 });        // cell (5, 5)
    // Steps go only to side neighbours, so blocking (9, 8) and (8, 9) closes the corner although
    // (8, 8) is free. The corner cell itself stays free, so the walled-in cases fail for want of a
    // route and not because an end is on an obstacle.
    layout.addObstacle ({ 90, 80, 10, 10 });        // walls round the corner cell (9, 9)
    layout.addObstacle ({ 80, 90, 10, 10 });

    struct Case { const char* what; juce::Point<int> start, end; };

    // Identical ends count as a failure, although two different points within one cell are joined.
    // The end (59, 50) is still on the obstacle, whose far edge 60 is exclusive.
    const Case cases[] = {
        { "start past the right edge",  { 100, 5 }, { 5, 5 } },
        { "end past the bottom edge",   { 5, 5 },   { 5, 100 } },
        { "negative start",             { -1, 5 },  { 5, 5 } },
        { "negative end",               { 5, 5 },   { 5, -1 } },
        { "start on an obstacle",       { 55, 55 }, { 5, 5 } },
        { "end on an obstacle",         { 5, 5 },   { 59, 50 } },
        { "start equals end",           { 35, 35 }, { 35, 35 } },
        { "end walled in",              { 5, 5 },   { 95, 95 } },
        { "start walled in",            { 95, 95 }, { 5, 5 } },
    };

    for (auto& c : cases)
    {
        CablePath path;
        // Values that no search on this grid would return, so a path that was cleared or partly
        // written before the failure shows up.
        path.points = { { 7, 7 } };
        path.cells = { { 1, 1 }, { 2, 2 } };

        EXPECT_FALSE (layout.computePath (c.start, c.end, path)) << c.what;
        EXPECT_EQ (path.points, (Points { { 7, 7 } })) << c.what;
        EXPECT_EQ (path.cells, (Points { { 1, 1 }, { 2, 2 } })) << c.what;
    }
}

TEST_F (FloxCablesAStarLayout, TwoPointsOfOneCellAreJoinedDirectly)
{
    // A long search first, so that its parents linger in the cells until the next search resets them.
    layout.addObstacle ({ 20, 0, 10, 60 });
    CablePath first;
    ASSERT_TRUE (layout.computePath ({ 5, 5 }, { 35, 5 }, first));

    CablePath path;
    // Both points lie in cell (3, 0), where the first search ended. A parent left there would lead
    // the way back round the whole wall instead of stopping after one cell.
    ASSERT_TRUE (layout.computePath ({ 31, 1 }, { 38, 8 }, path));
    EXPECT_EQ (path.points, (Points { { 31, 1 }, { 38, 8 } }));
    EXPECT_EQ (path.cells, (Points { { 30, 0 } }));

    // The end at the cell's centre: still both points.
    ASSERT_TRUE (layout.computePath ({ 31, 1 }, { 35, 5 }, path));
    // The path still held the two points of the previous call, and they are gone: a successful A*
    // search replaces the contents, where the straight layout adds in front of them.
    EXPECT_EQ (path.points, (Points { { 31, 1 }, { 35, 5 } }));
}

//==============================================================================
TEST_F (FloxCablesAStarLayout, ARectangleMarksEveryCellItTouchesWithinTheArea)
{
    layout.setGridSize (50, 30, 10);    // 5 by 3 cells

    using Cells = std::set<std::pair<int, int>>;
    struct Case { juce::Rectangle<int> area; Cells expected; };

    // A rectangle of 2 pixels at 9 covers pixels 9 and 10 and so touches cells 0 and 1 on both
    // axes. The one from -20 with width 20 ends at 0, which is exclusive, and misses the grid. In
    // the last case 5 + INT_MAX does not fit in an int, so the far edge has to be worked out
    // without overflowing.
    const Case cases[] = {
        { { 12, 0, 5, 5 },                   { { 1, 0 } } },
        { { 10, 10, 10, 10 },                { { 1, 1 } } },     // the far edges are exclusive
        { { 9, 9, 2, 2 },                    { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } } },
        { { -5, -5, 10, 10 },                { { 0, 0 } } },     // clipped
        { { 45, 25, 100, 100 },              { { 4, 2 } } },
        { { 50, 0, 10, 10 },                 {} },               // wholly outside
        { { 0, 30, 10, 10 },                 {} },
        { { -20, 0, 20, 10 },                {} },
        { { 0, 0, 0, 10 },                   {} },               // no width
        { { 0, 0, 10, 0 },                   {} },
        { { 5, 5, INT_MAX, INT_MAX },        { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 },
                                               { 0, 2 }, { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 } } },
    };

    for (auto& c : cases)
    {
        layout.setGridSize (50, 30, 10);    // the same size again: every mark cleared
        layout.addObstacle (c.area);
        EXPECT_EQ (markedCells(), c.expected) << c.area.toString();
    }
}

TEST_F (FloxCablesAStarLayout, MarkingReplacesWhateverStateTheCellHad)
{
    const juce::Rectangle<int> cell { 30, 30, 10, 10 };

    layout.addObstacle (cell);
    layout.addSoftObstacle (cell);
    EXPECT_EQ (stateAt (3, 3), State::softObstacle);
    layout.addObstacle (cell);
    EXPECT_EQ (stateAt (3, 3), State::obstacle);
    // Removal does not ask which kind of mark is there, and it brings back no earlier one: either
    // remove call frees the cell. Where areas overlap, a caller who removes one has to mark the
    // other again.
    layout.removeSoftObstacle (cell);
    EXPECT_EQ (stateAt (3, 3), State::free);

    layout.addSoftObstacle (cell);
    layout.removeObstacle (cell);
    EXPECT_EQ (stateAt (3, 3), State::free);
}

//==============================================================================
TEST_F (FloxCablesAStarLayout, CablesAreCountedAndTheStateBeforeThemComesBack)
{
    layout.addSoftObstacle ({ 20, 0, 10, 10 });     // cell (2, 0)

    CablePath cable;
    cable.cells = { { 10, 0 }, { 20, 0 }, { 30, 0 } };

    layout.addCable (cable);
    layout.addCable (cable);
    EXPECT_EQ (stateAt (2, 0), State::cable);
    EXPECT_EQ (countAt (2, 0), 2);
    // The state is saved when the first cable enters the cell. Had the second addCable saved it
    // again, it would have stored the cable state, and the soft obstacle could not come back.
    EXPECT_EQ (layout.getCell (2, 0)->stateBeforeCable, State::softObstacle);

    layout.removeCable (cable);
    EXPECT_EQ (stateAt (2, 0), State::cable);
    EXPECT_EQ (countAt (2, 0), 1);

    layout.removeCable (cable);
    EXPECT_EQ (stateAt (1, 0), State::free);
    EXPECT_EQ (stateAt (2, 0), State::softObstacle);
    EXPECT_EQ (stateAt (3, 0), State::free);
    EXPECT_EQ (countAt (2, 0), 0);

    // Removing it once more changes nothing.
    layout.removeCable (cable);
    EXPECT_EQ (stateAt (2, 0), State::softObstacle);
    // The count has to stop at 0; at -1, the next cable laid here would be counted as none.
    EXPECT_EQ (countAt (2, 0), 0);
}

TEST_F (FloxCablesAStarLayout, RemovingACableThatWasNeverAddedKeepsTheObstaclesUnderIt)
{
    layout.addObstacle ({ 0, 0, 30, 10 });

    CablePath stranger;
    stranger.cells = { { 0, 0 }, { 10, 0 }, { 20, 0 } };
    // The counts are 0, so no cable has saved a state in these cells. Writing one back regardless
    // could open a gap in the obstacle.
    layout.removeCable (stranger);

    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ (stateAt (c, 0), State::obstacle) << c;
        EXPECT_EQ (countAt (c, 0), 0) << c;
    }
}

TEST_F (FloxCablesAStarLayout, AnObstacleOverACableGivesWayToTheSavedStateWhenTheCableGoes)
{
    CablePath cable;
    cable.cells = { { 50, 50 } };

    layout.addCable (cable);
    // Marking changes the state but neither the count nor the saved state, which is still free
    // from before the cable. Removing the last cable writes that saved state back, so the obstacle
    // disappears with it and must be added again if it is to stay.
    layout.addObstacle ({ 50, 50, 10, 10 });
    EXPECT_EQ (stateAt (5, 5), State::obstacle);
    EXPECT_EQ (countAt (5, 5), 1);

    layout.removeCable (cable);
    EXPECT_EQ (stateAt (5, 5), State::free);
    EXPECT_EQ (countAt (5, 5), 0);
}

TEST_F (FloxCablesAStarLayout, RemovingAllCablesRestoresTheirCellsAndForgetsEveryCount)
{
    layout.addSoftObstacle ({ 10, 0, 10, 10 });

    CablePath cable;
    cable.cells = { { 0, 0 }, { 10, 0 }, { 20, 0 } };
    layout.addCable (cable);
    layout.addCable (cable);
    layout.addObstacle ({ 20, 0, 10, 10 });     // covers the cable in cell (2, 0)

    // This differs from removeCable where an obstacle was marked over a cable: cell (2, 0) keeps
    // its obstacle and loses just its count, while cells still shown as cable return to their
    // saved state.
    layout.removeAllCables();
    EXPECT_EQ (stateAt (0, 0), State::free);
    EXPECT_EQ (stateAt (1, 0), State::softObstacle);
    EXPECT_EQ (stateAt (2, 0), State::obstacle);

    for (int c = 0; c < 3; ++c)
        EXPECT_EQ (countAt (c, 0), 0) << c;

    // A cable laid afterwards is counted from nothing: one removal frees its cells again.
    layout.removeObstacle ({ 20, 0, 10, 10 });
    // Had the earlier count of 2 lingered, one addition and one removal would leave it at 2 and
    // not at 0.
    layout.addCable (cable);
    layout.removeCable (cable);
    EXPECT_EQ (stateAt (2, 0), State::free);
}

TEST_F (FloxCablesAStarLayout, CablePositionsOutsideTheGridAreSkipped)
{
    CablePath cable;
    // The route runs along row 9 from (0, 90) to (90, 90). Because the cell size stays 10 when the
    // grid is narrowed below, its stored positions still match the corners of the cells that
    // remain.
    ASSERT_TRUE (layout.computePath ({ 5, 95 }, { 95, 95 }, cable));
    cable.cells.push_back ({ -10, 0 });
    cable.cells.push_back ({ 0, INT_MAX });

    layout.setGridSize (30, 100, 10);       // only the first three cells of the cable are left
    layout.addCable (cable);

    for (int c = 0; c < 3; ++c)
        EXPECT_EQ (countAt (c, 9), 1) << c;

    layout.removeCable (cable);
    EXPECT_TRUE (markedCells().empty());
}

//==============================================================================
TEST_F (FloxCablesAStarLayout, TheSameGridSizeClearsTheMarksAndANewOneRebuildsTheGrid)
{
    CablePath cable;
    cable.cells = { { 0, 0 } };
    layout.addCable (cable);
    layout.addObstacle ({ 10, 0, 10, 10 });
    layout.addSoftObstacle ({ 20, 0, 10, 10 });

    // The states are reset but the cells are kept, so cell (0, 0) reads free while its count is
    // still 1. The change to cells of 20 further down makes new cells, whose counts start at 0.
    layout.setGridSize (100, 100, 10);
    EXPECT_TRUE (markedCells().empty());
    EXPECT_EQ (countAt (0, 0), 1);          // counts stay
    EXPECT_EQ (layout.getNumColumns(), 10);

    layout.addObstacle ({ 10, 0, 10, 10 });
    // The call is dropped as a whole: the width of 0 is not taken over either, and the obstacle
    // stays.
    layout.setGridSize (0, 100, 0);         // a cell size of 0 is ignored
    EXPECT_EQ (layout.getWidth(), 100u);
    EXPECT_EQ (stateAt (1, 0), State::obstacle);

    layout.setGridSize (100, 100, 20);
    EXPECT_EQ (layout.getNumColumns(), 5);
    EXPECT_EQ (layout.getNumRows(), 5);
    EXPECT_TRUE (markedCells().empty());
    EXPECT_EQ (countAt (0, 0), 0);
    EXPECT_EQ (layout.getCell (4, 4)->position, juce::Point<int> (80, 80));

    // A height of 100 would make 5 rows, but without columns the row count is 0 too.
    layout.setGridSize (0, 100, 20);        // no width: no cells
    EXPECT_EQ (layout.getNumColumns(), 0);
    EXPECT_EQ (layout.getNumRows(), 0);
    EXPECT_EQ (layout.getCellAt ({ 0, 0 }), nullptr);
}

TEST_F (FloxCablesAStarLayout, AGridTooLargeToHoldIsRefused)
{
    layout.addObstacle ({ 0, 0, 10, 10 });

    // In the third case each position fits in 32 bits, so the number of cells has to be the reason
    // for refusing. In the last one the division would give a single cell, so the size itself has
    // to be, and rounding up by adding the cell size first would wrap around.
    const std::uint64_t sizes[][3] = {
        { 1ull << 40, 10, 1 },                      // positions past 32 bits
        { 10, 1ull << 40, 1 },
        { 100000, 100000, 1 },                      // ten thousand million cells
        { ~0ull, ~0ull, ~0ull },
    };

    for (auto& s : sizes)
    {
        layout.setGridSize (s[0], s[1], s[2]);
        // A refused size leaves the previous grid in force, marks included.
        EXPECT_EQ (layout.getWidth(), 100u);
        EXPECT_EQ (layout.getCellSize(), 10u);
        EXPECT_EQ (stateAt (0, 0), State::obstacle);
    }

    // A large area in large cells is fine.
    layout.setGridSize (100000, 100000, 100);
    // This is the same area as the refused third case, but it needs only 1000 by 1000 cells.
    EXPECT_EQ (layout.getNumColumns(), 1000);
}

//==============================================================================
TEST_F (FloxCablesAStarLayout, PaintsEachCellInItsStateColourWithARedOutline)
{
    layout.setGridSize (40, 10, 10);
    layout.addObstacle ({ 10, 0, 10, 10 });
    layout.addSoftObstacle ({ 30, 0, 10, 10 });
    CablePath cable;
    // The cable must not be in the first cell painted, since its red comes from an outline drawn
    // earlier.
    cable.cells = { { 20, 0 } };
    layout.addCable (cable);

    // The image starts out transparent, so the alpha read back comes from the painting alone.
    juce::Image image (juce::Image::ARGB, 40, 10, true);
    {
        // The inner scope destroys the Graphics before any pixel is read, so drawing that a
        // backend has put off is finished by then.
        juce::Graphics g (image);
        layout.paintGrid (g);
    }

    const auto white = juce::Colour ((juce::uint8) 255, 255, 255, (juce::uint8) 100);
    const auto black = juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) 100);
    const auto red = juce::Colour ((juce::uint8) 255, 0, 0, (juce::uint8) 100);
    const auto grey = juce::Colour ((juce::uint8) 88, 88, 88, (juce::uint8) 100);

    // Inside each cell: its own colour; a cable cell takes the red of the outline drawn before it.
    const std::pair<int, juce::Colour> insides[] = { { 5, white }, { 15, black }, { 25, red }, { 35, grey } };

    for (auto& [x, colour] : insides)
    {
        const auto pixel = image.getPixelAt (x, 5);
        // ARGB pixels are stored multiplied by their alpha, which loses precision: at alpha 100 a
        // grey of 88 is held as about 34.5, rounded to a whole number, and reads back as roughly
        // 87 or 89. Hence the tolerance of 2.
        EXPECT_NEAR (pixel.getAlpha(), 100, 2) << x;
        EXPECT_NEAR (pixel.getRed(), colour.getRed(), 2) << x;
        EXPECT_NEAR (pixel.getGreen(), colour.getGreen(), 2) << x;
        EXPECT_NEAR (pixel.getBlue(), colour.getBlue(), 2) << x;
    }

    // The outline is red over the fill.
    const auto edge = image.getPixelAt (0, 5);
    // Red at alpha 100 over white at alpha 100 gives an alpha of about 161, with red near 255 and
    // green near 96, so both bounds leave ample room.
    EXPECT_GT (edge.getRed(), edge.getGreen() + 50);
    EXPECT_GT (edge.getAlpha(), 100);
}

} // namespace
} // namespace flox::test
