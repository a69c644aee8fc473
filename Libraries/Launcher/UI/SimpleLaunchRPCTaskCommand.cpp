/*
 * Turns a remote call class into a task on the selected clients. The method execute checks its
 * inputs, asks the operator where a confirmation is wanted, and only then creates the call, so a
 * refusal leaves no object to dispose of. The call then goes to startTask under the command's
 * name.
 */
#include "Launcher/UI/SimpleLaunchRPCTaskCommand.h"

#include "Zek/Core/ExecutionContext.h"

namespace launcher
{

SimpleLaunchRPCTaskCommand::SimpleLaunchRPCTaskCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList,
                                                        const juce::String& commandName, zek::Class* callClass, int confirmationFlag)
    : LauncherClientsCommand (clients, taskList, commandName), remoteCallClass (callClass), needsConfirmation (confirmationFlag)
{
}

juce::String SimpleLaunchRPCTaskCommand::getConfirmationQuestion() const
{
    juce::String question ("Are you really sure you want to launch non cancelable command \"" + name.get()
                             + "\" on following machine(s):\n");

    // Selected objects that are not a LauncherClient get no line, so the list can be shorter than
    // the selection.
    for (auto* client : targetClients.getObjects())
        if (auto* launcherClient = dynamic_cast<LauncherClient*> (client))
            question << launcherClient->identifier.get() << "\n";

    return question;
}

void SimpleLaunchRPCTaskCommand::execute (zek::ExecutionContext& context)
{
    if (getTaskListToFill() == nullptr || remoteCallClass == nullptr)
        return;

    if (needsConfirmation != 0 && ! context.askQuestion (getConfirmationQuestion(), "Yes", "No", true))
        return;

    auto* made = remoteCallClass->createObject();
    auto* call = dynamic_cast<zek::RemoteCall*> (made);

    // Either nothing was created or the object has another type; the latter is still held here and
    // has to be destroyed before leaving.
    if (call == nullptr)
    {
        if (made != nullptr)
            made->destroy();

        return;
    }

    startTask (call, name.get());
}

} // namespace launcher
