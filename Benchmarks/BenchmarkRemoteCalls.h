#pragma once

// What the benchmarks of remote calls over TCP share: a client's side of a call (its decoding, a
// waiter for the answer, a service with no work of its own) and the raw TCP ping-pong that a call is
// measured against, all on 127.0.0.1; and their main.

#include "BenchmarkStatistics.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/RemoteCallReturnCallback.h"
#include "Zek/Network/Service.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <memory>

namespace zek::benchmarks
{

/** A port on 127.0.0.1 that was free a moment ago. */
inline int findFreePort()
{
    juce::StreamingSocket s;
    s.createListener (0, "127.0.0.1");
    return s.getBoundPort();
}

/** Hands the bytes a client's connection receives to its message processors. */
struct Decoding : public NetworkConnectionListener
{
    void messageReceived (NetworkConnection& connection, juce::MemoryBlock& block) override
    {
        static_cast<MessageNetworkConnection&> (connection).processReceivedData (block);
    }
};

/** Signals each answer to a remote call, and releases it. */
struct ResultWaiter : public RemoteCallReturnCallback
{
    ~ResultWaiter() override    { stopReceivingResults(); }

    void resultReceived (juce::uint64, Object* result) override
    {
        if (result != nullptr)
            result->destroy();

        arrived.signal();
    }

    juce::WaitableEvent arrived;
};

/** A service that only sends and receives; stopped when it goes. */
class ServiceWithoutWork : public Service
{
public:
    using Service::Service;
    ~ServiceWithoutWork() override      { stop (4000); }
};

//==============================================================================
/** Two sockets on 127.0.0.1 and a thread that sends back every byte it receives. */
class RawPingPong : public juce::Thread
{
public:
    explicit RawPingPong (int payloadSize) : juce::Thread ("RawEcho"), size (payloadSize), data ((size_t) payloadSize)
    {
        juce::StreamingSocket listener;
        listener.createListener (0, "127.0.0.1");
        client.connect ("127.0.0.1", listener.getBoundPort(), 1000);
        server.reset (listener.waitForNextConnection());
        startThread();
    }

    ~RawPingPong() override
    {
        signalThreadShouldExit();
        client.close();
        stopThread (4000);
    }

    /** One payload there and back; false on a socket error. */
    bool roundTrip()
    {
        return client.write (data.getData(), size) == size && client.read (data.getData(), size, true) == size;
    }

    void run() override
    {
        juce::MemoryBlock buffer ((size_t) size);

        while (! threadShouldExit())
        {
            if (server->read (buffer.getData(), size, true) != size
                 || server->write (buffer.getData(), size) != size)
                break;
        }
    }

private:
    int size;
    juce::MemoryBlock data;
    juce::StreamingSocket client;
    std::unique_ptr<juce::StreamingSocket> server;
};

//==============================================================================
/** Runs the benchmarks of a program that talks over connections. */
inline int runNetworkBenchmarks (int argc, char** argv)
{
    // A peer that closes while a frame is written must not end the benchmark.
    std::signal (SIGPIPE, SIG_IGN);
    // The connections trace every message to the debugger output; a console would not show it.
    setDebugOutputSink ([] (const juce::String&) {});

    if (! zek::benchmarks::runRegisteredBenchmarks (argc, argv))
        return 1;
    return 0;
}

} // namespace zek::benchmarks
