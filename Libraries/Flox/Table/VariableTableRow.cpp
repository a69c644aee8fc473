#include "Flox/Table/VariableTableRow.h"

namespace flox
{

VariableTableRow::VariableTableRow() = default;

VariableTableRow::~VariableTableRow() = default;

VariableTableRowClass::VariableTableRowClass()
    : CppClassOf ({ "ObjectTableRow" })
{
}

} // namespace flox
