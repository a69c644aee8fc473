#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

//==============================================================================
/**
    The row of an owned vector: one child row per member, in vector order, whatever maximumDepth (at
    depth 0 the members' rows list nothing of their own); the
    members' rows are visible while childRowsVisible holds (an owned-pointer member whose
    "displayTypeSelector" is false never). The row itself is always draggable; its label and its
    members' rows are while the vector is editable (isVectorEditable). Deleting member rows runs the
    command that destroys a selection, and a single member row's menu is the member's own, else a
    menu deleting it. A change of the vector itself rebuilds the child rows. Message thread only.
*/
class ObjectOwnedVectorTableRow : public TableRow<zek::ObjectOwnedVector>
{
public:
    ObjectOwnedVectorTableRow();
    ~ObjectOwnedVectorTableRow() override;

    /** The target is editable, and its declaration (when it has one) does not say "editable" false. */
    bool isVectorEditable();

    /** The element class (the vector class's "target"; Object by default). */
    zek::Class* getOverlayIconClass() override;
    bool isLabelEditable (int unused) override;
    /** One row alone, of a member, in a vector editable by its declaration: the member's own menu, else
        a menu deleting it (memberMenuMaker); counted once for the caller. Else null. */
    ObjectMenu* createChildRowsMenu (zek::ObjectSelection& childRows) override;
    /** Destroys the rows' targets through the command of destroySelectionCommandMaker, in the default
        execution context; nothing for no rows or a vector declared read-only or "editable" false.
        Always true (handled). */
    bool deleteRows (zek::ObjectSelection& childRows) override;
    std::vector<zek::Object*> getChildObjects() override;
    /** The base row for the member; below a row of depth 0 the member's row gets depth 0 too. */
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;
    bool isChildRowVisible (zek::Object& object) override;
    bool isDraggable() override                         { return true; }
    bool areChildRowsDraggable() override               { return isVectorEditable(); }

    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Boolean childRowsVisible { true };

    /** Makes the menu of one member of a vector that only deletes it, counted at 0. The menu library
        installs it; without it such members have no menu. */
    static inline zek::Hook<ObjectMenu* (zek::Object* member)> memberMenuMaker;
    /** Makes the command destroying the objects of a selection, counted at 0. The menu library
        installs it; without it member rows are not deleted. */
    static inline zek::Hook<ObjectCommand* (zek::ObjectSelection* objects)> destroySelectionCommandMaker;
};

/** The meta-class "ObjectOwnedVectorTableRow": base "TableRow(ObjectOwnedVector)", concrete, declares
    childRowsVisible (default true). */
class ObjectOwnedVectorTableRowClass : public zek::CppClassOf<ObjectOwnedVectorTableRow, ObjectOwnedVectorTableRowClass>
{
public:
    ObjectOwnedVectorTableRowClass();
};

} // namespace flox
