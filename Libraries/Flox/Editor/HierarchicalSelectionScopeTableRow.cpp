/*
 * Shows one node of the selection's tree and builds the rows below it on demand. Nothing about the
 * selection is stored in the row: label, children, visibility and status are asked of the
 * selection each time, found through the table's root row. The status value is a copy for display,
 * refreshed when cells are declared, when the root row walks the tree and when the node's own
 * elements change. Each child is again a row of this class, so the same code serves every depth.
 */
#include "Flox/Editor/HierarchicalSelectionScopeTableRow.h"

#include "Flox/Table/Table.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/HierarchicalSelection.h"

namespace flox
{

HierarchicalSelectionScopeTableRow::HierarchicalSelectionScopeTableRow()
{
    // Makes the row the parent of its status variable, which lives inside the row as a member.
    status.setParent (this);
}

HierarchicalSelectionScopeTableRow::~HierarchicalSelectionScopeTableRow() = default;

// Looked up on each call instead of cached, so the row holds no pointer that could outlive the
// selection. Null while the row is in no table or the root row has another kind of target; callers
// must check.
zek::HierarchicalSelection* HierarchicalSelectionScopeTableRow::getSelection() const
{
    auto* table = getTable();
    auto* root = table != nullptr ? table->getRootRow() : nullptr;
    return root != nullptr ? dynamic_cast<zek::HierarchicalSelection*> (root->getTarget()) : nullptr;
}

//==============================================================================
void HierarchicalSelectionScopeTableRow::updateStatus()
{
    auto* selection = getSelection();
    auto* target = getTarget();

    // Without a selection or target the old value stays; it is not reset.
    if (selection != nullptr && target != nullptr)
        status.setValue (selection->getStatus (*target));
}

void HierarchicalSelectionScopeTableRow::updateStatusRecursively()
{
    // This row first, then its children: each status is asked of the selection, so no row depends
    // on another's result.
    updateStatus();

    // Reads the rows directly rather than through a call that would build them, so collapsed
    // branches stay unbuilt. Rows of another class are passed over, along with everything below
    // them.
    for (int i = 0; i < rows.getNumElements(); ++i)
        if (auto* child = dynamic_cast<HierarchicalSelectionScopeTableRow*> (rows.getTypedElement (i)))
            child->updateStatusRecursively();
}

void HierarchicalSelectionScopeTableRow::updateAncestorStatuses()
{
    // The owner of a row is its parent row's vector of rows: the next scope row is the nearest one
    // above, whatever lies between.
    for (auto* above = getParent(); above != nullptr; above = above->getParent())
        if (auto* scopeRow = dynamic_cast<HierarchicalSelectionScopeTableRow*> (above))
            scopeRow->updateStatus();
}

//==============================================================================
juce::String HierarchicalSelectionScopeTableRow::computeLabel()
{
    auto* selection = getSelection();
    auto* target = getTarget();

    if (selection != nullptr && target != nullptr)
        return selection->getItemName (*target);

    return ObjectTableRow::computeLabel();
}

std::vector<zek::Object*> HierarchicalSelectionScopeTableRow::getChildObjects()
{
    std::vector<zek::Object*> children;
    auto* selection = getSelection();
    auto* target = getTarget();

    // The selection fills the vector passed to it, which stays empty when either pointer is null.
    if (selection != nullptr && target != nullptr)
        selection->getChildren (*target, children);

    return children;
}

ObjectTableRow* HierarchicalSelectionScopeTableRow::createChildRow (int, zek::Object&)
{
    return new HierarchicalSelectionScopeTableRow();
}

bool HierarchicalSelectionScopeTableRow::isChildRowVisible (zek::Object& object)
{
    // The selection decides, not the row: a child object it does not count as selectable gets no
    // visible row.
    auto* selection = getSelection();
    return selection != nullptr && selection->isSelectableItem (object);
}

void HierarchicalSelectionScopeTableRow::declareCells()
{
    if (getTarget() == nullptr)
        return;

    // Brought up to date before the cell is added, so that the cell starts from the current status
    // and not from the variable's initial value.
    updateStatus();
    addCell (status);
}

void HierarchicalSelectionScopeTableRow::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* target = getTarget())
    {
        // The vector must itself be the changed object. A change deeper in the tree arrives with
        // another changedObject and leaves these child rows standing; a renamed item, for
        // instance, takes the text branch and costs only a new label.
        if (&changedObject == target && dynamic_cast<zek::ObjectOwnedVector*> (target) != nullptr)
        {
            invalidateChildRows (nullptr);

            // Elements came or went: this scope may now be wholly, partly or not selected though
            // the selection itself did not change.
            updateStatus();
        }
        else if (dynamic_cast<zek::StringObject*> (&changedObject) != nullptr)
        {
            updateLabel();
        }
    }

    // The base hears of every change, including those handled above.
    ObjectTableRow::objectChanged (viewed, changedObject);
}

//==============================================================================
HierarchicalSelectionScopeTableRowClass::HierarchicalSelectionScopeTableRowClass()
    : CppClassOf ({ "ObjectTableRow", false, {},
                    { ZEK_VARIABLE (HierarchicalSelectionScopeTableRow, status, "HierarchicalSelectionStatus", false) } })
{
}

} // namespace flox
