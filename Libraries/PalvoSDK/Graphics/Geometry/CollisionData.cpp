#include "PalvoSDK/Graphics/Geometry/CollisionData.h"

#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "Zek/Core/ExecutionContext.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace palvo
{

namespace
{
bool isFinitePoint (const glm::vec3& p) noexcept
{
    return std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.z);
}

btVector3 toBullet (const glm::vec3& p) noexcept    { return { p.x, p.y, p.z }; }
} // namespace

//==============================================================================
CollisionData::CollisionData() = default;

CollisionData::~CollisionData()
{
    release();
}

void CollisionData::release()
{
    world.reset();
    collisionObject.reset();
    shape.reset();
    mesh.reset();
    broadphase.reset();
    configuration.reset();
    dispatcher.reset();
    built = false;
    hitSphere = BoundingSphere();
}

int CollisionData::getNumTriangles() const noexcept
{
    return mesh != nullptr ? mesh->getNumTriangles() : 0;
}

bool CollisionData::usesQuantizedHierarchy() const noexcept
{
    return shape != nullptr && shape->usesQuantizedAabbCompression();
}

//==============================================================================
void CollisionData::build (BufferArrayGeometry& geometry)
{
    if (built)
        return;

    std::vector<juce::uint32> indices;
    geometry.collectTriangleIndices (indices);

    if (indices.empty() || geometry.positions.get() == nullptr)
        return;

    // An attempt that added no triangle leaves its empty mesh, which the next attempt reuses.
    if (mesh == nullptr)
        mesh = std::make_unique<btTriangleMesh> (true, true);

    const auto& positions = std::as_const (*geometry.positions.get());
    const auto numPositions = positions.getNumElements();

    // Meshes come from documents: a triangle naming a vertex the positions do not hold, or placed at
    // an infinite or undefined point, would make Bullet read past its vertices or quantize garbage
    // into the hierarchy. It is left out, as drawing leaves it out.
    const auto isUsable = [&] (size_t i)
    {
        if (indices[i] >= numPositions || indices[i + 1] >= numPositions || indices[i + 2] >= numPositions)
            return false;

        return isFinitePoint (positions[indices[i]]) && isFinitePoint (positions[indices[i + 1]])
                 && isFinitePoint (positions[indices[i + 2]]);
    };

    if (indices.size() % 3 == 0)
    {
        for (size_t i = 0; i < indices.size(); i += 3)
        {
            if (! isUsable (i))
                continue;

            const auto& a = positions[indices[i]];
            const auto& b = positions[indices[i + 1]];
            const auto& c = positions[indices[i + 2]];

            mesh->addTriangle (toBullet (a), toBullet (b), toBullet (c), false);

            for (const auto* corner : { &a, &b, &c })
            {
                boundsMin = glm::min (boundsMin, *corner);
                boundsMax = glm::max (boundsMax, *corner);
            }
        }
    }

    const auto numTriangles = mesh->getNumTriangles();

    if (numTriangles <= 0)
        return;

    // The sphere around the box's centre through the farthest corner (in double, so that the radius
    // is not rounded below a corner), widened by the margin: the triangles lie in it, and so does
    // every point Bullet reports on them. (Triangles were only added from a whole number of triples.)
    const auto centre = glm::vec3 (glm::dvec3 (boundsMin) * 0.5 + glm::dvec3 (boundsMax) * 0.5);
    double farthest = 0.0;

    for (size_t i = 0; i < indices.size(); i += 3)
        if (isUsable (i))
            for (size_t k = 0; k < 3; ++k)
                farthest = std::max (farthest, glm::length (glm::dvec3 (positions[indices[i + k]]) - glm::dvec3 (centre)));

    hitSphere = BoundingSphere (centre, (float) (farthest * (1.0 + 1.0e-6)) + getMargin());

    zek::ScopedExecutionSection section (zek::getCurrentExecutionContext(),
                                         "Making collision shape for " + geometry.getName()
                                           + " (" + juce::String (numTriangles) + " triangles)");

    // The quantized hierarchy packs a triangle's number into 21 bits: past that it would hand the ray
    // the wrong triangles, so a larger mesh keeps full-precision nodes.
    const bool quantized = numTriangles <= maxQuantizedTriangles;

    if (shape == nullptr)
        shape = std::make_unique<btBvhTriangleMeshShape> (mesh.get(), quantized, true);
    if (broadphase == nullptr)
        broadphase = std::make_unique<btDbvtBroadphase>();
    if (configuration == nullptr)
        configuration = std::make_unique<btDefaultCollisionConfiguration> (btDefaultCollisionConstructionInfo());
    if (dispatcher == nullptr)
        dispatcher = std::make_unique<btCollisionDispatcher> (configuration.get());
    if (world == nullptr)
        world = std::make_unique<btCollisionWorld> (dispatcher.get(), broadphase.get(), configuration.get());
    if (collisionObject == nullptr)
        collisionObject = std::make_unique<btCollisionObject>();

    collisionObject->setCollisionShape (shape.get());
    world->addCollisionObject (collisionObject.get(), 1, -1);
    built = true;
}

