/*
 * Sets the column widths of a version table. Cell columns get fixed settings when they are
 * initialized, while the main column starts from the base rules and is widened as rows are
 * created. No row narrows it again, so it does not shrink when a long label goes away.
 */
#include "Launcher/UI/SoftwareVersionDatabaseTable.h"

#include "Flox/Table/ObjectTableRow.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

#include <algorithm>

namespace launcher
{

SoftwareVersionDatabaseTable::SoftwareVersionDatabaseTable() = default;
SoftwareVersionDatabaseTable::~SoftwareVersionDatabaseTable() = default;

void SoftwareVersionDatabaseTable::initializeColumn (const zek::VariableDeclaration& declaration, flox::TableColumn& column)
{
    if (declaration.getName() == getMainColumnName())
    {
        Table::initializeColumn (declaration, column);
        return;
    }

    column.width.setValue (cellColumnWidth);
    column.visible.setValue (true);
    column.resizable.setValue (true);
    column.sortable.setValue (false);
}

void SoftwareVersionDatabaseTable::rowCreated (flox::ObjectTableRow& row)
{
    Table::rowCreated (row);

    auto* mainColumn = header.findColumn (getMainColumnName());

    if (mainColumn == nullptr)
        return;

    // A new row's indentation is worked out later: its depth is the shown rows above it.
    int levels = 0;

    // Ancestors that do not indent their children are passed over: with two shown ancestors of
    // which one indents, levels is 1.
    for (auto* parent = row.getVisibleParentRow(); parent != nullptr; parent = parent->getVisibleParentRow())
        if (parent->indentsChildRows())
            ++levels;

    // The cap limits what a row may ask for, not the column itself: a label needing 520 asks for
    // 400, and a column already at 450 stays there.
    const int needed = std::min (maxMainColumnWidth, flox::MainColumnTableRowWidget::getWidthToShowLabel (row.computeLabel(), levels));

    if (needed > mainColumn->width.getValue())
        mainColumn->width.setValue (needed);
}

SoftwareVersionDatabaseTableClass::SoftwareVersionDatabaseTableClass()
    : CppClassOf ({ "Table", true })
{
}

} // namespace launcher
