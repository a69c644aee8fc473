#pragma once

#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

/** The table row of one variable of an object: the row every object without a row class of its
    own gets (see FloxLookAndFeel::getTableRowClass). The target's editor fills the "value" column;
    the row is always draggable, its height is the target class's "heightWhenUsedInParameterRow"
    (22 by default), and its child rows are chosen as variables' rows, one level less deep. */
class VariableTableRow : public ObjectTableRow
{
public:
    VariableTableRow();
    ~VariableTableRow() override;

    int getDefaultRowHeight() override;
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;
    bool isDraggable() override         { return true; }
    void declareCells() override;
};

/** The meta-class "VariableTableRow": base "ObjectTableRow". */
class VariableTableRowClass : public zek::CppClassOf<VariableTableRow, VariableTableRowClass>
{
public:
    VariableTableRowClass();
};

} // namespace flox
