#pragma once

#include "PalvoSDK/Graphics/HitTestable.h"

namespace palvo
{

class Geometry;

//==============================================================================
/**
    A HitTestable that answers from a geometry and the matrix that places it in the world: the
    implementing element gives both through getGeometry, asked afresh by every operation. No data.
    Rendering thread.

    Without a geometry it hits nothing, answers the empty box and the empty sphere, and draws
    nothing.
*/
class GeometryBasedHitTestable : public HitTestable
{
public:
    /** The segment brought into the geometry's space with the inverse of the placement, tested by
        the geometry, and the local hit placed back in the world. False without a geometry. */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    /** True. */
    bool hasBoundingBox() const override        { return true; }
    /** The geometry's bounding box through the placement (the box of its eight placed corners);
        the empty box without a geometry. */
    Box3d getBoundingBox() override;
    /** True. */
    bool hasBoundingSphere() const override     { return true; }
    /** The geometry's bounding sphere through the placement; the empty sphere without a geometry. */
    BoundingSphere getBoundingSphere() override;
    /** The geometry's bounding box drawn under the placement pushed as a window matrix; nothing
        without a geometry. */
    void drawBounds (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly) override;

    /** The geometry (owned elsewhere; null for none), with the matrix that places it written into
        placement, which the caller sets to the identity first. */
    virtual Geometry* getGeometry (glm::mat4& placement) = 0;
};

} // namespace palvo
