#pragma once

// Figures the benchmarks compute from their own samples.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace zek::benchmarks
{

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

} // namespace zek::benchmarks
