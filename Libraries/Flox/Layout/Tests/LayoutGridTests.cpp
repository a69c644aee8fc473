/*
 * Checks how a GridLayout places child widgets: cell bounds, natural and minimum sizes,
 * justification, frames, drop positions and keyboard steps. The fixture writes a border image into
 * a temporary skins folder before a grid exists, and makeGrid() then builds an initialized 400 x
 * 300 grid from a list of block sizes. Most tests run a table of cases through that helper and
 * compare the grid's answers with numbers worked out by hand. The skins folder and image cache are
 * shared beyond one test, so the fixture resets both when it goes.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Layout/GridLayout.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"

namespace flox::test
{
namespace
{

/** The stack tests' blocks, with a skins folder of the test's own holding a one-colour border strip. */
class LayoutGridTest : public StackTest
{
protected:
    // Runs before the test body, so the strip is on disk by the time a grid looks for its border.
    // The output stream is a local, so it is flushed and closed when the constructor ends.
    LayoutGridTest()
    {
        // A random suffix keeps two runs on one machine from writing to, or deleting, each other's
        // folder.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("LayoutGridTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
        setStandardSkinsFolder (folder);

        // Eight 4 x 4 cells, all of borderColour.
        juce::Image strip (juce::Image::ARGB, 32, 4, true);
        strip.clear (strip.getBounds(), borderColour);
        juce::FileOutputStream out (folder.getChildFile ("groupborder8.png"));
        juce::PNGImageFormat().writeImageToStream (strip, out);
    }

    // Points the skins folder elsewhere and empties the image cache before deleting the files.
    // Without the clear(), a later test could be given this test's strip from the cache.
    ~LayoutGridTest() override
    {
        setStandardSkinsFolder ({});
        SkinImageCache::clear();
        folder.deleteRecursively();
    }

    /** A grid of those blocks (w, h each), rowSize cells per group, size 400 x 300, initialized. */
    GridLayout* makeGrid (int orientation, int cellsPerGroup, const std::vector<std::pair<int, int>>& sizes)
    {
        auto* grid = make<GridLayout> ("GridLayout");

        // ASSERT macros need a function returning void, so a failed make goes back as null and the
        // callers assert on it.
        if (grid == nullptr)
            return nullptr;

        // Shape and children are in place before initialize(). What a test sets afterwards, such
        // as minimum sizes, therefore has to take effect on a grid that is already live.
        grid->orientation.setValue (orientation);
        grid->rowSize.setValue (cellsPerGroup);

        for (auto [w, h] : sizes)
            grid->addWidget (sizedBlock (w, h), true);

        grid->setBounds (0, 0, 400, 300);
        grid->initialize();
        return grid;
    }

    static juce::Rectangle<int> boundsOf (const Widget& widget)
    {
        return { widget.getBoundsX(), widget.getBoundsY(), widget.getBoundsWidth(), widget.getBoundsHeight() };
    }

    // Fully opaque, so that painted over black it reads back unchanged and the pixel checks can
    // compare for equality.
    const juce::Colour borderColour { 0xffc02040 };
    juce::File folder;
};

using Cells = std::vector<juce::Rectangle<int>>;

