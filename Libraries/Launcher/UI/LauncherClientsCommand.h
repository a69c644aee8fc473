#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Launcher/LauncherClient.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/Task.h"
#include "Zek/Standard/MemoryBuffer.h"

namespace launcher
{

class CallRpcOnLauncherClientTask;
class ProgramLauncher;

//==============================================================================
/**
    What the console's commands on selected machines share: a copy of the selected clients
    (targetClients) and the task list they add their task to (the target, the console's uiTasks).
    Each command builds one remote call and starts a CallRpcOnLauncherClientTask that makes it on
    every selected client. Not registered itself: each command's class declares the base
    "Command(OwnedVector(Task))". Message thread only.
*/
class LauncherClientsCommand : public flox::Command<zek::OwnedVector<zek::Task>>
{
public:
    /** No clients, no target. */
    LauncherClientsCommand();
    /** Copies the clients of clients (in order), aims at taskList, named name. */
    LauncherClientsCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList,
                            const juce::String& name = {});
    ~LauncherClientsCommand() override;

    zek::Selection<LauncherClient> targetClients;

    /** What the version commands report when no selected client is mirrored yet. */
    static constexpr const char* noMirroredClientError = "No clients mirrored in selection, could not send the RPC !";

protected:
    /** The target task list when there is one and targetClients is not empty, else null: without
        them a command does nothing. */
    zek::OwnedVector<zek::Task>* getTaskListToFill();

    /** The mirrored launchers of targetClients, in their order (clients not mirrored yet are left out). */
    std::vector<ProgramLauncher*> getMirroredLaunchers() const;

    /** Which versions of the mirrored launchers the operator chooses among. */
    enum class OfferedVersions
    {
        heldByAll,  ///< those every mirrored launcher holds; the first stable one (else beta) preselected
        heldByAny   ///< those any mirrored launcher holds; nothing preselected
    };

    /** Asks, in a dialog labelled label, for one version of the mirrored launchers of targetClients,
        and copies the choice into chosen. False (nothing asked) without a task list or clients;
        false with noMirroredClientError reported in context when none is mirrored; false when the
        dialog is cancelled or ends with no choice. */
    bool chooseMirroredVersion (zek::ExecutionContext& context, OfferedVersions offered, const juce::String& label,
                                zek::SoftwareVersion& chosen);

    /** Makes the task that calls call (taken over) on targetClients under callName, with an empty
        related file, and appends it to the target task list with change notification. Null, and
        the call destroyed, when there is no list. */
    CallRpcOnLauncherClientTask* startTask (zek::RemoteCall* call, const juce::String& callName);
    /** startTask for an upload: the task reads file into content (a buffer of call) once it starts,
        before any client is called, so that the command itself reads nothing of it. */
    CallRpcOnLauncherClientTask* startUploadTask (zek::RemoteCall* call, const juce::String& callName,
                                                  const juce::File& file, zek::MemoryBuffer& content);

    /** Appends, as startTask would, a task without call that ends at its first update with reason as
        its error: what could not even be sent is shown red among the tasks. Nothing without a list. */
    void startRefusedTask (const juce::String& callName, const juce::String& reason);

    /** What the file commands share: when file is over getMaxSentFileSize, starts a refused task
        "Upload " + its name that says so, and answers true (the caller stops; nothing was read). */
    bool refuseFileTooLargeToSend (const juce::File& file);

private:
    /** startTask and startUploadTask (with file and content). */
    CallRpcOnLauncherClientTask* appendCallTask (zek::RemoteCall* call, const juce::String& callName,
                                                 const juce::File* file, zek::MemoryBuffer* content);
};

} // namespace launcher
