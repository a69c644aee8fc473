#pragma once

#include "Zek/Network/NetworkConnection.h"
#include "Zek/Network/NetworkMessageProcessor.h"

#include <map>
#include <vector>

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

    /** The proxy of the pair, made when absent. Any thread.

        The proxies are the connection's children (their parent is the connection, so that they
        find the connection's owners), but they are not held by a variable of it: the connection
        thread makes them while the owner's thread changes the connection's place in the tree (a
        server's update takes it over), and making one touches nothing but the new proxy and the
        connection's own list, under its lock. */
    NetworkMessageProcessor* getMessageProcessor (const juce::String& localServiceName,
                                                  const juce::String& remoteServiceName);

    const juce::String& getDefaultTargetService() const noexcept    { return defaultTargetService; }

    /** How many pairs of service names the peer's envelopes may make proxies for (each lives as long
        as the connection); the messages of a further pair are dropped, with one warning to the debug
        output. The proxies made by getMessageProcessor count, but are never refused. */
    static constexpr int defaultMaxPeerProcessors = 64;
    void setMaxPeerProcessors (int maxPairs) noexcept               { maxPeerProcessors = maxPairs; }

    /** The proxies, in order of creation (null past the end). Any thread. */
    int getNumProcessors() const;
    NetworkMessageProcessor* getProcessor (int index) const;

private:
    const juce::String defaultTargetService;
    mutable juce::CriticalSection processorsLock;
    std::vector<NetworkMessageProcessor*> processors;     // each holds one reference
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
