/*
 * Turns a copy of the selected clients into tasks on the target task list. A command that needs a
 * version asks for it through chooseMirroredVersion; the remote call then goes through startTask
 * or startUploadTask, which share appendCallTask. What cannot be sent becomes a task without a
 * call through startRefusedTask. Each of these steps works from targetClients and the target list,
 * so both have to be set before a command runs.
 */
#include "Launcher/UI/LauncherClientsCommand.h"

#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/SoftwareVersionChoiceDialog.h"
#include "Zek/Core/ExecutionContext.h"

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

    // Objects that are not launcher clients are left out, so the copy can be shorter than the
    // selection.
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

bool LauncherClientsCommand::chooseMirroredVersion (zek::ExecutionContext& context, OfferedVersions offered,
                                                    const juce::String& label, zek::SoftwareVersion& chosen)
{
    // Tested ahead of the launchers so that an empty selection ends quietly, without the error
    // below.
    if (getTaskListToFill() == nullptr)
        return false;

    const auto launchers = getMirroredLaunchers();

    if (launchers.empty())
    {
        context.error (noMirroredClientError);
        return false;
    }

    // The set is narrowed or widened in a local copy; working on availableVersions directly would
    // alter the first launcher's own list.
    SoftwareVersionDatabase versions;
    launchers.front()->availableVersions.copyTo (versions);

    // The first launcher's list is the starting set. With lists {1, 2} and {2, 3}, heldByAll
    // leaves {2} and heldByAny gives {1, 2, 3}; a single launcher offers its list unchanged.
    for (size_t i = 1; i < launchers.size(); ++i)
    {
        if (offered == OfferedVersions::heldByAll)
            versions.keepVersionsOf (launchers[i]->availableVersions);
        else
            versions.addVersionsOf (launchers[i]->availableVersions);
    }

    zek::WeakPointer<zek::SoftwareVersion> choice;

    if (offered == OfferedVersions::heldByAll)
        choice.set (versions.getFirstVersion(), false);

    // With heldByAny the choice starts null, so accepting the dialog without picking a version
    // also ends here.
    if (! runSoftwareVersionChoiceDialog (label, versions, choice) || choice.get() == nullptr)
        return false;

    // choice is a weak pointer into the local versions, which go when this method returns, so the
    // version is copied out first.
    choice.get()->copyTo (chosen);
    return true;
}

CallRpcOnLauncherClientTask* LauncherClientsCommand::startTask (zek::RemoteCall* call, const juce::String& callName)
{
    return appendCallTask (call, callName, nullptr, nullptr);
}

CallRpcOnLauncherClientTask* LauncherClientsCommand::startUploadTask (zek::RemoteCall* call, const juce::String& callName,
                                                                      const juce::File& file, zek::MemoryBuffer& content)
{
    return appendCallTask (call, callName, &file, &content);
}

CallRpcOnLauncherClientTask* LauncherClientsCommand::appendCallTask (zek::RemoteCall* call, const juce::String& callName,
                                                                     const juce::File* file, zek::MemoryBuffer* content)
{
    auto* tasks = getTypedTarget();

    if (tasks == nullptr)
    {
        // The call was taken over on entry and no task will own it, so it is destroyed here. For
        // an upload, content is a buffer of that call and goes with it.
        if (call != nullptr)
            call->destroy();

        return nullptr;
    }

    auto* task = new CallRpcOnLauncherClientTask (call, targetClients, callName, {});

    // Arranged before the append, so that the task already knows its file when the list announces
    // it.
    if (file != nullptr && content != nullptr)
        task->readContentBeforeSending (*file, *content);

    tasks->append (task, true);
    return task;
}

void LauncherClientsCommand::startRefusedTask (const juce::String& callName, const juce::String& reason)
{
    if (auto* tasks = getTypedTarget())
    {
        auto* task = new CallRpcOnLauncherClientTask (nullptr, targetClients, callName, {});
        // The reason is set before the append, whose notification may make observers look at the
        // task.
        task->refusal = reason;
        tasks->append (task, true);
    }
}

bool LauncherClientsCommand::refuseFileTooLargeToSend (const juce::File& file)
{
    const auto reason = checkSentFileSize (file);

    if (reason.isEmpty())
        return false;

    startRefusedTask ("Upload " + file.getFileName(), reason);
    return true;
}

} // namespace launcher
