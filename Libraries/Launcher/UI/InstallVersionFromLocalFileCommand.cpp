/*
 * Turns one run of the command into an upload task: a file is chosen, its name and size are
 * checked into a new call, and the base class starts the task that sends it.
 */
#include "Launcher/UI/InstallVersionFromLocalFileCommand.h"

#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/UI/LocalFileChooser.h"
#include "Zek/Core/ExecutionContext.h"

namespace launcher
{

InstallVersionFromLocalFileCommand::InstallVersionFromLocalFileCommand (const zek::ObjectSelection& clients,
                                                                        zek::OwnedVector<zek::Task>* taskList)
    : LauncherClientsCommand (clients, taskList)
{
}

void InstallVersionFromLocalFileCommand::execute (zek::ExecutionContext& context)
{
    // Tested before the chooser opens, so nobody picks a file that no list could show.
    if (getTaskListToFill() == nullptr)
        return;

    const auto file = chooseLocalFileToOpen (chooserTitle, chooserPatterns);

    if (file == juce::File() || refuseFileTooLargeToSend (file))
        return;

    // The name and the size are checked here; the bytes are read by the task.
    auto* call = new InstallNewVersionRemoteCall();
    juce::String errorText;

    if (! call->prepareInstallFile (file, errorText))
    {
        // No task has received the call on this path, so it must be destroyed here.
        call->destroy();
        context.error (errorText);
        return;
    }

    startUploadTask (call, "Upload " + file.getFileName(), file, call->installFileContent);
}

} // namespace launcher
