#pragma once

#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/NetworkAddress.h"

#include <atomic>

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

    A cycle whose attempts all failed is followed by a pause that starts at 100 ms and doubles up to
    2000 ms; a connection made starts it again from the beginning. The attempts of all the clients
    of the process pass through one ConnectionAttemptGate, so that only a few are in flight at once. The host name is resolved once per
    connect (on the client's thread; a name that does not resolve is asked again every 30 s at most),
    and not tried when it names the announced address.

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

    /** Asks the thread to end without waiting for it (an attempt in progress ends within its
        time-out, a pause at once; a connection it made is closed as it ends): for a server gone
        silent, which is not tried again until resume, and for an owner that must not wait (many
        clients stopped together: pause them all, then stop each). Nothing without a thread. The
        owner's thread. */
    void pause();
    /** True while paused (until resume or stop). */
    bool isPaused() const noexcept          { return paused; }
    /** True when no thread runs (none started, or it ended). */
    bool hasEnded() const;
    /** Starts a new thread towards the same server once the paused one has ended; false while it
        still runs (ask again later). True at once when not paused. The owner's thread. */
    bool resume();

    bool isConnected() const noexcept       { return connection.isConnected(); }
    /** True once connected; false when timeoutMs passed first (checked every 50 ms). */
    bool waitUntilConnected (int timeoutMs);

    /** What the client's threads did since construction (any thread may read them). */
    struct Counters
    {
        /** Calls to connect the socket, each one address. */
        std::atomic<int> connectAttempts { 0 };
        /** Look-ups of the server's host name. */
        std::atomic<int> hostNameLookUps { 0 };
    };

    const Counters& getCounters() const noexcept    { return counters; }

private:
    Counters counters;
    std::unique_ptr<NetworkClientThread> thread;
    juce::String serverHost, serverAddress;
    int serverPort = 1;
    bool paused = false;

    void startThread();
};

//==============================================================================
/** The thread of a NetworkClient (see there). */
class NetworkClientThread : public juce::Thread
{
public:
    NetworkClientThread (MessageNetworkConnection& connection, NetworkClient::Counters& counters);

    void run() override;

    /** The pause after a failed cycle that followed one of previousPauseMs (0: the first failure). */
    static int getNextRetryPause (int previousPauseMs) noexcept;

    static constexpr int firstRetryPauseMs = 100;
    static constexpr int maxRetryPauseMs = 2000;
    static constexpr int lookUpRetryMs = 30000;

    MessageNetworkConnection& connection;
    HostIdentifier hostName;
    HostIdentifier announcedHost;
    juce::int32 port = 1;

private:
    /** One attempt; with resolvedAddress, to that address under the name host. */
    bool tryToConnect (const juce::String& host, const juce::String& resolvedAddress = {});
    /** The host name's address, looked up on first use (empty while it does not resolve). */
    juce::String getHostNameAddress();

    NetworkClient::Counters& counters;
    juce::String resolvedHostName;
    juce::uint32 lastLookUpTime = 0;
    bool lookedUp = false;
};

/** The meta-class "NetworkClient". */
class NetworkClientClass : public CppClassOf<NetworkClient, NetworkClientClass>
{
public:
    NetworkClientClass();
};

} // namespace zek
