// Round trips of blocking remote calls between two services of one process, against a plain
// condition-variable ping-pong between two threads in the same run. Each iteration makes one call
// from the caller ("a", whose loop is driven by the waiting call itself on the benchmark thread) to
// "b" (running on its own thread) and one ping-pong. Counters: "callsPerSecond", the medians
// "median_us" (remote call) and "pingPong_median_us", "medianRatio" (call median / ping-pong median)
// and "ratio" (mean call time / mean ping-pong time, as the other benchmarks print it).

#include "BenchmarkPeers.h"
#include "BenchmarkStatistics.h"

#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/SuccessStatus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
using zek::benchmarks::median;
    /** Answers a success status, the smallest useful answer. */
    class EchoRemoteCall : public zek::RemoteCall
    {
    public:
        zek::Object* perform (zek::ExecutionContext&, zek::MessageProcessor&) override
        {
            return new zek::SuccessStatus();
        }
    };

    class EchoRemoteCallClass : public zek::CppClassOf<EchoRemoteCall, EchoRemoteCallClass>
    {
    public:
        EchoRemoteCallClass() : CppClassOf ({ "RemoteCall", false }) {}
    };

    class BenchmarkLibrary : public zek::Library
    {
    public:
        BenchmarkLibrary()                              { addClass<EchoRemoteCallClass> ("EchoRemoteCall"); }
        juce::String getLibraryName() const override    { return "ServiceRemoteCallBenchmark"; }
    };

    /** Two threads handing a token back and forth through one mutex and condition variable. */
    class PingPong
    {
    public:
        PingPong() : partner ([this] { answer(); }) {}

        ~PingPong()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                quit = true;
            }

            changed.notify_all();
            partner.join();
        }

        void roundTrip()
        {
            std::unique_lock<std::mutex> guard (lock);
            pinged = true;
            changed.notify_all();
            changed.wait (guard, [this] { return ! pinged; });
        }

    private:
        std::mutex lock;
        std::condition_variable changed;
        bool pinged = false, quit = false;
        std::thread partner;

        void answer()
        {
            std::unique_lock<std::mutex> guard (lock);

            for (;;)
            {
                changed.wait (guard, [this] { return pinged || quit; });

                if (quit)
                    return;

                pinged = false;
                changed.notify_all();
            }
        }
    };

}

void remoteCallRoundTrip (benchmark::State& state)
{
    zek::initializeObjectModel();
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<BenchmarkLibrary>());

    {
        zek::Program program ("service benchmark");
        zek::Service a ("a"), b ("b");
        program.addService (a);
        program.addService (b);

        if (! b.start())
        {
            state.SkipWithError ("service b did not start");
            return;
        }

        const zek::Service::ScopedCurrent callerThread (&a);
        PingPong pingPong;
        zek::benchmarks::Comparison comparison;
        std::vector<double> callSamples, pingPongSamples;

        for (auto _ : state)
        {
            EchoRemoteCall call;
            zek::Object* result = nullptr;
            const auto callSeconds = comparison.time ([&] { result = zek::callRemoteBlocking (b, call, 5000); });

            if (result == nullptr)
            {
                state.SkipWithError ("a call got no answer");
                break;
            }

            result->destroy();
            const auto pingPongSeconds = comparison.time ([&] { pingPong.roundTrip(); });

            comparison.add (callSeconds, pingPongSeconds);
            callSamples.push_back (callSeconds);
            pingPongSamples.push_back (pingPongSeconds);
            state.SetIterationTime (callSeconds);
        }

        comparison.report (state, "pingPong");
        b.stop (5000);

        double total = 0.0;

        for (auto s : callSamples)
            total += s;

        const auto callMedian = median (callSamples);
        const auto pingPongMedian = median (pingPongSamples);
        state.counters["callsPerSecond"] = total > 0.0 ? (double) callSamples.size() / total : 0.0;
        state.counters["median_us"] = 1.0e6 * callMedian;
        state.counters["pingPong_median_us"] = 1.0e6 * pingPongMedian;
        state.counters["medianRatio"] = pingPongMedian > 0.0 ? callMedian / pingPongMedian : 0.0;
    }

    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("ServiceRemoteCallBenchmark");
    zek::shutdownObjectModel();
}

BENCHMARK (remoteCallRoundTrip)->Unit (benchmark::kMicrosecond)->UseManualTime()->MinTime (zek::benchmarks::minTime (2.0));
