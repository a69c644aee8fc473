#pragma once

#include "PalvoSDK/Graphics/Geometry/ParametricGeometry.h"

namespace palvo
{

//==============================================================================
/**
    The unit sphere around the origin as a parametric mesh: analytic bounds, volume, a ray test
    against the sphere itself, and a snippet ("BaseSphereGeometry.pglsl") that answers from the sphere's
    equation but samples its surface through the mesh's sampling table. Subclasses generate the mesh.

    Rendering thread. Abstract.
*/
class BaseSphereGeometry : public ParametricGeometry
{
public:
    BaseSphereGeometry();
    ~BaseSphereGeometry() override;

    /** True for volume; otherwise as a parametric geometry. */
    bool hasProperty (juce::int32 property) override;
    /** (-1, -1, -1) to (1, 1, 1). */
    Box3d getBoundingBox() override;
    /** Centre 0, radius 1. */
    BoundingSphere getBoundingSphere() override;
    /** A hit when the whole line through the segment passes closer than 1 to the origin; position is
        then the line's first meeting with the sphere coming from the start's side (which may lie
        behind the start, or past the end). No hit for an empty segment. */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    /** Centre 0, radius 1: the hits are on the unit sphere, whatever the mesh. */
    bool getRayHitSphere (BoundingSphere& sphere) override;

    /** The point of the unit sphere at longitude phi and latitude theta (from the north pole):
        (sin phi sin theta, cos theta, cos phi sin theta). */
    static glm::vec3 getPosition (float phi, float theta) noexcept;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "BaseSphereGeometry": abstract, base "ParametricGeometry", the snippet. */
class BaseSphereGeometryClass : public ShaderClassOf<BaseSphereGeometry, BaseSphereGeometryClass>
{ public: BaseSphereGeometryClass(); };

} // namespace palvo
