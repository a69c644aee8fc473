#include "Flox/Command/FloxCommandLibrary.h"

#include "Flox/Command/CallMethodOnWidgetCommand.h"
#include "Flox/Command/ChangeCaptionWidgetCommand.h"
#include "Flox/Command/CheckForProgramUpdateCommand.h"
#include "Flox/Command/ClearContainerCommand.h"
#include "Flox/Command/CloseTabWidgetCommand.h"
#include "Flox/Command/CopyObjectCommand.h"
#include "Flox/Command/CreateCommand.h"
#include "Flox/Command/CutOrCopySelectionCommand.h"
#include "Flox/Command/DestroyObjectCommand.h"
#include "Flox/Command/DestroyObjectSelectionCommand.h"
#include "Flox/Command/DragAndDropCommand.h"
#include "Flox/Command/DragAndDropCommands.h"
#include "Flox/Command/FitToDefaultSizeWidgetCommand.h"
#include "Flox/Command/GroupCommand.h"
#include "Flox/Command/InsertInSelectionCommand.h"
#include "Flox/Command/LoadFromStateObjectCommand.h"
#include "Flox/Command/MakeSplitLayoutFromVectorLayoutWidgetCommand.h"
#include "Flox/Command/MoveOrCloneObjectDndCommand.h"
#include "Flox/Command/ObjectClipboard.h"
#include "Flox/Command/OffsetIntegerCommand.h"
#include "Flox/Command/OpenDesignerWidgetCommand.h"
#include "Flox/Command/PasteIntoObjectCommand.h"
#include "Flox/Command/PopCopyOfWidgetCommand.h"
#include "Flox/Command/PopOutWidgetCommand.h"
#include "Flox/Command/RemoveSelectionCommand.h"
#include "Flox/Command/ResetWeakPointerCommand.h"
#include "Flox/Command/SaveToStateFileObjectCommand.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Command/SelectObjectCommand.h"
#include "Flox/Command/SetColorLabelCommand.h"
#include "Flox/Command/SetDebugBackgroundWidgetCommand.h"
#include "Flox/Command/SetEnumerationCommand.h"
#include "Flox/Command/SetRationalCommand.h"
#include "Flox/Command/SetWeakPointerCommand.h"
#include "Flox/Command/ToggleBooleanCommand.h"
#include "Flox/Command/ToggleVisibilityWidgetCommand.h"
#include "Flox/Command/TrigCommand.h"
#include "Flox/Command/ValueWidgetCreateCommand.h"
#include "Flox/Command/WidgetCreateCommand.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/TargetedClassGenerator.h"
#include "Flox/Layout/TabBarButton.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Zek/Core/ClassRegistry.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<ObjectCommandClass>            ("ObjectCommand"),
        zek::registerGenerator<CommandClassGenerator>     ("Command"),
        // Secret commands.
        zek::registerClass<SecretCommandClass>            ("SecretCommand"),
        // Clipboard commands.
        zek::registerClass<CopyObjectCommandClass>         ("CopyObjectCommand"),
        zek::registerClass<PasteIntoObjectCommandClass>    ("PasteIntoObjectCommand"),
        zek::registerClass<CutOrCopySelectionCommandClass> ("CutOrCopySelectionCommand"),
        // Creation and destruction.
        zek::registerClass<ObjectCreationDecoratorClass>        ("ObjectCreationDecorator"),
        zek::registerClass<ApplyPresetObjectCreationDecoratorClass> ("ApplyPresetObjectCreationDecorator"),
        zek::registerClass<CreateCommandClass>                  ("CreateCommand"),
        zek::registerClass<DefaultCreateCommandClass>           ("DefaultCreateCommand"),
        zek::registerClass<StateCreateCommandClass>             ("StateCreateCommand"),
        zek::registerClass<StringCreateCommandClass>            ("StringCreateCommand"),
        zek::registerClass<NativeDirectoryCreateCommandClass>   ("NativeDirectoryCreateCommand"),
        zek::registerClass<DestroyObjectCommandClass>           ("DestroyObjectCommand"),
        zek::registerClass<LoadFromStateObjectCommandClass>     ("LoadFromStateObjectCommand"),
        zek::registerClass<SetDefaultValueObjectCommandClass>   ("SetDefaultValueObjectCommand"),
        zek::registerClass<SaveToStateFileObjectCommandClass>   ("SaveToStateFileObjectCommand"),
        // Drag and drop.
        zek::registerClass<DragAndDropCommandClass>             ("DragAndDropCommand"),
        zek::registerClass<MoveOrCloneObjectDndCommandClass>    ("MoveOrCloneObjectDndCommand"),
        // Selection commands.
        zek::registerClass<DestroyObjectSelectionCommandClass>  ("DestroyObjectSelectionCommand"),
        zek::registerClass<GroupCommandClass>                   ("GroupCommand"),
        zek::registerClass<InsertInSelectionCommandClass>       ("InsertInSelectionCommand"),
        zek::registerClass<RemoveSelectionCommandClass>         ("RemoveSelectionCommand"),
        zek::registerClass<SelectObjectCommandClass>            ("SelectObjectCommand"),
        zek::registerClass<SelectObjectsCommandClass>           ("SelectObjectsCommand"),
        // Value commands.
        zek::registerClass<OffsetIntegerCommandClass>           ("OffsetIntegerCommand"),
        zek::registerClass<IncrementIntegerCommandClass>        ("IncrementIntegerCommand"),
        zek::registerClass<DecrementIntegerCommandClass>        ("DecrementIntegerCommand"),
        zek::registerClass<ToggleBooleanCommandClass>           ("ToggleBooleanCommand"),
        zek::registerClass<TrigCommandClass>                    ("TrigCommand"),
        zek::registerClass<SetEnumerationCommandClass>          ("SetEnumerationCommand"),
        zek::registerClass<SetRationalCommandClass>             ("SetRationalCommand"),
        zek::registerClass<SetWeakPointerCommandClass>          ("SetWeakPointerCommand"),
        zek::registerClass<ResetWeakPointerCommandClass>        ("ResetWeakPointerCommand"),
        zek::registerClass<ClearContainerCommandClass>          ("ClearContainerCommand"),
        zek::registerClass<SetColorLabelCommandClass>           ("SetColorLabelCommand"),
        // Program update check.
        zek::registerClass<CheckForProgramUpdateCommandClass>   ("CheckForProgramUpdateCommand"),
        // Widget commands.
        zek::registerClass<CallMethodOnWidgetCommandClass>      ("CallMethodOnWidgetCommand"),
        zek::registerClass<ChangeCaptionWidgetCommandClass>     ("ChangeCaptionWidgetCommand"),
        zek::registerClass<FitToDefaultSizeWidgetCommandClass>  ("FitToDefaultSizeWidgetCommand"),
        zek::registerClass<SetDebugBackgroundWidgetCommandClass> ("SetDebugBackgroundWidgetCommand"),
        zek::registerClass<ToggleVisibilityWidgetCommandClass>  ("ToggleVisibilityWidgetCommand"),
        zek::registerClass<WidgetCreateCommandClass>            ("WidgetCreateCommand"),
        zek::registerClass<ValueWidgetCreateCommandClass>       ("ValueWidgetCreateCommand"),
        // Widget commands that move widgets into windows and layouts.
        zek::registerClass<CloseTabWidgetCommandClass>          ("CloseTabWidgetCommand"),
        zek::registerClass<MakeSplitLayoutFromVectorLayoutWidgetCommandClass> ("MakeSplitLayoutFromVectorLayoutWidgetCommand"),
        zek::registerClass<OpenDesignerWidgetCommandClass>      ("OpenDesignerWidgetCommand"),
        zek::registerClass<PopCopyOfWidgetCommandClass>         ("PopCopyOfWidgetCommand"),
        zek::registerClass<PopOutWidgetCommandClass>            ("PopOutWidgetCommand"),
    };

    juce::String commandMenuItemIconPath (zek::Class* cls)   { return getClassMenuItemIconPath (cls); }
    juce::String commandClassIconPath (zek::Class* cls)      { return getClassIconPath (cls, 0); }

    /** Whether the clipboard (when there is one) holds a cut whose selection contains object. */
    bool isObjectInClipboardCut (zek::Object& object)
    {
        auto* clipboard = ObjectClipboard::getInstanceWithoutCreating();
        return clipboard != nullptr && clipboard->cut.getValue() && clipboard->selection.contains (&object);
    }

    /** The tabs' own commands: closing a tab's widget, and popping it out (a secret command). */
    ObjectCommand* makeCloseTabCommand (Widget& widget)     { return new CloseTabWidgetCommand (&widget); }
    ObjectCommand* makeSecretPopOutCommand (Widget& widget) { return new SecretCommand (new PopOutWidgetCommand (&widget)); }
}

