/*
 * Shows a file value as its path and lets a double click change it. The handler never touches the
 * label: targetChanged computes it again, whoever changed the file.
 */
#include "Flox/Table/NativeFileTableRow.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

NativeFileTableRow::NativeFileTableRow() = default;

NativeFileTableRow::NativeFileTableRow (const juce::String& overlayIconPath)
    : iconPath (overlayIconPath)
{
}

NativeFileTableRow::~NativeFileTableRow() = default;

juce::String NativeFileTableRow::computeLabel()
{
    auto* file = getTypedTarget();
    return file != nullptr ? file->getFile().getFullPathName() : juce::String();
}

bool NativeFileTableRow::handleDoubleClick (int)
{
    if (auto* file = getTypedTarget())
    {
        // Must be declared before browse and live until it returns, so that the file's change
        // falls inside the transaction.
        const zek::TransactionScope transaction (getChangeDescription(), *file);
        file->browse();
    }

    // Handled even without a file: no label editing, no expanding.
    return true;
}

void NativeFileTableRow::targetChanged()
{
    updateLabel();
}

NativeFileTableRowClass::NativeFileTableRowClass()
    : CppClassOf ({ "TableRow(NativeFile)" })
{
}

} // namespace flox
