#pragma once

#include "Flox/Core/VectorLayout.h"
#include "Flox/Utilities/SkinnedBorder.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <vector>

namespace flox
{

//==============================================================================
/**
    A vector layout that puts its children in a grid of cells. The children fill groups of rowSize
    cells, group after group: with orientation vertical the groups are columns (a group's cells
    follow each other downwards), with horizontal they are rows. Every group takes the largest
    extent across it of its children, every position in a group the largest extent along it of the
    children at that position, so that the cells line up both ways; optional minimum extents per
    group and per position widen them further. The last group keeps its empty trailing cells.

    Each child keeps its own size (for the layout's size, through its layout options) and sits in
    its cell by justification; every cell, empty ones included, is framed by border.

    As a drop target (editable) a drop goes right after the child whose cell half it falls in; as
    a list it answers the navigation keys.

    Variables: orientation (Orientation, vertical), rowSize (PositiveInteger, 1; 0 counts as 1),
    justification (Justification, topLeft), border (SkinnedBorder, "groupborder8.png"). Message
    thread only.
*/
class GridLayout : public VectorLayout
{
public:
    enum : int { vertical = zek::Orientation::vertical, horizontal = zek::Orientation::horizontal };

    GridLayout();
    ~GridLayout() override;

    bool isVertical() const noexcept    { return orientation.getValue() != horizontal; }
    /** The number of cells in a group: rowSize, at least 1. */
    int getCellsPerGroup() const noexcept;

    /** The smallest extent of each group (widths of the columns with vertical, heights of the rows
        with horizontal); entries past the last group are ignored. A change announces a new default
        size and lays out again. */
    void setMinimumGroupSizes (const std::vector<int>& sizes);
    /** The smallest extent of each position in a group (heights with vertical, widths with
        horizontal); entries past rowSize are ignored. */
    void setMinimumPositionSizes (const std::vector<int>& sizes);
    const std::vector<int>& getMinimumGroupSizes() const noexcept       { return minimumGroupSizes; }
    const std::vector<int>& getMinimumPositionSizes() const noexcept    { return minimumPositionSizes; }

    /** The natural group and position extents for the layout's size, without the minimum lists. */
    void getGroupAndPositionSizes (std::vector<int>& groupSizes, std::vector<int>& positionSizes);

    /** The grid computed for an available size. */
    struct Grid
    {
        std::vector<int> groupSizes, positionSizes;
        /** Group after group, rowSize cells each (group g, position p at g * rowSize + p). */
        std::vector<juce::Rectangle<int>> cells;
        /** Each child's own size, in list order. */
        std::vector<juce::Point<int>> childSizes;
        /** The right and bottom edge of the last cell. */
        juce::Point<int> totalSize;
        int cellsPerGroup = 1;
    };

    /** The grid for the available size, with or without the minimum lists. */
    Grid computeGrid (int availableWidth, int availableHeight, bool withMinimums);

    /** The cells and the total size of the last layout. */
    const std::vector<juce::Rectangle<int>>& getCells() const noexcept  { return lastGrid.cells; }
    juce::Point<int> getTotalSize() const noexcept                      { return lastGrid.totalSize; }
    const Grid& getLastGrid() const noexcept                            { return lastGrid; }

    /** The index of the child a drop at point goes right after, or -1 (see the class description). */
    int findDropChildIndex (juce::Point<int> point);

    //==============================================================================
    void layoutWidgets() override;
    /** 800 x 600, whatever the children. */
    void computeDefaultSize (int& width, int& height) override;
    int getDropInsertionIndex (int x, int y) override;
    void paintDropIndicator (juce::Graphics& g, const SourceDetails& details) override;
    /** Home, End, the arrows of the group's direction (wrapping round) and, with vertical, Page Up
        and Page Down (three steps); other keys leave the index. */
    int getIndexAfterKeyPress (int currentIndex, const juce::KeyPress& key) override;
    /** A child's new default size changes its cell: placed again. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    void paint (juce::Graphics& g) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Orientation orientation;
    zek::PositiveInteger rowSize { 1 };
    zek::Justification justification { zek::Justification::topLeft };
    SkinnedBorder border { "groupborder8.png" };

private:
    void layOutWhenInitialized();

    std::vector<int> minimumGroupSizes, minimumPositionSizes;
    Grid lastGrid;
};

/** The meta-class "GridLayout": base "VectorLayout". */
class GridLayoutClass : public zek::CppClassOf<GridLayout, GridLayoutClass>
{
public:
    GridLayoutClass();
};

} // namespace flox
