// Keyframe interpolators blending 1,000 segments of reals at random points, against the same
// arithmetic written on plain doubles: a linear segment against `(b - a) * t + a`, and a segment with
// a Bezier interpolator on both sides (time proportions and slopes of their own) against the same
// time-curve solve and cubic in doubles. Each iteration times both, in turn first. "ratio" is the
// median interpolation over the median plain computation; the interpolator pays for reaching the
// numbers through the object model (components, the silent update of the output, the kind of the
// other side). The program fails when the two results differ.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Tool/Function/KeyframeInterpolator.h"
#include "Zek/Atomic/Real.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace
{

bool resultsDiffer = false;

constexpr int keyframeInterpolatorBenchmarkSegments = 1000;

struct KeyframeInterpolatorBenchmarkSegment
{
    double value0, value1, t, duration;
};

std::vector<KeyframeInterpolatorBenchmarkSegment> makeSegments()
{
    std::mt19937 random (1664);
    std::uniform_real_distribution<double> values (-100.0, 100.0), fractions (0.0, 1.0), durations (0.1, 10.0);
    std::vector<KeyframeInterpolatorBenchmarkSegment> segments;

    for (int i = 0; i < keyframeInterpolatorBenchmarkSegments; ++i)
        segments.push_back ({ values (random), values (random), fractions (random), durations (random) });

    return segments;
}

/** The Bezier segment in plain doubles: the time curve through 0, a, 1 - b, 1 solved for t by the
    interpolator's false position, then the cubic through the keys and their control points. */
double plainBezier (const KeyframeInterpolatorBenchmarkSegment& s, double a, double slopeA, double b, double slopeB)
{
    const double a1 = 3.0 * a, a2 = 3.0 * (1.0 - b) - 6.0 * a, a3 = 3.0 * a - 3.0 * (1.0 - b) + 1.0;
    double sLow = 0.0, sHigh = 1.0, yLow = 0.0, yHigh = 1.0, u = 0.0;
    bool found = false;

    for (int i = 0; sLow <= sHigh - 0.001 && i < 20; ++i)
    {
        u = std::clamp ((s.t - yLow) / (yHigh - yLow), 0.1, 0.9) * (sHigh - sLow) + sLow;
        const double v = ((a3 * u + a2) * u + a1) * u;

        if (std::abs (v - s.t) < 1e-9) { found = true; break; }
        if (v <= s.t) { sLow = u; yLow = v; } else { sHigh = u; yHigh = v; }
    }

    if (! found)
        u = (s.t - yLow) / (yHigh - yLow) * (sHigh - sLow) + sLow;

    const double c = 1.0 - u;
    const double p1 = s.value0 + slopeA * a * s.duration, p2 = s.value1 - slopeB * b * s.duration;
    return s.value0 * c * c * c + p1 * 3.0 * c * c * u + p2 * 3.0 * c * u * u + s.value1 * u * u * u;
}

std::unique_ptr<palvo::BezierKeyframeInterpolator> makeBezier (double timeProportion, double slope)
{
    auto* cls = palvo::BezierKeyframeInterpolatorClassGenerator::getClassFor (zek::findClass ("Real"));
    std::unique_ptr<palvo::BezierKeyframeInterpolator> bezier (
        dynamic_cast<palvo::BezierKeyframeInterpolator*> (cls != nullptr ? cls->createObject() : nullptr));

    if (bezier == nullptr || dynamic_cast<zek::Real*> (bezier->slope.get()) == nullptr)
        return {};

    bezier->timeProportion.setValue (timeProportion);
    dynamic_cast<zek::Real*> (bezier->slope.get())->setValue (slope);
    return bezier;
}

/** Times both ways over every segment; plain computes one segment's value in doubles. */
template <typename Plain>
void interpolateAgainstPlain (benchmark::State& state, palvo::KeyframeInterpolator& opening, palvo::KeyframeInterpolator& closing,
                              Plain&& plain, const char* name)
{
    const auto segments = makeSegments();
    std::vector<double> ours (segments.size()), reference (segments.size());
    std::vector<double> oursSeconds, referenceSeconds;
    zek::Real value0, value1, output;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double oursTime = 0.0, referenceTime = 0.0;

        const auto runOurs = [&]
        {
            oursTime = zek::benchmarks::secondsOf ([&]
            {
                for (size_t i = 0; i < segments.size(); ++i)
                {
                    auto& s = segments[i];
                    value0.setValue (s.value0, zek::Notify::no);
                    value1.setValue (s.value1, zek::Notify::no);
                    opening.interpolate (nullptr, value0, value1, &closing, s.duration, nullptr, s.t, output);
                    ours[i] = output.getValue();
                }

                benchmark::DoNotOptimize (ours.data());
            });
        };

        const auto runReference = [&]
        {
            referenceTime = zek::benchmarks::secondsOf ([&]
            {
                for (size_t i = 0; i < segments.size(); ++i)
                    reference[i] = plain (segments[i]);

                benchmark::DoNotOptimize (reference.data());
            });
        };

        turns.run (runOurs, runReference);


        for (size_t i = 0; i < segments.size(); ++i)
        {
            if (std::abs (ours[i] - reference[i]) > 1e-9 * std::max (1.0, std::abs (reference[i])))
            {
                resultsDiffer = true;
                state.SkipWithError ("the interpolator and the plain arithmetic disagree");
                return;
            }
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
    }

    zek::benchmarks::reportMedianRatio (state, name, oursSeconds, "plain_doubles", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["segments"] = keyframeInterpolatorBenchmarkSegments;
}

void linearAgainstPlain (benchmark::State& state)
{
    palvo::LinearKeyframeInterpolator opening, closing;
    interpolateAgainstPlain (state, opening, closing,
                             [] (const KeyframeInterpolatorBenchmarkSegment& s) { return (s.value1 - s.value0) * s.t + s.value0; },
                             "LinearKeyframeInterpolator");
}

void bezierAgainstPlain (benchmark::State& state)
{
    auto opening = makeBezier (0.25, 3.0);
    auto closing = makeBezier (0.5, -2.0);

    if (opening == nullptr || closing == nullptr)
    {
        resultsDiffer = true;
        state.SkipWithError ("no Bezier interpolator of reals");
        return;
    }

    interpolateAgainstPlain (state, *opening, *closing,
                             [] (const KeyframeInterpolatorBenchmarkSegment& s) { return plainBezier (s, 0.25, 3.0, 0.5, -2.0); },
                             "BezierKeyframeInterpolator");
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("KeyframeInterpolator/linear", linearAgainstPlain)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (300));
    benchmark::RegisterBenchmark ("KeyframeInterpolator/bezier", bezierAgainstPlain)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (300));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (resultsDiffer)
        std::fprintf (stderr, "the interpolator and the plain arithmetic disagree\n");

    return ran && ! resultsDiffer ? 0 : 1;
}
