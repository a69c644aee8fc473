/*
 * Sends a server record over UDP at a fixed period. start stores the destination, binds the socket
 * and begins counting; the owner then calls update repeatedly, and isDue holds back the calls that
 * come too early. A record passes through encode to become bytes, which the datagram form of send
 * writes to the remote port; a datagram encoded beforehand joins at that last step. Failures
 * travel back as errorText, which sent reports into the start context before it restarts the
 * period.
 */
#include "Zek/Network/NetworkBroadcaster.h"

#include "Zek/Core/State.h"

namespace zek
{

NetworkBroadcaster::NetworkBroadcaster()
    : remotePort (1), periodInSeconds (0.0)
{
    address.setParent (this);
    remotePort.setParent (this);
    periodInSeconds.setParent (this);
}

NetworkBroadcaster::~NetworkBroadcaster()
{
    if (socket != nullptr)
        socket->shutdown();
}

bool NetworkBroadcaster::bindSocket()
{
    // A JUCE socket cannot bind again after a shutdown: every bind starts from a new one.
    socket = std::make_unique<juce::DatagramSocket> (true);

    const auto port = address.localPort.getValue();
    // The range test comes first, so a port outside 0 to 65535 never reaches the socket. A failed
    // bind leaves socketBound false, and the next direct send tries again.
    socketBound = port >= 0 && port <= 65535 && socket->bindToPort (port, address.localIp.getValue());
    return socketBound;
}

bool NetworkBroadcaster::start (ExecutionContext& startContext, const juce::String& localAddress, int localPort,
                                int newRemotePort, double newPeriodInSeconds, const juce::String& broadcastHost)
{
    if (started)
        return true;

    address.localIp.setValue (localAddress);
    address.localPort.setValue (localPort);
    host.setValue (broadcastHost.isNotEmpty() ? broadcastHost : getBroadcastAddressOf (localAddress));
    remotePort.setValue (newRemotePort);
    periodInSeconds.setValue (newPeriodInSeconds);

    if (! bindSocket())
    {
        startContext.error ("Could not bind port to broadcast " + localAddress + ":" + juce::String (localPort));
        return false;
    }

    lastSendTime = juce::Time::getMillisecondCounterHiRes();
    context.set (&startContext, false);
    started = true;
    return true;
}

bool NetworkBroadcaster::isDue() const
{
    // With a period of 2 s and a last send at 5000 ms the limit is 2 * 1000 + 5000 = 7000: a
    // counter of 7000 is not yet due, 7001 is.
    return started && (lastSendTime == 0.0
                        || juce::Time::getMillisecondCounterHiRes() > periodInSeconds.getValue() * 1000.0 + lastSendTime);
}

void NetworkBroadcaster::update (const NetworkServerInformation& record)
{
    if (! isDue())
        return;

    juce::String errorText;
    // errorText goes to sent by reference, so sent reads what send wrote, whichever argument is
    // evaluated first.
    sent (send (record, errorText), errorText);
}

void NetworkBroadcaster::update (const juce::MemoryBlock& datagram)
{
    if (! isDue())
        return;

    juce::String errorText;
    sent (send (datagram, errorText), errorText);
}

void NetworkBroadcaster::sent (bool succeeded, const juce::String& errorText)
{
    if (! succeeded)
        if (auto* target = context.get())
            target->error (errorText);

    // Set after a failure too, so a network that is down costs one error per period, not one per
    // update call.
    lastSendTime = juce::Time::getMillisecondCounterHiRes();
}

bool NetworkBroadcaster::encode (const Object& record, juce::MemoryBlock& datagram, juce::String& errorText)
{
    const auto state = Object::exportState (record, false, true);
    juce::MemoryOutputStream block (datagram, false);

    // A State the binary syntax cannot carry makes no datagram.
    if (state == nullptr || ! state->writeBinary (block))
    {
        errorText = "Error when creating Alife packet state";
        return false;
    }

    // The stream may grow the block beyond what was written; flush cuts it to that size, which
    // send takes as the datagram's length.
    block.flush();
    return true;
}

bool NetworkBroadcaster::send (const Object& record, juce::String& errorText)
{
    if (! socketBound && ! bindSocket())
    {
        errorText = "Could not bind port to broadcast";
        return false;
    }

    juce::MemoryBlock datagram;
    return encode (record, datagram, errorText) && send (datagram, errorText);
}

bool NetworkBroadcaster::send (const juce::MemoryBlock& datagram, juce::String& errorText)
{
    // The socket is asked for its port only when bound anew: a bound socket stays bound until stop.
    if (! socketBound && ! bindSocket())
    {
        errorText = "Could not bind port to broadcast";
        return false;
    }

    const auto size = (int) datagram.getSize();
    const auto port = remotePort.getValue();

    // A port out of range (a value loaded from a State is not clamped) cannot be sent to.
    const auto sent = port >= 0 && port <= 65535 ? socket->write (host.getValue(), port, datagram.getData(), size) : -1;

    if (sent < 0)
    {
        errorText = "Error when sending on socket";
        return false;
    }

    if (sent == 0)
    {
        errorText = "Could not send on socket";
        return false;
    }

    if (sent < size)
    {
        errorText = "Could only send " + juce::String (sent) + " / " + juce::String (size) + " bytes";
        return false;
    }

    return true;
}

void NetworkBroadcaster::stop()
{
    if (! started)
        return;

    if (socket != nullptr)
        socket->shutdown();

    // Cleared with the shutdown, so that a later send binds a new socket and does not write to the
    // closed one.
    socketBound = false;
    started = false;
}

// host has no entry here, so the destination host is not a reflected variable.
NetworkBroadcasterClass::NetworkBroadcasterClass()
    : CppClassOf ({ "Object", false, {},
                    { VariableSpec { "LocalNetworkAddress", "LocalNetworkAddress",
                                     &accessMember<NetworkBroadcaster, &NetworkBroadcaster::address> },
                      ZEK_VARIABLE (NetworkBroadcaster, remotePort, "NetworkPort", false),
                      ZEK_VARIABLE (NetworkBroadcaster, periodInSeconds, "Seconds", false, { { "default", "1.0" } }) } })
{
}

} // namespace zek
