// Finding the marker that one frame's step crosses among the 1,000 markers of a timeline
// (TimeMarkerVector::findCrossedMarker, forward steps of one 50 Hz frame at random places), against
// the reference: a linear scan of the same positions held sorted in a plain std::vector<double>, with
// the same crossing tolerance. Each iteration runs the same 1,000 steps through both, in turn first.
// "ratio" is the median time over the median reference time (target: at most 3). The program fails
// when the two disagree on a step.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

bool crossingsDiffer = false;

constexpr int markerCrossingMarkers = 1000;
constexpr int markerCrossingSteps = 1000;
constexpr double markerCrossingLength = 600.0;
constexpr double markerCrossingFrame = 0.02;

/** The reference: the first position after from, shifted as the crossing test shifts it, when the
    step reaches it; -1 when none. */
double crossedByScan (const std::vector<double>& sorted, double from, double to)
{
    for (auto e : sorted)
    {
        if (e > from)
        {
            const auto shifted = e == 0.0 ? -0x1p-52 : e * (1.0 - 5.0 * 0x1p-52);
            return from < shifted && shifted <= to ? e : -1.0;
        }
    }

    return -1.0;
}

void findCrossedMarkerAgainstLinearScan (benchmark::State& state)
{
    std::mt19937 random (1664);
    std::uniform_real_distribution<double> anywhere (0.0, markerCrossingLength);

    palvo::TimeMarkerVector markers;
    std::vector<double> positions;

    for (int i = 0; i < markerCrossingMarkers; ++i)
    {
        positions.push_back (anywhere (random));
        markers.append (new palvo::TimeMarker ("m" + juce::String (i), positions.back(), false), false);
    }

    std::sort (positions.begin(), positions.end());
    markers.invalidateSortedKeys();

    // Steps that start on a marker half of the time, so that many of them cross one.
    std::vector<double> starts;

    for (int i = 0; i < markerCrossingSteps; ++i)
        starts.push_back (i % 2 == 0 ? positions[(size_t) (i * 7919) % positions.size()] - 0.01 : anywhere (random));

    std::vector<double> oursSeconds, referenceSeconds, ourResults (starts.size()), referenceResults (starts.size());
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (size_t i = 0; i < starts.size(); ++i)
                {
                    auto* crossed = markers.findCrossedMarker (starts[i], 1.0, palvo::MarkerWrap::no, starts[i] + markerCrossingFrame);
                    ourResults[i] = crossed != nullptr ? crossed->position.getValue() : -1.0;
                }

                benchmark::DoNotOptimize (ourResults.data());
            });
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (size_t i = 0; i < starts.size(); ++i)
                    referenceResults[i] = crossedByScan (positions, starts[i], starts[i] + markerCrossingFrame);

                benchmark::DoNotOptimize (referenceResults.data());
            });
        };

        turns.run (runOurs, runReference);

        if (ourResults != referenceResults)
        {
            crossingsDiffer = true;
            state.SkipWithError ("findCrossedMarker and the linear scan disagree");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "TimeMarkerVector_findCrossedMarker", oursSeconds,
                                        "linear_scan", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["markers"] = markerCrossingMarkers;
    state.counters["steps"] = markerCrossingSteps;
    state.counters["crossings"] = (double) std::count_if (ourResults.begin(), ourResults.end(), [] (double r) { return r >= 0.0; });
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("TimeMarkerVector/findCrossedMarker", findCrossedMarkerAgainstLinearScan)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (300));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (crossingsDiffer)
        std::fprintf (stderr, "findCrossedMarker and the linear scan disagree\n");

    return ran && ! crossingsDiffer ? 0 : 1;
}
