#pragma once

// Another machine of a session as the tests see it: a TCP listener on a loopback address that takes
// every connection made to it, records the message envelopes that arrive, in order, and sends back
// the frames it is given.

#include "PalvoSDK/File/Session.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/Tests/FreePort.h"

#include <functional>
#include <memory>
#include <vector>

namespace palvo::test
{

/** A listener on ip at a free port, reading frames on a thread of its own. */
class SessionTestPeer : private juce::Thread
{
public:
    /** One envelope received: its service names and its message States. */
    struct Envelope
    {
        juce::String source, target;
        zek::MessageStates messages;
    };

    explicit SessionTestPeer (const juce::String& listenIp = "127.0.0.1")
        : juce::Thread ("SessionTestPeer"), ip (listenIp)
    {
        for (int attempt = 0; attempt < 20 && ! listening; ++attempt)
        {
            port = zek::test::findFreePort();
            listening = port > 0 && listener.createListener (port, ip);
        }

        if (listening)
            startThread();
    }

    ~SessionTestPeer() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    bool isListening() const noexcept       { return listening; }
    int getPort() const noexcept            { return port; }

    /** The envelopes received so far, hello messages included. Any thread. */
    std::vector<Envelope> getEnvelopes() const
    {
        const juce::ScopedLock sl (lock);
        return envelopes;
    }

    /** Those whose target is the service "rendering" (what a session sends), in order. */
    std::vector<Envelope> getSessionEnvelopes() const
    {
        std::vector<Envelope> sent;

        for (auto& envelope : getEnvelopes())
            if (envelope.target == "rendering")
                sent.push_back (envelope);

        return sent;
    }

    /** Sends payload as one frame, from the peer's thread, on every connection it has taken. */
    void queueReply (const juce::MemoryBlock& payload)
    {
        juce::MemoryBlock frame (8);
        const auto magic = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0xF2B49E2C);
        const auto size = juce::ByteOrder::swapIfBigEndian ((juce::uint32) payload.getSize());
        frame.copyFrom (&magic, 0, 4);
        frame.copyFrom (&size, 4, 4);
        frame.append (payload.getData(), payload.getSize());
        const juce::ScopedLock sl (lock);
        replies.push_back (std::move (frame));
    }

    int getNumConnections() const
    {
        const juce::ScopedLock sl (lock);
        return numConnections;
    }

    /** Polls condition every 5 ms until it holds (true) or timeoutMs passed (false). */
    static bool waitFor (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            juce::Thread::sleep (5);
        }

        return true;
    }

private:
    void run() override
    {
        std::vector<std::unique_ptr<juce::StreamingSocket>> sockets;
        std::vector<juce::MemoryBlock> pending;

        while (! threadShouldExit())
        {
            if (listener.waitUntilReady (true, 5) == 1)
            {
                if (auto* accepted = listener.waitForNextConnection())
                {
                    sockets.emplace_back (accepted);
                    pending.emplace_back();
                    const juce::ScopedLock sl (lock);
                    ++numConnections;
                }
            }

            std::vector<juce::MemoryBlock> toSend;

            {
                const juce::ScopedLock sl (lock);
                toSend.swap (replies);
            }

            for (auto& frame : toSend)
                for (auto& socket : sockets)
                    if (socket->isConnected())
                        socket->write (frame.getData(), (int) frame.getSize());

            for (size_t i = 0; i < sockets.size(); ++i)
            {
                auto& socket = *sockets[i];

                while (socket.isConnected() && socket.waitUntilReady (true, 0) == 1)
                {
                    char buffer[65536];
                    const auto got = socket.read (buffer, (int) sizeof (buffer), false);

                    if (got <= 0)
                    {
                        socket.close();
                        break;
                    }

                    pending[i].append (buffer, (size_t) got);
                    takeFrames (pending[i]);
                }
            }
        }
    }

    /** Records every whole frame at the start of bytes and drops it from there. */
    void takeFrames (juce::MemoryBlock& bytes)
    {
        constexpr size_t headerSize = 8;

        while (bytes.getSize() >= headerSize)
        {
            auto* data = static_cast<const juce::uint8*> (bytes.getData());
            const auto size = (size_t) juce::ByteOrder::littleEndianInt (data + 4);

            if (bytes.getSize() < headerSize + size)
                return;

            Envelope envelope;

            if (size > 0 && zek::readMessageEnvelope (data + headerSize, size, envelope.source, envelope.target, envelope.messages))
            {
                const juce::ScopedLock sl (lock);
                envelopes.push_back (std::move (envelope));
            }

            bytes.removeSection (0, headerSize + size);
        }
    }

    const juce::String ip;
    juce::StreamingSocket listener;
    int port = 0;
    bool listening = false;
    juce::CriticalSection lock;
    std::vector<Envelope> envelopes;
    std::vector<juce::MemoryBlock> replies;
    int numConnections = 0;
};

/** Appends to session (unordered) a server with that host name, address host and port. */
inline SessionServer* appendSessionServer (Session& session, const juce::String& hostName, const juce::String& host, int port)
{
    auto* server = new SessionServer();
    server->hostName.setValue (hostName);
    server->address.host.setValue (host);
    server->address.port.setValue (port);
    session.servers.append (server, false);
    return server;
}

} // namespace palvo::test
