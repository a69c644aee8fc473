#pragma once

#include <juce_core/juce_core.h>

#if defined (_WIN32)
 #include <winsock2.h>
 #include <ws2tcpip.h>
#else
 #include <netinet/in.h>
 #include <sys/socket.h>
#endif

namespace zek::native
{

/** The IP address of a system socket address: IPv4 or IPv6; null for any other family or a null
    pointer. Both platforms' adapter lists read their addresses with it. */
inline juce::IPAddress toIPAddress (const sockaddr* socketAddress)
{
    if (socketAddress == nullptr)
        return {};

    if (socketAddress->sa_family == AF_INET)
    {
        const auto& v4 = *reinterpret_cast<const sockaddr_in*> (socketAddress);
        return juce::IPAddress (reinterpret_cast<const juce::uint8*> (&v4.sin_addr.s_addr), false);
    }

    if (socketAddress->sa_family == AF_INET6)
    {
        const auto& v6 = *reinterpret_cast<const sockaddr_in6*> (socketAddress);
        return juce::IPAddress (reinterpret_cast<const juce::uint8*> (v6.sin6_addr.s6_addr), true);
    }

    return {};
}

} // namespace zek::native
