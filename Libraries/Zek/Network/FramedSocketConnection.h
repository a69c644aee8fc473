#pragma once

#include "Zek/Network/FramePayload.h"
#include "Zek/Network/NetworkFrameReader.h"
#include "Zek/Network/native/SocketIo.h"

#include <atomic>
#include <memory>

namespace zek
{

//==============================================================================
/**
    A TCP connection that carries frames (see NetworkFrameReader): it owns a stream socket and a
    connection thread named "JUCE IPC". The thread blocks until its socket is readable (or writable,
    while something waits to be written) or until wakeConnectionThread is called (a send, a stop):
    an idle connection costs no processor time. It reads incoming frames and delivers them through
    messageReceived, and writes what other threads queued (hasPendingWrites / writePending). It
    speaks with a juce::InterprocessConnection that uses the same magic number.

    A frame that stops arriving (no byte for the frame stall time-out while inside a frame) ends the
    connection, so that a peer cannot keep a partial frame's buffer for ever. So does a peer that
    stops reading: frames that wait for room in the socket for the write stall time-out (whether one
    was cut short or all wait whole behind a full socket), so that what is queued for it, such as
    the differences of a mirrored space, cannot pile up for as long as the peer hangs.

    Callbacks:
    - connectionMade runs on the thread that establishes the connection (connectToSocket's caller,
      or initialiseWithSocket's: a server's accept thread), with the socket lock held.
    - messageReceived and the losses found by the thread (read or write error, the peer closing, a
      stream that breaks the framing, shouldEndConnection, endSoon) run on the connection thread; a
      loss is the thread's last act.
    - the loss caused by disconnect runs on the thread that calls it.
    Made and lost alternate: lost only after made.

    A derived class must call disconnect() in its own destructor, so that no callback reaches it
    while it is being destroyed.
*/
class FramedSocketConnection
{
public:
    /** The magic number of every connection of the system (bytes 2C 9E B4 F2 on the wire). */
    static constexpr juce::uint32 defaultMagicNumber = 0xF2B49E2C;
    /** The largest payload accepted by default: a bigger frame ends the connection. */
    static constexpr juce::int64 defaultMaxPayloadSize = 256 * 1024 * 1024;
    /** How long a frame may wait for the peer to make room (part written or none of it) before the
        connection is given up. */
    static constexpr int defaultWriteStallTimeoutMs = 10000;
    /** How long an incoming frame may go without a byte before the connection is given up. */
    static constexpr int defaultFrameStallTimeoutMs = 30000;

    explicit FramedSocketConnection (juce::uint32 magicNumber = defaultMagicNumber);
    virtual ~FramedSocketConnection();

    /** Disconnects, then connects to host:port within timeoutMs. On success the connection is made
        (connectionMade runs on the calling thread) and the connection thread starts. On failure
        there is no socket and no notification. With resolvedAddress (hostName's address, looked up
        beforehand) the socket connects to that address and the connection still names hostName. */
    bool connectToSocket (const juce::String& hostName, int portNumber, int timeoutMs,
                          const juce::String& resolvedAddress = {});

    /** Takes an accepted socket: the connection is made on the calling thread and the connection
        thread starts. A null or unconnected socket is refused (false). */
    bool initialiseWithSocket (std::unique_ptr<juce::StreamingSocket> acceptedSocket);

    /** Stops the connection thread (waiting up to 4000 ms), closes the socket and notifies the loss
        (when the connection was made). Any thread but the connection thread. */
    void disconnect();

    /** Asks the connection thread to end the connection, without waiting for it: the thread wakes,
        drops the socket and notifies the loss on its own. For an owner that must not wait on a peer
        (a server closing many connections from its frame loop). Any thread; a later connect or
        initialiseWithSocket forgets the request. */
    void endSoon() noexcept;
    /** True from endSoon until the connection is made again. */
    bool isEndRequested() const noexcept            { return endRequested.load(); }

    /** Writes one frame (its header, then the payload a piece at a time, without copying it) to the
        socket; true when all of it was written. Meant for the connection thread, from writePending. */
    bool sendMessage (const juce::MemoryBlock& payload);
    /** The same for a payload in pieces, written one after the other as one frame. */
    bool sendMessage (const FramePayload& payload);

    /** The frame being written: its whole size and what of it has been written (both 0 between frames). */
    struct WriteProgress
    {
        juce::int64 written = 0;
        juce::int64 size = 0;
    };

