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
    if (getTaskListToFill() == nullptr)
        return;

    const auto file = chooseLocalFileToOpen (chooserTitle, chooserPatterns);

    if (file == juce::File() || refuseFileTooLargeToSend (file))
        return;

    auto* call = new PushConfigurationsRemoteCall();
    juce::String errorText;

    if (! call->loadZipFile (file, errorText))
    {
        call->destroy();
        context.error (errorText);
        return;
    }

    startTask (call, "Upload " + file.getFileName());
}

} // namespace launcher
