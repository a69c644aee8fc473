/*
 * Answers hit tests and bounds by asking getGeometry for a geometry and its placement, working in
 * the geometry's own space and carrying the result back to the world. Nothing is kept between
 * calls, so a moved or replaced geometry counts from the next call on.
 */
#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"

namespace palvo
{

bool GeometryBasedHitTestable::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    glm::mat4 placement (1.0f);
    auto* geometry = getGeometry (placement);

    if (geometry == nullptr)
        return false;

    glm::vec3 local;

    // The inverse needs a placement that can be inverted. On a miss `position` keeps the caller's
    // value.
    if (! geometry->rayHitTest (inverseTransformSegment3d (segment, placement), local))
        return false;

    position = transformPoint3d (local, placement);
    return true;
}

Box3d GeometryBasedHitTestable::getBoundingBox()
{
    glm::mat4 placement (1.0f);
    Box3d box;

    // The box starts empty, so adding the one placed box yields just that box.
    if (auto* geometry = getGeometry (placement))
        box.addTransformedBox (placement, geometry->getBoundingBox());

    return box;
}

BoundingSphere GeometryBasedHitTestable::getBoundingSphere()
{
    glm::mat4 placement (1.0f);
    auto sphere = BoundingSphere::empty();

    if (auto* geometry = getGeometry (placement))
        sphere.mergeTransformed (placement, geometry->getBoundingSphere());

    return sphere;
}

void GeometryBasedHitTestable::drawBounds (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly)
{
    glm::mat4 placement (1.0f);
    auto* geometry = getGeometry (placement);

    if (geometry == nullptr)
        return;

    // The early return stands before the push, so each push has its pop.
    renderer.pushWindowMatrix (placement);
    geometry->drawBoundingBox (renderer, colour, cornersOnly);
    renderer.popWindowMatrix();
}

} // namespace palvo