float CollisionData::getMargin() const noexcept
{
    const auto extent = boundsMax - boundsMin;
    return 0.01f * std::max ({ extent.x, extent.y, extent.z }) + 1.0e-4f;
}

bool CollisionData::castRay (const FloatSegment3d& segment, glm::vec3& position) const
{
    if (! built)
        return false;

    const auto vector = segment.getVector();
    const auto length = glm::length (vector);

    // A segment of no length (or of infinite or undefined ends) has no direction to cast along.
    if (! (length > 0.0f) || ! std::isfinite (length) || ! isFinitePoint (segment.start))
        return false;

    const auto direction = vector / length;
    const auto reach = 100.0f * std::max (glm::length (segment.start), 1.0f);

    // The line runs the reach on both sides of the start, but only its stretch across the triangles'
    // box (a little enlarged, so that a flat mesh keeps a thickness) can meet them. Bullet is given
    // that stretch: from a point hundreds of units away, single precision would open cracks along the
    // triangles' shared edges through which a ray slips (about one grazing ray in a thousand).
    const auto margin = getMargin();
    auto nearest = -reach, farthest = reach;

    for (int axis = 0; axis < 3; ++axis)
    {
        const auto low = boundsMin[axis] - margin, high = boundsMax[axis] + margin;

        if (direction[axis] == 0.0f)
        {
            if (segment.start[axis] < low || segment.start[axis] > high)
                return false;

            continue;
        }

        auto enter = (low - segment.start[axis]) / direction[axis];
        auto leave = (high - segment.start[axis]) / direction[axis];

        if (enter > leave)
            std::swap (enter, leave);

        nearest = std::max (nearest, enter);
        farthest = std::min (farthest, leave);
    }

    if (! (nearest <= farthest))
        return false;

    const auto rayStart = segment.start + nearest * direction;
    const auto rayEnd = segment.start + farthest * direction;

    // A start so far out that the reach overflows leaves no line to cast.
    if (! isFinitePoint (rayStart) || ! isFinitePoint (rayEnd))
        return false;

    const auto from = toBullet (rayStart);
    const auto to = toBullet (rayEnd);

    btCollisionWorld::ClosestRayResultCallback closest (from, to);
    closest.m_closestHitFraction = 1.0f;
    closest.m_collisionFilterGroup = 1;
    closest.m_collisionFilterMask = -1;
    closest.m_flags = 0;
    world->rayTest (from, to, closest);

    if (! closest.hasHit())
        return false;

    position = { (float) closest.m_hitPointWorld.x(), (float) closest.m_hitPointWorld.y(), (float) closest.m_hitPointWorld.z() };
    return true;
}

} // namespace palvo
