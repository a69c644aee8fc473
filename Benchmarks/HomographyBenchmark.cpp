// Solving the homography of a quadrilateral: palvo::computeHomographyFromQuad (the least-squares
// singular value decomposition every caller uses) against the reference, Eigen's column-pivoting
// Householder QR solve of the same 8 × 8 system (filled by the same function, its answer put in a
// matrix the same way), for four quadrilaterals (a square, a trapezoid, a perspective quadrilateral
// and a nearly collapsed one). Each iteration times 256 solves of each, in turn first. "ratio" is the
// median of the first over the median of the second (target: at most 4). The program fails when the
// two answers differ by more than 1e-4.

#include "BenchmarkStatistics.h"
#include "PalvoSDK/Type/Homography.h"
#include "PalvoSDK/Type/HomographySystem.h"

#include <Eigen/QR>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

bool answersDiffered = false;

struct HomographyBenchmarkQuad
{
    glm::vec2 a, b, c, d;
};

/** The reference: the same system, solved by QR, in the same matrix layout. */
glm::mat3 homographyByQr (const HomographyBenchmarkQuad& q)
{
    Eigen::MatrixXd a;
    Eigen::VectorXd b;
    palvo::fillHomographySystem ({ { 0.0f, 0.0f, q.a.x, q.a.y }, { 1.0f, 0.0f, q.b.x, q.b.y },
                                   { 1.0f, 1.0f, q.c.x, q.c.y }, { 0.0f, 1.0f, q.d.x, q.d.y } }, a, b);
    const Eigen::VectorXd x = a.colPivHouseholderQr().solve (b);

    glm::mat3 matrix (1.0f);
    for (int i = 0; i < palvo::homographyCoefficientCount; ++i)
        matrix[i % 3][i / 3] = (float) x (i);
    return matrix;
}

void svdAgainstQr (benchmark::State& state, HomographyBenchmarkQuad quad)
{
    constexpr int solves = 256;
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    glm::mat3 ours (1.0f), reference (1.0f);

    for (auto _ : state)
    {
        double oursTime = 0.0, referenceTime = 0.0;

        turns.run ([&]
                   {
                       oursTime = zek::benchmarks::secondsOf ([&]
                       {
                           for (int i = 0; i < solves; ++i)
                           {
                               ours = palvo::computeHomographyFromQuad (quad.a, quad.b, quad.c, quad.d);
                               benchmark::DoNotOptimize (ours);
                           }
                       });
                   },
                   [&]
                   {
                       referenceTime = zek::benchmarks::secondsOf ([&]
                       {
                           for (int i = 0; i < solves; ++i)
                           {
                               reference = homographyByQr (quad);
                               benchmark::DoNotOptimize (reference);
                           }
                       });
                   });

        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                if (! (std::abs (ours[column][row] - reference[column][row]) <= 1.0e-4f))
                    answersDiffered = true;

        if (answersDiffered)
        {
            state.SkipWithError ("the decomposition and the QR solve disagree");
            break;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
    }

    zek::benchmarks::reportMedianRatio (state, "computeHomographyFromQuad", oursSeconds,
                                        "colPivHouseholderQr", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["solves"] = solves;
}

} // namespace

int main (int argc, char** argv)
{
    const struct { const char* name; HomographyBenchmarkQuad quad; } quads[] = {
        { "Homography/quad/square", { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } } },
        { "Homography/quad/trapezoid", { { 0.1f, 0.1f }, { 0.9f, 0.2f }, { 0.7f, 0.8f }, { 0.2f, 0.9f } } },
        { "Homography/quad/perspective", { { 0.3f, 0.1f }, { 0.8f, 0.3f }, { 1.2f, 0.9f }, { -0.1f, 0.6f } } },
        { "Homography/quad/nearlyCollapsed", { { 0.5f, 0.5f }, { 0.51f, 0.5f }, { 0.51f, 0.52f }, { 0.2f, 0.9f } } },
    };

    for (const auto& q : quads)
        benchmark::RegisterBenchmark (q.name, svdAgainstQr, q.quad)
            ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (400));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (answersDiffered)
        std::fprintf (stderr, "the decomposition and the QR solve of the same system disagree\n");

    return ran && ! answersDiffered ? 0 : 1;
}
