#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Zek/Core/Hook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace flox
{

class MenuCustomWidget;

//==============================================================================
/**
    Fills the JUCE popup of one showing of a menu: a stack of popups being filled (the root first,
    then the sub-menus still open), a stack of the menus filling them (innermost last) and every
    command added so far. A command's item identifier is its position + 1 (1 to 4095); identifiers
    of 4096 and above belong to the application commands, which the popup runs itself.

    Menus say what to add (fill); the builder decides ids, icons, colours, enabled and ticked states:
    - an entry is captioned with the command's menu text, dimmed unless the command is enabled and
      its target editable (or the command works on a read-only target), ticked as the command is,
      and shows the central 10 x 10 pixels of the command's icon (none for a tickable command);
    - a secret entry (asked for, or a secret command) is added only while Ctrl and Alt are held,
      drawn in secretEntryColour; the others in plainEntryColour;
    - a sub-menu without an active entry is dropped (or reduced to its command);
    - a separator never starts a popup nor follows another.

    The builder holds a reference on every command until it goes. Message thread only.
*/
class ObjectMenuBuilder
{
public:
    ObjectMenuBuilder();
    ~ObjectMenuBuilder();

    ObjectMenuBuilder (const ObjectMenuBuilder&) = delete;
    ObjectMenuBuilder& operator= (const ObjectMenuBuilder&) = delete;

    /** The first item identifier that is not a command of the builder. */
    static constexpr int firstApplicationCommandId = 4096;

    //==============================================================================
    /** One command entry; a secret one only while Ctrl and Alt are held (its id is used anyway).
        Takes a reference on command (a count-0 command goes with the builder). Null does nothing. */
    void addCommand (ObjectCommand* command, bool separatorBefore = false, bool secret = false);
    /** The entries of menu, inline or as a sub-menu titled with its name (dropped when nothing in it
        is active); the innermost filling menu adopts menu. Null does nothing. */
    void addMenu (ObjectMenu* menu, bool separatorBefore = false, bool asSubMenu = false);
    /** A separator; none in an empty popup or after another separator. */
    void addSeparator();
    /** A title line that cannot be chosen. */
    void addSectionHeader (const juce::String& text);

    /** Starts a sub-menu: the entries added until endSubMenu go into it. */
    void beginSubMenu();
    /** Ends the sub-menu begun last and adds it to the popup below as titled, with its icon (iconPath,
        else the skin's "MenuItems/<title>.png", else "MenuItems/<title>Library.png"). With command,
        the entry is the command's, opening the sub-menu. A sub-menu without an active entry is
        dropped, or reduced to the plain entry of command. */
    void endSubMenu (const juce::String& title, bool enabled, const juce::String& iconPath, ObjectCommand* command);
    /** The entry of command, opening subMenu when that holds an active entry. */
    void addCommandWithSubMenu (ObjectCommand* command, const juce::PopupMenu& subMenu);
    /** The row of command with a button that opens menu (a live entry); the plain entry of command
        when menu offers nothing active. */
    void addCommandWithAuxiliaryMenu (ObjectCommand* command, ObjectMenu* menu);
    /** A command of the class named className aimed at target; nothing when no such class exists, it
        is abstract or it is no command. */
    void addCommandByClassName (const juce::String& className, zek::Object* target, bool separatorBefore = false);
    /** A menu of the class named className aimed at target, added by addMenu; nothing when no such
        class exists, it is abstract or it is no menu. */
    void addMenuByClassName (const juce::String& className, zek::Object* target, bool separatorBefore = false,
                             bool asSubMenu = false);
    /** The entry of the UI service's application command commandId (its short name, enabled and
        ticked states); nothing without a command manager that knows it. */
    void addApplicationCommand (int commandId, bool separatorBefore = false);

    /** Gives command its item identifier (returned): parents it to the innermost filling menu (to
        none when no menu is filling) and takes a reference on it. */
    int registerCommand (ObjectCommand& command);
    /** Runs menu's fill with this builder (the only way a fill runs); a menu without a parent is
        parented to the innermost filling menu. */
    void fillMenu (ObjectMenu& menu);

    //==============================================================================
    /** Runs the command of itemId in the default execution context (nothing for an unknown id). */
    void runCommand (int itemId);
    /** What a popup's result means: 0 (dismissed) false; a command's id runs it, true; an application
        command's id true (the popup ran it). */
    bool handleResult (int itemId);

    //==============================================================================
    /** The root popup as filled so far. */
    const juce::PopupMenu& getRootPopup() const noexcept    { return *popups.front(); }
    /** Replaces the root popup (ObjectMenu hoists a lone sub-menu this way). */
    void setRootPopup (const juce::PopupMenu& popup)        { *popups.front() = popup; }
    /** True when the root popup holds no entry. */
    bool isEmpty() const noexcept;
    /** The commands added, in the order of their ids. */
    int getNumCommands() const noexcept                     { return (int) commands.size(); }
    ObjectCommand* getCommand (int index) const noexcept;
    /** The innermost filling menu, or null. */
    ObjectMenu* getFillingMenu() const noexcept             { return menus.empty() ? nullptr : menus.back(); }

private:
    juce::PopupMenu& top()                                  { return *popups.back(); }
    bool isEntryEnabled (ObjectCommand& command);

    std::vector<std::unique_ptr<juce::PopupMenu>> popups;
    std::vector<ObjectMenu*> menus;
    std::vector<ObjectCommand*> commands;
};

//==============================================================================
/** The text colours of plain and secret menu entries. */
inline const juce::Colour plainEntryColour { 0xffffffff };
inline const juce::Colour secretEntryColour { 0xffffa500 };

/** The icon of a menu entry: the central 10 x 10 pixels of the skin image at path (clipped to the
    image); none for an empty path, a missing image, or with skipObjectIcon "Class/Object.png" (the
    icon every class would otherwise fall back to). */
juce::Image loadMenuIcon (const juce::String& path, bool skipObjectIcon);

/** 0 unless popup holds exactly one entry (separators not counted); then that entry's id, or the
    result for its sub-menu when it has one. */
int getSingleItemResult (const juce::PopupMenu& popup);

/** Whether popup holds an entry that can be chosen: an enabled one, a sub-menu entry counting only
    when its sub-menu holds one. */
bool hasActiveEntry (const juce::PopupMenu& popup);

//==============================================================================
/** What the builder takes from later modules; the menu library installs them. */

/** Whether command is a secret command (offered only while Ctrl and Alt are held, in orange).
    Without it no command is secret but the ones added as secret. */
inline zek::Hook<bool (ObjectCommand& command)> isSecretCommand;

/** The skin image at path (invalid when missing). Without it entries show no icons. */
inline zek::Hook<juce::Image (const juce::String& path)> menuSkinImageLoader;

/** Appends entry (a live entry made by a command, counted at 0 or more) to popup as item itemId,
    enabled or not, with subMenu (may be null) when the entry opens it on hover; true when added. The
    popup's entry keeps it. Without it commands' live entries are not asked for. */
inline zek::Hook<bool (juce::PopupMenu& popup, int itemId, MenuCustomWidget* entry, bool enabled,
                       const juce::PopupMenu* subMenu)> customMenuEntryAdder;

/** Makes the live entry of command with a button opening menu (the menu goes into the entry).
    Without it such commands show as plain entries. */
inline zek::Hook<MenuCustomWidget* (ObjectCommand* command, ObjectMenu* menu)> auxiliaryMenuEntryMaker;

/** Makes a live entry that shows content (a widget counted at 0, which the entry then owns), itself
    counted at 0; commands build their entries with it. Without it no entry is made and the caller
    keeps content. */
inline zek::Hook<MenuCustomWidget* (Widget* content)> menuCustomWidgetMaker;

/** The current UI service's application-command manager, or null. The application library
    installs it; without it application commands add no entry. */
inline zek::Hook<juce::ApplicationCommandManager* ()> menuApplicationCommandManager;

} // namespace flox
