#pragma once

#include "Launcher/UI/LauncherClientsCommand.h"

namespace launcher
{

//==============================================================================
/**
    Sends a zip of configurations chosen on this machine to the selected machines: asks for the
    file ("Select configurations zip file", "*.zip"), makes a PushConfigurationsRemoteCall and starts
    the task "Upload <file name>", which reads the file's bytes into the call on a thread of its own
    before it calls anyone. A missing or empty file is reported as an error with the reason and no
    task is made; choosing nothing does nothing. The file is chosen through chooseLocalFileToOpen.
*/
class PushConfigurationsFromLocalZipFileCommand : public LauncherClientsCommand
{
public:
    PushConfigurationsFromLocalZipFileCommand() = default;
    PushConfigurationsFromLocalZipFileCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList);

    /** "Push Configurations from a local zip file". */
    juce::String getCaption() override      { return "Push Configurations from a local zip file"; }

    static constexpr const char* chooserTitle = "Select configurations zip file";
    static constexpr const char* chooserPatterns = "*.zip";

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "PushConfigurationsFromLocalZipFileCommand": base "Command(OwnedVector(Task))", no variables of its own. */
class PushConfigurationsFromLocalZipFileCommandClass
    : public zek::CppClassOf<PushConfigurationsFromLocalZipFileCommand, PushConfigurationsFromLocalZipFileCommandClass>
{
public:
    PushConfigurationsFromLocalZipFileCommandClass() : CppClassOf ({ "Command(OwnedVector(Task))" }) {}
};

} // namespace launcher
