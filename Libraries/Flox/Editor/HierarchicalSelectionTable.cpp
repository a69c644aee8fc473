/*
 * Lays out the two columns and carries out the toggle shared by keyboard and status buttons. The
 * toggle first reads the statuses shown by the rows to choose one direction for all targets, then
 * applies it to the selection as a single transaction with a single notification. The rows are not
 * written here; they follow from that notification.
 */
#include "Flox/Editor/HierarchicalSelectionTable.h"

#include "Flox/Editor/HierarchicalSelectionScopeTableRow.h"
#include "Zek/Standard/HierarchicalSelection.h"

namespace flox
{

HierarchicalSelectionTable::HierarchicalSelectionTable() = default;

HierarchicalSelectionTable::~HierarchicalSelectionTable() = default;

void HierarchicalSelectionTable::declareColumns()
{
    // Makes repeated calls harmless: columns already there keep their widths and are not added
    // twice.
    if (header.getNumColumns() > 0)
        return;

    if (auto* statusColumn = header.addColumn ("status", -1, true))
    {
        statusColumn->width.setValue (statusColumnWidth);
        statusColumn->sortable.setValue (false);
        statusColumn->resizable.setValue (false);
    }

    if (auto* mainColumn = header.addColumn (getMainColumnName(), -1, true))
        mainColumn->width.setValue (mainColumnWidth);

    header.stretchToFit.setValue (true);
}

void HierarchicalSelectionTable::activateSelection (zek::ObjectSelection& targets)
{
    // Read once: the targets may be the table's own selection, which the change below may touch.
    const auto objects = targets.getObjects();

    if (objects.empty())
        return;

    // One direction for all targets, never a flip of each. With two items selected and a third
    // not, the first toggle selects all three; once their rows show that, the next deselects all
    // three.
    bool allSelected = true;

    for (auto* target : objects)
    {
        auto* row = target != nullptr ? dynamic_cast<HierarchicalSelectionScopeTableRow*> (rowsByTarget.findRow (*target))
                                      : nullptr;
        // The -1 stands for a target without a scope row and counts as not selected. A null target
        // counts the same way, so it turns the toggle towards selecting although it is itself
        // skipped below.
        const auto status = row != nullptr ? row->status.getValue() : -1;

        if (status != zek::HierarchicalSelectionStatus::selectedItem && status != zek::HierarchicalSelectionStatus::selectedGroup)
        {
            allSelected = false;
            break;
        }
    }

    auto* root = getRootRow();
    auto* selection = root != nullptr ? dynamic_cast<zek::HierarchicalSelection*> (root->getTarget()) : nullptr;

    if (selection == nullptr)
        return;

    {
        // Opened before the first change so that all targets fall into one undo step.
        const zek::TransactionScope transaction ("Change selection " + selection->getName(), *selection);

        for (auto* target : objects)
        {
            if (target == nullptr)
                continue;

            // Notifications are held back for each target, otherwise the rows would recompute
            // their statuses once per target and in half-finished states.
            if (allSelected)
                selection->deselect (*target, zek::Notify::no);
            else
                selection->select (*target, zek::Notify::no);
        }

        // The one notification that replaces those held back. It is sent inside the block, while
        // the transaction is still open.
        selection->selectedScopes.changed();
    }
}

//==============================================================================
HierarchicalSelectionTableClass::HierarchicalSelectionTableClass()
    : CppClassOf ({ "Table", false })
{
}

} // namespace flox
