/*
 * Collects menu entries into nested JUCE popups and maps the chosen item id back to a command. Two
 * stacks drive the filling: fillMenu pushes the menu whose fill is running, and beginSubMenu
 * pushes the popup that receives entries until it is taken off again. Each registered command is
 * held by a counted reference and numbered by its place in one list shared by all nesting levels,
 * so the builder must outlive the choice. The free functions at the end load icons and inspect
 * finished popups.
 */
#include "Flox/Core/ObjectMenuBuilder.h"

#include "Zek/Core/ExecutionContext.h"

namespace flox
{

namespace
{
    bool isSeparatorItem (const juce::PopupMenu::Item& item)
    {
        return item.isSeparator;
    }

    /** The last item of popup, or null. */
    const juce::PopupMenu::Item* lastItemOf (const juce::PopupMenu& popup)
    {
        // The iterator only moves forward, so the whole popup is walked to reach its last item.
        const juce::PopupMenu::Item* last = nullptr;

        for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
            last = &it.getItem();

        return last;
    }

    // Section headers are counted too. The first counted item is stored in single even if more
    // follow, so the caller must check that the result is 1 before relying on it.
    int countNonSeparatorItems (const juce::PopupMenu& popup, const juce::PopupMenu::Item** single)
    {
        int count = 0;

        for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        {
            if (isSeparatorItem (it.getItem()))
                continue;

            if (++count == 1 && single != nullptr)
                *single = &it.getItem();
        }

        return count;
    }

    /** The icon of a sub-menu titled title: iconPath, else the skin's menu image named after it. */
    juce::Image subMenuIcon (const juce::String& title, const juce::String& iconPath)
    {
        if (iconPath.isNotEmpty())
            return loadMenuIcon (iconPath, true);

        // For the title "Button" this tries "MenuItems/Button.png", then
        // "MenuItems/ButtonLibrary.png". With neither in the skin the sub-menu has no icon.
        for (auto* suffix : { ".png", "Library.png" })
        {
            const auto path = "MenuItems/" + title + suffix;

            if (menuSkinImageLoader.callOr ({}, path).isValid())
                return loadMenuIcon (path, true);
        }

        return {};
    }

