#include "PalvoSDK/Graphics/BoundingSphere.h"

#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace palvo
{

BoundingSphere::BoundingSphere (const glm::vec3& newCentre, float newRadius) noexcept
    : centre (newCentre), radius (newRadius)
{
}

BoundingSphere BoundingSphere::fromBox (const Box3d& box) noexcept
{
    if (box.isEmpty())
        return empty();

    return { box.getCentre(), box.getDiagonalLength() * 0.5f };
}

float BoundingSphere::addPoint (const glm::vec3& point) noexcept
{
    const auto distance = glm::distance (centre, point);
    radius = std::max (radius, distance);
    return distance;
}

void BoundingSphere::addBoxCorners (const Box3d& box) noexcept
{
    if (box.isEmpty())
        return;

    for (int corner = 0; corner < 8; ++corner)
        addPoint ({ (corner & 1) != 0 ? box.maximum.x : box.minimum.x,
                    (corner & 2) != 0 ? box.maximum.y : box.minimum.y,
                    (corner & 4) != 0 ? box.maximum.z : box.minimum.z });
}

void BoundingSphere::transform (const glm::mat4& matrix) noexcept
{
    if (isEmpty())
        return;

    centre = transformPoint3d (centre, matrix);
    radius *= std::max ({ matrix[0][0], matrix[1][1], matrix[2][2] });
}

float BoundingSphere::merge (const BoundingSphere& other) noexcept
{
    if (other.isEmpty())
        return emptyRadius;

    if (isEmpty())
    {
        *this = other;
        return radius;
    }

    // Whether one sphere holds the other (ra >= rb + h, or the reverse) is decided on squares, so
    // that merging a sphere that lies inside, the common case of a bound that has settled, takes
    // no square root.
    const auto offset = other.centre - centre;
    const auto h2 = glm::dot (offset, offset);
    const auto difference = radius - other.radius;

    if (difference >= 0.0f && difference * difference >= h2)
        return radius;

    if (difference <= 0.0f && difference * difference >= h2)
    {
        *this = other;
        return radius;
    }

    // Neither holds the other, so h > 0: the new sphere spans the two far points along the centres' line.
    const auto h = std::sqrt (h2);
    const auto direction = offset / h;
    const auto farOther = other.centre + other.radius * direction;
    const auto farThis = centre - radius * direction;
    centre = (farThis + farOther) * 0.5f;
    radius = glm::distance (farOther, farThis) * 0.5f;
    return radius;
}

float BoundingSphere::mergeTransformed (const glm::mat4& matrix, const BoundingSphere& other) noexcept
{
    auto copy = other;
    copy.transform (matrix);
    return merge (copy);
}

bool BoundingSphere::intersectsLine (const FloatSegment3d& segment) const noexcept
{
    const auto vector = segment.getVector();

    // A segment of no length has no direction: only its point can meet the sphere.
    if (vector == glm::vec3 (0.0f))
        return glm::distance (centre, segment.start) <= radius;

    const auto direction = glm::normalize (vector);
    const auto toCentre = centre - segment.start;
    const auto foot = segment.start + direction * glm::dot (toCentre, direction);
    return glm::distance (centre, foot) <= radius;
}

} // namespace palvo
