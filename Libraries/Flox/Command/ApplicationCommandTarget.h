#pragma once

#include "Flox/Core/ObjectCommand.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace flox
{

//==============================================================================
/**
    Publishes commands of the user interface to JUCE's application-command manager: the command in
    slot i of its table answers the JUCE command identifier firstCommandId + i. The target owns its
    commands; a slot may be empty.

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
        empty slots; an identifier below firstCommandId is refused and the command deleted. */
    void addCommand (juce::CommandID identifier, ObjectCommand* command);
    /** The command of identifier, or null (below firstCommandId, past the table, or an empty slot). */
    ObjectCommand* getCommand (juce::CommandID identifier) const;

    //==============================================================================
    juce::ApplicationCommandTarget* getNextCommandTarget() override     { return nullptr; }
    /** firstCommandId plus the index of every occupied slot, in order. */
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    /** For a registered command: refresh, then its class's friendly name as short name, and the
        disabled and ticked flags from its variables. Nothing for another identifier. */
    void getCommandInfo (juce::CommandID identifier, juce::ApplicationCommandInfo& result) override;
    /** Registered commands are not run through JUCE: false. */
    bool perform (const InvocationInfo& info) override;

private:
    struct Release
    {
        void operator() (ObjectCommand* command) const;
    };

    std::vector<std::unique_ptr<ObjectCommand, Release>> commands;
};

} // namespace flox
