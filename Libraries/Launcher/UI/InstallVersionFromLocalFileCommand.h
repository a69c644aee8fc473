#pragma once

#include "Launcher/UI/LauncherClientsCommand.h"

namespace launcher
{

//==============================================================================
/**
    Sends an install file chosen on this machine to the selected machines: asks for the file
    ("Select a palvo install file (zip)", install-file names with the zip extension), makes an
    InstallNewVersionRemoteCall for it (the version from the file's name) and starts the task
    "Upload <file name>", which reads the file's bytes into the call on a thread of its own before
    it calls anyone. A file that cannot be used is reported as an error with the reason (a renamed
    file, a missing or empty one) and no task is made; choosing nothing does nothing. The file is
    chosen through chooseLocalFileToOpen.
*/
class InstallVersionFromLocalFileCommand : public LauncherClientsCommand
{
public:
    InstallVersionFromLocalFileCommand() = default;
    InstallVersionFromLocalFileCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList);

    /** "Install a version from local file". */
    juce::String getCaption() override      { return "Install a version from local file"; }

    static constexpr const char* chooserTitle = "Select a palvo install file (zip)";
    static constexpr const char* chooserPatterns = "*-*-*.*.*.*.zip;";

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "InstallVersionFromLocalFileCommand": base "Command(OwnedVector(Task))", no variables of its own. */
class InstallVersionFromLocalFileCommandClass
    : public zek::CppClassOf<InstallVersionFromLocalFileCommand, InstallVersionFromLocalFileCommandClass>
{
public:
    InstallVersionFromLocalFileCommandClass() : CppClassOf ({ "Command(OwnedVector(Task))" }) {}
};

} // namespace launcher
