#pragma once

#include "Launcher/UI/LauncherClientsCommand.h"

namespace launcher
{

//==============================================================================
/**
    Starts one version of the engine on the selected machines: the operator picks, in a dialog
    ("Version to use"), among the versions that every mirrored launcher of the selection holds (the
    first stable one, else the first beta one, preselected); "Ok" with a version starts the task
    "Start application" with a StartApplicationRemoteCall of that version (no arguments), which
    calls every selected machine, mirrored or not. Without any mirrored launcher it reports "No
    clients mirrored in selection, could not send the RPC !". Cancel, or "Ok" without a version, does
    nothing.
*/
class StartApplicationVersionCommand : public LauncherClientsCommand
{
public:
    StartApplicationVersionCommand() = default;
    StartApplicationVersionCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList);

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "StartApplicationVersionCommand": base "Command(OwnedVector(Task))", no variables of its own. */
class StartApplicationVersionCommandClass
    : public zek::CppClassOf<StartApplicationVersionCommand, StartApplicationVersionCommandClass>
{
public:
    StartApplicationVersionCommandClass() : CppClassOf ({ "Command(OwnedVector(Task))" }) {}
};

} // namespace launcher
