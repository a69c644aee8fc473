#pragma once

#include "Flox/Table/ObjectTableRow.h"

namespace flox
{

//==============================================================================
/**
    The row of a selection: one child row per selected member, whatever maximumDepth, each over the
    selection's own weak pointer to the member (chosen as a variable's row). Deleting member rows asks
    "Are you sure you want to remove <names>?" and, on "Yes", removes them from the selection in one
    recorded transaction ("Remove object" or "Remove objects"); a single member row's menu removes it
    (memberMenuMaker). A change of the selection itself rebuilds the child rows. Message thread only.
*/
class ObjectSelectionTableRow : public TableRow<zek::ObjectSelection>
{
public:
    ObjectSelectionTableRow();
    ~ObjectSelectionTableRow() override;

    /** One row alone: the member menu over that row's target (a weak pointer of the selection),
        counted once for the caller. Else null. */
    ObjectMenu* createChildRowsMenu (zek::ObjectSelection& childRows) override;
    /** Asks, then removes the rows' members, in the current execution context's section "Remove
        objects"; nothing for no rows, a selection declared read-only, or the answer "No". Always true
        (handled). */
    bool deleteRows (zek::ObjectSelection& childRows) override;
    std::vector<zek::Object*> getChildObjects() override;
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;

    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    /** Makes the menu of one selection member (its weak pointer in the selection), counted at 0. The
        menu library installs it; without it members have no menu of their own. */
    static inline zek::Hook<ObjectMenu* (zek::ObjectWeakPointer* member)> memberMenuMaker;
};

/** The meta-class "ObjectSelectionTableRow": base "TableRow(ObjectSelection)", concrete. */
class ObjectSelectionTableRowClass : public zek::CppClassOf<ObjectSelectionTableRow, ObjectSelectionTableRowClass>
{
public:
    ObjectSelectionTableRowClass();
};

/** "a", "a and b", "a, b and c": the display names of the rows' targets (without their parents); a
    target that is an entry of a selection is named after the object it selects. */
juce::String describeRowTargets (zek::ObjectSelection& rows);

} // namespace flox
