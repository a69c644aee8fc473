/*
 * Turns a click on a status button into a toggle of the selection. The click climbs from the
 * button to its table row, takes the table and node from there and hands the targets to the
 * table's activateSelection. The button never writes its own status: the new value comes back
 * through the rows once the selection reports its change.
 */
#include "Flox/Editor/HierarchicalSelectionStatusDefaultWidget.h"

#include "Flox/Editor/HierarchicalSelectionScopeTableRow.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableRowWidget.h"

namespace flox
{

HierarchicalSelectionStatusDefaultWidget::HierarchicalSelectionStatusDefaultWidget() = default;

HierarchicalSelectionStatusDefaultWidget::~HierarchicalSelectionStatusDefaultWidget() = default;

void HierarchicalSelectionStatusDefaultWidget::clicked()
{
    if (! hasTarget())
        return;

    TableRowWidget* rowWidget = nullptr;

    // Stops at the nearest enclosing row widget, so a table nested in another one answers for its
    // own buttons.
    for (auto* above = findParentWidget(); above != nullptr && rowWidget == nullptr; above = above->findParentWidget())
        rowWidget = dynamic_cast<TableRowWidget*> (above);

    // Any other kind of row gives null here, and the click then ends without effect.
    auto* row = rowWidget != nullptr ? dynamic_cast<HierarchicalSelectionScopeTableRow*> (rowWidget->getTypedTarget()) : nullptr;
    auto* table = row != nullptr ? row->getTable() : nullptr;
    auto* node = row != nullptr ? row->getTarget() : nullptr;

    if (table == nullptr || node == nullptr)
        return;

    // A separate selection object, so that adjusting it leaves the table's row selection alone.
    // With rows A and B selected, a click on B's button passes on both A and B.
    zek::ObjectSelection toggled;
    toggled.set (table->selectedRowTargets.getObjects(), false);

    if (! toggled.contains (node))
        toggled.select (node, false);

    table->activateSelection (toggled);
}

//==============================================================================
HierarchicalSelectionStatusDefaultWidgetClass::HierarchicalSelectionStatusDefaultWidgetClass()
    : CppClassOf ({ "EnumerationRotaryButtonWidget", false })
{
}

} // namespace flox
