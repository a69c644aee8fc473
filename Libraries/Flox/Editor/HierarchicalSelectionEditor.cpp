/*
 * Supplies the pieces from which the table-based template builds the editor of a hierarchical
 * selection: the table, its root row and the widget around it. The selection becomes the target of
 * the root row, and the other rows find it there. Once the template has put everything together,
 * the first visible level is opened.
 */
#include "Flox/Editor/HierarchicalSelectionEditor.h"

#include "Flox/Editor/HierarchicalSelectionRootTableRow.h"
#include "Flox/Editor/HierarchicalSelectionTable.h"

namespace flox
{

HierarchicalSelectionEditor::HierarchicalSelectionEditor() = default;

HierarchicalSelectionEditor::~HierarchicalSelectionEditor() = default;

Table* HierarchicalSelectionEditor::createTable (zek::HierarchicalSelection&)
{
    return new HierarchicalSelectionTable();
}

void HierarchicalSelectionEditor::configureTable (zek::HierarchicalSelection& selection, Table& table)
{
    // The root row comes first because scope rows look up the selection through it; without it
    // they would have no children and no status.
    table.setRootRow (&selection, new HierarchicalSelectionRootTableRow(), false);

    // Before any scope row exists: a row's cell would otherwise add a "status" column of the
    // generic width first.
    table.declareColumns();
}

Widget* HierarchicalSelectionEditor::createTableWidget (Table& table)
{
    auto* tableWidget = new TableWidget (&table);
    tableWidget->showHeader.setValue (false);
    tableWidget->multipleSelectionEnabled.setValue (true);
    return tableWidget;
}

void HierarchicalSelectionEditor::initializeContent()
{
    // The template goes first, since the expansion below needs the table and its root row.
    TableBasedValueWidget::initializeContent();

    auto* table = getTable();
    auto* root = table != nullptr ? table->getRootRow() : nullptr;

    // A selection without a root scope gives the root row no child, so there is nothing to expand.
    if (root == nullptr || root->getNumChildRows() != 1)
        return;

    // Row 0 is the hidden root scope. If it holds A and B, both are opened and their children
    // show, while the rows below those keep their state.
    if (auto* rootScope = root->getChildRow (0))
        for (int i = 0; i < rootScope->getNumChildRows(); ++i)
            if (auto* child = rootScope->getChildRow (i))
                child->expanded.setValue (true);
}

//==============================================================================
HierarchicalSelectionEditorClass::HierarchicalSelectionEditorClass()
    : CppClassOf ({ "ValueWidget(HierarchicalSelection)", false, {},
                    { ZEK_VARIABLE (HierarchicalSelectionEditor, widget, "ToolsAndContentLayout", false) } })
{
}

} // namespace flox
