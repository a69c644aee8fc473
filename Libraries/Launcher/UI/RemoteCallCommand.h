#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace launcher
{

//==============================================================================
/**
    Makes one blocking remote call on one launcher's connection and reports the answer: the
    version menu's actions run through it.

    Its target is the message processor of the connection; it owns its call (remoteCall, a member
    that is not a declared variable). Run, it reports "No target to send the remote call." without a
    target and "No remote call object specified." without a call; otherwise, when prepareRemoteCall
    agrees, it sends the call and waits for the answer at most 20000 ms inside a modal-loop scope
    (the console's update then only steps its tasks and pumps the message loop). An answer that is a
    SuccessStatus is reported: its message as an error for an error, as a warning for a warning, as
    information for a success with a message. No answer (time-out) and answers of other classes
    report nothing. The answer is destroyed afterwards. Message thread only.
*/
class RemoteCallCommand : public flox::Command<zek::MessageProcessor>
{
public:
    /** No call, no target, empty name: for creation by class name. */
    RemoteCallCommand();
    /** Takes call over (may be null), aims at target (may be null) and takes name as its caption. */
    RemoteCallCommand (zek::RemoteCall* call, zek::MessageProcessor* target, const juce::String& name);
    ~RemoteCallCommand() override;

    /** Asked before the call is sent, with the call that goes; the call goes only on true. The base
        answers true. */
    virtual bool prepareRemoteCall (zek::RemoteCall& call);

    /** The time the command waits for an answer. */
    static constexpr int timeOutMs = 20000;

    zek::OwnedPointer<zek::RemoteCall> remoteCall;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "RemoteCallCommand": base "Command(MessageProcessor)", concrete, no variables of
    its own. */
class RemoteCallCommandClass : public zek::CppClassOf<RemoteCallCommand, RemoteCallCommandClass>
{
public:
    RemoteCallCommandClass() : CppClassOf ({ "Command(MessageProcessor)" }) {}
};

} // namespace launcher
