/*
 * Wraps the selected objects in a new group that takes their place in the container of the first
 * one. A subclass supplies the group and the vector inside it; execute opens the transaction, then
 * branches on whether the container is an owned vector or an owned pointer. The receiving vector
 * is kept in a weak pointer, which must be set before groupInVector runs, since that method
 * fetches it from there.
 */
#include "Flox/Command/GroupCommand.h"

#include "Flox/Command/CommandServiceHooks.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

GroupCommand::GroupCommand()
{
    groupVectorPointer.setParent (this);
}

GroupCommand::GroupCommand (zek::ObjectSelection* initialTarget)
    : Command (initialTarget)
{
    groupVectorPointer.setParent (this);
}

zek::ObjectOwnedVector* GroupCommand::getGroupVector()
{
    return dynamic_cast<zek::ObjectOwnedVector*> (groupVectorPointer.get());
}

void GroupCommand::execute (zek::ExecutionContext& context)
{
    // Each link may be null: no target, an empty selection or a first object without a parent all
    // end the command before a transaction is opened.
    auto* selection = getTypedTarget();
    auto* first = selection != nullptr ? selection->first() : nullptr;
    auto* container = first != nullptr ? first->getParent() : nullptr;

    if (container == nullptr)
        return;

    // The selection's text before anything moves: it names the step.
    zek::TransactionScope transaction (getCaption() + " " + selection->getDescription(), *container);
    zek::ObjectOwnedVector* groupVector = nullptr;
    auto* group = createGroup (*selection, transaction, *container, "Group", groupVector);
    // Set before the null check, so a run that makes no group also replaces the vector remembered
    // from the run before.
    groupVectorPointer.set (groupVector, true);

    if (group == nullptr)
        return;

    // Held until it has a place: a group that goes nowhere is deleted at the end.
    group->addReference();

    if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (container))
    {
        groupInVector (context, *vector, *group, *selection, transaction);
    }
    else if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (container))
    {
        // The held object joins the group before the pointer is set to the group, so it has a new
        // holder by the time the pointer lets go of it.
        if (auto* held = pointer->get(); held != nullptr && groupVector != nullptr)
            groupVector->append (held, true);

        pointer->set (group, true);
        selectObjectHook.callOr (false, this, group);
    }

    group->releaseReference();
}

void GroupCommand::groupInVector (zek::ExecutionContext& context, zek::ObjectOwnedVector& vector, zek::Object& group,
                                  zek::ObjectSelection& selection, zek::TransactionScope& transaction)
{
    auto* elementClass = vector.getElementClass();
    auto* groupClass = group.getClass();

    // The class is checked before anything moves: on a mismatch the vector is untouched, and the
    // release in execute disposes of the group.
    if (elementClass != nullptr && (groupClass == nullptr || ! groupClass->inheritsFrom (elementClass)))
        return;

    if (auto* nameString = zek::findNameString (group))
        nameString->setValue (vector.getUniqueName ("Group"), zek::Notify::yes);

    // Found before the move, because afterwards the selected elements are no longer in the vector.
    // With A B C D and B and D selected, position is 1; A C remain, and the group goes in at 1: A,
    // group, C.
    int position = -1;

    for (int i = 0; i < vector.getNumElements() && position < 0; ++i)
        if (selection.contains (vector.getElement (i)))
            position = i;

    if (auto* groupVector = getGroupVector())
        moveIntoGroup (context, vector, selection, transaction, *groupVector);

    // The limit matters when an override of moveIntoGroup takes out more than the selected
    // elements. If none was found in the vector, the group goes to the end.
    vector.insert (position >= 0 ? juce::jmin (position, vector.getNumElements()) : vector.getNumElements(),
                   &group, false, true);

    // Elements left and the group came in without a word: the vector's views hear of it once.
    vector.changed();
    selectObjectHook.callOr (false, this, &group);
}

void GroupCommand::moveIntoGroup (zek::ExecutionContext&, zek::ObjectOwnedVector& vector, zek::ObjectSelection& selection,
                                  zek::TransactionScope&, zek::ObjectOwnedVector& groupVector)
{
    // The index stays put after a removal, as the next element slides into it. With A B C and A
    // and B selected, i is 0 for both removals, then C raises it to 1 and the loop ends.
    for (int i = 0; i < vector.getNumElements();)
    {
        auto* element = vector.getElement (i);

        if (! selection.contains (element))
        {
            ++i;
            continue;
        }

        // In the group first, so that the element is never without a holder.
        groupVector.append (element, true);
        vector.removeAt (i, false);
    }
}

GroupCommandClass::GroupCommandClass()
    : CppClassOf ({ "Command(ObjectSelection)", true })
{
}

} // namespace flox
