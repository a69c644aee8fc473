#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Core/Hook.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace flox
{

//==============================================================================
/**
    Publishes commands of the user interface to JUCE's application-command manager, so that they get
    menu entries and key presses there: the command in slot i of its table answers the JUCE command
    identifier firstCommandId + i. The target owns its commands; a slot may be empty. The object set
    with setTarget (held through a weak pointer) becomes the parent of every registered command.

    Message thread only.
*/
class ApplicationCommandTarget : public juce::ApplicationCommandTarget
{
public:
    /** The first JUCE command identifier of the library's commands. */
    static constexpr juce::CommandID firstCommandId = 4096;

    ApplicationCommandTarget();
    /** Deletes every registered command. */
    ~ApplicationCommandTarget() override;

    /** Stores command (taken over; null empties the slot) under identifier, growing the table with
        empty slots; an identifier below firstCommandId is refused and the command deleted. The
        target object, when there is one, becomes the command's parent. */
    void addCommand (juce::CommandID identifier, ObjectCommand* command);
    /** The command of identifier, or null (below firstCommandId, past the table, or an empty slot). */
    ObjectCommand* getCommand (juce::CommandID identifier) const;

    /** Points the weak pointer at object (may be null) and makes it the parent of every command. */
    void setTarget (zek::Object* object);
    /** The object set with setTarget, or null once it is gone. */
    zek::Object* getTarget();

    //==============================================================================
    /** The first parent component that is a command target (when this target is a component); else
        the UI service's main window when it is a command target other than this one; else null. */
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    /** firstCommandId plus the index of every occupied slot, in order. */
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    /** For a registered command: updateState, then its caption as short name, its summary as
        description, its category, the disabled and ticked flags, and its default key press when it
        has one. Nothing for another identifier. */
    void getCommandInfo (juce::CommandID identifier, juce::ApplicationCommandInfo& result) override;
    /** Runs a registered command in the default execution context and answers true; false for
        another identifier. */
    bool perform (const InvocationInfo& info) override;

    /** The command target of the current UI service's main window (null when none); the application
        library installs it. */
    static inline zek::Hook<juce::ApplicationCommandTarget*()> mainWindowCommandTarget;

private:
    struct Release
    {
        void operator() (ObjectCommand* command) const;
    };

    zek::ObjectWeakPointer target;
    std::vector<std::unique_ptr<ObjectCommand, Release>> commands;
};

} // namespace flox
