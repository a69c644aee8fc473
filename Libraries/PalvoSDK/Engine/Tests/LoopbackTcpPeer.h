#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace palvo::enginetest
{

/** The address 127.0.0.1:port. */
inline sockaddr_in loopbackAddress (int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) port);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    return address;
}

/** A raw TCP peer of a server on 127.0.0.1, speaking only when told to: hostile bytes, or nothing
    (an idle peer). */
struct LoopbackTcpPeer
{
    explicit LoopbackTcpPeer (int port)
    {
        handle = ::socket (AF_INET, SOCK_STREAM, 0);
        const auto address = loopbackAddress (port);
        connected = handle >= 0 && ::connect (handle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    }

    ~LoopbackTcpPeer()
    {
        if (handle >= 0)
            ::close (handle);
    }

    LoopbackTcpPeer (const LoopbackTcpPeer&) = delete;
    LoopbackTcpPeer& operator= (const LoopbackTcpPeer&) = delete;

    /** Sends what it can; a peer closed already refuses the rest. */
    void send (const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);

        while (size > 0)
        {
            const auto sent = ::send (handle, bytes, size, MSG_NOSIGNAL);

            if (sent <= 0)
                return;

            bytes += sent;
            size -= (size_t) sent;
        }
    }

    /** True once the server has closed its end (end of stream or reset). */
    bool isClosedByServer()
    {
        char byte;
        const auto read = ::recv (handle, &byte, 1, MSG_DONTWAIT);
        return read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    int handle = -1;
    bool connected = false;
};

} // namespace palvo::enginetest
