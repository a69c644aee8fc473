#pragma once

#include "Launcher/UI/LauncherClientsCommand.h"

namespace launcher
{

//==============================================================================
/**
    Uninstalls one version from the selected machines: the operator picks, in a dialog ("Version to
    uninstall", nothing preselected), among the versions that any mirrored launcher of the selection
    holds; "Ok" with a version starts the task "Uninstall version <version's full text>" with an
    UninstallVersionRemoteCall of that version, on every selected machine. Without any mirrored
    launcher it reports "No clients mirrored in selection, could not send the RPC !". Cancel, or
    "Ok" without a version, does nothing.
*/
class UninstallVersionCommand : public LauncherClientsCommand
{
public:
    UninstallVersionCommand() = default;
    UninstallVersionCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList);

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "UninstallVersionCommand": base "Command(OwnedVector(Task))", no variables of its own. */
class UninstallVersionCommandClass : public zek::CppClassOf<UninstallVersionCommand, UninstallVersionCommandClass>
{
public:
    UninstallVersionCommandClass() : CppClassOf ({ "Command(OwnedVector(Task))" }) {}
};

} // namespace launcher
