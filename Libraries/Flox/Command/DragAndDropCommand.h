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

protected:
    /** A drop is carried out by performDrop; run alone, the command does nothing. */
    void execute (zek::ExecutionContext&) override {}
};

/** The meta-class "DragAndDropCommand": abstract, base "ObjectCommand". */
class DragAndDropCommandClass : public zek::CppClassOf<DragAndDropCommand, DragAndDropCommandClass>
{
public:
    DragAndDropCommandClass();
};

} // namespace flox
