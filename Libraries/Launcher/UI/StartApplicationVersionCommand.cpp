#include "Launcher/UI/StartApplicationVersionCommand.h"

#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/SoftwareVersionChoiceDialog.h"
#include "Zek/Core/ExecutionContext.h"

namespace launcher
{

StartApplicationVersionCommand::StartApplicationVersionCommand (const zek::ObjectSelection& clients,
                                                                zek::OwnedVector<zek::Task>* taskList)
    : LauncherClientsCommand (clients, taskList, "Start application")
{
}

void StartApplicationVersionCommand::execute (zek::ExecutionContext& context)
{
    if (getTaskListToFill() == nullptr)
        return;

    const auto launchers = getMirroredLaunchers();

    if (launchers.empty())
    {
        context.error (noMirroredClientError);
        return;
    }

    // The versions every mirrored launcher holds.
    SoftwareVersionDatabase versions;
    launchers.front()->availableVersions.copyTo (versions);

    for (size_t i = 1; i < launchers.size(); ++i)
        versions.keepVersionsOf (launchers[i]->availableVersions);

    zek::WeakPointer<zek::SoftwareVersion> choice;
    choice.set (versions.getFirstVersion(), false);

    if (! runSoftwareVersionChoiceDialog ("Version to use", versions, choice))
        return;

    auto* chosen = choice.get();

    if (chosen == nullptr)
        return;

    auto* call = new StartApplicationRemoteCall();
    chosen->copyTo (call->version);
    startTask (call, "Start application");
}

} // namespace launcher
