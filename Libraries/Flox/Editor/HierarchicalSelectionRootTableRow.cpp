/*
 * Connects a selection table to its hierarchical selection and passes on the selection's changes.
 * The selection's root becomes the only child row, and the scope rows build the tree from there.
 * When the selection changes, this row starts one walk down the existing scope rows, so they need
 * not watch the selection themselves.
 */
#include "Flox/Editor/HierarchicalSelectionRootTableRow.h"

#include "Flox/Editor/HierarchicalSelectionScopeTableRow.h"

namespace flox
{

HierarchicalSelectionRootTableRow::HierarchicalSelectionRootTableRow() = default;

HierarchicalSelectionRootTableRow::~HierarchicalSelectionRootTableRow() = default;

std::vector<zek::Object*> HierarchicalSelectionRootTableRow::getChildObjects()
{
    if (auto* selection = getTypedTarget())
        if (auto* root = selection->getRoot())
            return { root };

    return {};
}

ObjectTableRow* HierarchicalSelectionRootTableRow::createChildRow (int, zek::Object&)
{
    return new HierarchicalSelectionScopeTableRow();
}

void HierarchicalSelectionRootTableRow::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // Only changes seen through the selection itself count here; others go straight to the base.
    if (&viewed == getTarget())
    {
        // Comes before the walk, which reaches only rows that exist by then.
        ensureChildRows();

        if (auto* rootScope = dynamic_cast<HierarchicalSelectionScopeTableRow*> (rows.getTypedElement (0)))
            rootScope->updateStatusRecursively();
    }

    TableRow::objectChanged (viewed, changedObject);
}

//==============================================================================
HierarchicalSelectionRootTableRowClass::HierarchicalSelectionRootTableRowClass()
    : CppClassOf ({ "TableRow(HierarchicalSelection)", false })
{
}

} // namespace flox