    /** A command the builder leaves out: one that nobody holds (counted at 0) goes now. */
    void discardCommand (ObjectCommand& command)
    {
        command.addReference();
        command.releaseReference (true);
    }
}

//==============================================================================
ObjectMenuBuilder::ObjectMenuBuilder()
{
    // The root popup sits at the bottom of the stack for the builder's whole life, so there is a
    // popup to add to even before the first beginSubMenu.
    popups.push_back (std::make_unique<juce::PopupMenu>());
}

ObjectMenuBuilder::~ObjectMenuBuilder()
{
    // One release for each registerCommand call; a command registered twice is in the list twice.
    for (auto* command : commands)
        command->releaseReference (true);
}

bool ObjectMenuBuilder::isEntryEnabled (ObjectCommand& command)
{
    // The command's own flag is required in any case. A read-only target then disables the entry
    // unless the command says it works on such targets.
    return command.enabled.getValue() && (command.worksOnReadOnlyTarget() || command.isTargetEditable());
}

void ObjectMenuBuilder::addCommand (ObjectCommand* command, bool separatorBefore, bool secret)
{
    if (command == nullptr)
        return;

    if (command->getParent() == nullptr)
        command->setParent (getFillingMenu());

    // The state is refreshed before the enabled flag, text and tick are read for the entry.
    command->updateState();

    if (separatorBefore)
        addSeparator();

    // Registration comes before the secret check, so a hidden command still uses up an id and is
    // released by the destructor. If the third command is hidden, it holds id 3 and the next one
    // gets 4.
    const auto itemId = registerCommand (*command);
    secret = secret || isSecretCommand.callOr (false, *command);

    if (secret && ! areSecretModifiersDown())
        return;

    const auto enabled = isEntryEnabled (*command);

    // A command may bring its own widget as the entry, but only when a function to insert it is
    // hooked in. Without a widget the ordinary item below is used.
    if (customMenuEntryAdder.get() != nullptr)
    {
        if (auto* entry = command->createMenuItemWidget())
        {
            customMenuEntryAdder.callOr (false, top(), itemId, entry, enabled, nullptr);
            return;
        }
    }

    // JUCE's standard look draws an item's icon in the place of its tick, so a tickable command
    // goes without one.
    const auto icon = command->isTickable() ? juce::Image() : loadMenuIcon (command->getIconPath(), true);
    top().addColouredItem (itemId, command->getMenuItemText(), secret ? secretEntryColour : plainEntryColour,
                           enabled, command->ticked.getValue(), icon);
}

void ObjectMenuBuilder::addMenu (ObjectMenu* menu, bool separatorBefore, bool asSubMenu)
{
    if (menu == nullptr)
        return;

    // The filling menu adopts the added one before it is filled, which keeps it alive after this
    // call. The second test stops a menu from adopting itself, which would be a reference to
    // itself.
    if (auto* filling = getFillingMenu(); filling != nullptr && filling != menu)
        filling->adoptChild (*menu);

    if (separatorBefore)
        addSeparator();

    // Without a sub-menu the entries go straight into the current popup, as if the filling menu
    // had added them.
    if (asSubMenu)
        beginSubMenu();

    fillMenu (*menu);

    if (asSubMenu)
        endSubMenu (menu->getName(), menu->isEnabled(), menu->getIconPath(), nullptr);
}

void ObjectMenuBuilder::addSeparator()
{
    auto* last = lastItemOf (top());

    // Refuses a separator at the start of a popup or straight after another. When two groups each
    // ask for one and the entries between them are left out, only one line remains.
    if (last == nullptr || last->isSeparator)
        return;

    top().addSeparator();
}

void ObjectMenuBuilder::addSectionHeader (const juce::String& text)
{
    top().addSectionHeader (text);
}

void ObjectMenuBuilder::beginSubMenu()
{
    popups.push_back (std::make_unique<juce::PopupMenu>());
}

void ObjectMenuBuilder::endSubMenu (const juce::String& title, bool enabled, const juce::String& iconPath,
                                    ObjectCommand* command)
{
    // The root is never popped: an unbalanced end adds nothing.
    if (popups.size() < 2)
        return;

    // The finished popup leaves the stack first, so that whatever is added below lands in its
    // parent.
    auto subMenu = std::move (popups.back());
    popups.pop_back();

    // A sub-menu with nothing to pick is not shown. Its command, if given, still appears as a
    // plain entry.
    if (! hasActiveEntry (*subMenu))
    {
        if (command != nullptr)
            addCommand (command, false, false);

        return;
    }

    if (command != nullptr)
    {
        addCommandWithSubMenu (command, *subMenu);
        return;
    }

    // The last argument is the item's id: 0 makes the entry open its sub-menu without being a
    // choice itself.
    top().addSubMenu (title, *subMenu, enabled, subMenuIcon (title, iconPath), false, 0);
}

void ObjectMenuBuilder::addCommandWithSubMenu (ObjectCommand* command, const juce::PopupMenu& subMenu)
{
    if (command == nullptr)
        return;

    const auto secret = isSecretCommand.callOr (false, *command);

    // Unlike in addCommand, the check comes before registration, so nothing else would release a
    // command dropped here.
    if (secret && ! areSecretModifiersDown())
    {
        discardCommand (*command);
        return;
    }

    juce::PopupMenu::Item item (command->getMenuItemText());
    // A non-zero id on an item that also has a sub-menu lets the user pick the item itself as well
    // as open it.
    item.itemID = registerCommand (*command);
    item.colour = secret ? secretEntryColour : plainEntryColour;
    item.isEnabled = isEntryEnabled (*command);
    item.isTicked = command->ticked.getValue();

    if (auto icon = loadMenuIcon (command->getIconPath(), true); icon.isValid())
    {
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (icon);
        item.image = std::move (drawable);
    }

    // The item owns its sub-menu while the parameter belongs to the caller, hence the copy. With
    // no active entry inside, the item is a plain command.
    if (hasActiveEntry (subMenu))
        item.subMenu = std::make_unique<juce::PopupMenu> (subMenu);

    top().addItem (std::move (item));
}

void ObjectMenuBuilder::addCommandWithAuxiliaryMenu (ObjectCommand* command, ObjectMenu* menu)
{
    if (command == nullptr)
        return;

    if (isSecretCommand.callOr (false, *command) && ! areSecretModifiersDown())
    {
        discardCommand (*command);
        return;
    }

    if (menu == nullptr)
    {
        addCommand (command, false, false);
        return;
    }

    if (auto* filling = getFillingMenu(); filling != nullptr && filling != menu)
        filling->adoptChild (*menu);

    // The menu is filled into a popup of its own, taken off the stack without being attached to
    // the parent. Its entries reach the user only through the custom entry made below.
    beginSubMenu();
    fillMenu (*menu);
    auto subMenu = std::move (popups.back());
    popups.pop_back();

    if (hasActiveEntry (*subMenu) && customMenuEntryAdder.get() != nullptr && auxiliaryMenuEntryMaker.get() != nullptr)
    {
        if (command->getParent() == nullptr)
            command->setParent (getFillingMenu());

        command->updateState();
        const auto itemId = registerCommand (*command);

        if (auto* entry = auxiliaryMenuEntryMaker.callOr (nullptr, command, menu))
        {
            // The sub-menu is destroyed when this method returns, so the hook has to take what it
            // needs from the pointer during the call.
            customMenuEntryAdder.callOr (false, top(), itemId, entry, isEntryEnabled (*command), subMenu.get());
            return;
        }
    }

    // Reached when the auxiliary menu has nothing to pick, a hook is absent or no widget was made.
    // In the last case the command is registered a second time, with a second reference to match.
    addCommand (command, false, false);
}

void ObjectMenuBuilder::addCommandByClassName (const juce::String& className, zek::Object* target, bool separatorBefore)
{
    auto* cls = zek::findClass (className);

    // An unknown or abstract class adds nothing, not even the separator.
    if (cls == nullptr || cls->isAbstract())
        return;

    auto* created = cls->createObject();
    auto* command = dynamic_cast<ObjectCommand*> (created);

    if (command == nullptr)
    {
        if (created != nullptr)
            created->destroy();

        return;
    }

    command->setTarget (target, true);
    addCommand (command, separatorBefore, false);
}

void ObjectMenuBuilder::addMenuByClassName (const juce::String& className, zek::Object* target, bool separatorBefore,
                                            bool asSubMenu)
{
    auto* cls = zek::findClass (className);

    if (cls == nullptr || cls->isAbstract())
        return;

    auto* created = cls->createObject();
    auto* menu = dynamic_cast<ObjectMenu*> (created);

    if (menu == nullptr)
    {
        if (created != nullptr)
            created->destroy();

        return;
    }

    menu->setTarget (target, true);

    // Without a filling menu to adopt it, the builder's caller would never see it: hold it here.
    if (getFillingMenu() == nullptr)
    {
        menu->addReference();
        addMenu (menu, separatorBefore, asSubMenu);
        menu->releaseReference (true);
        return;
    }

    // Here addMenu lets the filling menu adopt the new one, so no extra reference is needed.
    addMenu (menu, separatorBefore, asSubMenu);
}

void ObjectMenuBuilder::addApplicationCommand (int commandId, bool separatorBefore)
{
    auto* manager = menuApplicationCommandManager.callOr (nullptr);

    // The id is checked before the separator is added, so an unknown command leaves no stray line.
    if (manager == nullptr || manager->getCommandForID (commandId) == nullptr)
        return;

    if (separatorBefore)
        addSeparator();

    // JUCE uses the command id as the item id. Ids below firstApplicationCommandId would be taken
    // by handleResult for positions in the builder's own list.
    top().addCommandItem (manager, commandId);
}

int ObjectMenuBuilder::registerCommand (ObjectCommand& command)
{
    // The filling menu becomes the parent even if the command came with another one.
    command.setParent (getFillingMenu());
    command.addReference();
    commands.push_back (&command);
    // The size after the push is the id, so the first command gets 1. JUCE keeps 0 for a dismissed
    // menu.
    return (int) commands.size();
}

void ObjectMenuBuilder::fillMenu (ObjectMenu& menu)
{
    // Only a menu without a parent is given one; the outermost menu, with none filling around it,
    // is left alone.
    if (menu.getParent() == nullptr && getFillingMenu() != nullptr && getFillingMenu() != &menu)
        menu.setParent (getFillingMenu());

    // The menu is on the stack just while its fill runs, so nested fills give their commands the
    // innermost menu as parent.
    menus.push_back (&menu);
    menu.fill (*this);
    menus.pop_back();
}

//==============================================================================
ObjectCommand* ObjectMenuBuilder::getCommand (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, getNumCommands()) ? commands[(size_t) index] : nullptr;
}

