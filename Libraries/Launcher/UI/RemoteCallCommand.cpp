/*
 * Sends one owned call to the target processor, blocks until an answer or the time limit, and
 * reports a status answer to the context. The target, the call and prepareRemoteCall are checked
 * in that order before anything is sent.
 */
#include "Launcher/UI/RemoteCallCommand.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ModalLoopScope.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/SuccessStatus.h"

namespace launcher
{

RemoteCallCommand::RemoteCallCommand()
{
    remoteCall.setParent (this);
}

RemoteCallCommand::RemoteCallCommand (zek::RemoteCall* call, zek::MessageProcessor* processor, const juce::String& commandName)
    : Command (processor, commandName)
{
    remoteCall.setParent (this);
    // The parent is set before the call is put in, so the pointer already knows its owner when the
    // call arrives.
    remoteCall.set (call, false);
}

RemoteCallCommand::~RemoteCallCommand()
{
    // The call goes before the base parts.
    remoteCall.set (nullptr, false);
}

bool RemoteCallCommand::prepareRemoteCall (zek::RemoteCall&)
{
    return true;
}

void RemoteCallCommand::execute (zek::ExecutionContext& context)
{
    auto* processor = getTypedTarget();

    if (processor == nullptr)
    {
        context.error ("No target to send the remote call.");
        return;
    }

    auto* call = remoteCall.get();

    if (call == nullptr)
    {
        context.error ("No remote call object specified.");
        return;
    }

    // A refusal ends the command with no message from here.
    if (! prepareRemoteCall (*call))
        return;

    zek::Object* result = nullptr;

    {
        // The scope covers the wait alone and has ended before the answer is reported.
        const zek::ModalLoopScope modalLoop;
        result = zek::callRemoteBlocking (*processor, *call, timeOutMs);
    }

    if (result == nullptr)
        return;

    if (auto* status = dynamic_cast<zek::SuccessStatus*> (result))
        zek::reportStatus (context, *status);

    // The answer belongs to this method, whatever its class, so it is destroyed even when nothing
    // was reported.
    result->destroy();
}

} // namespace launcher
