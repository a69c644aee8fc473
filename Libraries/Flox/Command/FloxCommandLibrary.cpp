#include "Flox/Command/FloxCommandLibrary.h"

#include "Flox/Command/CopyObjectCommand.h"
#include "Flox/Command/CutOrCopySelectionCommand.h"
#include "Flox/Command/DragAndDropCommand.h"
#include "Flox/Command/DragAndDropCommands.h"
#include "Flox/Command/MoveOrCopyObjectsCommand.h"
#include "Flox/Command/PasteIntoObjectCommand.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/TargetedClassGenerator.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/ValueWidget/CommandWithAuxialiaryMenuWidget.h"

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
        // Secret commands.
        zek::registerClass<SecretCommandClass>            ("SecretCommand"),
        // Clipboard commands.
        zek::registerClass<CopyObjectCommandClass>         ("CopyObjectCommand"),
        zek::registerClass<PasteIntoObjectCommandClass>    ("PasteIntoObjectCommand"),
        zek::registerClass<CutOrCopySelectionCommandClass> ("CutOrCopySelectionCommand"),
    };

    juce::String commandMenuItemIconPath (zek::Class* cls)   { return getClassMenuItemIconPath (cls); }
    juce::String commandClassIconPath (zek::Class* cls)      { return getClassIconPath (cls, 0); }
    bool commandIsSecret (ObjectCommand& command)            { return dynamic_cast<SecretCommand*> (&command) != nullptr; }
}

FloxCommandLibrary::FloxCommandLibrary()
{
    addRegistrations (registrations);
    menuItemIconPathOfClass.install (&commandMenuItemIconPath);
    classIconPathOfClass.install (&commandClassIconPath);
    isSecretCommand.install (&commandIsSecret);

    // The layouts and tables reach the drag-and-drop commands through the core's drop handler.
    DragAndDropCommands::getInstance().addCommandClass ("MoveOrCopyObjectsCommand");
    DropHandler::setInstance (&DragAndDropCommands::getInstance());
}

FloxCommandLibrary::~FloxCommandLibrary()
{
    if (DropHandler::getInstance() == &DragAndDropCommands::getInstance())
        DropHandler::setInstance (nullptr);

    DragAndDropCommands::getInstance().removeCommandClass ("MoveOrCopyObjectsCommand");
    isSecretCommand.remove (&commandIsSecret);
    classIconPathOfClass.remove (&commandClassIconPath);
    menuItemIconPathOfClass.remove (&commandMenuItemIconPath);
    removeRegistrations (registrations);
}

} // namespace flox
