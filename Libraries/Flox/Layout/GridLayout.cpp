/*
 * Arranges child widgets in groups of rowSize cells: columns side by side when the orientation is
 * vertical, rows under one another otherwise. computeGrid() does the measuring, and its cell i
 * belongs to child i. layoutWidgets() keeps the result in lastGrid, from which paint() draws the
 * borders, while the drop methods compute a grid afresh. A change of orientation, rowSize,
 * justification, minimums or child sizes leads back to layoutWidgets(), which does nothing until
 * the layout is initialized.
 */
#include "Flox/Layout/GridLayout.h"

#include "Flox/Core/FloxLookAndFeel.h"

#include <algorithm>
#include <limits>

namespace flox
{

namespace
{
    /** Sums of extents are held to a coordinate a component can have. */
    int gridClampedCoordinate (juce::int64 value)
    {
        return (int) std::clamp<juce::int64> (value, 0, std::numeric_limits<int>::max() / 2);
    }

    /** The offsets of the extents: offsets[i] is the sum of the extents before i. */
    std::vector<int> gridOffsets (const std::vector<int>& extents)
    {
        std::vector<int> offsets (extents.size(), 0);
        juce::int64 sum = 0;

        for (size_t i = 0; i < extents.size(); ++i)
        {
            // The 64-bit sum does not wrap, and only the stored offset is clamped. Extents 30, 50
            // and 20 give 0, 30 and 80.
            offsets[i] = gridClampedCoordinate (sum);
            sum += extents[i];
        }

        return offsets;
    }
}

GridLayout::GridLayout()
{
    orientation.setParent (this);
    rowSize.setParent (this);
    justification.setParent (this);
    border.setParent (this);
}

GridLayout::~GridLayout() = default;

int GridLayout::getCellsPerGroup() const noexcept
{
    // At least 1, since computeGrid() divides by it.
    return std::max (1, (int) rowSize.getValue());
}

void GridLayout::setMinimumGroupSizes (const std::vector<int>& sizes)
{
    if (sizes == minimumGroupSizes)
        return;

    minimumGroupSizes = sizes;
    defaultSizeChanged();
    layOutWhenInitialized();
}

void GridLayout::setMinimumPositionSizes (const std::vector<int>& sizes)
{
    if (sizes == minimumPositionSizes)
        return;

    minimumPositionSizes = sizes;
    defaultSizeChanged();
    layOutWhenInitialized();
}

void GridLayout::getGroupAndPositionSizes (std::vector<int>& groupSizes, std::vector<int>& positionSizes)
{
    // Minimums set earlier stay out, so new minimums worked out from these sizes do not build on
    // the old ones.
    auto grid = computeGrid (getWidth(), getHeight(), false);
    groupSizes = std::move (grid.groupSizes);
    positionSizes = std::move (grid.positionSizes);
}

GridLayout::Grid GridLayout::computeGrid (int availableWidth, int availableHeight, bool withMinimums)
{
    Grid grid;
    const int n = getNumWidgets();
    const int perGroup = getCellsPerGroup();
    // Rounds up without adding rowSize to n, which could overflow for a huge rowSize. Five
    // children with rowSize 2 make (5 - 1) / 2 + 1 = 3 groups.
    const int numGroups = n == 0 ? 0 : (n - 1) / perGroup + 1;
    const bool vert = isVertical();

    // Past the children (and the minimum positions) a single group only gains empty cells of no
    // extent: they are not made, so that a huge rowSize costs nothing.
    const int numPositions = std::min (perGroup, std::max ({ 1, n, withMinimums ? (int) minimumPositionSizes.size() : 0 }));
    // With more than one group rowSize is below n, so the full count stays bounded. Two children,
    // rowSize 10 and three minimum positions give one group of min (10, 3) = 3 cells.
    grid.cellsPerGroup = numGroups > 1 ? perGroup : numPositions;

    grid.groupSizes.assign ((size_t) numGroups, 0);
    grid.positionSizes.assign ((size_t) (numGroups > 0 ? grid.cellsPerGroup : 0), 0);

    if (withMinimums)
    {
        // Minimums are starting values that the children can only raise. Negative ones count as 0,
        // and entries past the last group or position are ignored.
        for (size_t g = 0; g < grid.groupSizes.size() && g < minimumGroupSizes.size(); ++g)
            grid.groupSizes[g] = std::max (0, minimumGroupSizes[g]);

        for (size_t p = 0; p < grid.positionSizes.size() && p < minimumPositionSizes.size(); ++p)
            grid.positionSizes[p] = std::max (0, minimumPositionSizes[p]);
    }

    for (int i = 0; i < n; ++i)
    {
        // Each child is measured against the whole area, as the cells get their extents from these
        // very sizes. A null child keeps its cell with size 0 x 0, so later indices stay in step.
        int w = 0, h = 0;

        if (auto* child = getWidget (i))
            child->layoutOptions.getSizeInArea (availableWidth, availableHeight, w, h);

        grid.childSizes.push_back ({ w, h });
        // With rowSize 2, child 3 falls in group 3 / 2 = 1 at position 3 % 2 = 1. In a vertical
        // grid its width counts for the column, its height for the position.
        auto& groupSize = grid.groupSizes[(size_t) (i / perGroup)];
        auto& positionSize = grid.positionSizes[(size_t) (i % perGroup)];
        groupSize = std::max (groupSize, vert ? w : h);
        positionSize = std::max (positionSize, vert ? h : w);
    }

    const auto groupOffsets = gridOffsets (grid.groupSizes);
    const auto positionOffsets = gridOffsets (grid.positionSizes);

    // Cells are added group by group, which is what puts child i's cell at index i; the last group
    // may end in cells without a child.
    for (int g = 0; g < numGroups; ++g)
    {
        for (int p = 0; p < grid.cellsPerGroup; ++p)
        {
            const int across = groupOffsets[(size_t) g], along = positionOffsets[(size_t) p];
            const int groupSize = grid.groupSizes[(size_t) g], positionSize = grid.positionSizes[(size_t) p];

            grid.cells.push_back (vert ? juce::Rectangle<int> (across, along, groupSize, positionSize)
                                       : juce::Rectangle<int> (along, across, positionSize, groupSize));
        }
    }

    if (! grid.cells.empty())
        grid.totalSize = grid.cells.back().getBottomRight();

    return grid;
}

//==============================================================================
void GridLayout::layOutWhenInitialized()
{
    if (isInitialized())
        layoutWidgets();

    repaint();
}

void GridLayout::layoutWidgets()
{
    if (! isInitialized())
        return;

    lastGrid = computeGrid (getWidth(), getHeight(), true);

    const int placement = (int) justification.getValue();
    const bool centredX = placement == zek::Justification::middleCenter || placement == zek::Justification::topCenter
                          || placement == zek::Justification::bottomCenter;
    const bool right = placement == zek::Justification::middleRight || placement == zek::Justification::topRight
                       || placement == zek::Justification::bottomRight;
    const bool centredY = placement == zek::Justification::middleCenter || placement == zek::Justification::middleLeft
                          || placement == zek::Justification::middleRight;
    const bool bottom = placement == zek::Justification::bottomCenter || placement == zek::Justification::bottomLeft
                        || placement == zek::Justification::bottomRight;

    for (int i = 0; i < getNumWidgets(); ++i)
    {
        auto* child = getWidget (i);

        if (child == nullptr)
            continue;

        const auto cell = lastGrid.cells[(size_t) i];
        const auto size = lastGrid.childSizes[(size_t) i];
        // Not negative, as a cell is at least as large as its child. A child 60 wide in a cell of
        // 100 leaves 40: dx is 20 when centred, 40 at the right, 0 at the left.
        const int freeX = cell.getWidth() - size.x, freeY = cell.getHeight() - size.y;
        const int dx = centredX ? freeX / 2 : right ? freeX : 0;
        const int dy = centredY ? freeY / 2 : bottom ? freeY : 0;

        child->setBoundsFromRectangle ({ cell.getX() + dx, cell.getY() + dy, size.x, size.y });
    }

    repaint();
}

void GridLayout::computeDefaultSize (int& width, int& height)
{
    width = 800;
    height = 600;
}

void GridLayout::childDefaultSizeChangedCallback (Widget&)
{
    // The default size is fixed, so nothing is passed on. One child's new size can change its
    // whole group and position, so all children are placed again.
    if (isInitialized())
        layoutWidgets();
}

void GridLayout::paint (juce::Graphics& g)
{
    VectorLayout::paint (g);

    for (const auto& cell : lastGrid.cells)
        border.paint (g, cell);
}

//==============================================================================
int GridLayout::findDropChildIndex (juce::Point<int> point)
{
    const auto grid = computeGrid (getWidth(), getHeight(), true);
    const int n = getNumWidgets();

    for (size_t k = 0; k < grid.cells.size(); ++k)
    {
        const auto cell = grid.cells[k];

        if (! cell.contains (point))
            continue;

        int index = -1;

        // The result is the child after which the drop goes. With rowSize 1, the first half of
        // cell 2 gives 1 and its second half gives 2.
        if (isVertical())
            index = point.x >= cell.getCentreX() ? (int) k : (int) k - grid.cellsPerGroup;
        else
            index = point.y >= cell.getCentreY() ? (int) k : (int) k - 1;

        // An index past the last child is held to n - 1, which makes getDropInsertionIndex()
        // append; -1 becomes 0 there, the front.
        return index < 0 ? -1 : std::min (index, n - 1);
    }

    return -1;
}

int GridLayout::getDropInsertionIndex (int x, int y)
{
    return findDropChildIndex ({ x, y }) + 1;
}

void GridLayout::paintDropIndicator (juce::Graphics& g, const SourceDetails& details)
{
    const auto colourId = (int) FloxLookAndFeel::selectionColourId;
    const auto base = isColourSpecified (colourId) || getLookAndFeel().isColourSpecified (colourId)
                        ? findColour (colourId)
                        : juce::Colour::fromFloatRGBA (171.0f / 255.0f, 218.0f / 255.0f, 77.0f / 255.0f, 1.0f);
    g.setColour (base.withMultipliedAlpha (0.5f));

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const int index = findDropChildIndex (details.localPosition);
    // Same size and minimums as in findDropChildIndex(), so index fits this grid. For -1 the empty
    // rectangle puts the line at 0, the left or top edge.
    const auto grid = computeGrid (getWidth(), getHeight(), true);
    const auto cell = index >= 0 ? grid.cells[(size_t) index].toFloat() : juce::Rectangle<float>();

    if (isVertical())
        g.drawLine (cell.getRight(), 0.0f, cell.getRight(), height, 2.0f);
    else
        g.drawLine (0.0f, cell.getBottom(), width, cell.getBottom(), 2.0f);

    g.drawRect (getLocalBounds(), 1);
}

int GridLayout::getIndexAfterKeyPress (int index, const juce::KeyPress& key)
{
    const int n = getNumWidgets();
    const int code = key.getKeyCode();
    const bool vert = isVertical();

    if (code == juce::KeyPress::homeKey)
        return 0;

    if (code == juce::KeyPress::endKey)
        return n - 1;

    // Paging moves three children and stops at the ends, while the arrows wrap around. With ten
    // children, page down takes both 6 and 7 to 9.
    if (vert && code == juce::KeyPress::pageUpKey)
        return std::max (0, index - 3);

    if (vert && code == juce::KeyPress::pageDownKey)
        return n < 5 || index > n - 4 ? n - 1 : index + 3;

    // Arrows follow the child order, so stepping up from the top of a column reaches the bottom of
    // the one before. Arrows of the other axis leave index as it is.
    if (code == (vert ? juce::KeyPress::upKey : juce::KeyPress::leftKey))
        return index == 0 ? n - 1 : index - 1;

    if (code == (vert ? juce::KeyPress::downKey : juce::KeyPress::rightKey))
        return index == n - 1 ? 0 : index + 1;

    return index;
}

void GridLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &justification)
    {
        layOutWhenInitialized();
    }
    else if (&variable == &orientation || &variable == &rowSize)
    {
        defaultSizeChanged();
        // The cells change at once, even when the layout's size does not.
        layOutWhenInitialized();
    }
    else if (&variable == &border)
    {
        repaint();
    }

    VectorLayout::variableChanged (variable, changedObject);
}

GridLayoutClass::GridLayoutClass()
    : CppClassOf ({ "VectorLayout", false, {},
                    { ZEK_VARIABLE (GridLayout, orientation, "Orientation", false, { { "default", "\"vertical\"" } }),
                      ZEK_VARIABLE (GridLayout, rowSize, "PositiveInteger", false, { { "default", "1" } }),
                      ZEK_VARIABLE (GridLayout, justification, "Justification", false, { { "default", "\"topLeft\"" } }),
                      ZEK_VARIABLE (GridLayout, border, "SkinnedBorder", false, { { "default", "\"groupborder8.png\"" } }) } })
{
}

} // namespace flox
