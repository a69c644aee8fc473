/*
 * Sends the messages of a local service to one remote service by packing them into an envelope and
 * queueing it on a connection it does not own. Senders and the departing connection meet at
 * connectionLock, which guards the connection pointer.
 */
#include "Zek/Network/NetworkMessageProcessor.h"

#include "Zek/Core/ObjectSpaceScope.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkConnection.h"
#include "Zek/Network/Service.h"

namespace zek
{

NetworkMessageProcessor::NetworkMessageProcessor() = default;

NetworkMessageProcessor::NetworkMessageProcessor (const juce::String& local, const juce::String& remote,
                                                  NetworkConnection* c)
    : localServiceName (local), remoteServiceName (remote), connection (c)
{
}

NetworkMessageProcessor::~NetworkMessageProcessor()
{
    if (auto* service = Service::getCurrent())
        service->forgetOrigin (this);
}

NetworkConnection* NetworkMessageProcessor::getConnection() const
{
    // The lock covers the read alone, so processMessages() uses the result only for an early null
    // test.
    const juce::ScopedLock sl (connectionLock);
    return connection;
}

void NetworkMessageProcessor::detachConnection()
{
    // Waits for a queueMessage() call in progress, since processMessages() makes it under the same
    // lock.
    const juce::ScopedLock sl (connectionLock);
    connection = nullptr;
}

void NetworkMessageProcessor::processMessages (const MessageStates& states, MessageOrigin*)
{
    // Only saves the work of writing an envelope nobody would take; the test that counts is
    // repeated under the lock below.
    if (states.empty() || getConnection() == nullptr)
        return;

    // Large shared buffers (a file being sent) go into the frame as they are, not copied into it.
    FramePayload envelope;

    if (! writeMessageEnvelope (states, localServiceName, remoteServiceName, envelope))
        return;

    // Held while queueing, so that the connection cannot go between the test and the call.
    const juce::ScopedLock sl (connectionLock);

    if (connection != nullptr)
        connection->queueMessage (std::move (envelope));
}

ObjectSpaceScope* NetworkMessageProcessor::getObjectSpaceScope (Service& receiver)
{
    bool insideReceiver = false;

    // The first walk only settles whether the receiver is an ancestor; the scope is searched
    // afterwards, again from the nearest parent upwards.
    for (auto* p = getParent(); p != nullptr; p = p->getParent())
    {
        if (p == &receiver)
        {
            insideReceiver = true;
            break;
        }
    }

    if (! insideReceiver)
        return &receiver;

    for (auto* p = getParent(); p != nullptr; p = p->getParent())
        if (auto* scope = dynamic_cast<ObjectSpaceScope*> (p))
            return scope;

    return &receiver;
}

NetworkMessageProcessorClass::NetworkMessageProcessorClass()
    : CppClassOf ({ "MessageProcessor", false, {}, {} })
{
}

} // namespace zek
