/*
 * Lists the unicast addresses of the Windows adapters by reading the system's adapter table into
 * one byte buffer and walking two nested linked lists in it: the adapters, and the addresses of
 * each. The results are copies, so the buffer can go when the function returns. IPv4 masks are
 * computed, since the table gives a prefix length.
 */
#include "Zek/Network/native/NetworkAdapters.h"
#include "Zek/Network/native/SocketAddress.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#pragma comment (lib, "iphlpapi.lib")

namespace zek::native
{

namespace
{
    juce::IPAddress maskOfPrefix (unsigned int prefixLength)
    {
        // A prefix of 20 gives 0xffffffff << 12 = 0xfffff000, that is 255.255.240.0. Lengths of 0
        // and of 32 or more are handled apart, because shifting a 32-bit value by 32 is undefined.
        const juce::uint32 mask = prefixLength == 0 ? 0u : (prefixLength >= 32 ? 0xffffffffu : 0xffffffffu << (32u - prefixLength));
        const juce::uint8 bytes[4] = { (juce::uint8) (mask >> 24), (juce::uint8) (mask >> 16), (juce::uint8) (mask >> 8), (juce::uint8) mask };
        return juce::IPAddress (bytes, false);
    }
}

std::vector<AdapterAddress> getAdapterAddresses()
{
    std::vector<AdapterAddress> result;

    // The table's size is only known by asking; it may grow between two calls, so ask a few times.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    // Starts as an overflow so that the loop runs a first time.
    ULONG status = ERROR_BUFFER_OVERFLOW;

    for (int attempt = 0; attempt < 4 && status == ERROR_BUFFER_OVERFLOW; ++attempt)
    {
        buffer.resize (size);
        // On overflow the call writes the size it needs into size, which the next round's resize
        // uses.
        status = GetAdaptersAddresses (AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                       nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*> (buffer.data()), &size);
    }

    if (status != NO_ERROR)
        return result;

    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*> (buffer.data()); adapter != nullptr; adapter = adapter->Next)
    {
        const auto name = adapter->FriendlyName != nullptr ? juce::String (adapter->FriendlyName) : juce::String();

        for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next)
        {
            auto* socketAddress = unicast->Address.lpSockaddr;

            if (socketAddress == nullptr || (socketAddress->sa_family != AF_INET && socketAddress->sa_family != AF_INET6))
                continue;

            AdapterAddress a;
            a.adapterName = name;
            a.address = toIPAddress (socketAddress);

            if (socketAddress->sa_family == AF_INET)
                a.netmask = maskOfPrefix (unicast->OnLinkPrefixLength);

            result.push_back (a);
        }
    }

    return result;
}

} // namespace zek::native
