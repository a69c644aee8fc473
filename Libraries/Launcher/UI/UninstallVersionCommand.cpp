/*
 * Builds the remote call first, so that the version dialog writes the choice straight into it,
 * then starts one task that carries it.
 */
#include "Launcher/UI/UninstallVersionCommand.h"

#include "Launcher/LauncherRemoteCalls.h"

namespace launcher
{

UninstallVersionCommand::UninstallVersionCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList)
    : LauncherClientsCommand (clients, taskList, "Uninstall version")
{
}

void UninstallVersionCommand::execute (zek::ExecutionContext& context)
{
    auto* call = new UninstallVersionRemoteCall();

    if (! chooseMirroredVersion (context, OfferedVersions::heldByAny, "Version to uninstall", call->version))
    {
        // No task has been given the call yet, so it is destroyed here.
        call->destroy();
        return;
    }

    startTask (call, "Uninstall version " + call->version.toString());
}

} // namespace launcher