// A horizontal grid fills rows of rowSize cells, a vertical one columns. Sizes along the two axes
// are independent: a group is as thick as its largest child, and a position as long as the largest
// child at that place in any group.
TEST_F (LayoutGridTest, LayoutGridCellsLineUpGroupsAndPositions)
{
    // The cells are listed group by group in child order, with empty ones at the end, so cell i
    // belongs to child i. A row needs at least as many cells as sizes, because the placement check
    // indexes both by child.
    struct Case
    {
        const char* name;
        int orientation, rowSize;
        std::vector<std::pair<int, int>> sizes;
        std::vector<int> minimumGroups, minimumPositions;
        Cells cells;
        juce::Point<int> total;
    };

    // In rows of two these pair up as 10x20 with 30x10, 20x5 with 5x5, and 8x8 alone. The columns
    // are max(10, 20, 8) = 20 and max(30, 5) = 30 wide, the rows 20, 5 and 8 high, which makes the
    // total 50 x 33.
    const std::vector<std::pair<int, int>> five { { 10, 20 }, { 30, 10 }, { 20, 5 }, { 5, 5 }, { 8, 8 } };

    // In the minimum case the groups are columns: max(10, 50) = 50 and max(30, 5) = 30 wide, with
    // 99 unused for want of a third column. The single position is max(20, 10, 40) = 40 high, and
    // 77 has no second position to apply to.
    const Case cases[] = {
        { "rows of two, the last one with an empty cell", GridLayout::horizontal, 2, five, {}, {},
          { { 0, 0, 20, 20 }, { 20, 0, 30, 20 }, { 0, 20, 20, 5 }, { 20, 20, 30, 5 }, { 0, 25, 20, 8 }, { 20, 25, 30, 8 } },
          { 50, 33 } },
        { "columns of two", GridLayout::vertical, 2, five, {}, {},
          { { 0, 0, 30, 20 }, { 0, 20, 30, 10 }, { 30, 0, 20, 20 }, { 30, 20, 20, 10 }, { 50, 0, 8, 20 }, { 50, 20, 8, 10 } },
          { 58, 30 } },
        { "one cell per row: a single column", GridLayout::horizontal, 1, { { 10, 20 }, { 30, 10 } }, {}, {},
          { { 0, 0, 30, 20 }, { 0, 20, 30, 10 } }, { 30, 30 } },
        { "one cell per column: a single row", GridLayout::vertical, 1, { { 10, 20 }, { 30, 10 } }, {}, {},
          { { 0, 0, 10, 20 }, { 10, 0, 30, 20 } }, { 40, 20 } },
        { "a minimum group and position widen them; extra entries are ignored", GridLayout::vertical, 1,
          { { 10, 20 }, { 30, 10 } }, { 50, 5, 99 }, { 40, 77 },
          { { 0, 0, 50, 40 }, { 50, 0, 30, 40 } }, { 80, 40 } },
        { "more cells per group than children: one group, no empty cells of no size", GridLayout::horizontal, 1000000,
          { { 10, 20 }, { 30, 10 } }, {}, {},
          { { 0, 0, 10, 20 }, { 10, 0, 30, 20 } }, { 40, 20 } },
        { "rowSize 0 counts as 1", GridLayout::horizontal, 0, { { 10, 20 }, { 30, 10 } }, {}, {},
          { { 0, 0, 30, 20 }, { 0, 20, 30, 10 } }, { 30, 30 } },
        { "no children: no cells", GridLayout::horizontal, 2, {}, {}, {}, {}, { 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* grid = makeGrid (c.orientation, c.rowSize, c.sizes);
        ASSERT_NE (grid, nullptr);
        grid->setMinimumGroupSizes (c.minimumGroups);
        grid->setMinimumPositionSizes (c.minimumPositions);

        EXPECT_EQ (grid->getCells(), c.cells);
        EXPECT_EQ (grid->getTotalSize(), c.total);

        // Top left: every child sits at its cell's corner with its own size.
        for (int i = 0; i < grid->getNumWidgets(); ++i)
            EXPECT_EQ (boundsOf (*grid->getWidget (i)),
                       c.cells[(size_t) i].withSize (c.sizes[(size_t) i].first, c.sizes[(size_t) i].second)) << i;
    }
}

// The group and position sizes reported are those of the children alone, while getTotalSize()
// includes the minimums. A parent that fed the reported sizes back as minimums would thus not see
// its own values again.
TEST_F (LayoutGridTest, LayoutGridNaturalSizesLeaveTheMinimumsOut)
{
    auto* grid = makeGrid (GridLayout::horizontal, 2, { { 10, 20 }, { 30, 10 }, { 20, 5 } });
    ASSERT_NE (grid, nullptr);
    grid->setMinimumGroupSizes ({ 100, 100 });
    grid->setMinimumPositionSizes ({ 100 });

    std::vector<int> groups, positions;
    grid->getGroupAndPositionSizes (groups, positions);
    EXPECT_EQ (groups, (std::vector<int> { 20, 5 }));        // row heights
    EXPECT_EQ (positions, (std::vector<int> { 20, 30 }));    // column widths
    // Width is max(20, 100) + 30 = 130, since the second column has no minimum; height is 100 +
    // 100 = 200.
    EXPECT_EQ (grid->getTotalSize(), juce::Point<int> (130, 200));

    // A new minimum list is news for the parent; the same one is not.
    grid->defaultSizeChangedTrigger.untrig();
    grid->setMinimumGroupSizes ({ 100, 100 });
    EXPECT_FALSE (grid->defaultSizeChangedTrigger.isPending());
    // The 1 is below both natural row heights, but it replaces the two minimums of 100, so the
    // rows shrink back to 20 and 5.
    grid->setMinimumGroupSizes ({ 1 });
    EXPECT_TRUE (grid->defaultSizeChangedTrigger.isPending());
    grid->defaultSizeChangedTrigger.untrig();

    int width = 0, height = 0;
    // The cells now need 130 x 25, so the expected default size does not come from them.
    grid->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (800, 600));
}

TEST_F (LayoutGridTest, LayoutGridJustificationPlacesAChildInItsCell)
{
    // The small child's cell is 40 x 30 (its column's minimum width, the big neighbour's height).
    const struct { int justification; juce::Point<int> position; } cases[] = {
        { zek::Justification::topLeft,      { 0, 0 } },
        { zek::Justification::topCenter,    { 15, 0 } },
        { zek::Justification::topRight,     { 30, 0 } },
        { zek::Justification::middleLeft,   { 0, 10 } },
        { zek::Justification::middleCenter, { 15, 10 } },
        { zek::Justification::middleRight,  { 30, 10 } },
        { zek::Justification::bottomLeft,   { 0, 20 } },
        { zek::Justification::bottomCenter, { 15, 20 } },
        { zek::Justification::bottomRight,  { 30, 20 } },
    };

    // Two columns of one cell share a single row, which the 30 high neighbour stretches. That
    // leaves the 10 x 10 child 30 pixels of free width and 20 of free height: centre takes half of
    // each (15, 10), right and bottom take the whole.
    auto* grid = makeGrid (GridLayout::vertical, 1, { { 10, 10 }, { 25, 30 } });
    ASSERT_NE (grid, nullptr);
    grid->setMinimumGroupSizes ({ 40 });
    auto* small = grid->getWidget (0);

    for (const auto& c : cases)
    {
        // Setting the variable is enough: the layout places its children again.
        grid->justification.setValue (c.justification);
        EXPECT_EQ (boundsOf (*small), juce::Rectangle<int> (c.position.x, c.position.y, 10, 10)) << c.justification;
    }
}

// No second initialize() and no setBounds() happen here: changing a variable alone must move the
// children and announce a new default size.
TEST_F (LayoutGridTest, LayoutGridChangedShapeTakesEffectAtOnce)
{
    auto* grid = makeGrid (GridLayout::horizontal, 1, { { 10, 20 }, { 30, 10 } });
    ASSERT_NE (grid, nullptr);
    auto* second = grid->getWidget (1);
    EXPECT_EQ (boundsOf (*second).getPosition(), juce::Point<int> (0, 20));

    // Cleared first, so that a trigger left pending from building the grid cannot pass for the
    // effect of rowSize.
    grid->defaultSizeChangedTrigger.untrig();
    grid->rowSize.setValue (2);
    EXPECT_TRUE (grid->defaultSizeChangedTrigger.isPending());
    EXPECT_EQ (boundsOf (*second).getPosition(), juce::Point<int> (10, 0));

    // The second child returns to (0, 20), but by another shape: rowSize is still 2, so this is
    // one column of two cells instead of two rows of one.
    grid->orientation.setValue (GridLayout::vertical);
    EXPECT_EQ (boundsOf (*second).getPosition(), juce::Point<int> (0, 20));
    grid->defaultSizeChangedTrigger.untrig();
}

TEST_F (LayoutGridTest, LayoutGridFramesEveryCellEmptyOnesIncluded)
{
    // Five 20 x 20 children, two per row: three rows, the last with an empty cell at (20, 40).
    auto* grid = makeGrid (GridLayout::horizontal, 2, std::vector<std::pair<int, int>> (5, { 20, 20 }));
    ASSERT_NE (grid, nullptr);
    // An ASSERT, because back() below needs a cell to exist.
    ASSERT_EQ (grid->getCells().size(), 6u);
    EXPECT_EQ (grid->getCells().back(), juce::Rectangle<int> (20, 40, 20, 20));

    // Black differs from the border colour, so a pixel the grid leaves alone can be told from a
    // painted one.
    juce::Image canvas (juce::Image::ARGB, 100, 100, true);
    canvas.clear (canvas.getBounds(), juce::Colours::black);
    {
        juce::Graphics g (canvas);
        // Calls the grid's own paint() directly, which does not draw child components. The cell
        // centres therefore show whether the frame is hollow, not what the blocks look like.
        grid->paint (g);
    }

    for (const auto& cell : grid->getCells())
    {
        SCOPED_TRACE (cell.toString());
        EXPECT_EQ (canvas.getPixelAt (cell.getX(), cell.getY()), borderColour);                 // corner
        // getRight() and getBottom() lie one past the cell, hence the - 1 for its last pixel.
        EXPECT_EQ (canvas.getPixelAt (cell.getRight() - 1, cell.getBottom() - 1), borderColour);
        EXPECT_EQ (canvas.getPixelAt (cell.getCentreX(), cell.getCentreY()), juce::Colours::black);   // inside
    }

    // The cells end at x = 40 and y = 60, but the component is 400 x 300, so this point is inside
    // the grid widget and still unframed.
    EXPECT_EQ (canvas.getPixelAt (60, 60), juce::Colours::black);   // past the grid
}

// Read the table by moving the point back half a cell across the groups (up for rows, left for
// columns) and inserting after the child found there. In a column of 20 high cells, y = 35 becomes
// 25, the second child, giving index 2; y = 5 becomes -5, no child, giving 0. In columns of two,
// (45, 25) becomes (25, 25), the second child again, so 2.
TEST_F (LayoutGridTest, LayoutGridDropsGoRightAfterTheChildUnderTheHalfCell)
{
    struct Case { const char* name; int orientation, rowSize; juce::Point<int> point; int index; };

    // Three 40 x 20 children.
    const Case cases[] = {
        { "column: lower half of the second", GridLayout::horizontal, 1, { 10, 35 }, 2 },
        { "column: upper half of the second", GridLayout::horizontal, 1, { 10, 25 }, 1 },
        { "column: upper half of the first", GridLayout::horizontal, 1, { 10, 5 }, 0 },
        { "column: past the cells", GridLayout::horizontal, 1, { 10, 90 }, 0 },
        { "row: right half of the second", GridLayout::vertical, 1, { 70, 5 }, 2 },
        { "row: left half of the second goes after the first", GridLayout::vertical, 1, { 45, 5 }, 1 },
        { "row: left half of the first", GridLayout::vertical, 1, { 5, 5 }, 0 },
        { "columns of two: left half of the second column's top", GridLayout::vertical, 2, { 45, 5 }, 1 },
        { "columns of two: left half of the second column's bottom", GridLayout::vertical, 2, { 45, 25 }, 2 },
        { "columns of two: the empty cell gives the last child", GridLayout::vertical, 2, { 70, 25 }, 3 },
        { "rows of two: lower half of the empty cell gives the last child", GridLayout::horizontal, 2, { 50, 35 }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* grid = makeGrid (c.orientation, c.rowSize, std::vector<std::pair<int, int>> (3, { 40, 20 }));
        ASSERT_NE (grid, nullptr);
        EXPECT_EQ (grid->getDropInsertionIndex (c.point.x, c.point.y), c.index);
    }
}

// Uses the same half cell rule as the insertion index: the line lies on the far edge of the child
// the drop goes after. For y = 35 that is the second child, whose cell ends at 40.
TEST_F (LayoutGridTest, LayoutGridDropIndicatorLiesAlongTheChildsCell)
{
    struct Case { const char* name; int orientation; juce::Point<int> point; bool horizontalLine; int at; };

    const Case cases[] = {
        { "under the second child", GridLayout::horizontal, { 10, 35 }, true, 40 },
        { "under the first child", GridLayout::horizontal, { 10, 25 }, true, 20 },
        { "no child: along the top", GridLayout::horizontal, { 10, 5 }, true, 0 },
        { "right of the second child", GridLayout::vertical, { 70, 5 }, false, 80 },
        { "no child: along the left", GridLayout::vertical, { 5, 5 }, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* grid = makeGrid (c.orientation, 1, std::vector<std::pair<int, int>> (3, { 40, 20 }));
        ASSERT_NE (grid, nullptr);
        // White at half alpha over black gives the brightness of about 0.5 expected below.
        grid->setColour (FloxLookAndFeel::selectionColourId, juce::Colours::white);

        juce::Image canvas (juce::Image::ARGB, 400, 300, true);
        canvas.clear (canvas.getBounds(), juce::Colours::black);
        {
            juce::Graphics g (canvas);
            grid->paintDropIndicator (g, { {}, nullptr, c.point });
        }

        // A line across the whole layout at the edge, at half alpha (grey on black); nothing in the middle.
        const int inside = std::max (0, c.at - 1);
        // x = 200 and y = 150 are well outside the 40 x 20 cells on the line's long axis, so a
        // line only as long as the cell would fail here.
        const auto onLine = c.horizontalLine ? canvas.getPixelAt (200, inside) : canvas.getPixelAt (inside, 150);
        const auto farAway = c.horizontalLine ? canvas.getPixelAt (200, c.at + 10) : canvas.getPixelAt (c.at + 10, 150);
        if (c.at > 0)
            EXPECT_NEAR (onLine.getBrightness(), 0.5f, 0.05f);
        else
            EXPECT_GT (onLine.getBrightness(), 0.4f);   // over the frame
        EXPECT_EQ (farAway, juce::Colour (juce::Colours::black));
        // The frame around the layout.
        EXPECT_NE (canvas.getPixelAt (399, 150), juce::Colour (juce::Colours::black));
    }
}

// Steps go by child index, not by rowSize, which is 2 throughout. Arrow keys along the groups wrap
// at both ends, while page keys move three and stop at the ends: page up from 4 gives 1, from 2
// gives 0; page down from 1 of 6 gives 4, from 3 gives 5.
TEST_F (LayoutGridTest, LayoutGridKeysMoveAlongTheGroups)
{
    using K = juce::KeyPress;
    struct Case { int orientation, numChildren, index, key, expected; };

    const Case cases[] = {
        { GridLayout::vertical,   6, 3, K::homeKey,     0 },
        { GridLayout::horizontal, 6, 3, K::endKey,      5 },
        { GridLayout::vertical,   6, 2, K::pageUpKey,   0 },
        { GridLayout::vertical,   6, 4, K::pageUpKey,   1 },
        { GridLayout::vertical,   6, 3, K::pageDownKey, 5 },    // past c - 4: the last
        { GridLayout::vertical,   6, 1, K::pageDownKey, 4 },
        { GridLayout::vertical,   4, 0, K::pageDownKey, 3 },    // fewer than five: the last
        { GridLayout::horizontal, 6, 1, K::pageDownKey, 1 },    // pages only with vertical
        { GridLayout::vertical,   6, 0, K::upKey,       5 },
        { GridLayout::vertical,   6, 3, K::upKey,       2 },
        { GridLayout::vertical,   6, 5, K::downKey,     0 },
        { GridLayout::horizontal, 6, 3, K::leftKey,     2 },
        { GridLayout::horizontal, 6, 5, K::rightKey,    0 },
        { GridLayout::horizontal, 6, 3, K::upKey,       3 },    // the other axis: unchanged
        { GridLayout::vertical,   6, 3, K::rightKey,    3 },
    };

    for (const auto& c : cases)
    {
        auto* grid = makeGrid (c.orientation, 2, std::vector<std::pair<int, int>> ((size_t) c.numChildren, { 10, 10 }));
        ASSERT_NE (grid, nullptr);
        EXPECT_EQ (grid->getIndexAfterKeyPress (c.index, K (c.key)), c.expected)
            << c.orientation << " " << c.numChildren << " " << c.index << " " << c.key;
    }
}

} // namespace
} // namespace flox::test
