/*
 * Lets the user pick an object in a modal box and adds it to the target selection. The choice
 * travels through a temporary weak pointer object, which the box edits and execute reads once the
 * box has closed.
 */
#include "Flox/Command/InsertInSelectionCommand.h"

#include "Flox/Command/ValueWidgetsAlertWindow.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

void InsertInSelectionCommand::execute (zek::ExecutionContext&)
{
    auto* selection = getTypedTarget();
    auto* selectionClass = selection != nullptr ? selection->getClass() : nullptr;

    if (selectionClass == nullptr)
        return;

    auto* elementClass = selectionClass->getClassAttribute ("target", zek::findClass ("Object"));
    // The pointer class is looked up by its text, so a selection without a "target" attribute gets
    // "WeakPointer(Object)".
    auto* pointerClass = elementClass != nullptr
                             ? zek::findClass ("WeakPointer(" + elementClass->getClassExpressionText() + ")")
                             : nullptr;
    auto* pointer = pointerClass != nullptr ? dynamic_cast<zek::ObjectWeakPointer*> (pointerClass->createObject()) : nullptr;

    if (pointer == nullptr)
        return;

    // This reference keeps the pointer alive while the box edits it; the release at the end gives
    // it up.
    pointer->addReference();
    bool confirmed = false;

    {
        const auto friendlyName = elementClass->getName();
        ValueWidgetsAlertWindow box ("Add a " + friendlyName, {});
        box.addLabeledValueWidget (*pointer, friendlyName);
        confirmed = box.runModal ("Ok", "Cancel");
    }

    // The selection may have gone while the box was up.
    selection = getTypedTarget();

    // Cancelling may leave an object in the pointer, so confirmed is tested as well as the choice.
    if (auto* chosen = pointer->get(); confirmed && chosen != nullptr && selection != nullptr)
    {
        const zek::TransactionScope scope ("Add " + chosen->getName() + " in selection", *selection);
        selection->add (chosen, true, true);
    }

    pointer->releaseReference();
}

InsertInSelectionCommandClass::InsertInSelectionCommandClass()
    : CppClassOf ({ "Command(ObjectSelection)" })
{
}

} // namespace flox
