/*
 * Turns a chosen zip file into an upload task, passing a row of checks first; each failed check
 * ends the command before a call is made.
 */
#include "Launcher/UI/PushConfigurationsFromLocalZipFileCommand.h"

#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/UI/LocalFileChooser.h"
#include "Zek/Core/ExecutionContext.h"

namespace launcher
{

PushConfigurationsFromLocalZipFileCommand::PushConfigurationsFromLocalZipFileCommand (const zek::ObjectSelection& clients,
                                                                                      zek::OwnedVector<zek::Task>* taskList)
    : LauncherClientsCommand (clients, taskList)
{
}

void PushConfigurationsFromLocalZipFileCommand::execute (zek::ExecutionContext& context)
{
    // Tested before the dialog opens, so the operator is not asked for a file that no task could
    // take.
    if (getTaskListToFill() == nullptr)
        return;

    const auto file = chooseLocalFileToOpen (chooserTitle, chooserPatterns);

    // A default juce::File means nothing was chosen, so this ends without an error.
    if (file == juce::File() || refuseFileTooLargeToSend (file))
        return;

    // The file is checked here; its bytes are read by the task.
    if (const auto errorText = checkFileToSend (file); errorText.isNotEmpty())
    {
        context.error (errorText);
        return;
    }

    // The destination passed for the bytes is a member of the call itself, so it lives only as
    // long as the call.
    auto* call = new PushConfigurationsRemoteCall();
    startUploadTask (call, "Upload " + file.getFileName(), file, call->zipConfigurationsFileContent);
}

} // namespace launcher
