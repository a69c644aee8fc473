// The graphics widgets' per-event costs, each against a plain reference measured in the same run:
// - palvo::RateWindow (capacity 20, as the frame information's windows): push of each of 4,096 pointer
//   event timestamps and getRate after it, against a bare std::deque<double> push_back and pop_front
//   beyond 20 (target: ratio at most 2). Pointer events come in bursts (1 to 8 ms apart) between
//   pauses, unlike the steady frame times of the timing-statistics benchmark.
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of the
// second. The program fails when a figure differs from the one the reference gives.

#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/IntervalStatistics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

namespace
{

/** Set by any benchmark whose result disagrees with its reference. */
bool widgetFiguresWrong = false;

void reportWrongWidgetFigure (benchmark::State& state, const char* what)
{
    widgetFiguresWrong = true;
    state.SkipWithError (what);
}

//==============================================================================
constexpr size_t pointerRateCapacity = 20;

/** 4,096 pointer-event timestamps in milliseconds: bursts of 1 to 8 ms spacing, a pause of 250 ms
    after every 64 events. */
std::vector<double> makePointerTimestamps()
{
    std::vector<double> timestamps;
    double t = 5000.0;

    for (int i = 0; i < 4096; ++i)
    {
        t += (i % 64 == 63) ? 250.0 : 1.0 + (double) ((i * 7919) % 8);
        timestamps.push_back (t);
    }

    return timestamps;
}

void pointerRateWindowAgainstDeque (benchmark::State& state)
{
    const auto timestamps = makePointerTimestamps();
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0, lastRate = 0.0;
        std::deque<double> window;

        const auto runOurs = [&]
        {
            palvo::RateWindow rates (pointerRateCapacity);
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (auto t : timestamps)
                {
                    rates.push (t);
                    lastRate = rates.getRate();
                    benchmark::DoNotOptimize (lastRate);
                }
            });
        };

        const auto runReference = [&]
        {
            window.clear();
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (auto t : timestamps)
                {
                    window.push_back (t);

                    if (window.size() > pointerRateCapacity)
                        window.pop_front();

                    benchmark::DoNotOptimize (window.back());
                }
            });
        };

        turns.run (runOurs, runReference);

        // The rate of the last 20 events, from the reference's window (untimed).
        const auto expected = (double) (window.size() - 1) / (window.back() - window.front());

        if (std::abs (lastRate - expected) > 1.0e-12)
        {
            reportWrongWidgetFigure (state, "the rate of the last pointer events differs from the deque's");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "RateWindow_push_getRate", oursSeconds,
                                        "deque_push_pop", referenceSeconds, zek::benchmarks::microseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("RateWindow/pointer_events_push_getRate", pointerRateWindowAgainstDeque)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (2000));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (widgetFiguresWrong)
        std::fprintf (stderr, "a widget figure differs from its reference\n");

    return ran && ! widgetFiguresWrong ? 0 : 1;
}
