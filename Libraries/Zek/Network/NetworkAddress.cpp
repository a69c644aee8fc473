/*
 * Joins a host and a port into one object, with both members as its reflected variables and
 * host:port as its text.
 */
#include "Zek/Network/NetworkAddress.h"

namespace zek
{

NetworkAddress::NetworkAddress()
{
    host.setParent (this);
    port.setParent (this);
}

NetworkAddress::NetworkAddress (const juce::String& initialHost, juce::int32 initialPort)
    : host (initialHost), port (initialPort)
{
    // The members already hold their initial values when they get their parent.
    host.setParent (this);
    port.setParent (this);
}

juce::String NetworkAddress::toString() const
{
    return host.toString() + ":" + port.toString();
}

NetworkAddressClass::NetworkAddressClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (NetworkAddress, host, "HostIdentifier", false),
                      ZEK_VARIABLE (NetworkAddress, port, "NetworkPort", false) } })
{
}

} // namespace zek
