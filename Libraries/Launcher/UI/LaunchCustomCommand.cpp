/*
 * Makes a call that carries only a custom command's name and hands it to the base class to run as
 * a task on the selected clients.
 */
#include "Launcher/UI/LaunchCustomCommand.h"

#include "Launcher/LauncherRemoteCalls.h"

namespace launcher
{

LaunchCustomCommand::LaunchCustomCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList,
                                          const juce::String& commandName)
    : LauncherClientsCommand (clients, taskList, "Launch custom command \"" + commandName + "\""),
      customCommandName (commandName)
{
}

void LaunchCustomCommand::execute (zek::ExecutionContext&)
{
    if (getTaskListToFill() == nullptr)
        return;

    auto* call = new StartCustomCommandRemoteCall();
    // Set before startTask, because the task sends this same object to every client.
    call->commandName.setValue (customCommandName, zek::Notify::no);
    startTask (call, "Launch custom command");
}

} // namespace launcher
