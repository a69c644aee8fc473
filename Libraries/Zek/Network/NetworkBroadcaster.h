#pragma once

#include "Zek/Atomic/Duration.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/LocalNetworkAddress.h"
#include "Zek/Network/NetworkPort.h"
#include "Zek/Network/NetworkServerInformation.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>

namespace zek
{

//==============================================================================
/**
    Announces a server on the local network: once per period it sends a record about the server
    (a NetworkServerInformation, or a derived record) as one UDP datagram holding its State in the
    binary syntax. The socket is bound to the server's TCP port, so the receiver learns from the
    datagram's source both the host and the port to connect to.

    Reflected variables, in order: "LocalNetworkAddress" (the local address the socket is bound to;
    the variable is named like its class), remotePort (the destination port) and periodInSeconds
    (declared default 1.0 for instances created by class name; 0 when constructed in code).

    Stopped -> start -> started -> stop -> stopped; it sends only while started. One thread uses it
    (its owner's service thread); it holds no lock and starts no thread, and never blocks.
*/
class NetworkBroadcaster : public Object
{
public:
    NetworkBroadcaster();
    ~NetworkBroadcaster() override;

    /** Binds the socket to (localPort, localAddress) and starts the periods; the first datagram leaves
        one period after the start. The destination is broadcastHost when given, else the broadcast
        address of the adapter owning localAddress (see getBroadcastAddressOf). When already started,
        answers true and changes nothing. On a bind failure reports "Could not bind port to broadcast
        <address>:<port>" into context and answers false. Send errors go later to context while it lives. */
    bool start (ExecutionContext& context, const juce::String& localAddress, int localPort,
                int remotePort, double periodInSeconds, const juce::String& broadcastHost = {});

    /** Started, and never sent or the period has passed since the last send. */
    bool isDue() const;

    /** Sends record when due; a failure is reported as an error into the start context (while it
        lives). Either way the next send waits a whole period. */
    void update (const NetworkServerInformation& record);

    /** Like update, for a datagram already encoded (see encode): several broadcasters announcing
        the same record send the same bytes. */
    void update (const juce::MemoryBlock& datagram);

    /** The datagram of record: its State in the binary syntax. False with errorText "Error when
        creating Alife packet state" when the record has no State the binary syntax can carry. */
    static bool encode (const Object& record, juce::MemoryBlock& datagram, juce::String& errorText);

    /** Sends record now, binding the socket first when it is not bound. False with the reason in
        errorText: "Could not bind port to broadcast", "Error when creating Alife packet state",
        "Error when sending on socket", "Could not send on socket" or "Could only send <n> / <size> bytes". */
    bool send (const Object& record, juce::String& errorText);

    /** Sends datagram as it stands, binding the socket first when it is not bound; errors as send. */
    bool send (const juce::MemoryBlock& datagram, juce::String& errorText);

    /** Shuts the socket down when started; a later start binds a new one. */
    void stop();

    bool isStarted() const noexcept                         { return started; }
    /** The destination host, "255.255.255.255" until start sets it. */
    const juce::String& getHost() const noexcept            { return host.getValue(); }

    LocalNetworkAddress address;
    NetworkPort remotePort;
    Seconds periodInSeconds;

private:
    HostIdentifier host { "255.255.255.255" };
    std::unique_ptr<juce::DatagramSocket> socket;
    bool started = false;
    bool socketBound = false;     // socket bound and not shut down since
    double lastSendTime = 0.0;
    WeakPointer<ExecutionContext> context;

    bool bindSocket();
    void sent (bool succeeded, const juce::String& errorText);
};

/** The meta-class "NetworkBroadcaster". */
class NetworkBroadcasterClass : public CppClassOf<NetworkBroadcaster, NetworkBroadcasterClass>
{
public:
    NetworkBroadcasterClass();
};

} // namespace zek
