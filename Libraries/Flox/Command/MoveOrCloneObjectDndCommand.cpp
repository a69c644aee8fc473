/*
 * Turns a drop into a paste: the drop place becomes a PasteTarget, and the PasteBehavior found for
 * it does the moving or cloning. isAvailable and perform build the target and search in the same
 * way, so what is offered and what is done follow the same rule.
 */
#include "Flox/Command/MoveOrCloneObjectDndCommand.h"

#include "Flox/Command/PasteBehavior.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox
{

namespace
{
    // The index is one past the preceding object: dropped after the element at 2, the objects go
    // in at 3. Without a preceding object, or when the target is no owned vector, index keeps the
    // default of PasteTarget.
    PasteTargets pasteTargetsOfDrop (zek::Object* target, zek::Object* precedingObject, Widget* targetWidget)
    {
        PasteTarget pasteTarget;
        pasteTarget.widget = targetWidget;
        pasteTarget.vector = dynamic_cast<zek::ObjectOwnedVector*> (target);

        if (precedingObject != nullptr && pasteTarget.vector != nullptr)
            pasteTarget.index = pasteTarget.vector->indexOf (precedingObject) + 1;

        return { pasteTarget };
    }

    bool isCloneDrop (int flags)    { return (flags & DragAndDropCommand::controlFlag) != 0; }
}

juce::String MoveOrCloneObjectDndCommand::getCaption()
{
    // Reads the keyboard as it is now, whereas isAvailable and perform go by the flags they are
    // given.
    return juce::ModifierKeys::currentModifiers.isCtrlDown() ? "Clone object" : "Move object";
}

bool MoveOrCloneObjectDndCommand::isAvailable (zek::ObjectSelection& selection, int flags, zek::Object* target,
                                               zek::Object* precedingObject, Widget* targetWidget)
{
    if ((flags & altFlag) != 0)
        return false;

    const auto targets = pasteTargetsOfDrop (target, precedingObject, targetWidget);
    return PasteBehavior::find (selection, isCloneDrop (flags), targets) != nullptr;
}

void MoveOrCloneObjectDndCommand::perform (zek::ExecutionContext&, zek::ObjectSelection& selection, int flags,
                                           zek::Object* target, zek::Object* precedingObject, Widget* targetWidget)
{
    if (targetWidget == nullptr)
        return;

    const auto targets = pasteTargetsOfDrop (target, precedingObject, targetWidget);

    // Searched for again because isAvailable keeps no result; finding none leaves everything in
    // place.
    if (auto* behavior = PasteBehavior::find (selection, isCloneDrop (flags), targets))
        behavior->paste (selection, isCloneDrop (flags), targets);
}

MoveOrCloneObjectDndCommandClass::MoveOrCloneObjectDndCommandClass()
    : CppClassOf ({ "DragAndDropCommand", false,
                    { { "source", "Object" }, { "target", "ObjectOwnedVector" }, { "multiSelection", "true" } } })
{
}

} // namespace flox
