/*
 * Pairs an adapter address with a port, makes the object their parent in both constructors, and
 * joins them into one display text.
 */
#include "Zek/Network/LocalNetworkAddress.h"

namespace zek
{

LocalNetworkAddress::LocalNetworkAddress()
{
    localIp.setParent (this);
    localPort.setParent (this);
}

LocalNetworkAddress::LocalNetworkAddress (const juce::String& initialIp, juce::int32 initialPort)
    : localIp (initialIp), localPort (initialPort)
{
    localIp.setParent (this);
    localPort.setParent (this);
}

juce::String LocalNetworkAddress::toString() const
{
    const auto& ip = localIp.getValue();
    return (ip == anyLocalIp ? juce::String ("Any") : ip) + ":" + localPort.toString();
}

LocalNetworkAddressClass::LocalNetworkAddressClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (LocalNetworkAddress, localIp, "LocalIp", false),
                      ZEK_VARIABLE (LocalNetworkAddress, localPort, "LocalNetworkPort", false) } })
{
}

} // namespace zek
