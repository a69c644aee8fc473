#pragma once

#include "Flox/Table/ObjectSelectionTableRow.h"

namespace flox
{

/** The row of a selection held as a variable: as a selection's row, with the selection's editor in
    the "value" column. Message thread only. */
class ObjectSelectionVariableTableRow : public ObjectSelectionTableRow
{
public:
    ObjectSelectionVariableTableRow();
    ~ObjectSelectionVariableTableRow() override;

    void declareCells() override;
};

/** The meta-class "ObjectSelectionVariableTableRow": base "ObjectSelectionTableRow", concrete. */
class ObjectSelectionVariableTableRowClass
    : public zek::CppClassOf<ObjectSelectionVariableTableRow, ObjectSelectionVariableTableRowClass>
{
public:
    ObjectSelectionVariableTableRowClass();
};

} // namespace flox
