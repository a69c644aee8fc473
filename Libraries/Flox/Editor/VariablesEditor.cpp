/*
 * Shows an object's variables as a two-column table without a header. The editor supplies three
 * steps to its base class: create the table, configure it for a target, and wrap it in a table
 * widget. The table decides for each new column whether it shows and how wide it is, and
 * computeDefaultSize adds up the result.
 */
#include "Flox/Editor/VariablesEditor.h"

#include <algorithm>

namespace flox
{

void VariablesEditorTable::initializeColumn (const zek::VariableDeclaration& declaration, TableColumn& column)
{
    // The base runs first, so the width and visibility set below replace its choices. "value"
    // matches neither branch and keeps what the base gave it.
    Table::initializeColumn (declaration, column);

    const auto mainName = getMainColumnName();
    const auto& name = declaration.getName();

    if (name == mainName)
        column.width.setValue (variableColumnWidth);
    else if (name != "value")
        column.visible.setValue (false);
}

// initializeColumn compares column names with getMainColumnName(), so this attribute decides which
// column gets the 150 pixels.
VariablesEditorTableClass::VariablesEditorTableClass()
    : CppClassOf ({ "Table", false, { { "mainColumnName", "\"variable\"" } } })
{
}

//==============================================================================
VariablesEditor::VariablesEditor()
{
    rootRowVisible.setParent (this);
}

VariablesEditor::~VariablesEditor() = default;

Table* VariablesEditor::createTable (zek::Object& /*target*/)
{
    return new VariablesEditorTable();
}

void VariablesEditor::configureTable (zek::Object& target, Table& table)
{
    // rootRowVisible is passed by value, so setting it later does not reach a table that is
    // already configured.
    table.setRootRow (&target, createDefaultVariableTableRow (target, nullptr), rootRowVisible.getValue());
    table.header.stretchToFit.setValue (true);
}

Widget* VariablesEditor::createTableWidget (Table& table)
{
    auto* tableWidget = new TableWidget();
    tableWidget->showHeader.setValue (false);
    tableWidget->setTarget (&table, true);
    return tableWidget;
}

void VariablesEditor::computeDefaultSize (int& width, int& height)
{
    width = 0;
    height = 0;

    if (auto* current = getTable())
    {
        for (int i = 0; i < current->header.getNumColumns(); ++i)
            if (auto* column = current->header.getColumn (i); column != nullptr && column->visible.getValue())
                width += column->width.getValue();

        for (int i = 0; i < current->getNumAccessibleRows(); ++i)
            if (auto* row = current->getAccessibleRow (i))
                height += row->getDefaultRowHeight();
    }

    // The minimums also cover an editor without a table, whose sums stay 0. For example, visible
    // columns of 150 and 80 add up to 230, which is raised to 300.
    width = std::max (width, 2 * VariablesEditorTable::variableColumnWidth);
    height = std::max (height, (int) ObjectTableRow::defaultRowHeight);
}

VariablesEditorClass::VariablesEditorClass()
    : CppClassOf ({ "ObjectValueWidget", false,
                    { { "requiresVariables", "true" }, { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (VariablesEditor, rootRowVisible, "Boolean", false) } })
{
}

} // namespace flox
