#pragma once

#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MessageProcessor.h"

namespace zek
{

class NetworkConnection;

//==============================================================================
/**
    The proxy of one remote service on a message connection, for one local service: what the local
    service sends to it is written as an envelope (source the local name, target the remote name) and
    queued on the connection; messages from that remote service arrive with it as their origin, so
    that answers go back the same way. A connection makes one per pair of names (see
    MessageNetworkConnection::getMessageProcessor) and owns it.

    The connection is not owned: it detaches itself from its processors when it goes, and messages
    sent after that are dropped. Any thread may send.
*/
class NetworkMessageProcessor : public MessageProcessor,
                                public MessageOrigin
{
public:
    /** Empty names, no connection (for creation by class name). */
    NetworkMessageProcessor();
    NetworkMessageProcessor (const juce::String& localServiceName, const juce::String& remoteServiceName,
                             NetworkConnection* connection);
    /** Lets the service of the calling thread, if any, forget the messages queued from it. */
    ~NetworkMessageProcessor() override;

    /** Writes one envelope of the States and queues it on the connection; dropped without one (or
        when the States cannot be written). The origin is not used. */
    void processMessages (const MessageStates& states, MessageOrigin* origin) override;

    /** Outside the receiving service's tree, the service itself; inside it, the nearest ancestor
        that is an object-space scope (such as the client object that owns the connection). */
    ObjectSpaceScope* getObjectSpaceScope (Service& receiver) override;
    /** The remote service's name. */
    juce::String getOriginName() const override     { return remoteServiceName; }

    const juce::String& getLocalServiceName() const noexcept    { return localServiceName; }
    const juce::String& getRemoteServiceName() const noexcept   { return remoteServiceName; }

    /** The connection written to, or null once it has gone. */
    NetworkConnection* getConnection() const;
    /** Forgets the connection (the connection calls this when it goes). */
    void detachConnection();

private:
    const juce::String localServiceName, remoteServiceName;
    mutable juce::CriticalSection connectionLock;
    NetworkConnection* connection = nullptr;
};

/** The meta-class "NetworkMessageProcessor": base "MessageProcessor", no variables of its own. */
class NetworkMessageProcessorClass : public CppClassOf<NetworkMessageProcessor, NetworkMessageProcessorClass>
{
public:
    NetworkMessageProcessorClass();
};

} // namespace zek
