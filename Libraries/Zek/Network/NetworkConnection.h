#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Network/FramedSocketConnection.h"
#include "Zek/Network/NetworkConnectionListener.h"
#include "Zek/Network/NetworkPort.h"

#include <deque>

namespace zek
{

//==============================================================================
/**
    A reflected frame connection: it shows its peer's address and a description, keeps a queue of
    payloads to send (written by the connection thread, never by the sender's thread), and tells a
    listener of its events (see NetworkConnectionListener for the threads).

    The send queue is bounded (setMaxQueuedBytes): a payload that would overflow it is refused with a
    warning to the debugger output and, on a live connection, the slow peer is disconnected (a loss)
    rather than letting memory grow without end. The queue survives a loss otherwise: what was queued
    while unconnected is written once the connection is made.

    Its variables, all read-only: hostName (String), boundPort (NetworkPort), port (NetworkPort),
    description (String). Its name is "hostName:port", then the description, separated by a blank.
*/
class NetworkConnection : public Object,
                          public FramedSocketConnection
{
public:
    /** The default limit of the send queue, in bytes. */
    static constexpr juce::int64 defaultMaxQueuedBytes = 256 * 1024 * 1024;

    explicit NetworkConnection (juce::uint32 magicNumber = defaultMagicNumber);
    /** Clears the listener and disconnects. */
    ~NetworkConnection() override;

    /** The peer's host name or address as the socket knows it. */
    StringObject hostName;
    /** The local port of the socket. */
    NetworkPort boundPort;
    /** The peer's port. */
    NetworkPort port;
    /** A free text naming the peer (a client's own, or the one its hello message brought). */
    StringObject description;

    /** The peer's address and port, then the description; the object's name when both are empty.
        Owner's thread: it reads the variables above. */
    juce::String getName() const override;
    /** The peer as the socket knows it ("host:port", "unconnected" without a socket). Any thread:
        what the connection thread reports names the connection with this, since the variables that
        getName reads belong to the owner's thread. */
    juce::String getSocketName() const;

    //==============================================================================
    /** Appends the payload to the send queue (moved in when the caller gives it up, else copied); any
        thread, connected or not; never touches the socket. False (and a warning) when the queue's
        limit would be passed: the payload is dropped, and a live connection is ended as a loss by its
        thread. */
    bool queueMessage (juce::MemoryBlock payload);
    /** The same for a payload in pieces (moved in: its shared bytes stay shared until written). */
    bool queueMessage (FramePayload payload);
    /** Empties the send queue. Any thread. */
    void clearPendingWrites();
    /** True at once when nothing is queued; otherwise waits (10 ms steps) until the connection thread
        has taken the queue (true), the connection is no longer connected or timeoutMs passed (false). */
    bool waitUntilAllSent (int timeoutMs);
    /** The bytes in the send queue. */
    juce::int64 getQueuedBytes() const;

    void setMaxQueuedBytes (juce::int64 maxBytes) noexcept      { maxQueuedBytes = maxBytes; }
    juce::int64 getMaxQueuedBytes() const noexcept              { return maxQueuedBytes; }

    /** True from connectionMade to connectionLost. */
    bool isConnected() const noexcept               { return connected.load(); }
    /** Sets the flag (a client thread does, after a successful connect). */
    void setConnected (bool isNowConnected) noexcept { connected = isNowConnected; }

    /** A payload written first each time the connection is made, before anything queued (a client's
        hello). Empty: none. Any thread. */
    void setGreeting (const juce::MemoryBlock& payload);

    /** The listener (not owned; null for none). */
    void setListener (NetworkConnectionListener* newListener) noexcept  { listener = newListener; }
    NetworkConnectionListener* getListener() const noexcept             { return listener.load(); }

    /** The loss as the connection reports it (clears connected, tells the listener): for an owner
        that must report a loss the socket did not. */
    void connectionLost() override;

    /** Copies the socket's addresses into hostName, boundPort and port once after each made
        notification (true then). The owner's thread: the connection thread never touches the
        variables, which belong to the service that owns the connection. */
    bool publishAddress();

protected:
    void connectionMade() override;
    void messageReceived (juce::MemoryBlock& payload) override;
    bool hasPendingWrites() override                { return pendingWrites.load() != 0; }
    bool writePending() override;
    bool shouldEndConnection() override             { return queueOverflowed.load(); }
    void connectionFault (const juce::String& reason) override;

private:
    mutable juce::CriticalSection sendQueueLock;
    std::deque<FramePayload> sendQueue;
    juce::MemoryBlock greeting;
    juce::int64 queuedBytes = 0;
    std::atomic<juce::int64> maxQueuedBytes { defaultMaxQueuedBytes };
    std::atomic<int> pendingWrites { 0 };
    std::atomic<bool> queueOverflowed { false };
    std::atomic<bool> connected { false };
    std::atomic<bool> addressToPublish { false };
    std::atomic<NetworkConnectionListener*> listener { nullptr };
};

/** The meta-class "NetworkConnection": its instances use the system's magic number. */
class NetworkConnectionClass : public CppClassOf<NetworkConnection, NetworkConnectionClass>
{
public:
    NetworkConnectionClass();
};

} // namespace zek
