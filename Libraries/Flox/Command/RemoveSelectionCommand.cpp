/*
 * Removes one object from a selection, or all the others, in one transaction. The target is the
 * weak pointer that forms the entry, and the selection is found as its parent. The flag
 * removeAllButThis picks the caption, the enabled rule and the operation, so a change to it runs
 * updateState() again.
 */
#include "Flox/Command/RemoveSelectionCommand.h"

#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Accessor.h"

namespace flox
{

RemoveSelectionCommand::RemoveSelectionCommand()
{
    removeAllButThis.setParent (this);
}

RemoveSelectionCommand::RemoveSelectionCommand (zek::ObjectWeakPointer* initialTarget, bool shouldRemoveAllButThis)
    : Command (initialTarget)
{
    removeAllButThis.setParent (this);
    removeAllButThis.setValue (shouldRemoveAllButThis, zek::Notify::no);
    // The flag was set without notification, so enabled is computed here.
    updateState();
}

juce::String RemoveSelectionCommand::getCaption()
{
    return removeAllButThis.getValue() ? "Remove all but this" : "Remove from selection";
}

void RemoveSelectionCommand::updateState()
{
    auto* entry = getTypedTarget();
    auto* selection = entry != nullptr ? dynamic_cast<zek::ObjectSelection*> (entry->getParent()) : nullptr;
    // Keeping one needs another to remove: with 1 selected the command is disabled, with 2
    // enabled. Plain removal stays enabled even without a selection, and execute() then returns
    // early.
    const bool tooFewToKeepOne = removeAllButThis.getValue()
                                  && (selection == nullptr || selection->getNumSelected() < 2);
    enabled.setValue (! tooFewToKeepOne, zek::Notify::yes);
}

void RemoveSelectionCommand::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &removeAllButThis)
    {
        updateState();
        return;
    }

    Command::variableChanged (variable, changedObject);
}

void RemoveSelectionCommand::execute (zek::ExecutionContext&)
{
    auto* entry = getTypedTarget();
    auto* selection = entry != nullptr ? dynamic_cast<zek::ObjectSelection*> (entry->getParent()) : nullptr;

    if (selection == nullptr)
        return;

    // The entry goes with its object's removal: what it points to is read first.
    auto* object = entry->get();
    // Opened after the null check, so a run without a selection starts no transaction; the scope
    // lasts until the function ends and covers the change.
    const zek::TransactionScope scope (getCaption(), *selection);

    if (removeAllButThis.getValue())
        selection->select (object);
    else
        selection->remove (object);
}

RemoveSelectionCommandClass::RemoveSelectionCommandClass()
    : CppClassOf ({ "Command(ObjectWeakPointer)", false, {},
                    { ZEK_VARIABLE (RemoveSelectionCommand, removeAllButThis, "Boolean", false) } })
{
}

} // namespace flox
