#pragma once

// Figures the benchmarks compute from their own samples.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace zek::benchmarks
{

/** The processor time this process has used, user and system, in seconds. */
inline double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

/** The processor seconds this process used during the given seconds of wall time. */
inline double cpuSecondsOver (double wallSeconds)
{
    const auto start = processCpuSeconds();
    std::this_thread::sleep_for (std::chrono::duration<double> (wallSeconds));
    return processCpuSeconds() - start;
}

/** The wall seconds that run() takes. */
template <typename Run>
double secondsOf (Run&& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** The wall seconds that run() takes, or -1 when it answers false (what it did failed). */
template <typename Run>
double secondsOrFailure (Run&& run)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = run();
    return ok ? std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() : -1.0;
}

/** Runs an operation and its reference in turn, each first at every other call, so that neither
    always finds the caches warmed (or the clock raised) by the other. */
class AlternatingOrder
{
public:
    template <typename Ours, typename Reference>
    void run (Ours&& ours, Reference&& reference)
    {
        if (oursFirst)
        {
            ours();
            reference();
        }
        else
        {
            reference();
            ours();
        }

        oursFirst = ! oursFirst;
    }

private:
    bool oursFirst = true;
};

/** One iteration of a side-by-side measure: ours and reference (each answering false when it
    failed) timed in the order turns gives, their seconds appended to oursSeconds and
    referenceSeconds and ours made the iteration's time. False, with nothing appended, when either
    failed. */
template <typename Ours, typename Reference>
bool timeSideBySide (benchmark::State& state, AlternatingOrder& turns, Ours&& ours, Reference&& reference,
                     std::vector<double>& oursSeconds, std::vector<double>& referenceSeconds)
{
    double oursTime = -1.0, referenceTime = -1.0;
    turns.run ([&] { oursTime = secondsOrFailure (ours); }, [&] { referenceTime = secondsOrFailure (reference); });

    if (oursTime < 0.0 || referenceTime < 0.0)
        return false;

    oursSeconds.push_back (oursTime);
    referenceSeconds.push_back (referenceTime);
    state.SetIterationTime (oursTime);
    return true;
}

/** The median of samples (for an even count the upper of the two middle ones); 0 for none. */
inline double median (std::vector<double> samples)
{
    if (samples.empty())
        return 0.0;

    const auto middle = samples.begin() + (std::ptrdiff_t) (samples.size() / 2);
    std::nth_element (samples.begin(), middle, samples.end());
    return *middle;
}

/** The unit a counter shows a time in. */
struct TimeUnit
{
    const char* suffix;
    double perSecond;
};

inline constexpr TimeUnit milliseconds { "ms", 1.0e3 }, microseconds { "us", 1.0e6 };

/** Reports the medians of an operation's times and of its reference's times (in seconds) as
    "<name>_median_<unit>" counters, and "ratio": the operation's median over the reference's (0 when
    the reference has none). */
inline void reportMedianRatio (benchmark::State& state, const std::string& name, const std::vector<double>& samples,
                               const std::string& referenceName, const std::vector<double>& referenceSamples, TimeUnit unit)
{
    const auto operationMedian = median (samples);
    const auto referenceMedian = median (referenceSamples);
    state.counters[name + "_median_" + unit.suffix] = unit.perSecond * operationMedian;
    state.counters[referenceName + "_median_" + unit.suffix] = unit.perSecond * referenceMedian;
    state.counters["ratio"] = referenceMedian > 0.0 ? operationMedian / referenceMedian : 0.0;
}

/** The least time a benchmark measures for: `seconds`, or less when the environment variable
    ZEK_BENCHMARK_MIN_TIME asks for less (a check that every benchmark runs, not a measurement).
    A benchmark's own MinTime overrides --benchmark_min_time, so the smoke run needs this. */
inline double minTime (double seconds)
{
    if (const char* text = std::getenv ("ZEK_BENCHMARK_MIN_TIME"))
    {
        char* end = nullptr;
        const auto asked = std::strtod (text, &end);

        if (end != text && asked > 0.0)
            return std::min (seconds, asked);
    }

    return seconds;
}

/** A stretch of time that a benchmark measures a load over or waits through: `seconds`, or a quarter
    of it in a smoke run (when ZEK_BENCHMARK_MIN_TIME is set, as above). */
inline double holdTime (double seconds)
{
    return std::getenv ("ZEK_BENCHMARK_MIN_TIME") != nullptr ? seconds / 4.0 : seconds;
}

/** How many times a benchmark of a fixed count repeats: `count`, or once in a smoke run (when
    ZEK_BENCHMARK_MIN_TIME is set, as above). */
inline benchmark::IterationCount iterations (benchmark::IterationCount count)
{
    return std::getenv ("ZEK_BENCHMARK_MIN_TIME") != nullptr ? 1 : count;
}

/** Google Benchmark's own main, for the programs that register their benchmarks themselves: runs
    them and answers true, or false (having run nothing) when an argument was not understood. */
inline bool runRegisteredBenchmarks (int& argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return false;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

} // namespace zek::benchmarks
