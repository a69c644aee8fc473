// The geometry helpers' hot paths against plain glm and against the cheapest bound:
// - palvo::transformPoint3d of 4,096 points (perspective divide included) against glm's own
//   matrix-vector product and divide written inline, for three matrices (an affine rigid motion, a
//   perspective projection, a projective matrix with a non-trivial last row); target ratio at most 1.5.
// - palvo::BoundingSphere::merge of 4,096 spheres into one against palvo::Box3d::addPoints of the
//   same spheres' boxes, for three arrangements (scattered, nested inside the first, a growing chain
//   that makes every merge take the far-point branch); target ratio at most 3.
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of
// the second. The program fails when the two ways disagree (a point off by more than 1e-4 relative,
// or the merged sphere not holding every sphere's box).

#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

constexpr size_t geometryBenchmarkCount = 4096;
bool geometryBenchmarkFailed = false;

std::vector<glm::vec3> geometryBenchmarkPoints()
{
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> coordinate (-10.0f, 10.0f);
    std::vector<glm::vec3> points (geometryBenchmarkCount);

    for (auto& p : points)
        p = { coordinate (random), coordinate (random), coordinate (random) - 30.0f };

    return points;
}

/** Times ours and reference once each per iteration, in turn first, and reports the ratio of their
    medians under the two names. After each iteration check() names what is wrong with the results
    (nullptr when the two ways agree): that fails the program. */
template <typename Ours, typename Reference, typename Check>
void timeAgainstReference (benchmark::State& state, const char* oursName, Ours&& ours,
                           const char* referenceName, Reference&& reference, Check&& check)
{
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double oursTime = 0.0, referenceTime = 0.0;
        turns.run ([&] { oursTime = zek::benchmarks::secondsOf (ours); },
                   [&] { referenceTime = zek::benchmarks::secondsOf (reference); });

        if (const char* fault = check())
        {
            geometryBenchmarkFailed = true;
            state.SkipWithError (fault);
            return;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
    }

    zek::benchmarks::reportMedianRatio (state, oursName, oursSeconds, referenceName, referenceSeconds,
                                        zek::benchmarks::microseconds);
}

void transformPointsAgainstGlm (benchmark::State& state, glm::mat4 matrix)
{
    const auto points = geometryBenchmarkPoints();
    std::vector<glm::vec3> ours (points.size()), reference (points.size());

    timeAgainstReference (state, "transformPoint3d", [&]
    {
        for (size_t k = 0; k < points.size(); ++k)
            ours[k] = palvo::transformPoint3d (points[k], matrix);
        benchmark::DoNotOptimize (ours.data());
        benchmark::ClobberMemory();
    },
    "glm_product_and_divide", [&]
    {
        for (size_t k = 0; k < points.size(); ++k)
        {
            const auto r = matrix * glm::vec4 (points[k], 1.0f);
            reference[k] = glm::vec3 (r) / r.w;
        }
        benchmark::DoNotOptimize (reference.data());
        benchmark::ClobberMemory();
    },
    [&]() -> const char*
    {
        for (size_t k = 0; k < points.size(); ++k)
            if (glm::length (ours[k] - reference[k]) > 1e-4f * std::max (1.0f, glm::length (reference[k])))
                return "a transformed point differs from glm's";

        return nullptr;
    });

    state.counters["points"] = (double) points.size();
}

enum class SphereArrangement { scattered, nested, chain };

std::vector<palvo::BoundingSphere> geometryBenchmarkSpheres (SphereArrangement arrangement)
{
    std::mt19937 random (4321);
    std::uniform_real_distribution<float> coordinate (-10.0f, 10.0f), size (0.1f, 2.0f);
    std::vector<palvo::BoundingSphere> spheres (geometryBenchmarkCount);

    for (size_t k = 0; k < spheres.size(); ++k)
    {
        const glm::vec3 centre (coordinate (random), coordinate (random), coordinate (random));

        switch (arrangement)
        {
            case SphereArrangement::scattered: spheres[k] = { centre, size (random) }; break;
            // The first sphere holds all the others: merges after it keep it.
            case SphereArrangement::nested:    spheres[k] = { k == 0 ? glm::vec3 (0.0f) : centre * 0.1f, k == 0 ? 100.0f : size (random) }; break;
            // Each sphere lies a little further along x: every merge moves the centre.
            case SphereArrangement::chain:     spheres[k] = { { (float) k * 0.5f, centre.y * 0.01f, 0.0f }, 1.0f }; break;
        }
    }

    return spheres;
}

void mergeSpheresAgainstBoxes (benchmark::State& state, SphereArrangement arrangement)
{
    const auto spheres = geometryBenchmarkSpheres (arrangement);
    std::vector<glm::vec3> minimums (spheres.size()), maximums (spheres.size());

    for (size_t k = 0; k < spheres.size(); ++k)
    {
        minimums[k] = spheres[k].centre - glm::vec3 (spheres[k].radius);
        maximums[k] = spheres[k].centre + glm::vec3 (spheres[k].radius);
    }

    palvo::BoundingSphere merged;
    palvo::Box3d box;

    timeAgainstReference (state, "BoundingSphere_merge", [&]
    {
        merged = palvo::BoundingSphere::empty();
        benchmark::DoNotOptimize (merged);

        for (const auto& sphere : spheres)
            merged.merge (sphere);

        benchmark::DoNotOptimize (merged);
    },
    "Box3d_addPoints", [&]
    {
        box = palvo::Box3d();
        benchmark::DoNotOptimize (box);

        for (size_t k = 0; k < minimums.size(); ++k)
            box.addPoints (minimums[k], maximums[k]);

        benchmark::DoNotOptimize (box);
    },
    [&]() -> const char*
    {
        for (const auto& sphere : spheres)
            if (glm::distance (merged.centre, sphere.centre) + sphere.radius > merged.radius * 1.0001f + 1e-4f)
                return "the merged sphere does not hold every sphere";

        return nullptr;
    });

    state.counters["spheres"] = (double) spheres.size();
}

} // namespace

int main (int argc, char** argv)
{
    glm::mat4 projective (1.0f);
    projective[0][3] = 0.01f;
    projective[1][3] = -0.02f;
    projective[3][3] = 40.0f;

    const struct { const char* name; glm::mat4 matrix; } matrices[] = {
        { "GeometryHelpers/transformPoint3d/affine",
          glm::translate (glm::rotate (glm::mat4 (1.0f), 0.7f, glm::normalize (glm::vec3 (1, 2, 3))), { 1, 2, 3 }) },
        { "GeometryHelpers/transformPoint3d/perspective", glm::perspective (1.0f, 16.0f / 9.0f, 0.1f, 100.0f) },
        { "GeometryHelpers/transformPoint3d/projective", projective },
    };

    for (const auto& m : matrices)
        benchmark::RegisterBenchmark (m.name, transformPointsAgainstGlm, m.matrix)
            ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (4000));

    const struct { const char* name; SphereArrangement arrangement; } arrangements[] = {
        { "GeometryHelpers/BoundingSphere_merge/scattered", SphereArrangement::scattered },
        { "GeometryHelpers/BoundingSphere_merge/nested", SphereArrangement::nested },
        { "GeometryHelpers/BoundingSphere_merge/chain", SphereArrangement::chain },
    };

    for (const auto& a : arrangements)
        benchmark::RegisterBenchmark (a.name, mergeSpheresAgainstBoxes, a.arrangement)
            ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (4000));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (geometryBenchmarkFailed)
        std::fprintf (stderr, "the geometry helpers and their references disagreed\n");

    return ran && ! geometryBenchmarkFailed ? 0 : 1;
}
