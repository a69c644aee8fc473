#pragma once

#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/NetworkAddress.h"

namespace zek
{

class NetworkClientThread;

//==============================================================================
/**
    The outgoing side of a message connection: it owns the connection and, while connected or
    connecting, a thread named "NetworkClient" that connects it to a server and reconnects it whenever
    it is lost, trying the address the server announced first and its host name second (1000 ms
    each), until the client is stopped. Each time it connects, the first frame it writes is a
    NetworkClientHelloMessage with the connection's description.

    While unconnected, messages sent through the connection's processors wait in its send queue and
    are written once it connects. The owner sets itself as the connection's listener and hands the
    received frames to connection.processReceivedData.

    connect, stop and destruction run on the owner's thread. Its variable: connection
    (MessageNetworkConnection).
*/
class NetworkClient : public Object
{
public:
    NetworkClient();
    /** Gives queued messages 1000 ms to be taken when connected (else drops them), then stops. */
    ~NetworkClient() override;

    MessageNetworkConnection connection;

    /** Stops any current thread (up to 6000 ms) and starts one towards that server. The hello
        message is sent from the calling thread's service (if any) to the server's default service. */
    void connect (const HostIdentifier& hostName, const NetworkAddress& announcedAddress);
    /** Stops the thread (an error when it had to be killed) and disconnects. */
    void stop (int timeoutMs);

    bool isConnected() const noexcept       { return connection.isConnected(); }
    /** True once connected; false when timeoutMs passed first (checked every 50 ms). */
    bool waitUntilConnected (int timeoutMs);

private:
    std::unique_ptr<NetworkClientThread> thread;
};

//==============================================================================
/** The thread of a NetworkClient (see there). */
class NetworkClientThread : public juce::Thread
{
public:
    explicit NetworkClientThread (MessageNetworkConnection& connection);

    void run() override;

    MessageNetworkConnection& connection;
    HostIdentifier hostName;
    HostIdentifier announcedHost;
    juce::int32 port = 1;
};

/** The meta-class "NetworkClient". */
class NetworkClientClass : public CppClassOf<NetworkClient, NetworkClientClass>
{
public:
    NetworkClientClass();
};

} // namespace zek
