/*
 * Ties the menus into the rest of the program. Construction registers the classes, then installs
 * functions into hooks declared elsewhere; destruction undoes all of it in reverse order. Through
 * these hooks, code outside the menu module can get menu entries, member menus and commands
 * without naming their concrete types. The functions in the unnamed namespace are what the hooks
 * call, and each is removed by the same address it was installed with, so a new hook needs a line
 * in both the constructor and the destructor.
 */
#include "Flox/Menu/FloxMenuLibrary.h"

#include "Flox/Command/DestroyObjectSelectionCommand.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/TargetedClassGenerator.h"
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"
#include "Flox/Menu/CreateFromVariableTemplatesObjectMenu.h"
#include "Flox/Menu/CreateObjectMenu.h"
#include "Flox/Menu/CreateValueWidgetMenu.h"
#include "Flox/Menu/CreateWidgetMenu.h"
#include "Flox/Menu/MenuCustomWidget.h"
#include "Flox/Menu/ObjectOwnedVectorMemberMenu.h"
#include "Flox/Menu/ObjectOwnedVectorMenu.h"
#include "Flox/Menu/ObjectSelectionMemberMenu.h"
#include "Flox/Menu/ObjectSelectionMenu.h"
#include "Flox/Menu/SetPresetsObjectMenu.h"
#include "Flox/Menu/Toolbar.h"
#include "Flox/Menu/VectorLayoutMenu.h"
#include "Flox/Menu/WidgetMenu.h"
#include "Flox/Table/ObjectOwnedVectorTableRow.h"
#include "Flox/Table/ObjectSelectionTableRow.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/ValueWidget/CommandWithAuxialiaryMenuWidget.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

// The typed menu bases the library's own menus build on.
template class Menu<Widget>;
template class Menu<zek::ObjectOwnedVector>;
template class Menu<zek::ObjectSelection>;
template class Menu<zek::ObjectWeakPointer>;

namespace
{
    /** In registration order; removal walks it backwards. The menu base lives in the core, where the
        widgets that open menus can reach it. The toolbar is no menu: it comes after them, so that
        the menus keep the order (and the library tree the class order) they have without it. */
    const zek::LibraryRegistration menuRegistrations[] =
    {
        zek::registerClass<ObjectMenuClass>                            ("ObjectMenu"),
        zek::registerGenerator<MenuClassGenerator>                      ("Menu"),
        zek::registerClass<SetPresetsObjectMenuClass>                   ("SetPresetsObjectMenu"),
        zek::registerClass<MenuCustomWidgetClass>                       ("MenuCustomWidget"),
        zek::registerClass<ObjectOwnedVectorMemberMenuClass>            ("ObjectOwnedVectorMemberMenu"),
        zek::registerClass<CreateObjectMenuClass>                       ("CreateObjectMenu"),
        zek::registerClass<CreateFromPresetsObjectMenuClass>            ("CreateFromPresetsObjectMenu"),
        zek::registerClass<CreateFromVariableTemplatesObjectMenuClass>  ("CreateFromVariableTemplatesObjectMenu"),
        zek::registerClass<ObjectOwnedVectorMenuClass>                  ("ObjectOwnedVectorMenu"),
        zek::registerClass<ObjectSelectionMenuClass>                    ("ObjectSelectionMenu"),
        zek::registerClass<ObjectSelectionMemberMenuClass>              ("ObjectSelectionMemberMenu"),
        zek::registerClass<CreateValueWidgetMenuClass>                  ("CreateValueWidgetMenu"),
        zek::registerClass<CreateWidgetMenuClass>                       ("CreateWidgetMenu"),
        zek::registerClass<WidgetMenuClass>                             ("WidgetMenu"),
        zek::registerClass<VectorLayoutMenuClass>                       ("VectorLayoutMenu"),
        zek::registerClass<ToolbarClass>                                ("Toolbar"),
    };
}

namespace
{
    // What the popup builder (in the core) takes from this module and the ones before it.

    bool isSecretMenuCommand (ObjectCommand& command)
    {
        // Either test is enough: the cast finds commands that derive from SecretCommand in C++,
        // the second those whose meta-class inherits from the secret one. A command without a
        // class is judged by the cast alone.
        auto* cls = command.getClass();
        return dynamic_cast<SecretCommand*> (&command) != nullptr
                || (cls != nullptr && cls->inheritsFrom (SecretCommandClass::getInstance()));
    }

    juce::Image loadMenuSkinImage (const juce::String& path)
    {
        return loadSkinImage (path);
    }

