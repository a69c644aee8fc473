// Inverting a bilinear 2D transform: palvo::Bilerp2dTransform::inverseTransformPoint of the images of
// 4,096 points of the unit square (a 64 × 64 grid, edges included), against the reference,
// transformPoint of the same 4,096 points, for three quadrilaterals (a trapezoid, a kite and a
// near-parallelogram, whose solve takes the linear branch). Each iteration times both, in turn first.
// "ratio" is the median of the first over the median of the second (target: at most 4). The program
// fails when a point does not come back within 1e-4.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/Bilerp2dTransform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

bool roundTripFailed = false;

struct TransformBenchmarkQuad
{
    glm::vec2 a, b, c, d;
};

void inverseAgainstForward (benchmark::State& state, TransformBenchmarkQuad quad)
{
    constexpr int side = 64;
    palvo::Bilerp2dTransform transform (quad.a, quad.b, quad.c, quad.d);

    std::vector<glm::vec2> points, images;
    for (int i = 0; i < side; ++i)
    {
        for (int j = 0; j < side; ++j)
        {
            const glm::vec2 point ((float) i / (float) (side - 1), (float) j / (float) (side - 1));
            glm::vec2 image;
            transform.transformPoint (point, image);
            points.push_back (point);
            images.push_back (image);
        }
    }

    std::vector<glm::vec2> inverted (points.size()), forward (points.size());
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0;
        bool allInverted = true;

        const auto runOurs = [&]
        {
            palvo::Transform2d& base = transform;
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (size_t k = 0; k < images.size(); ++k)
                    allInverted &= base.inverseTransformPoint (images[k], inverted[k]);
                benchmark::DoNotOptimize (inverted.data());
            });
        };

        const auto runReference = [&]
        {
            const palvo::Transform2d& base = transform;
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (size_t k = 0; k < points.size(); ++k)
                    base.transformPoint (points[k], forward[k]);
                benchmark::DoNotOptimize (forward.data());
            });
        };

        turns.run (runOurs, runReference);

        for (size_t k = 0; k < points.size() && allInverted; ++k)
            allInverted = std::abs (inverted[k].x - points[k].x) <= 1e-4f && std::abs (inverted[k].y - points[k].y) <= 1e-4f;

        if (! allInverted)
        {
            roundTripFailed = true;
            state.SkipWithError ("a point did not come back");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "Bilerp2dTransform_inverseTransformPoint", oursSeconds,
                                        "Bilerp2dTransform_transformPoint", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["points"] = (double) points.size();
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    const struct { const char* name; TransformBenchmarkQuad quad; } quads[] = {
        { "Bilerp2dTransform/inverse/trapezoid", { { 0.1f, 0.1f }, { 0.9f, 0.2f }, { 0.7f, 0.8f }, { 0.2f, 0.9f } } },
        { "Bilerp2dTransform/inverse/kite", { { 0.0f, 0.0f }, { 2.0f, 0.5f }, { 3.0f, 3.0f }, { 0.5f, 2.0f } } },
        { "Bilerp2dTransform/inverse/parallelogram", { { 0.0f, 0.0f }, { 1.0f, 0.25f }, { 1.5f, 1.25f }, { 0.5f, 1.0f } } },
    };

    for (const auto& q : quads)
        benchmark::RegisterBenchmark (q.name, inverseAgainstForward, q.quad)
            ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (2000));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (roundTripFailed)
        std::fprintf (stderr, "a point did not come back through the inverse\n");

    return ran && ! roundTripFailed ? 0 : 1;
}
