#include "Launcher/UI/UninstallVersionCommand.h"

#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/SoftwareVersionChoiceDialog.h"
#include "Zek/Core/ExecutionContext.h"

namespace launcher
{

UninstallVersionCommand::UninstallVersionCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList)
    : LauncherClientsCommand (clients, taskList, "Uninstall version")
{
}

void UninstallVersionCommand::execute (zek::ExecutionContext& context)
{
    if (getTaskListToFill() == nullptr)
        return;

    const auto launchers = getMirroredLaunchers();

    if (launchers.empty())
    {
        context.error (noMirroredClientError);
        return;
    }

    // The versions any mirrored launcher holds.
    SoftwareVersionDatabase versions;
    launchers.front()->availableVersions.copyTo (versions);

    for (size_t i = 1; i < launchers.size(); ++i)
        versions.addVersionsOf (launchers[i]->availableVersions);

    zek::WeakPointer<zek::SoftwareVersion> choice;

    if (! runSoftwareVersionChoiceDialog ("Version to uninstall", versions, choice))
        return;

    auto* chosen = choice.get();

    if (chosen == nullptr)
        return;

    auto* call = new UninstallVersionRemoteCall();
    chosen->copyTo (call->version);
    startTask (call, "Uninstall version " + chosen->toString());
}

} // namespace launcher
