#pragma once

#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/NetworkPort.h"

namespace zek
{

//==============================================================================
/**
    The address of a remote endpoint: a host and a port, variables of this object in this order.
    Shows itself as host:port ("10.0.0.5:1911").
*/
class NetworkAddress : public Object
{
public:
    /** An empty host and the port 1. */
    NetworkAddress();
    NetworkAddress (const juce::String& host, juce::int32 port);

    HostIdentifier host;
    NetworkPort port;

    /** The host text, ":" and the port's text. */
    juce::String toString() const override;
};

/** The meta-class "NetworkAddress": variables host (HostIdentifier) and port (NetworkPort). */
class NetworkAddressClass : public CppClassOf<NetworkAddress, NetworkAddressClass>
{
public:
    NetworkAddressClass();
};

} // namespace zek