    bool addLiveMenuEntry (juce::PopupMenu& popup, int itemId, MenuCustomWidget* entry, bool enabled,
                           const juce::PopupMenu* subMenu)
    {
        // Without an entry the popup is left untouched, and false tells the caller so.
        if (entry == nullptr)
            return false;

        // The state is set twice, here on the component and further down on the popup's item,
        // because the toolkit's addCustomItem takes no enabled flag.
        entry->setEnabled (enabled);
        // The sub-menu is copied because addToMenu takes ownership of what it gets, while subMenu
        // stays the caller's. An entry that does not open its sub-menu on hover lets the copy go
        // unused.
        MenuCustomWidget::addToMenu (popup, itemId, *entry,
                                     subMenu != nullptr ? std::make_unique<const juce::PopupMenu> (*subMenu) : nullptr);

        // The entry just added is the popup's last.
        juce::PopupMenu::Item* added = nullptr;

        // The iterator stays on the popup's own level by default. With items A and B already
        // there, added passes over both and ends on the new one, never on an item inside its
        // sub-menu.
        for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
            added = &it.getItem();

        if (added != nullptr)
            added->isEnabled = enabled;

        return true;
    }

    MenuCustomWidget* makeAuxiliaryMenuEntry (ObjectCommand* command, ObjectMenu* menu)
    {
        // An entry built by this constructor has showSubMenu off, so addToMenu hands the popup no
        // sub-menu for it; the menu is given to the content widget instead.
        return new MenuCustomWidget (new CommandWithAuxialiaryMenuWidget (command, menu));
    }

    MenuCustomWidget* makeMenuCustomWidget (Widget* content)
    {
        return new MenuCustomWidget (content);
    }

    // What the rows of containers (in the table module) take from this module and the command module.

    ObjectMenu* makeVectorMemberMenu (zek::Object* member)
    {
        // Nothing here keeps the pointer: the new menu is left to whoever called the hook, as are
        // the objects made by the other makers.
        return new ObjectOwnedVectorMemberMenu (member);
    }

    ObjectMenu* makeSelectionMemberMenu (zek::ObjectWeakPointer* member)
    {
        return new ObjectSelectionMemberMenu (member);
    }

    ObjectCommand* makeDestroySelectionCommand (zek::ObjectSelection* objects)
    {
        return new DestroyObjectSelectionCommand (objects);
    }
}

FloxMenuLibrary::FloxMenuLibrary()
{
    // Classes come before hooks, so the menu classes that a hook creates are already registered
    // when it can first be called.
    addRegistrations (menuRegistrations);
    isSecretCommand.install (&isSecretMenuCommand);
    menuSkinImageLoader.install (&loadMenuSkinImage);
    customMenuEntryAdder.install (&addLiveMenuEntry);
    auxiliaryMenuEntryMaker.install (&makeAuxiliaryMenuEntry);
    menuCustomWidgetMaker.install (&makeMenuCustomWidget);
    ObjectOwnedVectorTableRow::memberMenuMaker.install (&makeVectorMemberMenu);
    ObjectOwnedVectorTableRow::destroySelectionCommandMaker.install (&makeDestroySelectionCommand);
    ObjectSelectionTableRow::memberMenuMaker.install (&makeSelectionMemberMenu);
    // A lambda rather than the address of chooseWidgetFor, since a default argument is not carried
    // by a function pointer; this way show keeps its default.
    setDroppedObjectWidgetChooser ([] (zek::Object& object) { return CreateValueWidgetMenu::chooseWidgetFor (object); });
}

FloxMenuLibrary::~FloxMenuLibrary()
{
    // First to go because it was set last. An empty function clears it, as the constructor's
    // lambda has no name that could be passed here.
    setDroppedObjectWidgetChooser ({});
    ObjectSelectionTableRow::memberMenuMaker.remove (&makeSelectionMemberMenu);
    ObjectOwnedVectorTableRow::destroySelectionCommandMaker.remove (&makeDestroySelectionCommand);
    ObjectOwnedVectorTableRow::memberMenuMaker.remove (&makeVectorMemberMenu);
    menuCustomWidgetMaker.remove (&makeMenuCustomWidget);
    auxiliaryMenuEntryMaker.remove (&makeAuxiliaryMenuEntry);
    customMenuEntryAdder.remove (&addLiveMenuEntry);
    menuSkinImageLoader.remove (&loadMenuSkinImage);
    isSecretCommand.remove (&isSecretMenuCommand);
    // The classes go last, after the hooks that create objects of them have been taken out.
    removeRegistrations (menuRegistrations);
}

} // namespace flox
