#pragma once

#include "Flox/Table/TableRowWidget.h"

namespace flox
{

class TableColumn;

//==============================================================================
/**
    The row widget of ordinary rows: one cell widget per column of the table's header, laid out
    under the header's columns.

    The main column's cell (the column without a name or named after the table's main column) is
    what the enclosing table widget's createMainColumnWidget gives, else a MainColumnTableRowWidget
    with the row widget's ignoreIndentation and expandButtonAtRight; mainCell points to it. Another
    column's cell is the widget of the row's first cell of the column's name
    (ObjectTableRow::createCellWidget); a column the row has no cell for stays empty, and when it
    directly follows the main column the main cell takes its width too.

    A hidden column takes no space and its cell waits (visibility "activationRequested") until the
    column shows again. The cells follow the header (observed while initialised) and are made again
    when the row fires columnsDirty. Message thread only.
*/
class DefaultTableRowWidget : public TableRowWidget
{
public:
    DefaultTableRowWidget();
    explicit DefaultTableRowWidget (ObjectTableRow* row);

    /** The cell shown in the column of that name (cells carry their column's name as caption), or null. */
    Widget* findCell (const juce::String& columnName) const;
    /** The cell widgets, in column order. */
    const zek::OwnedVector<Widget>& getCells() const noexcept      { return cells; }
    /** The main column's cell, or null. */
    Widget* getMainCell()                                           { return mainCell.get(); }

    //==============================================================================
    /** Observes the header, makes the cells, then the value widget's initialisation. */
    void initializeContent() override;
    /** Removes and lets go of the cells; stops observing the header. */
    void deinitializeContent() override;
    /** Lays the cells out under the visible columns (see the class). */
    void resized() override;
    /** A change of the header lays out again; the row's columnsDirty makes the cells again. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** The bounds x and width of the first cell that is a MainColumnTableRowWidget; false without one. */
    bool getMainColumnRange (int& x, int& width) override;
    /** The focus goes to the main cell's component; without one, to the row widget. */
    void grabRowFocus() override;

private:
    zek::OwnedVector<Widget> cells;
    zek::WeakPointer<Widget> mainCell;

    void setOwnedMembersParent();
    bool isMainColumn (const TableColumn& column);
    /** The cell of column for the row, counted at 0, or null. */
    Widget* createCell (const TableColumn& column);
    void rebuildCells();
    void clearCells();
};

/** The meta-class "DefaultTableRowWidget": base "TableRowWidget", concrete, no variables of its own. */
class DefaultTableRowWidgetClass : public zek::CppClassOf<DefaultTableRowWidget, DefaultTableRowWidgetClass>
{
public:
    DefaultTableRowWidgetClass();
};

} // namespace flox
