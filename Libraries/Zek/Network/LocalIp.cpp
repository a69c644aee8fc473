#include "Zek/Network/LocalIp.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/native/NetworkAdapters.h"

namespace zek
{

void LocalIp::getChoices (juce::StringArray& choices) const
{
    choices.clearQuick();
    choices.add (anyLocalIp);

    for (auto& address : juce::IPAddress::getAllAddresses (false))
        choices.add (address.toString());
}

juce::String LocalIp::getChoiceDescription (const juce::String& choice) const
{
    // juce::IPAddress reads any text; only an address that prints back the same is one.
    const juce::IPAddress address (choice);

    if (address.toString() != choice)
        return {};

    const auto name = getAdapterDisplayName (address);
    return name.isEmpty() ? juce::String() : "(" + name + ")";
}

juce::uint32 LocalIp::toInteger() const
{
    return textToIp (getValue());
}

bool LocalIp::isValid() const
{
    return isLocalAddress (getValue());
}

LocalIpClass::LocalIpClass()
    : CppClassOf ({ "ConfigurableString" })
{
}

//==============================================================================
juce::String resolveLocalIp (ExecutionContext& context, const juce::String& address)
{
    if (address == anyLocalIp || isLocalAddress (address))
        return address;

    context.warning ("Bad local ip: " + address + " Fallback to any adapters.");
    return anyLocalIp;
}

/** True for the exact text of an IPv4 address inside the network of a loopback adapter: the
    loopback adapter answers for its whole network (127.0.0.0/8), so that several servers of one
    machine can each bind an address of their own there on the same port. */
static bool isOnLoopbackNetwork (const juce::String& text)
{
    const juce::IPAddress address (text);

    if (address.isIPv6 || address.address[0] != 127 || address.toString() != text)
        return false;

    for (auto& entry : native::getAdapterAddresses())
    {
        if (entry.address.isIPv6 || entry.address.address[0] != 127 || entry.netmask.isNull())
            continue;

        bool inside = true;

        for (int i = 0; i < 4; ++i)
            inside = inside && (address.address[i] & entry.netmask.address[i]) == (entry.address.address[i] & entry.netmask.address[i]);

        if (inside)
            return true;
    }

    return false;
}

bool isLocalAddress (const juce::String& address)
{
    if (address.isEmpty())
        return false;

    for (auto& local : juce::IPAddress::getAllAddresses (false))
        if (local.toString() == address)
            return true;

    return isOnLoopbackNetwork (address);
}

juce::String getAdapterDisplayName (const juce::IPAddress& address)
{
    if (address == juce::IPAddress::any())
        return "Any Interface";

    if (address == juce::IPAddress::local (false) || address == juce::IPAddress::local (true))
        return "Local Host";

    for (auto& entry : native::getAdapterAddresses())
        if (entry.address == address)
            return entry.adapterName;

    return {};
}

juce::String ipToText (juce::uint32 address)
{
    return juce::String ((address >> 24) & 0xff) + "." + juce::String ((address >> 16) & 0xff) + "."
         + juce::String ((address >> 8) & 0xff) + "." + juce::String (address & 0xff);
}

juce::uint32 textToIp (const juce::String& text)
{
    const auto parts = juce::StringArray::fromTokens (text, ".", {});

    if (parts.size() != 4)
        return 0;

    // Unsigned arithmetic: parts out of 0..255 (or negative ones) wrap instead of overflowing.
    juce::uint32 result = 0;

    for (auto& part : parts)
        result = result * 256u + (juce::uint32) part.getLargeIntValue();

    return result;
}

juce::String getBroadcastAddressOf (const juce::String& localAddress)
{
    if (localAddress == anyLocalIp)
        return broadcastAddressText;

    const juce::IPAddress address (localAddress);

    if (address.isNull() || address.toString() != localAddress)
        return anyLocalIp;

    // A loopback adapter has no broadcast address: datagrams sent from it stay on it.
    if (address == juce::IPAddress::local (false) || address == juce::IPAddress::local (true) || isOnLoopbackNetwork (localAddress))
        return localAddress;

    if (address.isIPv6)
        return anyLocalIp;

    for (auto& entry : native::getAdapterAddresses())
    {
        if (entry.address != address)
            continue;

        if (entry.netmask.isNull())
            return localAddress;

        juce::uint8 bytes[4];

        for (int i = 0; i < 4; ++i)
            bytes[i] = (juce::uint8) (address.address[i] | (juce::uint8) ~entry.netmask.address[i]);

        return juce::IPAddress (bytes, false).toString();
    }

    return anyLocalIp;
}

} // namespace zek
