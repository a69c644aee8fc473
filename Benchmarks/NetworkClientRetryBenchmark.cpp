// What a lost server costs a console: the process's CPU time (user + system) over two seconds with
// one client connected to a live server and idle, beside two seconds with, in addition, a client
// that keeps trying a closed port on 127.0.0.1 (a launcher process gone while its host stays up),
// measured once that client has been trying for four seconds. Counters: "gone_median_ms" and
// "idle_median_ms" (CPU milliseconds per two seconds) and "ratio" (gone / idle); a client that
// retried without a pause would take a whole core.

#include "BenchmarkRemoteCalls.h"
#include "BenchmarkStatistics.h"

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Network/NetworkClient.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace zek::benchmarks
{

namespace
{
    /** A server that accepts and keeps its connections, reading nothing. */
    class IdleListener : public juce::Thread
    {
    public:
        IdleListener() : juce::Thread ("IdleListener")
        {
            for (int attempt = 0; attempt < 20 && ! socket.createListener (port = findFreePort(), "127.0.0.1"); ++attempt) {}
            startThread();
        }

        ~IdleListener() override
        {
            signalThreadShouldExit();
            socket.close();
            stopThread (4000);
        }

        void run() override
        {
            while (! threadShouldExit())
                if (auto* accepted = socket.waitForNextConnection())
                    peers.emplace_back (accepted);
        }

        int port = 0;

    private:
        juce::StreamingSocket socket;
        std::vector<std::unique_ptr<juce::StreamingSocket>> peers;
    };
}

void clientOfALostServerBesideAnIdleOne (benchmark::State& state)
{
    initializeObjectModel();

    {
        // What a console always has: a connection to a live launcher, idle.
        IdleListener live;
        NetworkClient idle;
        idle.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", live.port));

        if (! idle.waitUntilConnected (5000))
            state.SkipWithError ("the idle client did not connect");

        std::vector<double> goneSamples, idleSamples;

        for (auto _ : state)
        {
            idleSamples.push_back (cpuSecondsOver (2.0));

            // Then one launcher more, gone for good: its host name is another loopback address, so
            // that both names are tried, as a console does with a launcher's address and host name.
            // Measured once its pauses have grown, as they have a few seconds after a loss.
            NetworkClient gone;
            gone.connect (HostIdentifier ("127.0.0.2"), NetworkAddress ("127.0.0.1", findFreePort()));
            std::this_thread::sleep_for (std::chrono::seconds (4));
            goneSamples.push_back (cpuSecondsOver (2.0));
            gone.stop (4000);

            state.SetIterationTime (4.0);
        }

        reportMedianRatio (state, "gone", goneSamples, "idle", idleSamples, milliseconds);
        idle.stop (4000);
    }

    shutdownObjectModel();
}

BENCHMARK (clientOfALostServerBesideAnIdleOne)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (5));

} // namespace zek::benchmarks

int main (int argc, char** argv)
{
    return zek::benchmarks::runNetworkBenchmarks (argc, argv);
}
