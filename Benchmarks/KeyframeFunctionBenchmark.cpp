// The evaluation of a keyframe function: palvo::KeyframeFunction::computeValue of a function of 100
// linear keys (Seconds to Real) at 1,000 random inputs, against the reference, the same search (the
// last position at or below the input) and the same straight blend written over a plain sorted
// std::vector<double> of positions and one of values. Two shapes: "linearKeys", keys one second apart
// and inputs spread evenly from 5 seconds before the first key to 5 after the last (about one in eleven
// outside the keys); "clusteredKeys", keys in ten tight clusters far apart and inputs of which a third
// lie outside the keys, the rest spread over the whole range (so most fall in the gaps).
// Each iteration times both, in turn first, over the same inputs. "ratio" is the median of the first
// over the median of the second (target: at most 3). The program fails when the two disagree on a value.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "Zek/Atomic/Real.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace
{

bool valuesDiffer = false;

constexpr int keyframeBenchmarkKeys = 100;
constexpr int keyframeBenchmarkInputs = 1000;

/** The value at x of the keys (positions ascending): the first value before them, the last after
    them, else the straight line between the keys at or below x and above it. */
double plainKeyValue (const std::vector<double>& positions, const std::vector<double>& values, double x)
{
    if (x < positions.front())
        return values.front();

    const auto above = (size_t) (std::upper_bound (positions.begin(), positions.end(), x) - positions.begin());

    if (above == positions.size())
        return values.back();

    const auto below = above - 1;
    const auto t = (x - positions[below]) / (positions[above] - positions[below]);
    return (values[above] - values[below]) * t + values[below];
}

enum class KeyShape { linear, clustered };

void keysAgainstPlainVectors (benchmark::State& state, KeyShape shape)
{
    std::mt19937 random (1664);
    std::uniform_real_distribution<double> valueDistribution (-100.0, 100.0);
    std::uniform_real_distribution<double> inputDistribution (-5.0, keyframeBenchmarkKeys + 5.0);

    auto* functionClass = zek::findClass ("KeyframeFunction({input=Seconds,output=Real})");
    std::unique_ptr<palvo::KeyframeFunction> function (functionClass != nullptr ? dynamic_cast<palvo::KeyframeFunction*> (functionClass->createObject())
                                                                                : nullptr);

    if (function == nullptr)
    {
        state.SkipWithError ("no keyframe function class");
        valuesDiffer = true;
        return;
    }

    std::vector<double> positions, values, inputs;

    for (int i = 0; i < keyframeBenchmarkKeys; ++i)
    {
        // Clustered: ten keys a hundredth of a second apart, every ten seconds.
        positions.push_back (shape == KeyShape::linear ? (double) i : (i / 10) * 10.0 + (i % 10) * 0.01);
        values.push_back (valueDistribution (random));
    }

    // Added in shuffled order, so that the sorted order is not the storage order.
    std::vector<int> order (keyframeBenchmarkKeys);
    std::iota (order.begin(), order.end(), 0);
    std::shuffle (order.begin(), order.end(), random);

    for (auto i : order)
        function->addKeyAt (positions[(size_t) i], zek::Real (values[(size_t) i]), false, true);

    if (shape == KeyShape::linear)
    {
        for (int i = 0; i < keyframeBenchmarkInputs; ++i)
            inputs.push_back (inputDistribution (random));
    }
    else
    {
        const auto first = positions.front(), last = positions.back();
        std::uniform_real_distribution<double> insideDistribution (first, last);
        std::uniform_real_distribution<double> outsideDistribution (0.0, 20.0);

        for (int i = 0; i < keyframeBenchmarkInputs; ++i)
        {
            switch (i % 6)
            {
                case 0:  inputs.push_back (first - outsideDistribution (random)); break;
                case 1:  inputs.push_back (last + outsideDistribution (random)); break;
                default: inputs.push_back (insideDistribution (random)); break;
            }
        }

        std::shuffle (inputs.begin(), inputs.end(), random);
    }

    zek::Real output;
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0, oursSum = 0.0, plainSum = 0.0;

        const auto runOurs = [&]
        {
            oursSum = 0.0;
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (auto x : inputs)
                {
                    function->computeValue (x, output);
                    oursSum += output.getValue();
                }
            });
        };

        const auto runReference = [&]
        {
            plainSum = 0.0;
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (auto x : inputs)
                {
                    const auto y = plainKeyValue (positions, values, x);
                    benchmark::DoNotOptimize (y);
                    plainSum += y;
                }
            });
        };

        turns.run (runOurs, runReference);

        if (std::abs (oursSum - plainSum) > 1.0e-6 * (1.0 + std::abs (plainSum)))
        {
            valuesDiffer = true;
            std::fprintf (stderr, "ours %.17g, plain %.17g\n", oursSum, plainSum);
            state.SkipWithError ("the two evaluations disagree");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "KeyframeFunction_computeValue", oursSeconds,
                                        "sorted_vectors", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["keys"] = keyframeBenchmarkKeys;
    state.counters["inputs"] = keyframeBenchmarkInputs;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("computeValue/linearKeys", keysAgainstPlainVectors, KeyShape::linear)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));
    benchmark::RegisterBenchmark ("computeValue/clusteredKeys", keysAgainstPlainVectors, KeyShape::clustered)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (valuesDiffer)
        std::fprintf (stderr, "the two evaluations disagree\n");

    return ran && ! valuesDiffer ? 0 : 1;
}
