#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zek::native
{

/** One unicast address of a network adapter, as the system lists it. */
struct AdapterAddress
{
    /** The adapter's display name ("eth0", "Ethernet 2"). */
    juce::String adapterName;
    /** The address itself. */
    juce::IPAddress address;
    /** The IPv4 network mask of the address; null for IPv6 and when the system gives none. */
    juce::IPAddress netmask;
};

/** Every unicast address of every adapter, adapters in the system's order and, inside each, its
    addresses in the system's order. Empty when the system cannot list them. Any thread. */
std::vector<AdapterAddress> getAdapterAddresses();

} // namespace zek::native
