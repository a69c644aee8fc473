#include "Zek/Network/MessageProcessor.h"

#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/RemoteCallResultMessage.h"

namespace zek
{

MessageProcessor::MessageProcessor() = default;

MessageProcessor::MessageProcessor (const juce::String& processorName)
    : NameableObject (processorName)
{
}

MessageProcessor::~MessageProcessor()
{
    const juce::ScopedLock sl (processorLock);
    pendingCalls.clear();
}

void MessageProcessor::sendMessage (const Message& message, MessageOrigin* origin)
{
    sendState (Object::exportState (message, false, true), origin);
}

void MessageProcessor::sendState (const StatePtr& state, MessageOrigin* origin)
{
    processMessages (MessageStates { state }, origin);
}

juce::uint64 MessageProcessor::callRemote (RemoteCall& call, RemoteCallReturnCallback* callback)
{
    juce::uint64 number = 0;

    {
        const juce::ScopedLock sl (processorLock);
        number = ++lastCallNumber;
        call.callNumber.setValue ((juce::int32) number, Notify::no);
        pendingCalls[number] = callback != nullptr ? callback->getLink() : nullptr;
    }

    // Sent outside the lock: a processor that executes the call at once (or answers it on this very
    // thread) must find the lock free.
    sendMessage (call, nullptr);
    return number;
}

void MessageProcessor::receiveRemoteCallResult (RemoteCallResultMessage& message)
{
    const auto number = (juce::uint64) (juce::uint32) message.callNumber.getValue();
    std::shared_ptr<RemoteCallReturnCallback::Link> link;

    {
        const juce::ScopedLock sl (processorLock);
        const auto entry = pendingCalls.find (number);

        if (entry == pendingCalls.end())
            return;     // nobody waits (any more): the result is dropped with the message

        link = std::move (entry->second);
        pendingCalls.erase (entry);
    }

    if (link == nullptr || ! message.resultValue.isSet())
        return;

    // Delivered under the callback's own link, not the processor's lock: the callback's destructor
    // waits for this delivery instead of racing it.
    const std::lock_guard<std::recursive_mutex> guard (link->lock);

    if (auto* callback = link->callback)
        callback->resultReceived (number, message.resultValue.release());
}

void MessageProcessor::forgetPendingCall (juce::uint64 callNumber)
{
    const juce::ScopedLock sl (processorLock);
    pendingCalls.erase (callNumber);
}

juce::uint64 MessageProcessor::getLastCallNumber() const
{
    const juce::ScopedLock sl (processorLock);
    return lastCallNumber;
}

int MessageProcessor::getNumPendingCalls() const
{
    const juce::ScopedLock sl (processorLock);
    return (int) pendingCalls.size();
}

bool MessageProcessor::isCallPending (juce::uint64 callNumber) const
{
    const juce::ScopedLock sl (processorLock);
    return pendingCalls.count (callNumber) != 0;
}

MessageProcessorClass::MessageProcessorClass()
    : CppClassOf ({ "NameableObject", true })
{
}

} // namespace zek
