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
bool NetworkConnection::queueMessage (const juce::MemoryBlock& payload)
{
    bool queued = false, writeNow = false;

    {
        const juce::ScopedLock sl (sendQueueLock);

        if (queuedBytes + (juce::int64) payload.getSize() <= maxQueuedBytes.load())
        {
            queued = true;

            if (sendQueue.empty() && unfinishedFrame.isEmpty() && ! writerActive && connected.load()
                 && isThreadRunning() && ! queueOverflowed.load())
            {
                writerActive = true;
                senderWriting = true;
                queuedBehindSender = 0;
                writeNow = true;
            }
            else
            {
                if (senderWriting.load())
                    ++queuedBehindSender;

                sendQueue.push_back (payload);
                queuedBytes += (juce::int64) payload.getSize();
                pendingWrites = 1;
            }
        }
    }

    if (writeNow)
    {
        writeFromSender (payload);
        return true;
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
                        + juce::String ((juce::int64) payload.getSize()) + " more refused)"
                        + (isThreadRunning() ? ": disconnecting the slow peer" : ""));

    if (isThreadRunning())
    {
        clearPendingWrites();
        queueOverflowed = true;
        wakeConnectionThread();
    }

    return false;
}

void NetworkConnection::writeFromSender (const juce::MemoryBlock& payload)
{
    const auto frame = makeFrame (payload);
    bool leftForThread = true;
    juce::uint32 generation = 0;

    {
        const juce::ScopedLock sl (sendQueueLock);
        generation = connectionGeneration;
    }

    // Asked with the socket held: false when the connection found idle has been replaced since (the
    // new one's greeting must go first).
    auto sameConnection = [&]
    {
        const juce::ScopedLock sl (sendQueueLock);
        return generation == connectionGeneration;
    };

    // Runs with the socket held: the outcome is recorded before a connection can be lost or made.
    auto recordWritten = [&] (size_t written)
    {
        const juce::ScopedLock sl (sendQueueLock);

        if (written < frame.getSize())
        {
            unfinishedFrame.replaceAll (static_cast<const char*> (frame.getData()) + written, frame.getSize() - written);
            queuedBytes += (juce::int64) unfinishedFrame.getSize();
            frameInProgress = true;
        }

        leftForThread = ! unfinishedFrame.isEmpty() || ! sendQueue.empty();
        pendingWrites = leftForThread ? 1 : 0;
        writerActive = false;
        senderWriting = false;
    };

    if (frame.isEmpty() || ! writeWithoutWaiting (frame.getData(), frame.getSize(), sameConnection, recordWritten))
    {
        // Nothing written (the socket busy, gone, failing or replaced): the payload is queued ahead of
        // what others queued while this write was tried (behind a new connection's greeting); the
        // connection thread takes it on.
        const juce::ScopedLock sl (sendQueueLock);
        const auto behind = juce::jmin (queuedBehindSender, sendQueue.size());
        sendQueue.insert (sendQueue.end() - (std::ptrdiff_t) behind, payload);
        queuedBytes += (juce::int64) payload.getSize();
        pendingWrites = 1;
        writerActive = false;
        senderWriting = false;
    }

    if (leftForThread)
        wakeConnectionThread();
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
    // The rest of a frame begun stays: dropping it would break the framing of a live connection.
    queuedBytes = (juce::int64) unfinishedFrame.getSize();
    pendingWrites = unfinishedFrame.isEmpty() ? 0 : 1;
}

juce::int64 NetworkConnection::getQueuedBytes() const
{
    const juce::ScopedLock sl (sendQueueLock);
    return queuedBytes;
}

bool NetworkConnection::waitUntilAllSent (int timeoutMs)
{
    auto start = juce::Time::getMillisecondCounter();

    while (pendingWrites.load() != 0 || senderWriting.load())
    {
        if (! isConnected() || (int) (juce::Time::getMillisecondCounter() - start) >= timeoutMs)
            return false;

        juce::Thread::sleep (10);
    }

    return true;
}

bool NetworkConnection::writePending()
{
    std::deque<juce::MemoryBlock> taken;
    juce::MemoryBlock unfinished;

    {
        const juce::ScopedLock sl (sendQueueLock);

        // A sender is writing: it wakes this thread again when it is done.
        if (writerActive)
            return true;

        taken.swap (sendQueue);
        unfinished.swapWith (unfinishedFrame);
        frameInProgress = false;
        queuedBytes = 0;
        pendingWrites = 0;
        writerActive = true;
    }

    // First the rest of the frame a sender began, then the queue: the rest of the taken blocks are
    // dropped with the connection when a write fails.
    bool written = unfinished.isEmpty() || writeFrameBytes (unfinished.getData(), unfinished.getSize());

    for (auto& block : taken)
        if (written)
            written = sendMessage (block);

    const juce::ScopedLock sl (sendQueueLock);
    writerActive = false;
    return written;
}

//==============================================================================
void NetworkConnection::connectionMade()
{
    queueOverflowed = false;

    {
        // The connection thread starts after this: the greeting is the first frame written. The rest
        // of a frame begun on the previous connection would break this one's framing.
        const juce::ScopedLock sl (sendQueueLock);
        ++connectionGeneration;
        queuedBytes -= (juce::int64) unfinishedFrame.getSize();
        unfinishedFrame.reset();
        frameInProgress = false;

        if (! greeting.isEmpty())
        {
            sendQueue.push_front (greeting);
            queuedBytes += (juce::int64) greeting.getSize();
        }

        pendingWrites = sendQueue.empty() ? 0 : 1;
    }

    // On the connection thread: the variables are set by the owner's thread (publishAddress).
    addressToPublish = true;

    if (auto* l = listener.load())
        l->connectionMade (*this);

    connected = true;
}

bool NetworkConnection::publishAddress()
{
    if (! addressToPublish.exchange (false))
        return false;

    hostName.setValue (getConnectedHostName());
    boundPort.setValue (juce::jmax (1, getBoundPort()));
    port.setValue (juce::jmax (1, getPeerPort()));
    return true;
}

void NetworkConnection::connectionLost()
{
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
