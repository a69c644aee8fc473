#pragma once

// Figures the benchmarks compute from their own samples.

#include <algorithm>
#include <cstddef>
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

} // namespace zek::benchmarks
