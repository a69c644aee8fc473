#include "Launcher/UI/LauncherClientsCommand.h"

#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"

namespace launcher
{

LauncherClientsCommand::LauncherClientsCommand()
{
    targetClients.setParent (this);
}

LauncherClientsCommand::LauncherClientsCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList,
                                                const juce::String& commandName)
    : Command (taskList, commandName)
{
    targetClients.setParent (this);

    for (auto* client : clients.getObjects())
        if (auto* launcherClient = dynamic_cast<LauncherClient*> (client))
            targetClients.add (launcherClient, false);
}

LauncherClientsCommand::~LauncherClientsCommand()
{
    targetClients.clear (false);
}

zek::OwnedVector<zek::Task>* LauncherClientsCommand::getTaskListToFill()
{
    auto* tasks = getTypedTarget();
    return tasks != nullptr && ! targetClients.isEmpty() ? tasks : nullptr;
}

std::vector<ProgramLauncher*> LauncherClientsCommand::getMirroredLaunchers() const
{
    std::vector<ProgramLauncher*> launchers;

    for (auto* client : targetClients.getObjects())
        if (auto* launcherClient = dynamic_cast<LauncherClient*> (client))
            if (auto* launcher = launcherClient->getProgramLauncher())
                launchers.push_back (launcher);

    return launchers;
}

CallRpcOnLauncherClientTask* LauncherClientsCommand::startTask (zek::RemoteCall* call, const juce::String& callName)
{
    auto* tasks = getTypedTarget();

    if (tasks == nullptr)
    {
        if (call != nullptr)
            call->destroy();

        return nullptr;
    }

    auto* task = new CallRpcOnLauncherClientTask (call, targetClients, callName, {});
    tasks->append (task, true);
    return task;
}

} // namespace launcher
