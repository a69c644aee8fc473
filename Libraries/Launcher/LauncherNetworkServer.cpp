/*
 * Listens for network connections on behalf of the launcher service that is its parent, announces
 * itself through a broadcaster, and accepts messages only from peers inside a list of IPv4 ranges.
 * The settings come from the service's ProgramLauncher: start reads them, and update reads the
 * ranges again when their text changes. A peer outside the ranges is only marked by
 * connectionMade; its messages are dropped from then on, and update later gives the warning and
 * closes it. The ranges, the marks and the waiting warnings are shared between these callbacks and
 * update, so accessLock guards them.
 */
#include "Launcher/LauncherNetworkServer.h"

#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Zek/Network/LocalIp.h"
#include "Zek/Network/MessageNetworkConnection.h"

namespace launcher
{

bool LauncherNetworkServer::Network::contains (juce::uint32 host) const noexcept
{
    if (prefixBits <= 0)
        return true;

    // 32 bits is a case of its own because shifting a 32-bit value by its full width is undefined
    // in C++.
    const auto mask = prefixBits >= 32 ? 0xffffffffu : ~(0xffffffffu >> prefixBits);
    return (host & mask) == (address & mask);
}

LauncherNetworkServer::LauncherNetworkServer()
    : allowedNetworks (getDefaultAllowedNetworks())
{
    broadcaster.setParent (this);
}

LauncherNetworkServer::~LauncherNetworkServer()
{
    // The overrides reach this object: stop before it goes.
    zek::ExecutionContext context;
    stop (context);
}

//==============================================================================
bool LauncherNetworkServer::start (zek::ExecutionContext& context)
{
    auto* launcher = getProgramLauncher();

    if (launcher == nullptr)
        return false;

    // Resolved once: the warning about an address that is not local is given once, and the server
    // listens where the broadcaster is bound.
    resolvedIp.clear();
    // getListeningIp returns resolvedIp while it holds text, so without the clearing above a
    // restart would resolve the old address again instead of the setting.
    resolvedIp = zek::resolveLocalIp (context, getListeningIp());
    appliedNetworksText = launcher->settings.allowedNetworks.get();
    // Set before the server listens, so that the first peer is already judged by the current
    // setting.
    setAllowedNetworks (readAllowedNetworks (appliedNetworksText, &context));

    const auto address = resolvedIp;
    const auto port = getListeningPort();

    if (! broadcaster.start (context, address, port, (int) launcher->settings.broadcastPort.getValue(), 1.0, broadcastHost))
        return false;

    if (! zek::NetworkServer::start (context))
    {
        // The broadcaster is already running here; left on, it would go on announcing a server
        // that failed to start.
        broadcaster.stop();
        return false;
    }

    return true;
}

void LauncherNetworkServer::stop (zek::ExecutionContext& context)
{
    zek::NetworkServer::stop (context);
    broadcaster.stop();

    const juce::ScopedLock sl (accessLock);
    // The set holds bare pointers; one left behind could mark a later connection created at the
    // same address as refused.
    refusedConnections.clear();
}

void LauncherNetworkServer::update()
{
    // A changed setting applies to the connections made from then on.
    if (auto* launcher = getProgramLauncher())
    {
        const auto text = launcher->settings.allowedNetworks.get();

        // Comparing the text keeps the parsing, and its warnings about bad entries, to once per
        // change instead of once per update.
        if (text != appliedNetworksText)
        {
            appliedNetworksText = text;
            setAllowedNetworks (readAllowedNetworks (text, getContext()));
        }
    }

    if (broadcaster.isDue())
    {
        zek::NetworkServerInformation record;
        record.fill();
        broadcaster.update (record);
    }

    zek::NetworkServer::update();

    // Both lists are filled under the lock but used after its release, so connection callbacks do
    // not wait for accessLock while warnings are given and connections closed.
    juce::StringArray reports;
    std::vector<zek::NetworkConnection*> toClose;

    {
        const juce::ScopedLock sl (accessLock);
        // The swap leaves refusedReports empty, so each refusal is reported once. Without a
        // context the reports taken here are dropped.
        reports.swapWith (refusedReports);

        // Those update has taken over; one still pending waits for the next update.
        for (auto* connection : connections.getElements())
            if (refusedConnections.count (static_cast<zek::NetworkConnection*> (connection)) != 0)
                toClose.push_back (static_cast<zek::NetworkConnection*> (connection));
    }

    if (auto* context = getContext())
        for (auto& report : reports)
            context->warning (report);

    // Closed on the thread that owns them: the loss is told at once and a later update deletes them.
    for (auto* connection : toClose)
        connection->disconnect();
}

//==============================================================================
void LauncherNetworkServer::setAllowedNetworks (std::vector<Network> networks)
{
    const juce::ScopedLock sl (accessLock);
    allowedNetworks = std::move (networks);
}

std::vector<LauncherNetworkServer::Network> LauncherNetworkServer::getAllowedNetworks() const
{
    const juce::ScopedLock sl (accessLock);
    // The copy is made while the lock is held, so the caller can walk it while another thread sets
    // a new list.
    return allowedNetworks;
}

std::vector<LauncherNetworkServer::Network> LauncherNetworkServer::getDefaultAllowedNetworks()
{
    std::vector<Network> networks { { zek::textToIp ("127.0.0.0"), 8 } };

    // The false leaves out IPv6 addresses; the ranges here are 32 bits wide.
    for (auto& address : juce::IPAddress::getAllAddresses (false))
    {
        const auto text = address.toString();
        const auto host = zek::textToIp (text);
        const auto broadcast = zek::textToIp (zek::getBroadcastAddressOf (text));

        // A zero from either conversion gives nothing to derive a range from, and the 127
        // addresses are already covered by the first entry.
        if (host == 0 || broadcast == 0 || (host >> 24) == 127)
            continue;

        // The host bits are those the broadcast address sets: from the highest bit in which the
        // two differ downwards. An adapter whose address already has them all set counts alone.
        auto difference = host ^ broadcast;
        int hostBits = 0;

        while (difference != 0)
        {
            ++hostBits;
            difference >>= 1;
        }

        networks.push_back ({ host, 32 - hostBits });
    }

    return networks;
}

bool LauncherNetworkServer::parseNetwork (const juce::String& text, Network& network)
{
    const auto address = text.upToFirstOccurrenceOf ("/", false, false).trim();
    const auto bits = text.contains ("/") ? text.fromFirstOccurrenceOf ("/", false, false).trim() : juce::String ("32");

    juce::StringArray parts;
    parts.addTokens (address, ".", {});

    if (parts.size() != 4 || bits.isEmpty() || ! bits.containsOnly ("0123456789") || bits.length() > 2)
        return false;

    // Tokens between two dots can be empty: "10..0.1" has four parts and fails only here.
    for (auto& part : parts)
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
            return false;

    if (bits.getIntValue() > 32)
        return false;

    network = { zek::textToIp (address), bits.getIntValue() };
    return true;
}

std::vector<LauncherNetworkServer::Network> LauncherNetworkServer::readAllowedNetworks (const juce::String& text,
                                                                                     zek::ExecutionContext* context)
{
    juce::StringArray entries;
    entries.addTokens (text, ", \t\r\n", {});
    entries.removeEmptyStrings();

    if (entries.isEmpty())
        return getDefaultAllowedNetworks();

    std::vector<Network> networks;

    for (auto& entry : entries)
    {
        Network network;

        if (parseNetwork (entry, network))
            networks.push_back (network);
        else if (context != nullptr)
            context->warning ("Ignored allowed network: " + entry);
    }

    // Text was given but no entry could be read: only loopback is let in, so a mistyped setting
    // does not fall back to the wider defaults.
    if (networks.empty())
        networks.push_back ({ zek::textToIp ("127.0.0.0"), 8 });

    return networks;
}

bool LauncherNetworkServer::isAllowedPeer (const juce::String& address) const
{
    // The peer's address goes through the same parser as the setting, so anything but a dotted
    // IPv4 address is refused.
    Network host;

    if (! parseNetwork (address, host))
        return false;

    const juce::ScopedLock sl (accessLock);

    for (auto& network : allowedNetworks)
        if (network.contains (host.address))
            return true;

    return false;
}

// The mark is set before the base class hears of the connection, so update finds it in place once
// the connection is among its elements. The base class is told of refused connections too, and
// handles them like others until update closes them.
void LauncherNetworkServer::connectionMade (zek::NetworkConnection& connection)
{
    const auto peer = connection.getConnectedHostName();

    if (! isAllowedPeer (peer))
    {
        const juce::ScopedLock sl (accessLock);
        refusedConnections.insert (&connection);
        refusedReports.add ("Refused connection from " + peer + ": not in the allowed networks");
    }

    zek::NetworkServer::connectionMade (connection);
}

void LauncherNetworkServer::connectionLost (zek::NetworkConnection& connection)
{
    zek::NetworkServer::connectionLost (connection);

    const juce::ScopedLock sl (accessLock);
    // Forgets the pointer before the connection object can be reused; for a connection that was
    // never refused this does nothing.
    refusedConnections.erase (&connection);
}

//==============================================================================
void LauncherNetworkServer::reportStatus (const zek::SuccessStatus& status)
{
    // Without a ProgramLauncherService as parent there is no context, and the status is dropped.
    auto* context = getContext();

    if (context == nullptr)
        return;

    if (status.isError())
        context->error (status.getMessage());
    else if (status.isWarning())
        context->warning (status.getMessage());

    if (status.getMessage().isNotEmpty())
        context->information (status.getMessage());
}

// Once start has resolved the address, that result wins over the setting, so a changed address
// takes effect at the next start.
juce::String LauncherNetworkServer::getListeningIp()
{
    if (resolvedIp.isNotEmpty())
        return resolvedIp;

    if (auto* launcher = getProgramLauncher())
        return launcher->settings.serverAddress.localIp.get();

    return "0.0.0.0";
}

int LauncherNetworkServer::getListeningPort()
{
    if (auto* launcher = getProgramLauncher())
        return (int) launcher->settings.serverAddress.localPort.getValue();

    return 0;
}

zek::NetworkConnection* LauncherNetworkServer::createConnection()
{
    // processIncomingMessage casts to this type; a connection of another type would have its data
    // ignored.
    return new zek::MessageNetworkConnection (getDefaultTargetService());
}

// Passes a block on only when the connection is neither lost nor marked as refused and its peer is
// in the current list. As the list is consulted for every block, narrowing it also silences
// connections that are already open.
void LauncherNetworkServer::processIncomingMessage (zek::NetworkConnection& connection, juce::MemoryBlock& block, bool afterLost)
{
    if (afterLost)
        return;

    {
        const juce::ScopedLock sl (accessLock);

        if (refusedConnections.count (&connection) != 0)
            return;
    }

    // A frame can come before connectionMade was told (the connection thread is already running).
    if (! isAllowedPeer (connection.getConnectedHostName()))
        return;

    if (auto* messageConnection = dynamic_cast<zek::MessageNetworkConnection*> (&connection))
        messageConnection->processReceivedData (block);
}

void LauncherNetworkServer::connectionsRefused (int numRefused)
{
    // One line per update at most, however many peers knock.
    if (auto* context = getContext())
        context->warning ("Refused " + juce::String (numRefused) + " connection(s): "
                          + juce::String (getMaxConnections()) + " connections are open, the most allowed"
                          + " (option --max-connections)");
    else
        zek::NetworkServer::connectionsRefused (numRefused);
}

void LauncherNetworkServer::silentConnectionClosed (zek::NetworkConnection& connection)
{
    if (auto* context = getContext())
        context->information ("Closed the connection from " + connection.getName() + ": it sent no message");
    else
        zek::NetworkServer::silentConnectionClosed (connection);
}

//==============================================================================
ProgramLauncherService* LauncherNetworkServer::getService() const
{
    // Null when the server has no parent or one of another type. The two getters below pass that
    // null on, and their callers check for it: start then returns false and update leaves the
    // ranges alone.
    return dynamic_cast<ProgramLauncherService*> (getParent());
}

ProgramLauncher* LauncherNetworkServer::getProgramLauncher() const
{
    if (auto* service = getService())
        return service->getProgramLauncher();

    return nullptr;
}

zek::ExecutionContext* LauncherNetworkServer::getContext() const
{
    if (auto* service = getService())
        return &service->getExecutionContext();

    return nullptr;
}

} // namespace launcher
