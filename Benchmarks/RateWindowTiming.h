#pragma once

// One timed turn of palvo::RateWindow against a bare std::deque<double> window, for the benchmarks
// that measure the rate of a stream of timestamps (frame times, pointer events).

#include "BenchmarkStatistics.h"
#include "PalvoSDK/Type/IntervalStatistics.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <deque>
#include <vector>

namespace zek::benchmarks
{

/** The figures of one turn: the wall seconds of each side, the rate the RateWindow gave after the
    last timestamp, and the rate of the deque's last window (its events over its span, computed
    untimed; 0 when it holds fewer than two). */
struct RateWindowTurn
{
    double oursSeconds = 0.0, referenceSeconds = 0.0;
    double lastRate = 0.0, dequeRate = 0.0;
};

/** Pushes every timestamp into a fresh palvo::RateWindow of capacity, asking getRate after each, and
    into a bare std::deque<double> that drops its front beyond capacity; each side timed, in the order
    turns gives. */
inline RateWindowTurn timeRateWindowAgainstDeque (const std::vector<double>& timestamps, size_t capacity,
                                                  AlternatingOrder& turns)
{
    RateWindowTurn turn;
    std::deque<double> window;

    const auto runOurs = [&]
    {
        palvo::RateWindow rates (capacity);
        turn.oursSeconds = secondsOf ([&]
        {
            for (auto t : timestamps)
            {
                rates.push (t);
                // Kept through a constant: g++ drops the write to a variable that DoNotOptimize
                // is given directly once the computation is inlined around it.
                const auto rate = rates.getRate();
                benchmark::DoNotOptimize (rate);
                turn.lastRate = rate;
            }
        });
    };

    const auto runReference = [&]
    {
        window.clear();
        turn.referenceSeconds = secondsOf ([&]
        {
            for (auto t : timestamps)
            {
                window.push_back (t);

                if (window.size() > capacity)
                    window.pop_front();

                benchmark::DoNotOptimize (window.back());
            }
        });
    };

    turns.run (runOurs, runReference);

    if (window.size() > 1 && window.back() > window.front())
        turn.dequeRate = (double) (window.size() - 1) / (window.back() - window.front());

    return turn;
}

} // namespace zek::benchmarks
