#pragma once

#include "Launcher/UI/LauncherClientsCommand.h"

namespace launcher
{

//==============================================================================
/**
    Runs one of the launchers' custom commands, by its name, on the selected machines, without
    asking: the task "Launch custom command" sends a StartCustomCommandRemoteCall. Its name is
    "Launch custom command " followed by the command's name in double quotes.
*/
class LaunchCustomCommand : public LauncherClientsCommand
{
public:
    LaunchCustomCommand() = default;
    LaunchCustomCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList,
                         const juce::String& commandName);

    juce::String customCommandName;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "LaunchCustomCommand": base "Command(OwnedVector(Task))", no variables of its own. */
class LaunchCustomCommandClass : public zek::CppClassOf<LaunchCustomCommand, LaunchCustomCommandClass>
{
public:
    LaunchCustomCommandClass() : CppClassOf ({ "Command(OwnedVector(Task))" }) {}
};

} // namespace launcher
