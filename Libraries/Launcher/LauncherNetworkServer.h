#pragma once

#include "Zek/Network/NetworkBroadcaster.h"
#include "Zek/Network/NetworkServer.h"

#include <set>

namespace launcher
{

class ProgramLauncher;
class ProgramLauncherService;

//==============================================================================
/**
    The launcher's TCP server, with the presence broadcast that lets consoles find it. It listens on
    the setting serverAddress of the program launcher at the root of its service's space (it has no
    address of its own), hands the frames of its connections to their message decoding (the messages
    then run on the service's thread), and once a second sends a NetworkServerInformation to UDP port
    broadcastPort of the adapter's broadcast address.

    Only peers inside the allowed networks are served: a connection from anywhere else is logged and
    closed at the next update, and none of its frames is decoded. The allowed networks are by default
    the loopback network and the subnets of the machine's own adapters.

    Its parent is the ProgramLauncherService; start, stop and update run on the service's thread.
*/
class LauncherNetworkServer : public zek::NetworkServer
{
public:
    LauncherNetworkServer();
    ~LauncherNetworkServer() override;

    /** An IPv4 network: an address and the number of its leading bits that count. */
    struct Network
    {
        juce::uint32 address = 0;
        int prefixBits = 32;

        bool contains (juce::uint32 host) const noexcept;
    };

    /** Starts the broadcaster, then the TCP server; true when both started. */
    bool start (zek::ExecutionContext& context);
    /** Stops the TCP server, then the broadcaster. */
    void stop (zek::ExecutionContext& context);
    /** Sends the presence record when its period has passed, closes refused connections, then takes
        over new connections and removes closed ones. */
    void update();

    zek::NetworkBroadcaster broadcaster;

    //==============================================================================
    /** The networks peers may connect from (replacing the default ones). Any thread. */
    void setAllowedNetworks (std::vector<Network> networks);
    std::vector<Network> getAllowedNetworks() const;
    /** 127.0.0.0/8 and, for each IPv4 address of the machine's adapters, the subnet of that
        adapter (as its broadcast address shows it). */
    static std::vector<Network> getDefaultAllowedNetworks();
    /** Reads "a.b.c.d/bits" or "a.b.c.d" (a single host); false for anything else. */
    static bool parseNetwork (const juce::String& text, Network& network);
    /** The networks of a setting's text (see ProgramLauncherSettings::allowedNetworks): the default
        ones for an empty text; entries that do not read are reported as warnings and left out, and
        when none reads only the loopback network is allowed. */
    static std::vector<Network> readAllowedNetworks (const juce::String& text, zek::ExecutionContext* context);
    /** Whether a peer's dotted IPv4 address lies in an allowed network (false for any other text). */
    bool isAllowedPeer (const juce::String& address) const;

    /** Where presence records go instead of the adapter's broadcast address (tests send them to
        127.0.0.1). Empty: the broadcast address. */
    void setBroadcastHost (const juce::String& host)    { broadcastHost = host; }

    void connectionMade (zek::NetworkConnection& connection) override;
    void connectionLost (zek::NetworkConnection& connection) override;

protected:
    void reportStatus (const zek::SuccessStatus& status) override;
    juce::String getListeningIp() override;
    int getListeningPort() override;
    zek::NetworkConnection* createConnection() override;
    void processIncomingMessage (zek::NetworkConnection& connection, juce::MemoryBlock& block, bool afterLost) override;
    void connectionsRefused (int numRefused) override;
    void silentConnectionClosed (zek::NetworkConnection& connection) override;

private:
    ProgramLauncherService* getService() const;
    ProgramLauncher* getProgramLauncher() const;
    zek::ExecutionContext* getContext() const;

    juce::String broadcastHost;
    juce::String resolvedIp;     // the address of the last start
    juce::String appliedNetworksText;     // the setting the allowed networks were last read from

    mutable juce::CriticalSection accessLock;
    std::vector<Network> allowedNetworks;
    std::set<zek::NetworkConnection*> refusedConnections;     // made, not yet closed by update
    juce::StringArray refusedReports;                         // to report on the service's thread
};

} // namespace launcher