FloxCommandLibrary::FloxCommandLibrary()
{
    // The drag-and-drop registry watches the classes as they are declared: it goes in first.
    if (auto* registry = zek::ClassRegistry::getInstance())
        registry->addSingletons (DragAndDropCommands::takeOwnership());

    addRegistrations (registrations);
    menuItemIconPathOfClass.install (&commandMenuItemIconPath);
    classIconPathOfClass.install (&commandClassIconPath);
    MainColumnTableRowWidget::isCutObject.install (&isObjectInClipboardCut);
    TabBarButton::closeTabCommandMaker.install (&makeCloseTabCommand);
    TabBarButton::popOutCommandMaker.install (&makeSecretPopOutCommand);

    // The layouts and tables reach the drag-and-drop commands through the core's drop handler.
    DropHandler::setInstance (DragAndDropCommands::getInstance());
}

FloxCommandLibrary::~FloxCommandLibrary()
{
    // Out of the model first, so that the registry lets go of its commands before it goes.
    undeclare();

    if (auto* registry = zek::ClassRegistry::getInstanceWithoutCreating())
        registry->removeSingletons (DragAndDropCommands::getInstanceWithoutCreating());

    TabBarButton::popOutCommandMaker.remove (&makeSecretPopOutCommand);
    TabBarButton::closeTabCommandMaker.remove (&makeCloseTabCommand);
    MainColumnTableRowWidget::isCutObject.remove (&isObjectInClipboardCut);
    classIconPathOfClass.remove (&commandClassIconPath);
    menuItemIconPathOfClass.remove (&commandMenuItemIconPath);
    removeRegistrations (registrations);
}

} // namespace flox
