/*
 * Puts a disconnect step in front of the inherited row deletion: deleteRows checks the target
 * vector's declaration, disconnects the client behind each selected row, then hands the same
 * selection to the base.
 */
#include "Launcher/UI/LauncherClientOwnedVectorTableRow.h"

#include "Launcher/LauncherClient.h"

namespace launcher
{

LauncherClientOwnedVectorTableRow::LauncherClientOwnedVectorTableRow() = default;
LauncherClientOwnedVectorTableRow::~LauncherClientOwnedVectorTableRow() = default;

bool LauncherClientOwnedVectorTableRow::deleteRows (zek::ObjectSelection& childRows)
{
    // A vector that refuses deletions keeps its clients connected too.
    auto* vector = getTarget();

    if (auto* declaration = vector != nullptr ? vector->getDeclaration() : nullptr;
        declaration != nullptr && (declaration->isReadOnly() || ! declaration->getBooleanAttribute ("editable", true)))
        return true;

    // Rows of another type, or whose target is no LauncherClient, are skipped here but still reach
    // the base in the selection.
    for (auto* object : childRows.getObjects())
        if (auto* row = dynamic_cast<flox::ObjectTableRow*> (object))
            if (auto* client = dynamic_cast<LauncherClient*> (row->getTarget()))
                client->disconnect();

    return ObjectOwnedVectorTableRow::deleteRows (childRows);
}

LauncherClientOwnedVectorTableRowClass::LauncherClientOwnedVectorTableRowClass()
    : CppClassOf ({ "TableRow(OwnedVector(LauncherClient))" })
{
}

} // namespace launcher
