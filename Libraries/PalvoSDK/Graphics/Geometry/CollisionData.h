#pragma once

#include "PalvoSDK/Graphics/BoundingSphere.h"

#include <juce_core/juce_core.h>

#include <glm/vec3.hpp>

#include <limits>
#include <memory>

class btBvhTriangleMeshShape;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btTriangleMesh;
struct btDbvtBroadphase;

namespace palvo
{

class BufferArrayGeometry;
class FloatSegment3d;

//==============================================================================
/**
    The ray-test structures of one buffer-array geometry: its triangles as a Bullet triangle mesh
    with a bounding-volume hierarchy, in a collision world of their own that holds only that shape.
    The geometry owns it (BufferArrayGeometry::collisionData), creates it on its first ray test and
    deletes it whenever it is invalidated, so the hierarchy is built once per change of the mesh.

    Used on the geometry's thread; no locks. The world is the geometry's local space.
*/
class CollisionData
{
public:
    /** Nothing built. */
    CollisionData();
    /** Releases the world, the collision object, the shape, the mesh, the broadphase, the
        configuration and the dispatcher, in that order (the object outlives the world holding it). */
    ~CollisionData();

    /** Builds the world from geometry's triangles, inside the section "Making collision shape for "
        + its name + " (" + triangle count + " triangles)" of the current execution context. Builds
        nothing (isBuilt() stays false, a later call tries again, no message) when the geometry has
        no positions, no triangle, or a triangle index list that is not a whole number of triples.
        Triangles with an index past the positions, or with a corner that is not finite, are left
        out; when none remains, nothing is built either. */
    void build (BufferArrayGeometry& geometry);

    /** Casts the line through segment (start to end), reaching 100 × max (|start|, 1) on either
        side of the start, through the built world; on a hit writes the first point hit coming along
        that line from its far end behind the start, and returns true. False when nothing is built,
        nothing is hit, or the segment has no finite direction (start = end). */
    bool castRay (const FloatSegment3d& segment, glm::vec3& position) const;

    /** A sphere around the built triangles, widened by the margin castRay gives their box: every
        point castRay reports lies in it. The zero sphere while nothing is built. */
    const BoundingSphere& getHitSphere() const noexcept    { return hitSphere; }

    /** Whether the world is complete. */
    bool isBuilt() const noexcept    { return built; }

    /** The number of triangles in the mesh (0 before any was added). */
    int getNumTriangles() const noexcept;

    /** The most triangles Bullet's quantized hierarchy can number (21 bits of triangle index); a
        larger mesh is given the unquantized hierarchy, which has no such limit. */
    static constexpr int maxQuantizedTriangles = 1 << 21;

    /** Whether the built hierarchy uses quantized bounding boxes. */
    bool usesQuantizedHierarchy() const noexcept;

private:
    void release();
    /** The widening of the triangles' box that castRay casts across. */
    float getMargin() const noexcept;

    bool built = false;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btCollisionObject> collisionObject;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btCollisionWorld> world;

    // The box of the triangles in the mesh; rays are cast only across it.
    glm::vec3 boundsMin { std::numeric_limits<float>::max() };
    glm::vec3 boundsMax { std::numeric_limits<float>::lowest() };
    BoundingSphere hitSphere;

    JUCE_DECLARE_NON_COPYABLE (CollisionData)
};

} // namespace palvo
