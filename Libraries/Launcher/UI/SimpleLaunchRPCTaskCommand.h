#pragma once

#include "Launcher/UI/LauncherClientsCommand.h"

namespace launcher
{

//==============================================================================
/**
    Runs a call that needs no input on the selected machines: a new instance of remoteCallClass
    with its class defaults, in a task named after the command. With needsConfirmation set, it first
    asks "Are you really sure you want to launch non cancelable command "<name>" on following
    machine(s):" followed by one line per machine (its identifier), Yes or No; anything but Yes
    stops it before the call is made. Nothing happens without task list, clients or call class.
*/
class SimpleLaunchRPCTaskCommand : public LauncherClientsCommand
{
public:
    SimpleLaunchRPCTaskCommand() = default;
    SimpleLaunchRPCTaskCommand (const zek::ObjectSelection& clients, zek::OwnedVector<zek::Task>* taskList,
                                const juce::String& name, zek::Class* callClass, int confirmationFlag);

    /** The question asked before the call when needsConfirmation is set. */
    juce::String getConfirmationQuestion() const;

    zek::Class* remoteCallClass = nullptr;
    int needsConfirmation = 0;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "SimpleLaunchRPCTaskCommand": base "Command(OwnedVector(Task))", no variables of its own. */
class SimpleLaunchRPCTaskCommandClass : public zek::CppClassOf<SimpleLaunchRPCTaskCommand, SimpleLaunchRPCTaskCommandClass>
{
public:
    SimpleLaunchRPCTaskCommandClass() : CppClassOf ({ "Command(OwnedVector(Task))" }) {}
};

} // namespace launcher
