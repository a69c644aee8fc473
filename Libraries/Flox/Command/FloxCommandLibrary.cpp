/*
 * Registers the command classes and connects them to the widgets, which reach them through hooks.
 * Construction declares the classes up to the drag-and-drop base, adds the drag-and-drop registry
 * to the class registry, declares the remaining classes, then installs the hooks and the drop
 * handler. Destruction takes the library out of the model first, then removes the hooks and
 * registrations in the opposite order. A new class needs only a row in one of the two tables,
 * which both constructor and destructor use; a new hook needs a line in each of them.
 */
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
    /** The classes up to the base of the drag-and-drop commands, in registration order; removal walks
        the rows backwards. The drag-and-drop registry joins the class registry's auto-declared
        singletons right after them, and leaves them just before them on removal. */
    const zek::LibraryRegistration registrationsUpToDragAndDrop[] =
    {
        zek::registerClass<ObjectCommandClass>                  ("ObjectCommand"),
        zek::registerGenerator<CommandClassGenerator>           ("Command"),
        zek::registerClass<SecretCommandClass>                  ("SecretCommand"),
        // Value commands.
        zek::registerClass<ToggleBooleanCommandClass>           ("ToggleBooleanCommand"),
        zek::registerClass<TrigCommandClass>                    ("TrigCommand"),
        zek::registerClass<SetRationalCommandClass>             ("SetRationalCommand"),
        zek::registerClass<SetEnumerationCommandClass>          ("SetEnumerationCommand"),
        zek::registerClass<SetWeakPointerCommandClass>          ("SetWeakPointerCommand"),
        zek::registerClass<ResetWeakPointerCommandClass>        ("ResetWeakPointerCommand"),
        zek::registerClass<SetColorLabelCommandClass>           ("SetColorLabelCommand"),
        zek::registerClass<OffsetIntegerCommandClass>           ("OffsetIntegerCommand"),
        zek::registerClass<IncrementIntegerCommandClass>        ("IncrementIntegerCommand"),
        zek::registerClass<DecrementIntegerCommandClass>        ("DecrementIntegerCommand"),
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
        zek::registerClass<ClearContainerCommandClass>          ("ClearContainerCommand"),
        // Selection commands.
        zek::registerClass<SelectObjectCommandClass>            ("SelectObjectCommand"),
        zek::registerClass<SelectObjectsCommandClass>           ("SelectObjectsCommand"),
        zek::registerClass<InsertInSelectionCommandClass>       ("InsertInSelectionCommand"),
        zek::registerClass<RemoveSelectionCommandClass>         ("RemoveSelectionCommand"),
        zek::registerClass<GroupCommandClass>                   ("GroupCommand"),
        zek::registerClass<DestroyObjectSelectionCommandClass>  ("DestroyObjectSelectionCommand"),
        // Widget commands.
        zek::registerClass<ChangeCaptionWidgetCommandClass>     ("ChangeCaptionWidgetCommand"),
        zek::registerClass<FitToDefaultSizeWidgetCommandClass>  ("FitToDefaultSizeWidgetCommand"),
        zek::registerClass<OpenDesignerWidgetCommandClass>      ("OpenDesignerWidgetCommand"),
        zek::registerClass<PopCopyOfWidgetCommandClass>         ("PopCopyOfWidgetCommand"),
        zek::registerClass<CallMethodOnWidgetCommandClass>      ("CallMethodOnWidgetCommand"),
        zek::registerClass<SetDebugBackgroundWidgetCommandClass> ("SetDebugBackgroundWidgetCommand"),
        zek::registerClass<ToggleVisibilityWidgetCommandClass>  ("ToggleVisibilityWidgetCommand"),
        zek::registerClass<WidgetCreateCommandClass>            ("WidgetCreateCommand"),
        zek::registerClass<ValueWidgetCreateCommandClass>       ("ValueWidgetCreateCommand"),
        zek::registerClass<PopOutWidgetCommandClass>            ("PopOutWidgetCommand"),
        zek::registerClass<MakeSplitLayoutFromVectorLayoutWidgetCommandClass> ("MakeSplitLayoutFromVectorLayoutWidgetCommand"),
        zek::registerClass<CloseTabWidgetCommandClass>          ("CloseTabWidgetCommand"),
        // Clipboard commands.
        zek::registerClass<CutOrCopySelectionCommandClass>      ("CutOrCopySelectionCommand"),
        zek::registerClass<CopyObjectCommandClass>              ("CopyObjectCommand"),
        zek::registerClass<PasteIntoObjectCommandClass>         ("PasteIntoObjectCommand"),
        // Drag and drop.
        zek::registerClass<DragAndDropCommandClass>             ("DragAndDropCommand"),
    };

    /** The classes after the base of the drag-and-drop commands, in registration order. */
    const zek::LibraryRegistration registrationsAfterDragAndDrop[] =
    {
        zek::registerClass<MoveOrCloneObjectDndCommandClass>    ("MoveOrCloneObjectDndCommand"),
        // Program update check.
        zek::registerClass<CheckForProgramUpdateCommandClass>   ("CheckForProgramUpdateCommand"),
    };

    // A named function rather than a lambda at the place of use, because the destructor has to
    // pass the same address to remove that the constructor passed to install.
    juce::String commandMenuItemIconPath (zek::Class* cls)   { return getClassMenuItemIconPath (cls); }
    // Fixes the second argument of getClassIconPath at 0, which leaves a function of the class
    // alone to install as the hook.
    juce::String commandClassIconPath (zek::Class* cls)      { return getClassIconPath (cls, 0); }

    /** Whether the clipboard (when there is one) holds a cut whose selection contains object. */
    bool isObjectInClipboardCut (zek::Object& object)
    {
        // Asking about an object must not bring a clipboard into being. Without a clipboard
        // nothing can have been cut, so the answer is false.
        auto* clipboard = ObjectClipboard::getInstanceWithoutCreating();
        // The null test has to come first, as the other two read the clipboard. A copied selection
        // gives false even if it contains the object, because cut is then false.
        return clipboard != nullptr && clipboard->cut.getValue() && clipboard->selection.contains (&object);
    }

    /** The tabs' own commands: closing a tab's widget, and popping it out (a secret command). */
    ObjectCommand* makeCloseTabCommand (Widget& widget)     { return new CloseTabWidgetCommand (&widget); }
    // The pop-out command is wrapped in a SecretCommand, and the wrapper is what the caller
    // receives. Both are made anew at each call and bound to the widget passed in.
    ObjectCommand* makeSecretPopOutCommand (Widget& widget) { return new SecretCommand (new PopOutWidgetCommand (&widget)); }
}

