#pragma once

// Shared pieces of the network tests: a listening socket on 127.0.0.1 at a port the system picks,
// waiting for a condition with a time-out, and a frame connection that records what it hears.

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/FramedSocketConnection.h"
#include "Zek/Network/Tests/FreePort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <deque>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zek::networktest
{

/** The texts as a StringArray (whatever mix of String and literal they are). */
inline juce::StringArray linesOf (std::initializer_list<juce::String> texts)
{
    juce::StringArray lines;

    for (auto& t : texts)
        lines.add (t);

    return lines;
}

/** Polls the condition every 5 ms until it holds (true) or timeoutMs has passed (false). */
inline bool waitFor (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    auto start = juce::Time::getMillisecondCounter();

    while (! condition())
    {
        if ((int) (juce::Time::getMillisecondCounter() - start) > timeoutMs)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

/** A listening socket on 127.0.0.1 at a free port (the system picks it). */
class LocalListener
{
public:
    LocalListener()
    {
        EXPECT_TRUE (socket.createListener (0, "127.0.0.1"));
        port = socket.getBoundPort();
    }

    /** Waits for the next connection (blocking). */
    std::unique_ptr<juce::StreamingSocket> accept()
    {
        return std::unique_ptr<juce::StreamingSocket> (socket.waitForNextConnection());
    }

    juce::StreamingSocket socket;
    int port = 0;
};

/** A port free on 127.0.0.1 right now (TCP and UDP), in the tests' own range. */
inline int findFreePort()
{
    return test::findFreePort();
}

/** The bytes of a frame header. */
inline juce::MemoryBlock makeHeader (juce::uint32 magic, juce::uint32 size)
{
    juce::MemoryBlock header (8);
    NetworkFrameReader::writeHeader (magic, size, header.getData());
    return header;
}

/** A frame: header and payload. */
inline juce::MemoryBlock makeFrame (const juce::MemoryBlock& payload, juce::uint32 magic = FramedSocketConnection::defaultMagicNumber)
{
    auto frame = makeHeader (magic, (juce::uint32) payload.getSize());
    frame.append (payload.getData(), payload.getSize());
    return frame;
}

/** A payload of n bytes, each byte its index modulo 251 (so that shifted data shows). */
inline juce::MemoryBlock makePattern (size_t n)
{
    juce::MemoryBlock block (n);

    for (size_t i = 0; i < n; ++i)
        static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) (i % 251);

    return block;
}

/** Writes all the bytes to a raw socket. */
inline bool writeRaw (juce::StreamingSocket& s, const juce::MemoryBlock& bytes)
{
    return s.write (bytes.getData(), (int) bytes.getSize()) == (int) bytes.getSize();
}

/** A plain TCP socket from a chosen local address (another 127.0.0.x stands for another peer) to
    127.0.0.1:port; closed when it goes. */
class AddressedPeer
{
public:
    AddressedPeer (const char* localAddress, int port)
    {
        fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);

        sockaddr_in local {};
        local.sin_family = AF_INET;
        ::inet_pton (AF_INET, localAddress, &local.sin_addr);
        sockaddr_in remote {};
        remote.sin_family = AF_INET;
        remote.sin_port = htons ((uint16_t) port);
        ::inet_pton (AF_INET, "127.0.0.1", &remote.sin_addr);

        if (fd >= 0 && (::bind (fd, reinterpret_cast<sockaddr*> (&local), sizeof (local)) != 0
                         || ::connect (fd, reinterpret_cast<sockaddr*> (&remote), sizeof (remote)) != 0))
        {
            ::close (fd);
            fd = -1;
        }
    }

    ~AddressedPeer()      { if (fd >= 0) ::close (fd); }

    bool isOpen() const noexcept    { return fd >= 0; }

    /** Writes all the bytes (false when the peer is gone). */
    bool write (const juce::MemoryBlock& bytes)
    {
        auto* data = static_cast<const char*> (bytes.getData());
        auto size = bytes.getSize();

        while (size > 0)
        {
            const auto n = ::send (fd, data, size, MSG_NOSIGNAL);

            if (n <= 0)
                return false;

            data += n;
            size -= (size_t) n;
        }

        return true;
    }

    /** Up to size bytes that arrive within timeoutMs: their count, 0 for none, -1 once closed. */
    int read (void* buffer, size_t size, int timeoutMs)
    {
        pollfd p { fd, POLLIN, 0 };

        if (::poll (&p, 1, timeoutMs) != 1)
            return 0;

        const auto n = ::recv (fd, buffer, size, MSG_DONTWAIT);
        return n > 0 ? (int) n : -1;
    }

    /** True when the other side closed the connection within timeoutMs. */
    bool isClosedByPeer (int timeoutMs)
    {
        pollfd p { fd, POLLIN, 0 };

        if (::poll (&p, 1, timeoutMs) != 1)
            return false;

        char byte = 0;
        return ::recv (fd, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    AddressedPeer (const AddressedPeer&) = delete;
    AddressedPeer& operator= (const AddressedPeer&) = delete;

private:
    int fd = -1;
};

/** Reads exactly n bytes from a raw socket (blocking); fewer on error or close. */
inline juce::MemoryBlock readRaw (juce::StreamingSocket& s, int n)
{
    juce::MemoryBlock block ((size_t) n);
    auto got = s.read (block.getData(), n, true);
    block.setSize ((size_t) juce::jmax (0, got));
    return block;
}

//==============================================================================
/** A frame connection that records its notifications and frames, and writes what is queued. */
class RecordingConnection : public FramedSocketConnection
{
public:
    ~RecordingConnection() override    { disconnect(); }

    std::atomic<int> numMade { 0 }, numLost { 0 };

    void queue (const juce::MemoryBlock& payload)
    {
        {
            const juce::ScopedLock sl (lock);
            outgoing.push_back (payload);
        }

        wakeConnectionThread();
    }

    std::vector<juce::MemoryBlock> getFrames() const
    {
        const juce::ScopedLock sl (lock);
        return frames;
    }

    juce::StringArray getFaults() const
    {
        const juce::ScopedLock sl (lock);
        return faults;
    }

protected:
    void connectionMade() override      { ++numMade; }
    void connectionLost() override      { ++numLost; }

    void messageReceived (juce::MemoryBlock& payload) override
    {
        const juce::ScopedLock sl (lock);
        frames.push_back (std::move (payload));
    }

    bool hasPendingWrites() override
    {
        const juce::ScopedLock sl (lock);
        return ! outgoing.empty();
    }

    bool writePending() override
    {
        std::deque<juce::MemoryBlock> taken;

        {
            const juce::ScopedLock sl (lock);
            taken.swap (outgoing);
        }

        for (auto& block : taken)
            if (! sendMessage (block))
                return false;

        return true;
    }

    void connectionFault (const juce::String& reason) override
    {
        const juce::ScopedLock sl (lock);
        faults.add (reason);
    }

private:
    juce::CriticalSection lock;
    std::vector<juce::MemoryBlock> frames;
    std::deque<juce::MemoryBlock> outgoing;
    juce::StringArray faults;
};

} // namespace zek::networktest

#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/NetworkServer.h"

namespace zek::networktest
{

/** A context that keeps what it receives as lines: "[section", "]", "Error: ...", "Warning: ...". */
class RecordingContext : public ExecutionContext
{
public:
    void enterSection (const juce::String& name) override  { add ("[" + name); }
    void leaveSection() override                            { add ("]"); }
    void warning (const juce::String& text) override        { add ("Warning: " + text); }
    void error (const juce::String& text) override          { add ("Error: " + text); }
    void information (const juce::String& text) override    { add (text); }

    juce::StringArray getLines() const
    {
        const juce::ScopedLock sl (linesLock);
        return lines;
    }

private:
    juce::CriticalSection linesLock;
    juce::StringArray lines;

    void add (const juce::String& line)
    {
        const juce::ScopedLock sl (linesLock);
        lines.add (line);
    }
};

/** A server on 127.0.0.1 that records its statuses and frames, and routes envelopes when asked. */
class TestServer : public NetworkServer
{
public:
    explicit TestServer (int portToUse, const juce::String& ip = "127.0.0.1") : port (portToUse), listeningIp (ip) {}

    ~TestServer() override
    {
        ExecutionContext quiet;
        stop (quiet);
    }

    struct Frame
    {
        NetworkConnection* connection;
        juce::MemoryBlock block;
        bool afterLost;
    };

    std::vector<Frame> getFrames() const
    {
        const juce::ScopedLock sl (recordLock);
        return frames;
    }

    juce::StringArray getStatuses() const
    {
        const juce::ScopedLock sl (recordLock);
        return statuses;
    }

    /** Calls update until the condition holds (true) or timeoutMs passed. */
    bool updateUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return waitFor ([&] { update(); return condition(); }, timeoutMs);
    }

    bool routeEnvelopes = false;
    /** How many connections update() has taken over so far (also those it removed again at once). */
    std::atomic<int> numConnectionsAdded { 0 };
    /** Called first for every frame (on its connection thread); set before any client connects. */
    std::function<void()> onFrame;
    int port;
    juce::String listeningIp;

protected:
    void reportStatus (const SuccessStatus& status) override
    {
        const juce::ScopedLock sl (recordLock);
        statuses.add (status.toString());
    }

    juce::String getListeningIp() override      { return listeningIp; }
    int getListeningPort() override             { return port; }

    NetworkConnection* createConnection() override
    {
        return new MessageNetworkConnection (getDefaultTargetService());
    }

    void connectionAdded (NetworkConnection&) override    { ++numConnectionsAdded; }

    void processIncomingMessage (NetworkConnection& connection, juce::MemoryBlock& block, bool afterLost) override
    {
        if (onFrame != nullptr)
            onFrame();

        if (routeEnvelopes)
            if (auto* messageConnection = dynamic_cast<MessageNetworkConnection*> (&connection))
                messageConnection->processReceivedData (block);

        const juce::ScopedLock sl (recordLock);
        frames.push_back ({ &connection, block, afterLost });
    }

private:
    juce::CriticalSection recordLock;
    std::vector<Frame> frames;
    juce::StringArray statuses;
};

} // namespace zek::networktest
