#pragma once

#include "Flox/Table/ObjectOwnedPointerTableRow.h"

namespace flox
{

//==============================================================================
/**
    The row of an owned pointer held as a variable: the pointer's editor fills the "value" column, and
    the pointed object's own row is hidden (targetVisible turns false when the cells are declared), so
    that its variables show directly below the pointer. Its menu is the pointed object's. The child row
    is chosen as a variable's. Message thread only.
*/
class ObjectOwnedPointerVariableTableRow : public ObjectOwnedPointerTableRow
{
public:
    ObjectOwnedPointerVariableTableRow();
    ~ObjectOwnedPointerVariableTableRow() override;

    /** The pointed object's default menu when the pointer holds one (and it has a menu); else the
        base menu. */
    ObjectMenu* createMenu() override;
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;
    void declareCells() override;
};

/** The meta-class "ObjectOwnedPointerVariableTableRow": base "ObjectOwnedPointerTableRow", concrete. */
class ObjectOwnedPointerVariableTableRowClass
    : public zek::CppClassOf<ObjectOwnedPointerVariableTableRow, ObjectOwnedPointerVariableTableRowClass>
{
public:
    ObjectOwnedPointerVariableTableRowClass();
};

} // namespace flox
