// The timing statistics on the engine's per-frame path, 4,096 timestamps at a time:
// - palvo::RateWindow (capacity 20): push of each timestamp and getRate after it, against a bare
//   std::deque<double> push_back and pop_front beyond 20 (target: ratio at most 2);
// - palvo::IntervalStatistics (capacity 20): addTime of each timestamp and getMeanAndDeviation after
//   it, against a hand-written ring of 20 intervals and squares with running sums (target: at most 3).
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of the
// second. The program fails when a rate or a mean is not what the steady timestamps give.

#include "BenchmarkStatistics.h"
#include "RateWindowTiming.h"
#include "PalvoSDK/Type/IntervalStatistics.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

bool timingFiguresWrong = false;

constexpr size_t timingWindowCapacity = 20;

/** 4,096 timestamps 20 ms apart with a little jitter, as frame times are. */
std::vector<double> makeTimestamps()
{
    std::vector<double> timestamps;

    for (int i = 0; i < 4096; ++i)
        timestamps.push_back (1000.0 + 20.0 * i + ((i * 7919) % 13 == 0 ? 0.5 : 0.0));

    return timestamps;
}

void rateWindowAgainstDeque (benchmark::State& state)
{
    const auto timestamps = makeTimestamps();
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        const auto turn = zek::benchmarks::timeRateWindowAgainstDeque (timestamps, timingWindowCapacity, turns);

        if (std::abs (turn.lastRate - 1.0 / 20.0) > 1.0e-3)
        {
            timingFiguresWrong = true;
            state.SkipWithError ("the rate of steady timestamps is wrong");
            break;
        }

        oursSeconds.push_back (turn.oursSeconds);
        referenceSeconds.push_back (turn.referenceSeconds);
        state.SetIterationTime (turn.oursSeconds);
    }

    zek::benchmarks::reportMedianRatio (state, "RateWindow_push_getRate", oursSeconds,
                                        "deque_push_pop", referenceSeconds, zek::benchmarks::microseconds);
}

void intervalStatisticsAgainstRing (benchmark::State& state)
{
    const auto timestamps = makeTimestamps();
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0;
        palvo::MeanAndDeviation lastFigures;

        const auto runOurs = [&]
        {
            palvo::IntervalStatistics statistics (timingWindowCapacity);
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (auto t : timestamps)
                {
                    statistics.addTime (t);
                    lastFigures = statistics.getMeanAndDeviation();
                    benchmark::DoNotOptimize (lastFigures);
                }
            });
        };

        const auto runReference = [&]
        {
            std::array<double, timingWindowCapacity> intervals {}, squares {};
            plain = zek::benchmarks::secondsOf ([&]
            {
                double sum = 0.0, sumOfSquares = 0.0, last = 0.0;
                size_t held = 0, next = 0;

                for (auto t : timestamps)
                {
                    const auto interval = held == 0 && next == 0 ? 0.0 : std::max (t - last, 0.0);
                    last = t;

                    if (held == timingWindowCapacity)
                    {
                        sum -= intervals[next];
                        sumOfSquares -= squares[next];
                    }
                    else
                    {
                        ++held;
                    }

                    intervals[next] = interval;
                    squares[next] = interval * interval;
                    sum += interval;
                    sumOfSquares += interval * interval;
                    next = (next + 1) % timingWindowCapacity;

                    const auto mean = sum / (double) held;
                    const auto variance = sumOfSquares / (double) held - mean * mean;
                    const auto deviation = variance > 2.220446049250313e-16 ? std::sqrt (variance) : 0.0;
                    benchmark::DoNotOptimize (deviation);
                }
            });
        };

        turns.run (runOurs, runReference);

        if (std::abs (lastFigures.mean - 20.0) > 0.1)
        {
            timingFiguresWrong = true;
            state.SkipWithError ("the mean interval of steady timestamps is wrong");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "IntervalStatistics_addTime_getMeanAndDeviation", oursSeconds,
                                        "ring_running_sums", referenceSeconds, zek::benchmarks::microseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("RateWindow/push_getRate", rateWindowAgainstDeque)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (2000));
    benchmark::RegisterBenchmark ("IntervalStatistics/addTime_getMeanAndDeviation", intervalStatisticsAgainstRing)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (2000));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (timingFiguresWrong)
        std::fprintf (stderr, "a rate or a mean interval of steady timestamps is wrong\n");

    return ran && ! timingFiguresWrong ? 0 : 1;
}
