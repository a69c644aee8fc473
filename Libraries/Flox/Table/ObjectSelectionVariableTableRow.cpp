/*
 * Adds a single "value" cell over the selection itself to the selection's row, so its editor
 * appears there; without a target no cell is declared.
 */
#include "Flox/Table/ObjectSelectionVariableTableRow.h"

namespace flox
{

ObjectSelectionVariableTableRow::ObjectSelectionVariableTableRow() = default;

ObjectSelectionVariableTableRow::~ObjectSelectionVariableTableRow() = default;

void ObjectSelectionVariableTableRow::declareCells()
{
    if (auto* selection = getTypedTarget())
        addCell ("value", *selection);
}

ObjectSelectionVariableTableRowClass::ObjectSelectionVariableTableRowClass()
    : CppClassOf ({ "ObjectSelectionTableRow" })
{
}

} // namespace flox
