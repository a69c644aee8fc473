/*
 * Queues payloads from any thread and lets the connection thread write them, so a sender never
 * waits on the socket. The queue, its byte count and the greeting share sendQueueLock, while
 * atomic flags carry state between the threads. A made connection puts the greeting at the front
 * of the queue, and writePending then takes the whole queue at once. The reflected address
 * variables belong to the owner's thread, which fills them by calling publishAddress after a
 * connection is made.
 */
#include "Zek/Network/NetworkConnection.h"

#include "Zek/Core/DebugOutput.h"

namespace zek
{

NetworkConnection::NetworkConnection (juce::uint32 magic)
    : FramedSocketConnection (magic)
{
    hostName.setParent (this);
    boundPort.setParent (this);
    port.setParent (this);
    description.setParent (this);
}

NetworkConnection::~NetworkConnection()
{
    // Cleared first, so that a loss caused by the disconnect below no longer reaches a listener.
    listener = nullptr;
    disconnect();
}

juce::String NetworkConnection::getName() const
{
    juce::String name;

    if (hostName.get().isNotEmpty())
        name << hostName.get() << ":" << port.getValue();

    if (description.get().isNotEmpty())
        name << (name.isNotEmpty() ? " " : "") << description.get();

    return name.isNotEmpty() ? name : Object::getName();
}

juce::String NetworkConnection::getSocketName() const
{
    const auto host = getConnectedHostName();

    if (host.isEmpty())
        return "unconnected";

    const auto peerPort = getPeerPort();
    return peerPort > 0 ? host + ":" + juce::String (peerPort) : host;
}

//==============================================================================
bool NetworkConnection::queueMessage (juce::MemoryBlock payload)
{
    return queueMessage (FramePayload (std::move (payload)));
}

bool NetworkConnection::queueMessage (FramePayload payload)
{
    bool queued = false;
    const auto size = (juce::int64) payload.getSize();

    {
        const juce::ScopedLock sl (sendQueueLock);

        // A payload that exactly fills the limit still fits: with a limit of 100 and 60 queued, 40
        // bytes are taken and 41 refused. One larger than the limit is refused even by an empty
        // queue.
        if (queuedBytes + size <= maxQueuedBytes.load())
        {
            queuedBytes += size;
            sendQueue.push_back (std::move (payload));
            pendingWrites = 1;
            queued = true;
        }
    }

    if (queued)
    {
        wakeConnectionThread();
        return true;
    }

    // The peer does not take what is sent fast enough (or nothing is connected to take it): rather
    // than grow without end, drop this payload and, on a live connection, give the peer up.
    writeToDebugOutput ("== NETWORK == Warning: send queue of " + getSocketName() + " is full ("
                        + juce::String (getQueuedBytes()) + " bytes queued, "
                        + juce::String (size) + " more refused)"
                        + (isThreadRunning() ? ": disconnecting the slow peer" : ""));

    if (isThreadRunning())
    {
        // Dropping the backlog frees its memory at once; the flag then makes shouldEndConnection
        // true, and the wake lets the thread notice it. The flag stays set until the next
        // connectionMade.
        clearPendingWrites();
        queueOverflowed = true;
        wakeConnectionThread();
    }

    return false;
}

void NetworkConnection::setGreeting (const juce::MemoryBlock& payload)
{
    const juce::ScopedLock sl (sendQueueLock);
    greeting = payload;
}

void NetworkConnection::clearPendingWrites()
{
    const juce::ScopedLock sl (sendQueueLock);
    sendQueue.clear();
    queuedBytes = 0;
    pendingWrites = 0;
}

juce::int64 NetworkConnection::getQueuedBytes() const
{
    const juce::ScopedLock sl (sendQueueLock);
    return queuedBytes;
}

bool NetworkConnection::waitUntilAllSent (int timeoutMs)
{
    auto start = juce::Time::getMillisecondCounter();

    while (pendingWrites.load() != 0)
    {
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x10 is 32 ms.
        if (! isConnected() || (int) (juce::Time::getMillisecondCounter() - start) >= timeoutMs)
            return false;

        juce::Thread::sleep (10);
    }

    return true;
}

bool NetworkConnection::writePending()
{
    std::deque<FramePayload> taken;

    {
        const juce::ScopedLock sl (sendQueueLock);
        // Swapping keeps the lock short, so senders are not held up by socket writes. A payload
        // queued during the writing below sets pendingWrites again and waits for the next call.
        taken.swap (sendQueue);
        queuedBytes = 0;
        pendingWrites = 0;
    }

    for (auto& block : taken)
        if (! sendMessage (block))
            return false;   // the rest of the taken blocks are dropped with the connection

    return true;
}

//==============================================================================
void NetworkConnection::connectionMade()
{
    queueOverflowed = false;

    {
        // The connection thread starts after this: the greeting is the first frame written.
        const juce::ScopedLock sl (sendQueueLock);

        if (! greeting.isEmpty())
        {
            // At the front, because payloads queued while unconnected may already be waiting.
            sendQueue.push_front (FramePayload (greeting));
            queuedBytes += (juce::int64) greeting.getSize();
            pendingWrites = 1;
        }
    }

    // On the connection thread: the variables are set by the owner's thread (publishAddress).
    addressToPublish = true;

    if (auto* l = listener.load())
        l->connectionMade (*this);

    connected = true;
}

bool NetworkConnection::publishAddress()
{
    // The exchange takes the request and clears it in one step, so each made connection is
    // published at most once, and one made during the copying below raises the flag again.
    if (! addressToPublish.exchange (false))
        return false;

    hostName.setValue (getConnectedHostName());
    // An absent port, reported as zero or less, is stored as 1.
    boundPort.setValue (juce::jmax (1, getBoundPort()));
    port.setValue (juce::jmax (1, getPeerPort()));
    return true;
}

void NetworkConnection::connectionLost()
{
    // Cleared before the listener is told, so isConnected is already false inside its callback.
    connected = false;

    if (auto* l = listener.load())
        l->connectionLost (*this);
}

void NetworkConnection::messageReceived (juce::MemoryBlock& payload)
{
    if (auto* l = listener.load())
        l->messageReceived (*this, payload);
}

void NetworkConnection::connectionFault (const juce::String& reason)
{
    // The connection thread's report: not getName, whose variables the owner's thread sets.
    writeToDebugOutput ("== NETWORK == Connection " + getSocketName() + " ended: " + reason);
}

//==============================================================================
NetworkConnectionClass::NetworkConnectionClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (NetworkConnection, hostName, "String", true),
                      ZEK_VARIABLE (NetworkConnection, boundPort, "NetworkPort", true),
                      ZEK_VARIABLE (NetworkConnection, port, "NetworkPort", true),
                      ZEK_VARIABLE (NetworkConnection, description, "String", true) } })
{
}

} // namespace zek
