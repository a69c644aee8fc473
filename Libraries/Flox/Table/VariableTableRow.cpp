/*
 * Supplies a variable row's height, child rows and single value cell, and falls back to defaults
 * when there is no target or target class.
 */
#include "Flox/Table/VariableTableRow.h"

namespace flox
{

VariableTableRow::VariableTableRow() = default;

VariableTableRow::~VariableTableRow() = default;

int VariableTableRow::getDefaultRowHeight()
{
    auto* cls = getTargetClass();
    return cls != nullptr ? (int) cls->getIntegerAttribute ("heightWhenUsedInParameterRow", defaultRowHeight) : defaultRowHeight;
}

// A maximumDepth of 3 gives the child 2; at 0 or below the child keeps the limit it was created
// with.
ObjectTableRow* VariableTableRow::createChildRow (int, zek::Object& object)
{
    auto* row = createDefaultVariableTableRow (object, nullptr);

    // A depth limit holds through variable rows too, as through any row.
    if (row != nullptr && maximumDepth.getValue() > 0)
        row->maximumDepth.setValue (maximumDepth.getValue() - 1);

    return row;
}

void VariableTableRow::declareCells()
{
    if (auto* target = getTarget())
        addCell ("value", *target);
}

VariableTableRowClass::VariableTableRowClass()
    : CppClassOf ({ "ObjectTableRow" })
{
}

} // namespace flox
