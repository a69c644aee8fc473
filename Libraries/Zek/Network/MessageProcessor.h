#pragma once

#include "Zek/Atomic/NameableObject.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/RemoteCallReturnCallback.h"

#include <map>

namespace zek
{

class MessageOrigin;
class RemoteCall;
class RemoteCallResultMessage;

//==============================================================================
/**
    A named end of message traffic: something that receives message States and passes them on (a
    service, the proxy of a remote service on a connection, a store of messages). Its only variable is
    its name.

    A processor also numbers the remote calls sent through it (1, 2, ... never reused) and keeps, per
    call number, the callback that waits for the result. Its lock guards only that bookkeeping and is
    never held while a message is sent, executed or waited for, so results may be delivered on any
    thread and several callers may use one processor at once.
*/
class MessageProcessor : public NameableObject
{
public:
    /** An empty name. */
    MessageProcessor();
    explicit MessageProcessor (const juce::String& processorName);
    /** Forgets every pending call (their callbacks are never called). */
    ~MessageProcessor() override;

    /** Receives message States (shared, not kept beyond the call unless the processor queues them)
        from origin (null: see the processor). Any thread. */
    virtual void processMessages (const MessageStates& states, MessageOrigin* origin) = 0;

    /** Exports message (every exported variable, its uid and class) and passes the State to
        processMessages with origin. Any thread. */
    void sendMessage (const Message& message, MessageOrigin* origin = nullptr);
    /** Passes one message State to processMessages with origin. Any thread. */
    void sendState (const StatePtr& state, MessageOrigin* origin = nullptr);

    /** Numbers call (its callNumber becomes the next number of this processor), records callback
        (may be null) as the receiver of its result, then sends it without origin. Returns the number.
        Any thread. */
    juce::uint64 callRemote (RemoteCall& call, RemoteCallReturnCallback* callback);

    /** Hands the result object of message to the callback waiting for its call number, when that
        callback still lives and the message holds a result (the callback then owns it); the pending
        entry is forgotten in any case. A result nobody waits for stays in the message and is
        destroyed with it. Called by RemoteCallResultMessage::execute, on any thread. */
    void receiveRemoteCallResult (RemoteCallResultMessage& message);

    /** Forgets the pending entry of a call whose caller gave up: its result will be dropped. */
    void forgetPendingCall (juce::uint64 callNumber);

    /** The number of the last call sent through this processor (0 before the first). */
    juce::uint64 getLastCallNumber() const;
    /** The number of calls whose result has not arrived (nor been forgotten). */
    int getNumPendingCalls() const;
    /** True while call callNumber waits for its answer: false once an answer arrived (also one
        without result) or the call was forgotten. Any thread. */
    bool isCallPending (juce::uint64 callNumber) const;

private:
    mutable juce::CriticalSection processorLock;
    juce::uint64 lastCallNumber = 0;
    std::map<juce::uint64, std::shared_ptr<RemoteCallReturnCallback::Link>> pendingCalls;
};

/** The meta-class "MessageProcessor": abstract, base NameableObject, no own variables. */
class MessageProcessorClass : public CppClassOf<MessageProcessor, MessageProcessorClass>
{
public:
    MessageProcessorClass();
};

} // namespace zek
