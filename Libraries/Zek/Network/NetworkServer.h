#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/NetworkConnection.h"
#include "Zek/Network/SuccessStatus.h"

#include <map>

namespace zek
{

//==============================================================================
/**
    The abstract TCP server: it listens on a local address and port, makes one connection (from
    createConnection) for every accepted socket, keeps the established ones in `connections`, and
    hands every frame of every connection to processIncomingMessage.

    Threads: start, stop and update run on the owner's service thread, and only update and stop change
    `connections`. An accept thread of its own makes the connections (createConnectionObject) and
    their made notifications; each connection thread delivers frames and losses. Frames of all the
    connections are routed one at a time, under the server's lock, which update also takes.

    A connection passes from pending (accepted) to established (taken over by the next update once
    made) to lost (its loss notified) to deleted (at the following update).

    Bounds: at most getMaxConnections() connections (pending and established) are open at once, and
    at most getMaxConnectionsPerAddress() from one peer address; a socket accepted beyond either is
    closed at once and the refusals are reported (connectionsRefused)
    at the next update. A connection whose peer has sent no complete frame within the silent time-out
    of its making is closed by update, which asks its thread to end it and does not wait (the thread
    tells the loss, a later update deletes it): every client of the system speaks first (a hello, a mirroring
    request), and a connection that once spoke is never closed for being quiet (a console that
    mirrors a space may listen for hours).

    Its variables: running (Boolean, read-only), connections (OwnedVector(NetworkConnection)).
*/
class NetworkServer : public Object,
                      public NetworkConnectionListener
{
public:
    NetworkServer();
    /** Stops (reporting into a context of its own), then releases the tables. A derived class whose
        overrides the connections may still call must stop the server in its own destructor. */
    ~NetworkServer() override;

    /** True between a successful start and stop. */
    Boolean running;
    /** The established connections, in the order update took them over. */
    OwnedVector<NetworkConnection> connections;

    /** Starts listening on getListeningIp():getListeningPort() (an address that is not local falls
        back to every adapter, with a warning). False when already running (nothing reported) or when
        listening fails: "Failed to start server on: address:port" is reported once until a running
        server stops, and reportStatus gets the error each time. Owner's thread. */
    bool start (ExecutionContext& context);
    /** Stops listening and deletes every connection. Nothing when not running. Owner's thread. */
    void stop (ExecutionContext& context);
    /** Takes over the made connections and deletes the lost ones; one change notification of
        `connections` when any changed. Owner's thread. */
    void update();

    /** The service on whose thread start ran (empty for none): the target of envelopes without one. */
    juce::String getDefaultTargetService() const        { return defaultTargetService; }
    /** The connections accepted and not yet taken over by update. */
    int getNumPendingConnections() const;

    /** Makes the connection for an accepted socket from the peer address and records it as
        pending. Accept thread. */
    NetworkConnection* createConnectionObject (const juce::String& address = {});

    void connectionMade (NetworkConnection& connection) override;
    void connectionLost (NetworkConnection& connection) override;
    void messageReceived (NetworkConnection& connection, juce::MemoryBlock& block) override;

    //==============================================================================
    static constexpr int defaultMaxConnections = 256;
    /** The most connections open at once (a value below 1 counts as 1). Any thread. */
    void setMaxConnections (int maxOpen) noexcept       { maxConnections = juce::jmax (1, maxOpen); }
    int getMaxConnections() const noexcept              { return maxConnections.load(); }
    /** The most connections open at once from one peer address; 0 (the default) gives three
        quarters of getMaxConnections(), at least 1, so that one peer never takes every place. */
    void setMaxConnectionsPerAddress (int maxOpen) noexcept { maxConnectionsPerAddress = juce::jmax (0, maxOpen); }
    int getMaxConnectionsPerAddress() const noexcept;
    /** The connections open (pending or established) from that peer address. Any thread. */
    int getNumConnectionsOf (const juce::String& address) const;

    static constexpr int defaultSilentConnectionTimeoutMs = 60000;
    /** How long a connection may stay without a complete frame from its peer after being made; 0 or
        less: for ever. Any thread. */
    void setSilentConnectionTimeoutMs (int ms) noexcept { silentConnectionTimeoutMs = ms; }

protected:
    /** Receives the outcome of every start. */
    virtual void reportStatus (const SuccessStatus& status) = 0;
    /** The local address to listen on ("0.0.0.0": every adapter). */
    virtual juce::String getListeningIp() = 0;
    virtual int getListeningPort() = 0;
    /** A new, unconnected connection (in practice a message connection for getDefaultTargetService). */
    virtual NetworkConnection* createConnection() = 0;
    /** Every frame of every connection, on its connection thread; afterLost when the connection's
        loss was already notified. The server's lock is not held: a long decoding keeps neither
        accepting, nor update, nor the other connections waiting. */
    virtual void processIncomingMessage (NetworkConnection& connection, juce::MemoryBlock& block, bool afterLost) = 0;
    /** Told of each connection update takes over. Nothing by default. */
    virtual void connectionAdded (NetworkConnection& /*connection*/) {}
    /** Told by update of the sockets refused since the last update because getMaxConnections()
        were open. The base writes a line to the debug output. */
    virtual void connectionsRefused (int numRefused);
    /** Told by update of a connection it closes because its peer stayed silent. The base writes a
        line to the debug output. */
    virtual void silentConnectionClosed (NetworkConnection& connection);

private:
    class AcceptThread;

    juce::String defaultTargetService;
    mutable juce::CriticalSection lock;
    std::vector<std::pair<NetworkConnection*, bool>> pendingConnections;
    std::vector<NetworkConnection*> lostConnections;     // in order of loss, without duplicates
    bool errorReported = false;
    std::unique_ptr<AcceptThread> acceptThread;
    std::atomic<int> maxConnections { defaultMaxConnections };
    std::atomic<int> maxConnectionsPerAddress { 0 };
    std::map<juce::String, int> openPerAddress;                 // pending and established, by peer
    std::map<NetworkConnection*, juce::String> addressOf;       // the peer of each of them
    std::atomic<int> numEstablished { 0 };
    std::atomic<int> numRefused { 0 };
    std::atomic<int> silentConnectionTimeoutMs { defaultSilentConnectionTimeoutMs };

    /** Whether one more connection may open from the peer address (counted as open then); counts a
        refusal when not. Accept thread. */
    bool admitConnection (const juce::String& address);
    /** One connection fewer open from the peer address, or the connection's. */
    void forgetConnectionOf (const juce::String& address);
    void forgetConnection (NetworkConnection& connection);

    void releasePendingConnections();
    void closeSilentConnections();
};

/** The meta-class "NetworkServer": abstract. */
class NetworkServerClass : public CppClassOf<NetworkServer, NetworkServerClass>
{
public:
    NetworkServerClass();
};

} // namespace zek
