#pragma once

#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

/** The table row of one variable of an object: the row every object without a row class of its
    own gets (see FloxLookAndFeel::getTableRowClass). */
class VariableTableRow : public ObjectTableRow
{
public:
    VariableTableRow();
    ~VariableTableRow() override;
};

/** The meta-class "VariableTableRow": base "ObjectTableRow". */
class VariableTableRowClass : public zek::CppClassOf<VariableTableRow, VariableTableRowClass>
{
public:
    VariableTableRowClass();
};

} // namespace flox
