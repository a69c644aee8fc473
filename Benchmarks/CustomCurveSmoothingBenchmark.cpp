// A custom curve's smoothing: 4,096 values at smoothing 0.01 (a Gaussian kernel of 41 weights)
// smoothed by the curve after a change of its values, against the reference, the same kernel built
// and run as a plain loop over a std::vector of floats, each index clamped into the buffer. Each
// iteration changes the curve's values and times both in turn, alternating which goes first.
// "ratio" is the median smoothing over the median plain loop (target: at most 1.5). The program
// fails when the curve's smoothed values differ from the plain loop's.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Tool/Function/BufferScalarFunction.h"
#include "Zek/Core/Class.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

bool smoothedWrong = false;

constexpr size_t numValues = 4096;
constexpr double smoothingWidth = 0.01;

/** The reference: the kernel of floor (count × smoothing) + 1 Gaussian weights over [-3, 3], then each
    value the weighted sum of its neighbours, indices clamped. */
void smoothPlain (const std::vector<float>& values, std::vector<float>& smoothed)
{
    const auto count = values.size();
    const auto n = (size_t) std::floor ((double) count * smoothingWidth) + 1;
    std::vector<float> kernel (n);
    float sum = 0.0f;

    for (size_t k = 0; k < n; ++k)
    {
        const auto t = ((float) k / (float) (n - 1) - 0.5f) * 6.0f;
        kernel[k] = std::exp (-0.5f * t * t);
        sum += kernel[k];
    }

    for (auto& weight : kernel)
        weight /= sum;

    smoothed.resize (count);
    const auto half = (long) (n / 2);

    for (size_t i = 0; i < count; ++i)
    {
        float total = 0.0f;

        for (size_t k = 0; k < n; ++k)
            total += values[(size_t) std::clamp ((long) (i + k) - half, 0L, (long) count - 1)] * kernel[k];

        smoothed[i] = total;
    }
}

void smoothingAgainstPlainLoop (benchmark::State& state)
{
    std::unique_ptr<palvo::OwnedBufferScalarFunction> curve (dynamic_cast<palvo::OwnedBufferScalarFunction*> (
        zek::findClass ("OwnedBufferScalarFunction({input=Seconds,output=Real})")->createObject()));
    curve->smoothing.setValue (smoothingWidth);
    curve->values.setNumElements (numValues, true);

    std::vector<float> plainValues (numValues), plainSmoothed;
    std::vector<double> curveSeconds, plainSeconds;
    bool curveFirst = true;
    int round = 0;

    for (auto _ : state)
    {
        // New values, as an edit or a recording leaves them: the next evaluation smooths them.
        ++round;

        for (size_t i = 0; i < numValues; ++i)
            plainValues[i] = (float) std::sin ((double) (i + (size_t) round) * 0.01) + (float) ((i * 7 + (size_t) round) % 13) * 0.05f;

        std::copy (plainValues.begin(), plainValues.end(), curve->values.getElements());
        curve->values.changed();

        double smoothing = 0.0, plain = 0.0;
        const auto runCurve = [&] { smoothing = zek::benchmarks::secondsOf ([&] { curve->updateSmoothedValues(); }); };
        const auto runPlain = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                smoothPlain (plainValues, plainSmoothed);
                benchmark::DoNotOptimize (plainSmoothed.data());
            });
        };

        if (curveFirst) { runCurve(); runPlain(); }
        else            { runPlain(); runCurve(); }

        if (curve->smoothedValues.getNumElements() != numValues
             || ! std::equal (plainSmoothed.begin(), plainSmoothed.end(), curve->smoothedValues.getElements()))
        {
            smoothedWrong = true;
            state.SkipWithError ("the curve's smoothed values differ from the plain loop's");
            break;
        }

        curveSeconds.push_back (smoothing);
        plainSeconds.push_back (plain);
        state.SetIterationTime (smoothing);
        curveFirst = ! curveFirst;
    }

    zek::benchmarks::reportMedianRatio (state, "updateSmoothedValues", curveSeconds, "plain_kernel_loop", plainSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["values"] = (double) numValues;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("updateSmoothedValues/4096values/smoothing0.01", smoothingAgainstPlainLoop)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (300));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (smoothedWrong)
        std::fprintf (stderr, "the curve's smoothed values differ from the plain loop's\n");

    return ran && ! smoothedWrong ? 0 : 1;
}
