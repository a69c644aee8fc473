#pragma once

#include "Flox/Core/DropHandler.h"

#include <juce_core/juce_core.h>

namespace flox
{

//==============================================================================
/**
    The list of drag-and-drop command classes (by class name, in order), and the drop handler built
    on it: a drop can be made when a command of one of the listed classes accepts it. The command
    library lists its own commands and installs the list as the drop handler while it exists.

    Message thread only.
*/
class DragAndDropCommands : public DropHandler
{
public:
    /** The one list. */
    static DragAndDropCommands& getInstance();

    /** Appends a command class name (once). */
    void addCommandClass (const juce::String& className);
    /** Takes a command class name out of the list. */
    void removeCommandClass (const juce::String& className);
    const juce::StringArray& getCommandClassNames() const noexcept  { return classNames; }

    /** True when a command of the list accepts the drop. */
    bool canDrop (zek::ObjectSelection& objects, int kind, zek::Object& target, zek::Object* neighbour, Widget* context);

    bool canDrop (const DropRequest& request) override;
    /** Runs the one command that accepts the drop; with several, the user picks one in a popup menu at
        the mouse, and the chosen one runs when it still accepts the drop (true: the menu is shown). */
    bool performDrop (const DropRequest& request) override;

private:
    DragAndDropCommands() = default;

    juce::StringArray classNames;
};

} // namespace flox
