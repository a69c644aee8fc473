/*
 * Carries out the socket operations on raw POSIX handles with poll, recv and send, asking for
 * non-blocking transfers per call instead of changing the socket's mode. A thread waits in
 * waitForReadiness, with a WakeUp pipe as second entry so that another thread can end the wait,
 * and then moves bytes with readAvailable and writeAll. For a listener short of descriptors,
 * lastAcceptLackedDescriptors is asked straight after the failed accept, and refuseOne follows.
 */
#include "Zek/Network/native/SocketIo.h"

#include <cerrno>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zek
{
namespace socketio
{

Readiness waitForReadiness (int handle, bool checkWritable, int timeoutMs, int wakeHandle)
{
    Readiness r;

    if (handle < 0)
    {
        r.failed = true;
        return r;
    }

    pollfd p[2] {};
    p[0].fd = handle;
    p[0].events = (short) (POLLIN | (checkWritable ? POLLOUT : 0));
    p[1].fd = wakeHandle;
    p[1].events = POLLIN;
    // The wake entry's result is not looked at: it merely ends the wait, and the socket flags may
    // then all be false.
    const nfds_t count = wakeHandle >= 0 ? 2 : 1;

    int n;

    do { n = ::poll (p, count, timeoutMs); } while (n < 0 && errno == EINTR);

    if (n < 0 || (p[0].revents & (POLLERR | POLLNVAL)) != 0)
    {
        r.failed = true;
        return r;
    }

    // A hang-up shows as readable: the read then finds the end of the stream.
    r.readable = (p[0].revents & (POLLIN | POLLHUP)) != 0;
    r.writable = (p[0].revents & POLLOUT) != 0;
    return r;
}

WakeUp::WakeUp()
{
    int ends[2];

    if (::pipe (ends) != 0)
        return;

    // signal must not block on a full pipe, and clear reads until the pipe is empty, where a
    // blocking read would hang.
    for (auto end : ends)
    {
        ::fcntl (end, F_SETFL, ::fcntl (end, F_GETFL) | O_NONBLOCK);
        setCloseOnExec (end);
    }

    // Stored only once the pipe exists: -1 in both members tells signal, clear and the destructor
    // that there is nothing to use.
    readEnd = ends[0];
    writeEnd = ends[1];
}

WakeUp::~WakeUp()
{
    if (readEnd >= 0)   ::close (readEnd);
    if (writeEnd >= 0)  ::close (writeEnd);
}

void WakeUp::signal() noexcept
{
    const char byte = 1;

    // A full pipe already holds a signal: nothing is lost when this write fails.
    if (writeEnd >= 0)
        juce::ignoreUnused (::write (writeEnd, &byte, 1));
}

void WakeUp::clear() noexcept
{
    char bytes[64];

    if (readEnd >= 0)
        while (::read (readEnd, bytes, sizeof (bytes)) > 0) {}
}

ReadStatus readAvailable (int handle, void* dest, int maxBytes, int& numRead)
{
    numRead = 0;

    if (handle < 0)
        return ReadStatus::failed;

    for (;;)
    {
        auto n = ::recv (handle, dest, (size_t) maxBytes, MSG_DONTWAIT);

        if (n > 0)
        {
            numRead = (int) n;
            return ReadStatus::data;
        }

        // recv returns 0 both at the end of the stream and for a request of 0 bytes, so an empty
        // request must not be taken for a close.
        if (n == 0)
            return maxBytes == 0 ? ReadStatus::nothingYet : ReadStatus::closed;

        if (errno == EINTR)
            continue;

        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return ReadStatus::nothingYet;

        return ReadStatus::failed;
    }
}

bool writeAll (int handle, const void* data, size_t size, int stallTimeoutMs,
               const std::function<bool()>& shouldAbort)
{
    if (handle < 0)
        return false;

    auto* bytes = static_cast<const char*> (data);
    // Measured from the last bytes accepted, not from the start: with a limit of 5000 ms, a
    // transfer that moves some bytes every 4 seconds goes on.
    auto lastProgress = juce::Time::getMillisecondCounter();

    while (size > 0)
    {
        auto n = ::send (handle, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);

        if (n > 0)
        {
            bytes += n;
            size -= (size_t) n;
            lastProgress = juce::Time::getMillisecondCounter();
            continue;
        }

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;

        // The peer is not reading fast enough: wait for room, but not for ever.
        if ((shouldAbort != nullptr && shouldAbort())
             || (int) (juce::Time::getMillisecondCounter() - lastProgress) >= stallTimeoutMs)
            return false;

        // Waits at most 50 ms at a time, so that shouldAbort and the stall limit are looked at
        // again even when the socket stays full.
        pollfd p {};
        p.fd = handle;
        p.events = POLLOUT;
        ::poll (&p, 1, 50);

        // A hang-up ends the write here, while waitForReadiness reports it as readable: there,
        // data may still be waiting to be read.
        if ((p.revents & (POLLERR | POLLNVAL | POLLHUP)) != 0)
            return false;
    }

    return true;
}

void shutdownBoth (int handle)
{
    if (handle >= 0)
        ::shutdown (handle, SHUT_RDWR);
}

void setCloseOnExec (int handle)
{
    if (handle < 0)
        return;

    auto flags = ::fcntl (handle, F_GETFD);

    if (flags >= 0)
        ::fcntl (handle, F_SETFD, flags | FD_CLOEXEC);
}

int setReceiveBufferSize (int handle, int bytes)
{
    if (handle < 0 || bytes <= 0)
        return 0;

    // The system grants up to its own ceiling (net.core.rmem_max on Linux): ask, then read back.
    ::setsockopt (handle, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof (bytes));
    int granted = 0;
    socklen_t length = sizeof (granted);

    // The value read back can differ from the request: Linux, for one, doubles it, so 65536 within
    // the ceiling reads back as 131072.
    if (::getsockopt (handle, SOL_SOCKET, SO_RCVBUF, &granted, &length) != 0)
        return 0;

    return granted;
}

int getPeerPort (int handle)
{
    if (handle < 0)
        return 0;

    sockaddr_storage address {};
    socklen_t length = sizeof (address);

    if (::getpeername (handle, reinterpret_cast<sockaddr*> (&address), &length) != 0)
        return 0;

    if (address.ss_family == AF_INET)
        return ntohs (reinterpret_cast<sockaddr_in*> (&address)->sin_port);

    if (address.ss_family == AF_INET6)
        return ntohs (reinterpret_cast<sockaddr_in6*> (&address)->sin6_port);

    return 0;
}

juce::String resolveHostAddress (const juce::String& hostName)
{
    if (hostName.isEmpty())
        return {};

    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;

    if (::getaddrinfo (hostName.toRawUTF8(), nullptr, &hints, &found) != 0 || found == nullptr)
        return {};

    juce::String text;

    for (auto* a = found; a != nullptr && text.isEmpty(); a = a->ai_next)
    {
        if (a->ai_family != AF_INET || a->ai_addr == nullptr)
            continue;

        char buffer[INET_ADDRSTRLEN] {};

        if (::inet_ntop (AF_INET, &reinterpret_cast<const sockaddr_in*> (a->ai_addr)->sin_addr, buffer, sizeof (buffer)) != nullptr)
            text = buffer;
    }

    ::freeaddrinfo (found);
    return text;
}

//==============================================================================
namespace
{
    int openReserve()
    {
        return ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
    }
}

bool leavesTooFewDescriptors (int acceptedHandle, int headroom)
{
    rlimit limit {};

    if (acceptedHandle < 0 || ::getrlimit (RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;

    // With a limit of 1024 and a headroom of 64, handle 960 gives 1024 and is refused, as only 961
    // to 1023 (63 numbers) lie above it; handle 959 leaves exactly 64 and passes.
    return (rlim_t) acceptedHandle + (rlim_t) headroom >= limit.rlim_cur;
}

AcceptReserve::AcceptReserve()
    : reserve (openReserve())
{
}

AcceptReserve::~AcceptReserve()
{
    if (reserve >= 0)
        ::close (reserve);
}

bool AcceptReserve::lastAcceptLackedDescriptors() noexcept
{
    // errno holds the last failure on this thread, so this must be asked before another system
    // call can overwrite it.
    const auto error = errno;
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

bool AcceptReserve::refuseOne (int listenerHandle)
{
    if (reserve >= 0)
    {
        ::close (reserve);
        reserve = -1;
    }

    const auto accepted = ::accept (listenerHandle, nullptr, nullptr);

    if (accepted >= 0)
        ::close (accepted);

    // Taken after the accepted socket is closed, so that a number is free again; if this fails,
    // reserve is -1 and the next call tries without one.
    reserve = openReserve();
    return accepted >= 0;
}

} // namespace socketio
} // namespace zek
