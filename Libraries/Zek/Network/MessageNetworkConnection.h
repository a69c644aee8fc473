#pragma once

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/NetworkConnection.h"
#include "Zek/Network/NetworkMessageProcessor.h"

#include <map>

namespace zek
{

//==============================================================================
/**
    A connection that carries message envelopes: processReceivedData decodes a frame and hands its
    messages to the program's service named as the target (defaultTargetService when the envelope
    names none), with the proxy of the sending remote service as their origin. That proxy, one per
    pair of local and remote service names, is also how a local service sends back.

    The connection does not decode by itself: its listener's messageReceived calls
    processReceivedData (a server through its processIncomingMessage, a client's owner directly).
*/
class MessageNetworkConnection : public NetworkConnection
{
public:
    explicit MessageNetworkConnection (const juce::String& defaultTargetService = {});
    /** Clears the listener, disconnects, lets the local services forget what their proxies queued,
        and detaches the proxies (messages sent through them afterwards are dropped). */
    ~MessageNetworkConnection() override;

    /** Decodes one frame and routes its messages (see the class comment). An undecodable frame is
        dropped after the envelope reader's error; a target that names no service drops it silently.
        Any thread (a connection thread in practice). */
    void processReceivedData (const juce::MemoryBlock& block);

    /** The proxy of the pair, made (and added to `processors`) when absent. Any thread: the addition
        notifies nobody, since the connection and its owners belong to another thread. */
    NetworkMessageProcessor* getMessageProcessor (const juce::String& localServiceName,
                                                  const juce::String& remoteServiceName);

    const juce::String& getDefaultTargetService() const noexcept    { return defaultTargetService; }

    /** How many pairs of service names the peer's envelopes may make proxies for (each lives as long
        as the connection); the messages of a further pair are dropped, with one warning to the debug
        output. The proxies made by getMessageProcessor count, but are never refused. */
    static constexpr int defaultMaxPeerProcessors = 64;
    void setMaxPeerProcessors (int maxPairs) noexcept               { maxPeerProcessors = maxPairs; }

    /** The proxies, in order of creation; their parent is the connection. */
    OwnedVector<NetworkMessageProcessor> processors;

private:
    const juce::String defaultTargetService;
    juce::CriticalSection processorsLock;
    std::map<std::pair<juce::String, juce::String>, NetworkMessageProcessor*> processorsByNames;
    std::atomic<int> maxPeerProcessors { defaultMaxPeerProcessors };
    std::atomic<bool> processorLimitReported { false };

    NetworkMessageProcessor* findOrMakeProcessor (const juce::String& local, const juce::String& remote, bool forPeer);
};

/** The meta-class "MessageNetworkConnection": base "NetworkConnection", no variables of its own. */
class MessageNetworkConnectionClass : public CppClassOf<MessageNetworkConnection, MessageNetworkConnectionClass>
{
public:
    MessageNetworkConnectionClass();
};

} // namespace zek
