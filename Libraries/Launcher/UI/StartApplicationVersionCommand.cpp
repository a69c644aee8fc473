/*
 * Asks the operator for a version, writes it into a new remote call and hands that call to a task
 * over the selected clients.
 */
#include "Launcher/UI/StartApplicationVersionCommand.h"

#include "Launcher/LauncherRemoteCalls.h"

namespace launcher
{

StartApplicationVersionCommand::StartApplicationVersionCommand (const zek::ObjectSelection& clients,
                                                                zek::OwnedVector<zek::Task>* taskList)
    : LauncherClientsCommand (clients, taskList, "Start application")
{
}

void StartApplicationVersionCommand::execute (zek::ExecutionContext& context)
{
    auto* call = new StartApplicationRemoteCall();

    if (! chooseMirroredVersion (context, OfferedVersions::heldByAll, "Version to use", call->version))
    {
        // No task has taken the call at this point, so it is destroyed here.
        call->destroy();
        return;
    }

    startTask (call, "Start application");
}

} // namespace launcher
