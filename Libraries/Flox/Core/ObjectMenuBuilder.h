#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace flox
{

//==============================================================================
/**
    Collects the entries of a popup menu (commands, separators, other menus inline or as titled
    sub-menus) and turns them into a JUCE popup menu whose items run the commands. The builder holds
    a reference on every command it was given until it goes.

    A hidden command is offered only while Ctrl and Alt are both held down (areSecretModifiersDown).
    An item shows its command's caption (the class attribute "shortDescription", else the class's
    friendly name), is dimmed while the command cannot run, and is ticked when the command has a
    ticked state and is ticked.

    Message thread only.
*/
class ObjectMenuBuilder
{
public:
    ObjectMenuBuilder();
    ~ObjectMenuBuilder();

    /** Appends command after a separator when asked; a hidden command only while the reveal keys
        are held. The builder takes a reference on it: a count-0 command goes with the builder, or at
        once when it is hidden. Null does nothing. */
    void addCommand (ObjectCommand* command, bool separatorBefore = false, bool hidden = false);
    /** Appends the entries of menu: inline, or as a sub-menu titled with the menu's name; after a
        separator when asked. Null does nothing. */
    void addMenu (ObjectMenu* menu, bool inlined, bool separatorBefore = false);
    /** Appends a separator (none at the very start, and never two in a row). */
    void addSeparator();

    /** True when nothing is offered (hidden commands left out count as nothing). */
    bool isEmpty() const noexcept;
    /** The commands offered, sub-menus' included, in order. */
    int getNumCommands() const noexcept;
    ObjectCommand* getCommand (int index) const noexcept;

    /** The JUCE menu of the entries: item identifier i + 1 runs command i. */
    juce::PopupMenu createPopupMenu() const;
    /** Runs the command of an item identifier when it can run; false for 0 (no choice) or an unknown one. */
    bool runChosenItem (int itemIdentifier);

private:
    struct Entry;
    struct Shared;

    ObjectMenuBuilder (std::shared_ptr<Shared> commands);
    juce::PopupMenu buildMenu (const std::vector<Entry>& list) const;

    std::shared_ptr<Shared> shared;
    std::vector<Entry> entries;
};

} // namespace flox
