#include "Zek/Network/native/NetworkAdapters.h"
#include "Zek/Network/native/SocketAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace zek::native
{

std::vector<AdapterAddress> getAdapterAddresses()
{
    std::vector<AdapterAddress> result;
    ifaddrs* list = nullptr;

    if (getifaddrs (&list) != 0)
        return result;

    // getifaddrs lists one entry per address, grouped by interface in the kernel's interface order;
    // entries without an IP address (link-layer ones) are skipped.
    for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr)
            continue;

        const auto family = entry->ifa_addr->sa_family;

        if (family != AF_INET && family != AF_INET6)
            continue;

        AdapterAddress a;
        a.adapterName = juce::String::fromUTF8 (entry->ifa_name != nullptr ? entry->ifa_name : "");
        a.address = toIPAddress (entry->ifa_addr);

        // The mask's own family field is not always filled in: it has the address's family.
        if (family == AF_INET && entry->ifa_netmask != nullptr)
        {
            const auto& mask = *reinterpret_cast<const sockaddr_in*> (entry->ifa_netmask);
            a.netmask = juce::IPAddress (reinterpret_cast<const juce::uint8*> (&mask.sin_addr.s_addr), false);
        }

        result.push_back (a);
    }

    freeifaddrs (list);
    return result;
}

} // namespace zek::native
