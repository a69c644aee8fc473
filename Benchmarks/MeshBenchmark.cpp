// Ray tests of a mesh through its collision world against the plain way:
// - 10,000 ray tests of the default sphere's mesh (81 x 50 vertices, its surface strip of 49 runs,
//   7,840 triangles) through BufferArrayGeometry::rayHitTest (the mesh's collision world, built
//   beforehand, not the sphere's own analytic test), against a loop that tests every triangle of
//   the same mesh (Moller-Trumbore) along the same line and keeps the first hit; target ratio at
//   most 0.2.
// - Four ray shapes: lines through the sphere's centre, grazing lines (0.9 to 1.1 from the centre,
//   half of them missing), lines that miss (1.5 to 3 from the centre), and lines from inside.
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of
// the second. The program fails when the two disagree on more than 2 rays in 10,000 (a ray along a
// shared edge may fall either side in single precision) or on a hit point by more than 1e-3.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkSphereRays.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace
{

constexpr int meshRayCount = 10000;
bool meshBenchmarkFailed = false;

/** The default sphere, its mesh generated. */
std::unique_ptr<palvo::SphereGeometry> makeDefaultSphereMesh()
{
    auto sphere = std::make_unique<palvo::SphereGeometry>();
    sphere->getNumTriangles();
    return sphere;
}

using RayShape = zek::benchmarks::SphereRayShape;

std::vector<palvo::FloatSegment3d> makeRays (RayShape shape)
{
    return zek::benchmarks::makeSphereRays (shape, meshRayCount, 2024);
}

/** The first hit of the line the collision world casts (from 100 max(|start|, 1) behind the start
    to as far beyond it) over every triangle, measured from the start itself for precision. */
std::optional<glm::vec3> nearestHitOfEveryTriangle (const std::vector<glm::vec3>& corners, const palvo::FloatSegment3d& ray)
{
    const auto direction = glm::normalize (ray.getVector());
    const auto reach = 100.0f * std::max (glm::length (ray.start), 1.0f);
    const auto origin = ray.start;
    auto nearest = reach;
    bool hit = false;

    for (size_t k = 0; k + 2 < corners.size(); k += 3)
    {
        const auto edge1 = corners[k + 1] - corners[k];
        const auto edge2 = corners[k + 2] - corners[k];
        const auto p = glm::cross (direction, edge2);
        const auto determinant = glm::dot (edge1, p);

        if (std::abs (determinant) < 1e-12f)
            continue;

        const auto inverse = 1.0f / determinant;
        const auto s = origin - corners[k];
        const auto u = glm::dot (s, p) * inverse;

        if (u < 0.0f || u > 1.0f)
            continue;

        const auto q = glm::cross (s, edge1);
        const auto v = glm::dot (direction, q) * inverse;

        if (v < 0.0f || u + v > 1.0f)
            continue;

        const auto t = glm::dot (edge2, q) * inverse;

        if (t >= -reach && t < nearest)
        {
            nearest = t;
            hit = true;
        }
    }

    if (! hit)
        return std::nullopt;

    return origin + nearest * direction;
}

void rayTestsAgainstEveryTriangle (benchmark::State& state, RayShape shape)
{
    auto mesh = makeDefaultSphereMesh();
    const auto rays = makeRays (shape);

    std::vector<juce::uint32> indices;
    mesh->collectTriangleIndices (indices);
    std::vector<glm::vec3> corners;
    corners.reserve (indices.size());
    for (auto i : indices)
        corners.push_back ((*mesh->positions.get())[i]);

    // The world is built by the first test, outside the measurement.
    glm::vec3 ignored;
    mesh->BufferArrayGeometry::rayHitTest (rays.front(), ignored);

    std::vector<char> oursHit (rays.size()), referenceHit (rays.size());
    std::vector<glm::vec3> oursPoint (rays.size()), referencePoint (rays.size());
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    int hits = 0;

    for (auto _ : state)
    {
        double oursTime = 0.0, referenceTime = 0.0;

        turns.run ([&]
        {
            oursTime = zek::benchmarks::secondsOf ([&]
            {
                for (size_t k = 0; k < rays.size(); ++k)
                    oursHit[k] = mesh->BufferArrayGeometry::rayHitTest (rays[k], oursPoint[k]) ? 1 : 0;
                benchmark::DoNotOptimize (oursHit.data());
                benchmark::ClobberMemory();
            });
        },
        [&]
        {
            referenceTime = zek::benchmarks::secondsOf ([&]
            {
                for (size_t k = 0; k < rays.size(); ++k)
                {
                    const auto point = nearestHitOfEveryTriangle (corners, rays[k]);
                    referenceHit[k] = point.has_value() ? 1 : 0;
                    referencePoint[k] = point.value_or (glm::vec3());
                }
                benchmark::DoNotOptimize (referenceHit.data());
                benchmark::ClobberMemory();
            });
        });

        int disagreements = 0;
        hits = 0;

        for (size_t k = 0; k < rays.size(); ++k)
        {
            hits += oursHit[k];

            if (oursHit[k] != referenceHit[k])
                ++disagreements;
            else if (oursHit[k] != 0 && glm::length (oursPoint[k] - referencePoint[k]) > 1e-3f)
                ++disagreements;
        }

        if (disagreements > 2)
        {
            meshBenchmarkFailed = true;
            std::fprintf (stderr, "%d of %d rays differ from the plain loop's\n", disagreements, (int) rays.size());
            state.SkipWithError ("the collision world and the plain loop disagree");
            return;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
    }

    zek::benchmarks::reportMedianRatio (state, "collision_world", oursSeconds, "every_triangle", referenceSeconds,
                                        zek::benchmarks::milliseconds);
    state.counters["rays"] = (double) rays.size();
    state.counters["hits"] = (double) hits;
    state.counters["triangles"] = (double) (corners.size() / 3);
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    const struct { const char* name; RayShape shape; } shapes[] = {
        { "Mesh/rayHitTest/throughCentre", RayShape::throughCentre },
        { "Mesh/rayHitTest/grazing", RayShape::grazing },
        { "Mesh/rayHitTest/missing", RayShape::missing },
        { "Mesh/rayHitTest/fromInside", RayShape::fromInside },
    };

    for (const auto& s : shapes)
        benchmark::RegisterBenchmark (s.name, rayTestsAgainstEveryTriangle, s.shape)
            ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (5));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (meshBenchmarkFailed)
        std::fprintf (stderr, "the collision world and the plain loop disagreed\n");

    return ran && ! meshBenchmarkFailed ? 0 : 1;
}
