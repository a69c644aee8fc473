#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    The row of an owned pointer: its one child row is the pointed object's (none while the pointer is
    empty or maximumDepth is 0), visible while targetVisible holds. Its overlay icon is the pointer
    class's when that class has an icon, else the pointed object's class, else the pointer's target
    class; a change of the pointer itself updates the icons and rebuilds the child row.
    Message thread only.
*/
class ObjectOwnedPointerTableRow : public TableRow<zek::ObjectOwnedPointer>
{
public:
    ObjectOwnedPointerTableRow();
    ~ObjectOwnedPointerTableRow() override;

    zek::Class* getOverlayIconClass() override;
    std::vector<zek::Object*> getChildObjects() override;
    bool isChildRowVisible (zek::Object& object) override;

    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Boolean targetVisible { true };
};

/** The meta-class "ObjectOwnedPointerTableRow": base "TableRow(ObjectOwnedPointer)", concrete,
    declares targetVisible (default true). */
class ObjectOwnedPointerTableRowClass : public zek::CppClassOf<ObjectOwnedPointerTableRow, ObjectOwnedPointerTableRowClass>
{
public:
    ObjectOwnedPointerTableRowClass();
};

} // namespace flox
