#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/DropHandler.h"

namespace flox
{

//==============================================================================
/**
    A command that carries out a drop of objects. The list of drag-and-drop commands
    (DragAndDropCommands) makes one of each listed class for every drop it is asked about.

    Message thread only.
*/
class DragAndDropCommand : public ObjectCommand
{
public:
    /** Whether the command can carry out the drop. */
    virtual bool acceptsDrop (const DropRequest& request) = 0;
    /** Carries out a drop it accepts; false when it changed nothing. */
    virtual bool performDrop (const DropRequest& request) = 0;
};

/** The meta-class "DragAndDropCommand": abstract, base "ObjectCommand". */
class DragAndDropCommandClass : public zek::CppClassOf<DragAndDropCommand, DragAndDropCommandClass>
{
public:
    DragAndDropCommandClass();
};

//==============================================================================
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
