/*
 * Lays out the columns of the clients table and carries menus and deletions from the selection to
 * where they act. declareColumns adds what is missing from a fixed list to the base's columns.
 * createSelectionMenu stores the chosen clients in selectedClients, where the menu's commands find
 * them, and deleteSelectedRows turns targets into rows for the root row to delete.
 */
#include "Launcher/UI/LauncherClientsTable.h"

#include "Flox/Table/TableHeaderWidget.h"

#include <algorithm>

namespace launcher
{

LauncherClientsTable::LauncherClientsTable()
{
    taskList.setParent (this);
    selectedClients.setParent (this);
}

LauncherClientsTable::~LauncherClientsTable() = default;

const std::vector<LauncherClientsTable::ColumnSpec>& LauncherClientsTable::getColumnSpecs()
{
    // Built on the first call and shared by later ones. Missing columns are added in this order.
    // LauncherClientTableRow declares "version" before "last status", the reverse of this list, so
    // the two correspond by name and not by position.
    static const std::vector<ColumnSpec> specs
    {
        { "address",            "String",               90,  true,  true  },
        { "launcher state",     "LauncherState",        90,  false, true  },
        { "application state",  "ApplicationState",     90,  false, true  },
        { "last status",        "SuccessStatus",        20,  false, true  },
        { "version",            "ObjectWeakPointer",    164, true,  true  },
        { "auto restart",       "String",               62,  false, true  },
        { "connected",          "String",               62,  false, false },
        { "running",            "String",               62,  false, false },
        { "GPU MEM",            "BoundedMemorySize",    192, false, true  },
    };

    return specs;
}

void LauncherClientsTable::declareColumns()
{
    // Has to be read before the base call, which can add the main column. Afterwards a new column
    // could not be told from one whose width the operator has set.
    const bool hadMainColumn = header.hasColumn (getMainColumnName());
    Table::declareColumns();

    // The host names take the width of a default column.
    if (auto* mainColumn = header.findColumn (getMainColumnName()); mainColumn != nullptr && ! hadMainColumn)
        mainColumn->width.setValue (mainColumnWidth);

    for (const auto& spec : getColumnSpecs())
    {
        // A column the table already has keeps what the operator made of it (shown, resized).
        if (header.hasColumn (spec.name))
            continue;

        const zek::VariableDeclaration declaration (zek::findClass (spec.className), spec.name, false, {});

        // The listed width is a minimum: "last status" asks for 20, so if its caption needed 58
        // the column would get 58.
        if (auto* column = addColumn (declaration, -1))
        {
            // Never narrower than its title: a cut title ("Application stat") reads as another word.
            column->width.setValue (std::max (spec.width, flox::TableHeaderWidget::getCaptionWidth (column->getCaption())));
            column->resizable.setValue (spec.resizable);
            column->visible.setValue (spec.visible);
            column->sortable.setValue (false);
        }
    }
}

flox::ObjectMenu* LauncherClientsTable::createClientMenu()
{
    return flox::createMenuOfClass (zek::findClass ("LauncherClientMenu"), this, this);
}

flox::ObjectMenu* LauncherClientsTable::createSelectionMenu (zek::ObjectSelection& targets)
{
    // The whole selection is checked before a menu is made or selectedClients is touched, so one
    // foreign object leaves the earlier clients in place.
    for (auto* target : targets.getObjects())
        if (dynamic_cast<LauncherClient*> (target) == nullptr)
            return nullptr;

    auto* menu = createClientMenu();

    if (menu == nullptr)
        return nullptr;

    // Cleared only once the menu exists; without the clearing, the commands would also act on
    // clients of an earlier menu.
    selectedClients.clear (true);

    for (auto* target : targets.getObjects())
        selectedClients.add (target, true, true);

    return menu;
}

void LauncherClientsTable::deleteSelectedRows (zek::ObjectSelection& targets)
{
    auto* root = getRootRow();

    if (root == nullptr)
        return;

    flox::TableRowSelection rows;

    // Targets without a row, or whose row is not a direct child of the root, are dropped, because
    // the root is asked to delete only its own children.
    for (auto* target : targets.getObjects())
        if (auto* row = findRow (target); row != nullptr && row->getParentRow() == root)
            rows.add (row, false, true);

    // When the root is a LauncherClientOwnedVectorTableRow, this call also disconnects the clients
    // before their rows go.
    if (! rows.isEmpty())
        root->deleteRows (rows);
}

//==============================================================================
LauncherClientsTableClass::LauncherClientsTableClass()
    : CppClassOf ({ "Table", false, { { "mainColumnName", "\"host name\"" } } })
{
}

} // namespace launcher
