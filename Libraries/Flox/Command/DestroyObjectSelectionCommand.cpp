/*
 * Deletes a whole selection through destroyObjects.
 */
#include "Flox/Command/DestroyObjectSelectionCommand.h"

#include "Flox/Command/ObjectInsertion.h"

namespace flox
{

juce::String DestroyObjectSelectionCommand::getCaption()
{
    return name.getValue().isNotEmpty() ? name.getValue() : juce::String ("Delete Selection");
}

void DestroyObjectSelectionCommand::execute (zek::ExecutionContext&)
{
    // The transaction text does not use the command's name: a command named "Clear" has the
    // caption "Clear" but still records "Delete " and the selection's description.
    if (auto* selection = getTypedTarget())
        destroyObjects (*selection, "Delete " + selection->getDescription(), this);
}

DestroyObjectSelectionCommandClass::DestroyObjectSelectionCommandClass()
    : CppClassOf ({ "Command(ObjectSelection)" })
{
}

} // namespace flox
