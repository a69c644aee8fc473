/*
 * Keeps a row's cell widgets in step with the header's columns. rebuildCells makes them through
 * createCell, stores them in the owned list and marks each with its column's name; resized then
 * finds them by that name and places them from left to right. A header change only lays out again,
 * while columnsDirty discards the cells and makes new ones. The header is observed from
 * initializeContent to deinitializeContent, and layout does nothing while the widget is not
 * initialised.
 */
#include "Flox/Table/DefaultTableRowWidget.h"

#include "Flox/Table/Table.h"
#include "Flox/Table/TableColumn.h"
#include "Flox/Table/TableHeader.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

#include <algorithm>

namespace flox
{

DefaultTableRowWidget::DefaultTableRowWidget()
{
    setOwnedMembersParent();
}

DefaultTableRowWidget::DefaultTableRowWidget (ObjectTableRow* row)
    : TableRowWidget (row)
{
    setOwnedMembersParent();
}

void DefaultTableRowWidget::setOwnedMembersParent()
{
    cells.setParent (this);
    mainCell.setParent (this);
}

Widget* DefaultTableRowWidget::findCell (const juce::String& columnName) const
{
    for (auto* element : cells.getElements())
        if (auto* cell = dynamic_cast<Widget*> (element); cell != nullptr && cell->caption.getValue() == columnName)
            return cell;

    return nullptr;
}

//==============================================================================
bool DefaultTableRowWidget::isMainColumn (const TableColumn& column)
{
    const auto name = column.name.getValue();

    // A nameless column counts as the main one even without a row or table; a named one needs
    // both, since the table holds the name to compare with.
    if (name.isEmpty())
        return true;

    auto* row = getTypedTarget();
    auto* table = row != nullptr ? row->getTable() : nullptr;
    return table != nullptr && name == table->getMainColumnName();
}

Widget* DefaultTableRowWidget::createCell (const TableColumn& column)
{
    auto* row = getTypedTarget();

    if (row == nullptr)
        return nullptr;

    if (isMainColumn (column))
    {
        Widget* cell = nullptr;

        if (auto* tableWidget = findTableWidget())
            cell = tableWidget->createMainColumnWidget (*row, ignoreIndentation.getValue(), expandButtonAtRight.getValue());

        if (cell == nullptr)
        {
            auto* mainColumnCell = new MainColumnTableRowWidget (ignoreIndentation.getValue(), expandButtonAtRight.getValue());

            if (auto* cls = zek::findClass ("MainColumnTableRowWidget"))
                mainColumnCell->setClass (cls);

            mainColumnCell->setTarget (row, true);
            cell = mainColumnCell;
        }

        mainCell.set (cell, false);
        return cell;
    }

    // A negative index means the row has no cell of that name; the null returned makes
    // rebuildCells skip the column.
    const int index = row->getCellIndex (column.name.getValue());
    return index >= 0 ? row->createCellWidget (index) : nullptr;
}

void DefaultTableRowWidget::rebuildCells()
{
    clearCells();

    if (auto* tableHeader = getHeader())
    {
        for (int i = 0; i < tableHeader->getNumColumns(); ++i)
        {
            auto* column = tableHeader->getColumn (i);
            auto* cell = column != nullptr ? createCell (*column) : nullptr;

            if (cell == nullptr)
                continue;

            // Under the row widget (through its list of cells) before it is initialised there.
            cells.append (cell, false);
            // findCell searches by this caption. The position in the list would not do, because a
            // column without a cell is skipped: with columns a, b, c and no cell for b, the cell
            // of c is at 1 and not at 2.
            cell->caption.setValue (column->name.getValue());
            addChildWidget (*cell);
        }
    }

    cells.changed();
}

void DefaultTableRowWidget::clearCells()
{
    // The cells leave the row widget while the list still holds them; clearing the list first
    // would leave nothing to walk through here.
    for (auto* element : cells.getElements())
        if (auto* cell = dynamic_cast<Widget*> (element))
            removeChildWidget (*cell);

    mainCell.set (nullptr, false);
    cells.clear (true);
}

//==============================================================================
void DefaultTableRowWidget::initializeContent()
{
    if (auto* tableHeader = getHeader())
        zek::View::attach (*tableHeader);

    rebuildCells();
    TableRowWidget::initializeContent();
}

void DefaultTableRowWidget::deinitializeContent()
{
    clearCells();

    if (auto* tableHeader = getHeader())
        zek::View::detach (*tableHeader);

    TableRowWidget::deinitializeContent();
}

void DefaultTableRowWidget::resized()
{
    auto* tableHeader = getHeader();

    if (! isInitialized() || tableHeader == nullptr)
        return;

    const int width = getWidth(), height = getHeight();
    const int numColumns = tableHeader->getNumColumns();
    int x = 0;

    for (int i = 0; i < numColumns; ++i)
    {
        auto* column = tableHeader->getColumn (i);

        if (column == nullptr)
            continue;

        auto* cell = findCell (column->name.getValue());

        if (! column->visible.getValue())
        {
            // Only an active cell is parked, and only a parked one is woken below, so a cell in
            // another visibility state keeps it while the column is hidden and shown.
            if (cell != nullptr && cell->visibility.getValue() == zek::ActivationState::active)
                cell->visibility.setValue (zek::ActivationState::activationRequested);

            continue;
        }

        int w = (int) column->width.getValue();

        // A column the row shows nothing in, right after the main column, widens the main cell.
        if (isMainColumn (*column) && i + 1 < numColumns)
            if (auto* next = tableHeader->getColumn (i + 1);
                next != nullptr && next->visible.getValue() && findCell (next->name.getValue()) == nullptr)
            {
                // With a main column of 200 and an empty next one of 50, the main cell gets 250,
                // and the extra step of i keeps the 50 from being counted again, so the column
                // after them starts at 250.
                w += (int) next->width.getValue();
                ++i;
            }

        if (cell != nullptr)
        {
            if (cell->visibility.getValue() == zek::ActivationState::activationRequested)
                cell->visibility.setValue (zek::ActivationState::active);

            // Cuts the cell at the row's right edge: at x 250 in a row 300 wide, a column of 100
            // gets 50.
            cell->setBounds (x, 0, std::min (w, width - x), height);
        }

        x += w;
    }
}

void DefaultTableRowWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* tableHeader = getHeader(); tableHeader != nullptr && &viewed == tableHeader)
    {
        resized();
        return;
    }

    if (auto* row = getTypedTarget(); row != nullptr && &viewed == row && &changedObject == &row->columnsDirty)
    {
        if (isInitialized())
        {
            rebuildCells();
            // The new cells have not been laid out yet, and the row widget's own size did not
            // change, so layout is asked for here.
            resized();
        }

        return;
    }

    TableRowWidget::objectChanged (viewed, changedObject);
}

bool DefaultTableRowWidget::getMainColumnRange (int& x, int& width)
{
    for (auto* element : cells.getElements())
        if (auto* cell = dynamic_cast<MainColumnTableRowWidget*> (element))
        {
            x = cell->getBoundsX();
            width = cell->getWidth();
            return true;
        }

    x = width = 0;
    return false;
}

void DefaultTableRowWidget::grabRowFocus()
{
    // mainCell is a weak pointer and its widget may have no component, so both are checked before
    // the base takes over.
    if (auto* cell = mainCell.get())
        if (auto* component = cell->getComponent())
        {
            component->grabKeyboardFocus();
            return;
        }

    TableRowWidget::grabRowFocus();
}

//==============================================================================
DefaultTableRowWidgetClass::DefaultTableRowWidgetClass()
    : CppClassOf ({ "TableRowWidget", false })
{
}

} // namespace flox
