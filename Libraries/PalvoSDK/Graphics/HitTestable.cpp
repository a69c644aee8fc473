#include "PalvoSDK/Graphics/HitTestable.h"

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"

#include <glm/geometric.hpp>

#include <cfloat>

namespace palvo
{

namespace
{
    // The two default volumes ask each other. An implementation that says it has both but answers
    // neither would have them ask each other for ever: while one object's default asks for its other
    // volume, that object's other default answers the zero volume instead. Other objects asked on
    // the way (the members of a group) keep their own fallbacks.
    thread_local const HitTestable* askingOtherVolumeOf = nullptr;

    struct OtherVolumeAsk
    {
        explicit OtherVolumeAsk (const HitTestable& object) noexcept  : previous (askingOtherVolumeOf) { askingOtherVolumeOf = &object; }
        ~OtherVolumeAsk()                                               { askingOtherVolumeOf = previous; }

        const HitTestable* previous;
    };
}

bool HitTestable::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    const auto vector = segment.getVector();

    // A segment of no length has no direction: normalising it would make every test NaN.
    if (vector == glm::vec3 (0.0f))
        return false;

    if (hasBoundingBox())
    {
        const auto box = getBoundingBox();

        if (box.isEmpty())
            return false;

        const auto centre = box.getCentre();
        glm::vec3 hit;

        if (! intersectRayWithBox (box.getExtents(), segment.start - centre, glm::normalize (vector), hit))
            return false;

        position = hit + centre;
        return true;
    }

    if (hasBoundingSphere())
        return getBoundingSphere().intersectsLine (segment);

    return false;
}

bool HitTestable::isCentreInQuad (const glm::mat4& matrix, const Quad2d& quad)
{
    // An empty volume (a geometry-based object without geometry) counts as none: its centre is no
    // place of the object.
    const auto noVolume = FLT_MAX;
    const auto sphere = hasBoundingSphere() ? getBoundingSphere() : BoundingSphere();
    const auto box = hasBoundingBox() ? getBoundingBox() : Box3d();
    const auto sphereMeasure = hasBoundingSphere() && ! sphere.isEmpty() ? 4.0f * 3.1415927f * sphere.radius * sphere.radius : noVolume;
    const auto boxMeasure = hasBoundingBox() && ! box.isEmpty() ? box.getVolume() : noVolume;

    glm::vec3 centre;

    if (sphereMeasure < boxMeasure)
        centre = sphere.centre;
    else if (boxMeasure == noVolume)
        return false;
    else
        centre = box.getCentre();

    const auto placed = transformPoint3d (centre, matrix);
    return isPointInQuad (quad, glm::vec2 (placed));
}

Box3d HitTestable::getBoundingBox()
{
    if (hasBoundingSphere() && askingOtherVolumeOf != this)
    {
        const OtherVolumeAsk ask (*this);
        return Box3d::fromBoundingSphere (getBoundingSphere());
    }

    // Both volumes claimed and neither answered: the implementation must override one of them.
    jassert (! (hasBoundingSphere() && hasBoundingBox()));
    return { glm::vec3 (0.0f), glm::vec3 (0.0f) };
}

BoundingSphere HitTestable::getBoundingSphere()
{
    if (hasBoundingBox() && askingOtherVolumeOf != this)
    {
        const OtherVolumeAsk ask (*this);
        return BoundingSphere::fromBox (getBoundingBox());
    }

    // Both volumes claimed and neither answered: the implementation must override one of them.
    jassert (! (hasBoundingSphere() && hasBoundingBox()));
    return {};
}

void HitTestable::drawBounds (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly)
{
    if (hasBoundingBox())
        getBoundingBox().draw (renderer, colour, cornersOnly);
}

} // namespace palvo
