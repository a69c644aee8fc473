#pragma once

#include "Zek/Network/LocalIp.h"
#include "Zek/Network/LocalNetworkPort.h"

namespace zek
{

//==============================================================================
/**
    The local address a server or a broadcaster binds to: an adapter address ("0.0.0.0" for every
    adapter) and a port, variables of this object in this order. Shows itself as "Any:1911" or
    "192.168.1.4:1911".
*/
class LocalNetworkAddress : public Object
{
public:
    /** An empty address and the port 0. */
    LocalNetworkAddress();
    LocalNetworkAddress (const juce::String& localIp, juce::int32 localPort);

    LocalIp localIp;
    LocalNetworkPort localPort;

    /** "Any" when localIp is "0.0.0.0", else the localIp text; then ":" and the port's text. */
    juce::String toString() const override;
};

/** The meta-class "LocalNetworkAddress": variables localIp (LocalIp) and localPort (LocalNetworkPort). */
class LocalNetworkAddressClass : public CppClassOf<LocalNetworkAddress, LocalNetworkAddressClass>
{
public:
    LocalNetworkAddressClass();
};

} // namespace zek
