// What a lost server costs its clients: the process's CPU time (user + system) over one second while
// a network client keeps trying a closed port on 127.0.0.1 (a launcher process gone while its host
// stays up), beside one second with the same client connected to a live server and idle, in the same
// run. Each iteration measures one second of each. Counters: "gone_median_ms" and "idle_median_ms"
// (CPU milliseconds per second) and "ratio" (gone / idle); a client that retried without a pause
// would take a whole core.

#include "BenchmarkRemoteCalls.h"
#include "BenchmarkStatistics.h"

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Network/NetworkClient.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace zek::benchmarks
{

namespace
{
    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    /** The CPU seconds the process used during one second of wall time. */
    double cpuOverOneSecond()
    {
        const auto start = processCpuSeconds();
        std::this_thread::sleep_for (std::chrono::seconds (1));
        return processCpuSeconds() - start;
    }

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
        IdleListener live;
        NetworkClient idle;
        idle.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", live.port));

        if (! idle.waitUntilConnected (5000))
            state.SkipWithError ("the idle client did not connect");

        // The lost server's host name is another loopback address: both names are tried, as a
        // console does with a launcher's address and host name.
        NetworkClient gone;
        std::vector<double> goneSamples, idleSamples;

        for (auto _ : state)
        {
            idle.stop (4000);
            gone.connect (HostIdentifier ("127.0.0.2"), NetworkAddress ("127.0.0.1", findFreePort()));
            goneSamples.push_back (cpuOverOneSecond());
            gone.stop (4000);

            idle.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", live.port));

            if (! idle.waitUntilConnected (5000))
            {
                state.SkipWithError ("the idle client did not reconnect");
                break;
            }

            idleSamples.push_back (cpuOverOneSecond());
            state.SetIterationTime (2.0);
        }

        reportMedianRatio (state, "gone", goneSamples, "idle", idleSamples, milliseconds);
        idle.stop (4000);
    }

    shutdownObjectModel();
}

BENCHMARK (clientOfALostServerBesideAnIdleOne)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);

} // namespace zek::benchmarks

int main (int argc, char** argv)
{
    return zek::benchmarks::runNetworkBenchmarks (argc, argv);
}
