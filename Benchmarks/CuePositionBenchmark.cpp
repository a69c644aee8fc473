// The position arithmetic of a cue: a looping ping-pong over [0, 10] stepped 1,000 times by one frame
// of 1/60 s at speed 1.5 through palvo::CuePlayParameters::computePosition (the phase flipping on each
// bounce, as a player does), against the reference, the same formula written inline on plain doubles.
// Each iteration times both, in turn first, over the same number of steps. "ratio" is the median of
// the first over the median of the second (target: at most 2). The program fails when the two walks
// do not end at the same position.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

bool walksDiffer = false;

constexpr double cueBenchmarkIn = 0.0;
constexpr double cueBenchmarkOut = 10.0;
constexpr double cueBenchmarkSpeed = 1.5;
constexpr double cueBenchmarkStep = 1.0 / 60.0;

/** The looping ping-pong step of the cue arithmetic, on doubles. */
double inlinePingPongStep (double position, bool secondPhase, double dt, double in, double out, double speed, bool& bounced)
{
    bounced = false;
    const auto m = std::min (86400.0, out);
    const auto r = (position < in ? in : std::min (out, position)) + (secondPhase ? -speed : speed) * dt;

    if (r > out)
    {
        bounced = true;
        return 2.0 * m - r;
    }

    if (r < in)
    {
        bounced = true;
        return 2.0 * in - r;
    }

    return r;
}

void loopingPingPongAgainstInlineFormula (benchmark::State& state)
{
    constexpr int rounds = 1000;
    palvo::CuePlayParameters parameters;
    parameters.in.enabled.setValue (true);
    parameters.out.enabled.setValue (true);
    dynamic_cast<zek::Real&> (*parameters.out.getValue()).setValueFromDouble (cueBenchmarkOut);
    dynamic_cast<zek::Real&> (*parameters.in.getValue()).setValueFromDouble (cueBenchmarkIn);
    parameters.speed.setValue (cueBenchmarkSpeed);
    parameters.playMode.setValue (palvo::CuePlayMode::pingPong);
    parameters.looping.setValue (true);

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    volatile double spanIn = cueBenchmarkIn, spanOut = cueBenchmarkOut, spanSpeed = cueBenchmarkSpeed;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0;
        double oursPosition = 0.0, plainPosition = 0.0;

        const auto runOurs = [&]
        {
            palvo::CuePlayState playState;
            double position = 3.0;

            ours = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    bool ended = false, bounced = false;
                    position = parameters.computePosition (position, playState, cueBenchmarkStep, ended, bounced);

                    if (bounced)
                        playState.playModeSecondState.setValue (! playState.isInSecondPhase(), zek::Notify::no);

                    benchmark::DoNotOptimize (position);
                }
            });

            oursPosition = position;
        };

        const auto runReference = [&]
        {
            bool secondPhase = false;
            double position = 3.0;
            // Read from memory, as the parameters are: the compiler may not fold them in.
            const double in = spanIn, out = spanOut, speed = spanSpeed;

            plain = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    bool bounced = false;
                    position = inlinePingPongStep (position, secondPhase, cueBenchmarkStep, in, out, speed, bounced);

                    if (bounced)
                        secondPhase = ! secondPhase;

                    benchmark::DoNotOptimize (position);
                }
            });

            plainPosition = position;
        };

        turns.run (runOurs, runReference);

        if (std::abs (oursPosition - plainPosition) > 1.0e-9)
        {
            walksDiffer = true;
            std::fprintf (stderr, "ours %.17g, inline %.17g\n", oursPosition, plainPosition);
            state.SkipWithError ("the two walks ended apart");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "CuePlayParameters_computePosition", oursSeconds,
                                        "inline_formula", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["steps"] = rounds;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("computePosition/loopingPingPong", loopingPingPongAgainstInlineFormula)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (walksDiffer)
        std::fprintf (stderr, "the two walks ended apart\n");

    return ran && ! walksDiffer ? 0 : 1;
}
