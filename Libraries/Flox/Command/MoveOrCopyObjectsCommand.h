#pragma once

#include "Flox/Command/DragAndDropCommand.h"

namespace flox
{

/**
    Moves or copies the dropped objects into the owned vector dropped onto, after the neighbour (at
    the start without one), in their order. A copy inserts clones; a move takes each object out of
    the owned vector that holds it, which every moved object must have.

    It accepts the drop when the target is an editable owned vector, the neighbour (when given) is one
    of its elements, and every dropped object is of its element class and is neither the vector nor
    one of its owners (an object never goes inside itself).
*/
class MoveOrCopyObjectsCommand : public DragAndDropCommand
{
public:
    bool acceptsDrop (const DropRequest& request) override;
    bool performDrop (const DropRequest& request) override;
};

/** The meta-class "MoveOrCopyObjectsCommand": base "DragAndDropCommand". */
class MoveOrCopyObjectsCommandClass : public zek::CppClassOf<MoveOrCopyObjectsCommand, MoveOrCopyObjectsCommandClass>
{
public:
    MoveOrCopyObjectsCommandClass();
};

} // namespace flox
