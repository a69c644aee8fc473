#include "Zek/Network/FramedSocketConnection.h"

#include "Zek/Network/native/SocketIo.h"

#include <vector>

namespace zek
{

//==============================================================================
class FramedSocketConnection::ConnectionThread : public juce::Thread
{
public:
    explicit ConnectionThread (FramedSocketConnection& c) : juce::Thread ("JUCE IPC"), owner (c) {}

    void run() override     { owner.runConnectionLoop(); }

private:
    FramedSocketConnection& owner;
};

//==============================================================================
FramedSocketConnection::FramedSocketConnection (juce::uint32 magic)
    : magicNumber (magic),
      thread (std::make_unique<ConnectionThread> (*this))
{
}

FramedSocketConnection::~FramedSocketConnection()
{
    // A derived class has disconnected already (its callbacks are gone by now): this only releases.
    jassert (! threadRunning.load() || ! thread->isThreadRunning());
    thread->stopThread (4000);
    const juce::ScopedLock sl (socketLock);
    socket.reset();
}

void FramedSocketConnection::takeSocket (std::unique_ptr<juce::StreamingSocket> newSocket, const juce::String& peerName)
{
    endRequested = false;
    socket = std::move (newSocket);
    auto handle = socket->getRawSocketHandle();
    socketio::setCloseOnExec (handle);
    socketHandle = handle;

    const auto hostName = peerName.isNotEmpty() ? peerName
                                                : socket->isLocal() ? juce::String ("127.0.0.1") : socket->getHostName();
    boundPort = juce::jmax (0, socket->getBoundPort());
    const juce::ScopedLock al (addressLock);
    connectedHostName = hostName;
}

bool FramedSocketConnection::connectToSocket (const juce::String& hostName, int portNumber, int timeoutMs,
                                              const juce::String& resolvedAddress)
{
    disconnect();

    const juce::ScopedLock sl (socketLock);
    auto newSocket = std::make_unique<juce::StreamingSocket>();

    if (! newSocket->connect (resolvedAddress.isNotEmpty() ? resolvedAddress : hostName, portNumber, timeoutMs))
        return false;

    takeSocket (std::move (newSocket), resolvedAddress.isNotEmpty() ? hostName : juce::String());
    threadRunning = true;
    notifyMade();
    thread->startThread();
    return true;
}

bool FramedSocketConnection::initialiseWithSocket (std::unique_ptr<juce::StreamingSocket> acceptedSocket)
{
    if (acceptedSocket == nullptr || ! acceptedSocket->isConnected())
        return false;

    disconnect();

    {
        const juce::ScopedLock sl (socketLock);
        takeSocket (std::move (acceptedSocket));
        threadRunning = true;
        notifyMade();
    }

    thread->startThread();
    return true;
}

void FramedSocketConnection::disconnect()
{
    // Only ever from another thread: the connection thread ends itself by returning.
    jassert (juce::Thread::getCurrentThread() != thread.get());

    thread->signalThreadShouldExit();
    wakeUp.signal();

    {
        // Shut down, not closed: the thread may still hold the handle, which must not be reused.
        const juce::ScopedLock sl (socketLock);
        socketio::shutdownBoth (socketHandle.load());
    }

    thread->stopThread (4000);
    deleteSocket();
    notifyLost();
}

void FramedSocketConnection::endSoon() noexcept
{
    // Neither the socket lock nor the thread is waited for: a write in progress sees the request
    // through its abort check, a wait is woken.
    endRequested = true;
    wakeUp.signal();
}

void FramedSocketConnection::deleteSocket()
{
    const juce::ScopedLock sl (socketLock);
    socketHandle = -1;
    socket.reset();
    boundPort = 0;
    const juce::ScopedLock al (addressLock);
    connectedHostName.clear();
}

void FramedSocketConnection::notifyMade()
{
    framesReceived = 0;
    madeTime = juce::Time::getMillisecondCounter();

    if (! madeNotified.exchange (true))
        connectionMade();
}

void FramedSocketConnection::notifyLost()
{
    if (madeNotified.exchange (false))
        connectionLost();
}

void FramedSocketConnection::loseConnection()
{
    deleteSocket();
    notifyLost();
}

bool FramedSocketConnection::sendMessage (const juce::MemoryBlock& payload)
{
    const FramePayload::Piece piece { static_cast<const char*> (payload.getData()), payload.getSize() };
    return sendFrame (&piece, 1, payload.getSize());
}

bool FramedSocketConnection::sendMessage (const FramePayload& payload)
{
    std::vector<FramePayload::Piece> pieces ((size_t) payload.getNumPieces());

    for (int i = 0; i < payload.getNumPieces(); ++i)
        pieces[(size_t) i] = payload.getPiece (i);

    return sendFrame (pieces.data(), (int) pieces.size(), payload.getSize());
}

bool FramedSocketConnection::sendFrame (const FramePayload::Piece* pieces, int numPieces, size_t payloadSize)
{
    if (payloadSize > (size_t) std::numeric_limits<juce::int32>::max())
        return false;

    char header[NetworkFrameReader::headerSize];
    NetworkFrameReader::writeHeader (magicNumber, (juce::uint32) payloadSize, header);

    const juce::ScopedLock sl (socketLock);

    if (socket == nullptr)
        return false;

    const auto handle = socketHandle.load();
    const auto stallMs = writeStallTimeoutMs.load();
    const auto abort = [this] { return thread->threadShouldExit() || endRequested.load() || shouldEndConnection(); };

    // A small frame goes in one write (one segment on the wire). A large payload goes from where its
    // pieces lie, a slice at a time, so that it is neither copied whole nor silent about how far it came.
    constexpr size_t sliceSize = 1024 * 1024;

    if (payloadSize <= sliceSize)
    {
        juce::HeapBlock<char> frame (sizeof (header) + payloadSize);
        std::memcpy (frame.get(), header, sizeof (header));
        size_t offset = sizeof (header);

        for (int i = 0; i < numPieces; ++i)
        {
            if (pieces[i].size > 0)
                std::memcpy (frame.get() + offset, pieces[i].data, pieces[i].size);

            offset += pieces[i].size;
        }

        return socketio::writeAll (handle, frame.get(), offset, stallMs, abort);
    }

    frameBytesTotal = (juce::int64) (sizeof (header) + payloadSize);
    frameBytesWritten = 0;
    bool ok = socketio::writeAll (handle, header, sizeof (header), stallMs, abort);
    frameBytesWritten = (juce::int64) sizeof (header);

    for (int i = 0; ok && i < numPieces; ++i)
    {
        for (size_t offset = 0; ok && offset < pieces[i].size; offset += sliceSize)
        {
            const auto size = juce::jmin (sliceSize, pieces[i].size - offset);
            ok = socketio::writeAll (handle, pieces[i].data + offset, size, stallMs, abort);
            frameBytesWritten += (juce::int64) size;
        }
    }

    frameBytesTotal = 0;
    frameBytesWritten = 0;
    return ok;
}

juce::String FramedSocketConnection::getConnectedHostName() const
{
    const juce::ScopedLock al (addressLock);
    return connectedHostName;
}

int FramedSocketConnection::getBoundPort() const
{
    return boundPort.load();
}

int FramedSocketConnection::getPeerPort() const
{
    return socketio::getPeerPort (socketHandle.load());
}

//==============================================================================
bool FramedSocketConnection::readIncoming (NetworkFrameReader& reader, juce::HeapBlock<char>& buffer)
{
    constexpr int chunkSize = 65536;
    int numRead = 0;
    auto status = socketio::readAvailable (socketHandle.load(), buffer.get(), chunkSize, numRead);

    if (status == socketio::ReadStatus::nothingYet)
        return true;

    if (status == socketio::ReadStatus::data)
        lastReadTime = juce::Time::getMillisecondCounter();

    if (status != socketio::ReadStatus::data)
    {
        if (reader.isInsideFrame())
            connectionFault ("the peer closed the connection inside a frame");

        loseConnection();
        return false;
    }

    auto error = reader.feed (buffer.get(), (size_t) numRead, [this] (juce::MemoryBlock& frame)
    {
        ++framesReceived;
        messageReceived (frame);
    });

    if (error != NetworkFrameReader::Error::none)
    {
        connectionFault (error == NetworkFrameReader::Error::wrongMagicNumber
                            ? juce::String ("wrong magic number")
                            : error == NetworkFrameReader::Error::overTotalLimit
                                ? "the connections together hold too many bytes of partial frames (limit "
                                    + juce::String (NetworkFrameReader::getMaxTotalBufferedBytes()) + " bytes)"
                                : error == NetworkFrameReader::Error::overAddressLimit
                                    ? "the connections of this peer hold too many bytes of partial frames (limit "
                                        + juce::String (NetworkFrameReader::getMaxBufferedBytesPerAddress()) + " bytes)"
                                    : "bad frame size (limit " + juce::String (reader.getMaxPayloadSize()) + " bytes)");
        loseConnection();
        return false;
    }

    return true;
}

void FramedSocketConnection::runConnectionLoop()
{
    NetworkFrameReader reader (magicNumber, maxPayloadSize.load());
    reader.setPeerAddress (getConnectedHostName());
    juce::HeapBlock<char> buffer (65536);
    lastReadTime = juce::Time::getMillisecondCounter();

    // Since when something has waited to be written without the socket taking a byte of it (0: it
    // is not waiting). A write that stops half way has its own limit inside sendMessage; this one
    // covers frames that wait whole because the peer stopped reading after the last one went.
    juce::uint32 writeWaitStart = 0;

    while (! thread->threadShouldExit())
    {
        auto handle = socketHandle.load();

        if (handle < 0)
            break;

        if (endRequested.load() || shouldEndConnection())
        {
            loseConnection();
            break;
        }

        // Blocks until the socket is ready or the thread is woken (something was queued, or a stop);
        // only a frame that has begun arriving, or one that waits to be written, puts a time limit on
        // the wait.
        int timeoutMs = -1;
        const bool writesPending = hasPendingWrites();

        if (! writesPending)
        {
            writeWaitStart = 0;
        }
        else
        {
            const auto now = juce::Time::getMillisecondCounter();

            if (writeWaitStart == 0)
                writeWaitStart = juce::jmax ((juce::uint32) 1, now);

            const auto waitedMs = (int) (now - writeWaitStart);
            const auto limitMs = writeStallTimeoutMs.load();

            if (waitedMs >= limitMs)
            {
                connectionFault ("the peer took no byte for " + juce::String (waitedMs) + " ms while frames waited to be sent");
                loseConnection();
                break;
            }

            timeoutMs = limitMs - waitedMs;
        }

        if (reader.isInsideFrame())
        {
            const auto stalledMs = (int) (juce::Time::getMillisecondCounter() - lastReadTime);
            const auto limitMs = frameStallTimeoutMs.load();

            if (stalledMs >= limitMs)
            {
                connectionFault ("a frame stopped arriving (no byte for " + juce::String (stalledMs) + " ms)");
                loseConnection();
                break;
            }

            timeoutMs = timeoutMs < 0 ? limitMs - stalledMs : juce::jmin (timeoutMs, limitMs - stalledMs);
        }

        // Without the wake-up pipe nothing can end the wait early: poll instead.
        if (wakeUp.getHandle() < 0)
            timeoutMs = timeoutMs < 0 ? 1 : juce::jmin (timeoutMs, 1);

        auto ready = socketio::waitForReadiness (handle, writesPending, timeoutMs, wakeUp.getHandle());
        wakeUp.clear();

        if (ready.failed)
        {
            loseConnection();
            break;
        }

        if (! ready.readable && ! ready.writable)
            continue;

        if (thread->threadShouldExit())
            break;

        if (ready.readable && ! readIncoming (reader, buffer))
            break;

        if (ready.writable && ! thread->threadShouldExit())
        {
            if (! writePending())
            {
                loseConnection();
                break;
            }

            // The socket took what waited: a wait for room starts again with what comes next.
            writeWaitStart = 0;
        }
    }

    threadRunning = false;
}

} // namespace zek
