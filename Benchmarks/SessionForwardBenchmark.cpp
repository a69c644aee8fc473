// Forwarding to a session's servers: a session hands one list of 1,000 mirroring message States to
// three other servers over loopback TCP (palvo::Session::forwardMessageStates, which finds the servers
// that are not this machine and their processors), against the reference, the same list handed to
// the same three connections' processors directly (zek::NetworkMessageProcessor::processMessages).
// Each iteration times both, in turn first, and waits until the peers have read every frame before
// the next run. "ratio" is the median of the first over the median of the second (target: at most
// 1.1). The program fails when a peer does not receive each list. The cached device lookup of a
// selector naming a session's machine is measured by DeviceSelectorBenchmark.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/File/Session.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/NetworkMessageProcessor.h"
#include "Zek/Network/Tests/FreePort.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

bool framesMissing = false;

constexpr int numStates = 1000;
constexpr int numPeers = 3;

/** Another server of the session: takes connections on 127.0.0.1 and reads their frames, counting
    those of more than a hello's size. */
class SessionForwardPeer : private juce::Thread
{
public:
    SessionForwardPeer() : juce::Thread ("SessionForwardPeer")
    {
        for (int attempt = 0; attempt < 20 && ! listening; ++attempt)
        {
            port = zek::test::findFreePort();
            listening = port > 0 && listener.createListener (port, "127.0.0.1");
        }

        startThread();
    }

    ~SessionForwardPeer() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    int port = 0;
    bool listening = false;
    std::atomic<int> largeFrames { 0 };

private:
    void run() override
    {
        std::vector<std::unique_ptr<juce::StreamingSocket>> sockets;
        std::vector<juce::MemoryBlock> pending;
        std::vector<char> buffer (1 << 20);

        while (! threadShouldExit())
        {
            if (listener.waitUntilReady (true, 1) == 1)
                if (auto* accepted = listener.waitForNextConnection())
                {
                    sockets.emplace_back (accepted);
                    pending.emplace_back();
                }

            for (size_t i = 0; i < sockets.size(); ++i)
            {
                while (sockets[i]->isConnected() && sockets[i]->waitUntilReady (true, 0) == 1)
                {
                    const auto got = sockets[i]->read (buffer.data(), (int) buffer.size(), false);

                    if (got <= 0)
                    {
                        sockets[i]->close();
                        break;
                    }

                    pending[i].append (buffer.data(), (size_t) got);
                    countFrames (pending[i]);
                }
            }
        }
    }

    void countFrames (juce::MemoryBlock& bytes)
    {
        size_t offset = 0;
        auto* data = static_cast<const juce::uint8*> (bytes.getData());

        while (bytes.getSize() - offset >= 8)
        {
            const auto size = (size_t) juce::ByteOrder::littleEndianInt (data + offset + 4);

            if (bytes.getSize() - offset < 8 + size)
                break;

            if (size > 1000)
                ++largeFrames;

            offset += 8 + size;
        }

        bytes.removeSection (0, offset);
    }

    juce::StreamingSocket listener;
};

/** Waits until every peer has read expected large frames (false after 10 s). */
bool waitForFrames (const std::vector<std::unique_ptr<SessionForwardPeer>>& peers, int expected)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    for (auto& peer : peers)
        while (peer->largeFrames.load() < expected)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            juce::Thread::sleep (0);
        }

    return true;
}

void forwardAgainstProcessors (benchmark::State& state)
{
    BenchmarkDataWorld world ("SessionForwardBenchmark", [] (const juce::File&) {});
    std::vector<std::unique_ptr<SessionForwardPeer>> peers;
    auto* session = new palvo::Session();
    session->label.set ("Show", zek::Notify::no);
    world.root->session.set (session, true);

    auto* here = new palvo::SessionServer();   // this machine: empty host, port 1
    session->insertServer (here);

    for (int i = 0; i < numPeers; ++i)
    {
        auto& peer = *peers.emplace_back (std::make_unique<SessionForwardPeer>());

        if (! peer.listening)
        {
            state.SkipWithError ("no free port for a peer");
            return;
        }

        auto* server = new palvo::SessionServer();
        server->hostName.set ("peer" + juce::String (i), zek::Notify::no);
        server->address.host.set ("127.0.0.1", zek::Notify::no);
        server->address.port.setValue (peer.port, zek::Notify::no);
        session->insertServer (server);
    }

    // Mirroring States of the session's label, each with a text of its own.
    zek::MessageStates states;

    for (int i = 0; i < numStates; ++i)
    {
        session->label.set ("Label " + juce::String (i), zek::Notify::no);
        const zek::MirroringMessage message (session->label);
        states.push_back (zek::Object::exportState (message, false, true));
    }

    std::vector<zek::NetworkMessageProcessor*> processors;
    session->connectServers();

    for (int i = 0; i < session->servers.getNumElements(); ++i)
        if (auto* server = session->servers.getTypedElement (i); server != nullptr && ! server->isLocal())
        {
            server->client->waitUntilConnected (5000);
            processors.push_back (dynamic_cast<zek::NetworkMessageProcessor*> (server->getMessageProcessor()));
        }

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    int expected = 0;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&] { session->forwardMessageStates (states, false); });
            framesMissing = framesMissing || ! waitForFrames (peers, ++expected);
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (auto* processor : processors)
                    processor->processMessages (states, processor);
            });
            framesMissing = framesMissing || ! waitForFrames (peers, ++expected);
        };

        turns.run (runOurs, runReference);

        if (framesMissing || here->client.get() != nullptr)
        {
            framesMissing = true;
            state.SkipWithError ("a peer did not receive a list, or this machine was sent one");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "Session_forwardMessageStates", oursSeconds,
                                        "NetworkMessageProcessor_processMessages", referenceSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["states"] = numStates;
    state.counters["servers"] = numPeers;

    session->disconnectServers();
    world.root->session.set (nullptr, true);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("forward/1000states/3servers", forwardAgainstProcessors)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (40));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (framesMissing)
        std::fprintf (stderr, "a peer did not receive a forwarded list\n");

    return ran && ! framesMissing ? 0 : 1;
}
