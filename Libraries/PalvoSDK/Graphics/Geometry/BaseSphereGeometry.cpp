#include "PalvoSDK/Graphics/Geometry/BaseSphereGeometry.h"

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "BaseSphereGeometry.pglsl.h"

namespace palvo
{

BaseSphereGeometry::BaseSphereGeometry() = default;
BaseSphereGeometry::~BaseSphereGeometry() = default;

bool BaseSphereGeometry::hasProperty (juce::int32 property)
{
    return property == GeometryProperty::volume || ParametricGeometry::hasProperty (property);
}

Box3d BaseSphereGeometry::getBoundingBox()
{
    return Box3d ({ -1.0f, -1.0f, -1.0f }, { 1.0f, 1.0f, 1.0f });
}

BoundingSphere BaseSphereGeometry::getBoundingSphere()
{
    return BoundingSphere ({ 0.0f, 0.0f, 0.0f }, 1.0f);
}

bool BaseSphereGeometry::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    const auto vector = segment.getVector();
    const auto length = glm::length (vector);

    if (! (length > 0.0f))
        return false;

    const auto direction = vector / length;

    // The line start + t direction passes at the distance |perpendicular| from the origin, at
    // t = along; it meets the sphere at along -/+ sqrt (1 - distance^2). (Taken this way rather than
    // from the quadratic's discriminant, which cancels badly for a start far away.)
    const auto along = -glm::dot (segment.start, direction);
    const auto perpendicular = segment.start + along * direction;
    const auto halfChordSquared = 1.0f - glm::dot (perpendicular, perpendicular);

    if (! (halfChordSquared > 0.0f))
        return false;

    // Callers (hit testing) transform the position of every hit, so one is always written: the
    // first meeting along the direction, the one on the start's side.
    const auto t = along - std::sqrt (halfChordSquared);
    position = segment.start + t * direction;
    return true;
}

bool BaseSphereGeometry::getRayHitSphere (BoundingSphere& sphere)
{
    sphere = BoundingSphere ({}, 1.0f);
    return true;
}

glm::vec3 BaseSphereGeometry::getPosition (float phi, float theta) noexcept
{
    return { std::sin (phi) * std::sin (theta), std::cos (theta), std::cos (phi) * std::sin (theta) };
}

PALVO_DEFINE_STATIC_CLASS (BaseSphereGeometry)

BaseSphereGeometryClass::BaseSphereGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (BaseSphereGeometry), { "ParametricGeometry", true })
{
}

} // namespace palvo