    /** Where the frame being written stands. Any thread. */
    WriteProgress getWriteProgress() const noexcept     { return { frameBytesWritten.load(), frameBytesTotal.load() }; }

    /** The peer's address as the socket knows it; "127.0.0.1" for a local socket; empty without one. */
    juce::String getConnectedHostName() const;
    /** The socket's local port and the peer's port (0 without a socket). */
    int getBoundPort() const;
    int getPeerPort() const;

    /** True from the made to the lost notification. */
    bool isMadeNotified() const noexcept            { return madeNotified.load(); }
    /** True while the connection thread runs. */
    bool isThreadRunning() const noexcept           { return threadRunning.load(); }

    juce::uint32 getMagicNumber() const noexcept    { return magicNumber; }

    /** The largest payload accepted (checked against each header before anything is allocated). Set
        it before connecting. */
    void setMaxPayloadSize (juce::int64 maxBytes) noexcept          { maxPayloadSize = maxBytes; }
    juce::int64 getMaxPayloadSize() const noexcept                  { return maxPayloadSize; }
    /** How long frames may wait to be written without the socket taking a byte before the
        connection is lost. */
    void setWriteStallTimeoutMs (int ms) noexcept                   { writeStallTimeoutMs = ms; }
    /** How long an incoming frame may make no progress before the connection is lost. Set it before
        connecting. */
    void setFrameStallTimeoutMs (int ms) noexcept                   { frameStallTimeoutMs = ms; }

    /** The millisecond counter (juce::Time::getMillisecondCounter) when the connection was last made. */
    juce::uint32 getMadeTime() const noexcept                       { return madeTime.load(); }
    /** The complete frames received since the connection was made (size 0 frames not counted). */
    juce::int64 getNumFramesReceived() const noexcept               { return framesReceived.load(); }

protected:
    /** Ends the connection thread's wait, so that what was just queued is written now. Any thread. */
    void wakeConnectionThread() noexcept        { wakeUp.signal(); }

    virtual void connectionMade() = 0;
    virtual void connectionLost() = 0;
    /** A complete incoming payload, on the connection thread. The callee may move it away. */
    virtual void messageReceived (juce::MemoryBlock& payload) = 0;
    /** True when writePending has something to write (polled by the connection thread). */
    virtual bool hasPendingWrites()             { return false; }
    /** Writes what is queued with sendMessage; false ends the connection as a loss. */
    virtual bool writePending()                 { return true; }
    /** Polled by the connection thread: true ends the connection as a loss (an overflowing queue). */
    virtual bool shouldEndConnection()          { return false; }
    /** A line for the debugger output when the connection ends for a reason the peer caused. */
    virtual void connectionFault (const juce::String& /*reason*/) {}

private:
    class ConnectionThread;

    juce::CriticalSection socketLock;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::atomic<int> socketHandle { -1 };
    // The socket's addresses, kept when it is taken: a server routing a frame under its own lock
    // asks for them, and the socket lock (held around the made notification, which takes the
    // server's lock) must not be taken there. The address lock is taken last and alone.
    mutable juce::CriticalSection addressLock;
    juce::String connectedHostName;
    std::atomic<int> boundPort { 0 };
    std::atomic<bool> madeNotified { false };
    const juce::uint32 magicNumber;
    std::unique_ptr<ConnectionThread> thread;
    std::atomic<bool> threadRunning { false };
    std::atomic<bool> endRequested { false };
    std::atomic<juce::int64> maxPayloadSize { defaultMaxPayloadSize };
    std::atomic<int> writeStallTimeoutMs { defaultWriteStallTimeoutMs };
    std::atomic<juce::int64> frameBytesWritten { 0 }, frameBytesTotal { 0 };
    std::atomic<int> frameStallTimeoutMs { defaultFrameStallTimeoutMs };
    std::atomic<juce::int64> framesReceived { 0 };
    std::atomic<juce::uint32> madeTime { 0 };
    juce::uint32 lastReadTime = 0;     // connection thread only
    socketio::WakeUp wakeUp;

    bool sendFrame (const FramePayload::Piece* pieces, int numPieces, size_t payloadSize);
    void runConnectionLoop();
    bool readIncoming (NetworkFrameReader& reader, juce::HeapBlock<char>& buffer);
    void takeSocket (std::unique_ptr<juce::StreamingSocket> newSocket, const juce::String& peerName = {});
    void deleteSocket();
    void notifyMade();
    void notifyLost();
    void loseConnection();

    JUCE_DECLARE_NON_COPYABLE (FramedSocketConnection)
};

} // namespace zek