// The order of these steps matters: a drag-and-drop command class belongs in the second table,
// after the registry has joined, and the hooks come once the command classes they may create are
// registered.
FloxCommandLibrary::FloxCommandLibrary()
{
    // The last row of this table is DragAndDropCommand itself, so the base is registered before
    // the registry that looks for its subclasses is added.
    addRegistrations (registrationsUpToDragAndDrop);

    // The drag-and-drop registry collects the classes that inherit from DragAndDropCommand as they
    // are declared.
    if (auto* registry = zek::ClassRegistry::getInstance())
        registry->addSingletons (DragAndDropCommands::takeOwnership());

    // MoveOrCloneObjectDndCommand is declared here, with the drag-and-drop registry already among
    // the singletons, so the registry can take it up as it is declared.
    addRegistrations (registrationsAfterDragAndDrop);
    // From here to the end of the constructor, functions of this library are put into hooks owned
    // by other code. Each install needs its counterpart in the destructor, or the hook would keep
    // pointing at a function of a library that has gone.
    menuItemIconPathOfClass.install (&commandMenuItemIconPath);
    classIconPathOfClass.install (&commandClassIconPath);
    // Lets table rows ask whether their object is waiting to be moved, without the table code
    // having to know the clipboard.
    MainColumnTableRowWidget::isCutObject.install (&isObjectInClipboardCut);
    // The tab buttons get functions that make commands, not the commands themselves, since each
    // command is bound to the widget of one tab.
    TabBarButton::closeTabCommandMaker.install (&makeCloseTabCommand);
    TabBarButton::popOutCommandMaker.install (&makeSecretPopOutCommand);

    // The layouts and tables reach the drag-and-drop commands through the core's drop handler.
    DropHandler::setInstance (DragAndDropCommands::getInstance());
}

// Undoes the constructor. The drop handler has no line of its own here: the destructor of
// DragAndDropCommands clears it if that registry is still the one installed.
FloxCommandLibrary::~FloxCommandLibrary()
{
    // Out of the model first, so that the registry lets go of its commands before it goes.
    undeclare();

    // The hooks are removed in the opposite order to their installation, and before the classes
    // are unregistered, so that no tab button can ask for a command whose class has already been
    // removed.
    TabBarButton::popOutCommandMaker.remove (&makeSecretPopOutCommand);
    TabBarButton::closeTabCommandMaker.remove (&makeCloseTabCommand);
    // After this the rows no longer reach the clipboard through this library.
    MainColumnTableRowWidget::isCutObject.remove (&isObjectInClipboardCut);
    classIconPathOfClass.remove (&commandClassIconPath);
    // The first hook installed is the last one removed; only registrations remain to be undone
    // after it.
    menuItemIconPathOfClass.remove (&commandMenuItemIconPath);

    // In the reverse order of registration.
    removeRegistrations (registrationsAfterDragAndDrop);

    // Both lookups avoid creating anything, so that shutting down does not make a new class
    // registry or drag-and-drop registry just to remove it. This must stay between the two
    // removals, mirroring the place where the constructor adds the registry.
    if (auto* registry = zek::ClassRegistry::getInstanceWithoutCreating())
        registry->removeSingletons (DragAndDropCommands::getInstanceWithoutCreating());

    // Runs from DragAndDropCommand back to ObjectCommand, so a base class is removed after the
    // classes in the table that were registered on top of it.
    removeRegistrations (registrationsUpToDragAndDrop);
}

} // namespace flox
