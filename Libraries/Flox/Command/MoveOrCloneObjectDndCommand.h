#pragma once

#include "Flox/Command/DragAndDropCommand.h"

namespace flox
{

/**
    Moves the dropped objects into the owned vector dropped onto, after the preceding object (at the
    front without one), or clones them there while Ctrl is held, through the nearest PasteBehavior of
    the drop widget; with Alt held it is never offered. Its caption is "Clone object" while Ctrl is
    held, else "Move object". Class attributes: source Object, target ObjectOwnedVector,
    multiSelection true.
*/
class MoveOrCloneObjectDndCommand : public DragAndDropCommand
{
public:
    juce::String getCaption() override;

    bool isAvailable (zek::ObjectSelection& selection, int modifierFlags, zek::Object* target,
                      zek::Object* precedingObject, Widget* targetWidget) override;
    void perform (zek::ExecutionContext& context, zek::ObjectSelection& selection, int modifierFlags,
                  zek::Object* target, zek::Object* precedingObject, Widget* targetWidget) override;
};

/** The meta-class "MoveOrCloneObjectDndCommand": base "DragAndDropCommand". */
class MoveOrCloneObjectDndCommandClass : public zek::CppClassOf<MoveOrCloneObjectDndCommand, MoveOrCloneObjectDndCommandClass>
{
public:
    MoveOrCloneObjectDndCommandClass();
};

} // namespace flox
