// Ray tests through a homogeneous-transform geometry against the same rays on its mesh alone:
// - 4,000 ray tests of the default sphere's mesh (its collision world, built beforehand) placed by a
//   matrix that rotates, scales unevenly and translates, through
//   HomogeneousTransformGeometry::rayHitTest with the rays in world space, against
//   BufferArrayGeometry::rayHitTest of the mesh with the same rays already in its local space; the
//   transform's share (the segment brought into local space, the hit carried back) should stay
//   small: target ratio at most 1.3.
// - Four ray shapes: lines through the sphere's centre, grazing lines (0.9 to 1.1 from the centre,
//   half of them missing), lines that miss (1.5 to 3 from the centre), and lines from inside.
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of
// the second. The program fails when the two disagree on more than 2 rays (a ray along a shared edge
// may fall either side in single precision), or on a hit point (carried back by
// the matrix) by more than 1e-3.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkSphereRays.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <vector>

namespace
{

constexpr int hitTestRayCount = 4000;
bool hitTestBenchmarkFailed = false;

/** The default sphere answering rays through its mesh's collision world, not analytically. */
class HitTestSphereMesh : public palvo::SphereGeometry
{
public:
    bool rayHitTest (const palvo::FloatSegment3d& segment, glm::vec3& position) override
    {
        return BufferArrayGeometry::rayHitTest (segment, position);
    }

    /** The mesh's own sphere, as its rays are the mesh's. */
    bool getRayHitSphere (palvo::BoundingSphere& sphere) override
    {
        return BufferArrayGeometry::getRayHitSphere (sphere);
    }
};

using HitTestRayShape = zek::benchmarks::SphereRayShape;

/** Rays around the unit sphere at the origin, in the mesh's own space. */
std::vector<palvo::FloatSegment3d> makeLocalRays (HitTestRayShape shape)
{
    return zek::benchmarks::makeSphereRays (shape, hitTestRayCount, 4242);
}

void rayTestsThroughTheTransform (benchmark::State& state, HitTestRayShape shape)
{
    HitTestSphereMesh mesh;
    mesh.getNumTriangles();

    const auto matrix = glm::scale (glm::rotate (glm::translate (glm::mat4 (1.0f), glm::vec3 (3.0f, -1.0f, 2.0f)),
                                                 0.7f, glm::normalize (glm::vec3 (1.0f, 2.0f, 0.5f))),
                                    glm::vec3 (2.0f, 1.5f, 0.75f));
    palvo::HomogeneousTransformGeometry transformed (&mesh, matrix);

    const auto localRays = makeLocalRays (shape);
    std::vector<palvo::FloatSegment3d> worldRays;
    worldRays.reserve (localRays.size());
    for (auto& ray : localRays)
        worldRays.push_back (palvo::transformSegment3d (ray, matrix));

    // The world is built by the first test, outside the measurement.
    glm::vec3 ignored;
    mesh.rayHitTest (localRays.front(), ignored);

    std::vector<char> oursHit (localRays.size()), referenceHit (localRays.size());
    std::vector<glm::vec3> oursPoint (localRays.size()), referencePoint (localRays.size());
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
                for (size_t k = 0; k < worldRays.size(); ++k)
                    oursHit[k] = transformed.rayHitTest (worldRays[k], oursPoint[k]) ? 1 : 0;
                benchmark::DoNotOptimize (oursHit.data());
                benchmark::ClobberMemory();
            });
        },
        [&]
        {
            referenceTime = zek::benchmarks::secondsOf ([&]
            {
                for (size_t k = 0; k < localRays.size(); ++k)
                    referenceHit[k] = mesh.rayHitTest (localRays[k], referencePoint[k]) ? 1 : 0;
                benchmark::DoNotOptimize (referenceHit.data());
                benchmark::ClobberMemory();
            });
        });

        int disagreements = 0;
        hits = 0;

        for (size_t k = 0; k < localRays.size(); ++k)
        {
            hits += oursHit[k];

            if (oursHit[k] != referenceHit[k])
                ++disagreements;
            else if (oursHit[k] != 0 && glm::length (oursPoint[k] - palvo::transformPoint3d (referencePoint[k], matrix)) > 1e-3f)
                ++disagreements;
        }

        // A ray along an edge shared by two triangles may fall either side after the round trip.
        if (disagreements > 2)
        {
            hitTestBenchmarkFailed = true;
            std::fprintf (stderr, "%d of %d rays differ through the transform\n", disagreements, (int) localRays.size());
            state.SkipWithError ("the transform and the mesh alone disagree");
            return;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
    }

    zek::benchmarks::reportMedianRatio (state, "transformed", oursSeconds, "mesh_alone", referenceSeconds,
                                        zek::benchmarks::milliseconds);
    state.counters["rays"] = (double) localRays.size();
    state.counters["hits"] = (double) hits;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    const struct { const char* name; HitTestRayShape shape; } shapes[] = {
        { "HitTest/transformed/throughCentre", HitTestRayShape::throughCentre },
        { "HitTest/transformed/grazing", HitTestRayShape::grazing },
        { "HitTest/transformed/missing", HitTestRayShape::missing },
        { "HitTest/transformed/fromInside", HitTestRayShape::fromInside },
    };

    for (const auto& s : shapes)
        benchmark::RegisterBenchmark (s.name, rayTestsThroughTheTransform, s.shape)
            ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (7));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (hitTestBenchmarkFailed)
        std::fprintf (stderr, "the transform and the mesh alone disagreed\n");

    return ran && ! hitTestBenchmarkFailed ? 0 : 1;
}