void ObjectMenuBuilder::runCommand (int itemId)
{
    // Ids start at 1 and the list at 0: id 3 runs commands[2]. An id outside the list runs
    // nothing.
    if (auto* command = getCommand (itemId - 1))
        command->executeInDefaultContext();
}

bool ObjectMenuBuilder::handleResult (int itemId)
{
    if (itemId == 0)
        return false;

    // Higher ids belong to application commands, which JUCE invokes through the manager stored in
    // the item. They still count as a choice, so the result is true.
    if (itemId < firstApplicationCommandId)
        runCommand (itemId);

    return true;
}

bool ObjectMenuBuilder::isEmpty() const noexcept
{
    return getRootPopup().getNumItems() == 0;
}

//==============================================================================
juce::Image loadMenuIcon (const juce::String& path, bool skipObjectIcon)
{
    if (path.isEmpty() || (skipObjectIcon && path == "Class/Object.png"))
        return {};

    const auto image = menuSkinImageLoader.callOr ({}, path);

    if (! image.isValid())
        return {};

    // Cuts out the middle 10 by 10 pixels. A 24 by 16 image is cut at (7, 3). For an 8 by 8 image
    // the offsets are held at 0 and the intersection keeps the full 8 by 8.
    const juce::Rectangle<int> centre (juce::jmax (0, image.getWidth() - 10) / 2,
                                       juce::jmax (0, image.getHeight() - 10) / 2, 10, 10);
    return image.getClippedImage (centre.getIntersection (image.getBounds()));
}

int getSingleItemResult (const juce::PopupMenu& popup)
{
    const juce::PopupMenu::Item* single = nullptr;

    // 0 doubles as "no single entry", which works because registered commands start at 1. A
    // section header next to one command makes two items and so gives 0.
    if (countNonSeparatorItems (popup, &single) != 1)
        return 0;

    // Follows a chain of lone sub-menus: one that holds a single command yields that command's id,
    // one that holds two yields 0.
    if (single->subMenu != nullptr)
        return getSingleItemResult (*single->subMenu);

    return single->itemID;
}

bool hasActiveEntry (const juce::PopupMenu& popup)
{
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
    {
        auto& item = it.getItem();

        if (item.isSeparator || item.isSectionHeader || ! item.isEnabled)
            continue;

        // An enabled sub-menu counts only if something inside it can be picked, at whatever depth;
        // one filled with disabled entries does not.
        if (item.subMenu == nullptr || hasActiveEntry (*item.subMenu))
            return true;
    }

    return false;
}

} // namespace flox
