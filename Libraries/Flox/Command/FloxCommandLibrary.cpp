#include "Flox/Command/FloxCommandLibrary.h"

#include "Flox/Command/DragAndDropCommand.h"
#include "Flox/Command/DragAndDropCommands.h"
#include "Flox/Command/MoveOrCopyObjectsCommand.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/TargetedClassGenerator.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<ObjectCommandClass>            ("ObjectCommand"),
        zek::registerGenerator<CommandClassGenerator>     ("Command"),
        zek::registerClass<DragAndDropCommandClass>       ("DragAndDropCommand"),
        zek::registerClass<MoveOrCopyObjectsCommandClass> ("MoveOrCopyObjectsCommand"),
    };
}

FloxCommandLibrary::FloxCommandLibrary()
{
    addRegistrations (registrations);

    // The layouts and tables reach the drag-and-drop commands through the core's drop handler.
    DragAndDropCommands::getInstance().addCommandClass ("MoveOrCopyObjectsCommand");
    DropHandler::setInstance (&DragAndDropCommands::getInstance());
}

FloxCommandLibrary::~FloxCommandLibrary()
{
    if (DropHandler::getInstance() == &DragAndDropCommands::getInstance())
        DropHandler::setInstance (nullptr);

    DragAndDropCommands::getInstance().removeCommandClass ("MoveOrCopyObjectsCommand");
    removeRegistrations (registrations);
}

} // namespace flox
