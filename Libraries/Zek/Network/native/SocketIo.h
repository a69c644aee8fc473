#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zek
{
namespace socketio
{

//==============================================================================
/*  The few socket operations the network connections need beyond juce::StreamingSocket: readiness
    of both directions in one call, reads that tell the peer's close from "nothing yet", writes that
    never raise SIGPIPE and never block for ever, and the peer's port. All take a raw socket handle
    (juce::StreamingSocket::getRawSocketHandle) and are safe on an invalid one (they fail).
*/

/** What a readiness check found. */
struct Readiness
{
    bool readable = false;
    bool writable = false;
    /** The socket is in error or invalid: the connection is over. */
    bool failed = false;
};

/** Checks readiness for reading, and for writing when asked, waiting up to timeoutMs (0: no wait).
    A valid wakeHandle (WakeUp::getHandle) that becomes readable ends the wait early. */
Readiness waitForReadiness (int handle, bool checkWritable, int timeoutMs, int wakeHandle = -1);

/** Ends a thread's readiness wait from another thread (a pipe whose read end joins the wait). */
class WakeUp
{
public:
    WakeUp();
    ~WakeUp();

    /** Makes the wait end now (or the next one, when none is in progress). Any thread. */
    void signal() noexcept;
    /** Takes back every signal (the waiting thread, after it woke). */
    void clear() noexcept;
    /** The handle to hand to waitForReadiness (-1 when the pipe could not be made: no early end). */
    int getHandle() const noexcept      { return readEnd; }

private:
    int readEnd = -1, writeEnd = -1;

    JUCE_DECLARE_NON_COPYABLE (WakeUp)
};

/** The outcome of one read. */
enum class ReadStatus { data, nothingYet, closed, failed };

/** Reads what has arrived, up to maxBytes, without blocking; numRead receives the count. */
ReadStatus readAvailable (int handle, void* dest, int maxBytes, int& numRead);

/** Writes all the bytes, waiting for the socket as needed, without SIGPIPE. Gives up (false) on an
    error, when shouldAbort answers true (checked at least every 50 ms while the socket is full), or
    when no byte could be written for stallTimeoutMs. */
bool writeAll (int handle, const void* data, size_t size, int stallTimeoutMs,
               const std::function<bool()>& shouldAbort);

/** Stops both directions of the socket (blocked reads and writes return) without closing its handle,
    so that the handle cannot be reused by another socket while a thread may still use it. */
void shutdownBoth (int handle);

/** Keeps the handle from being inherited by child processes. */
void setCloseOnExec (int handle);

/** Asks for a receive buffer of this many bytes (the system may grant less) and returns the size
    it now has (as the system counts it, bookkeeping included), or 0 on failure. */
int setReceiveBufferSize (int handle, int bytes);

/** The peer's port, or 0. */
int getPeerPort (int handle);

/** The first IPv4 address of a host name as dotted text (a numeric address comes back as it is), or an
    empty text when the name does not resolve. Blocks for as long as the system's resolver takes
    (/etc/hosts, DNS): never call it on the message thread. */
juce::String resolveHostAddress (const juce::String& hostName);

//==============================================================================
/** Whether a socket just accepted under this handle leaves fewer than headroom descriptors of the
    process's limit: descriptors are numbered from the lowest free one, so every number below the
    handle is in use. A server closes such a socket at once, so that its peers can never take the
    descriptors the rest of the program needs (its files, its child processes, its logs). */
bool leavesTooFewDescriptors (int acceptedHandle, int headroom);

/** One descriptor held in reserve for a listener. A process that has used all its descriptors cannot
    accept: the pending connection stays queued, its peer waits, and the listener stays readable,
    so that a loop that polls it would spin. With the reserve, the failed accept is followed by
    refuseOne, which frees the reserve, accepts the oldest pending connection, closes it at once
    (its peer sees the end of the stream) and takes the reserve again. */
class AcceptReserve
{
public:
    AcceptReserve();
    ~AcceptReserve();

    /** Whether the accept that has just failed (on this thread) failed for want of descriptors. */
    static bool lastAcceptLackedDescriptors() noexcept;

    /** Accepts one pending connection of the listener with the reserve and closes it; true when one
        was closed. Thread of the listener. */
    bool refuseOne (int listenerHandle);

private:
    int reserve = -1;

    JUCE_DECLARE_NON_COPYABLE (AcceptReserve)
};

} // namespace socketio
} // namespace zek
