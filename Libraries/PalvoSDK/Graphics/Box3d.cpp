/*
 * Grows, transforms, measures and draws boxes kept as two corners. Growth takes component-wise
 * minimums and maximums from inverted limits, so the first point needs no special case.
 * Transforming feeds the old corners back through addPoint. Both transform and addBox test isEmpty
 * first, because an empty box's limits must not pass for real corners.
 */
#include "PalvoSDK/Graphics/Box3d.h"

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Type/Box2d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

namespace palvo
{

Box3d::Box3d (const glm::vec3& newMinimum, const glm::vec3& newMaximum) noexcept
    : minimum (newMinimum), maximum (newMaximum)
{
}

Box3d::Box3d (const Box2d& box) noexcept
    : minimum (box.minimum, 0.0f), maximum (box.maximum, 0.0f)
{
}

Box3d Box3d::fromBoundingSphere (const BoundingSphere& sphere) noexcept
{
    // Without this test, sqrt (3) times the empty radius of FLT_MAX would overflow and give an
    // infinite box instead of an empty one.
    if (sphere.isEmpty())
        return {};

    const auto a = glm::vec3 (std::sqrt (3.0f) * sphere.radius);
    return { sphere.centre - a, sphere.centre + a };
}

void Box3d::addPoint (const glm::vec3& point) noexcept
{
    minimum = glm::min (minimum, point);
    maximum = glm::max (maximum, point);
}

void Box3d::addPoints (const glm::vec3& first, const glm::vec3& second) noexcept
{
    minimum = glm::min (minimum, glm::min (first, second));
    maximum = glm::max (maximum, glm::max (first, second));
}

void Box3d::addBox (const Box3d& other) noexcept
{
    if (! other.isEmpty())
        addPoints (other.minimum, other.maximum);
}

void Box3d::transform (const glm::mat4& matrix) noexcept
{
    // The corners of an empty box are the float limits: through a matrix they would make a box of
    // infinities and NaNs, which every later addition would keep.
    if (isEmpty())
        return;

    // Copied before the reset, because addPoint overwrites this box while the loop still reads the
    // old corners.
    const auto corners = *this;
    *this = Box3d();

    // Bits 0, 1 and 2 pick the maximum on x, y and z: corner 5 is (maximum x, minimum y, maximum
    // z). All eight are needed, since a rotation can make any of them the extreme.
    for (int corner = 0; corner < 8; ++corner)
        addPoint (transformPoint3d ({ (corner & 1) != 0 ? corners.maximum.x : corners.minimum.x,
                                      (corner & 2) != 0 ? corners.maximum.y : corners.minimum.y,
                                      (corner & 4) != 0 ? corners.maximum.z : corners.minimum.z },
                                    matrix));
}

void Box3d::addTransformedBox (const glm::mat4& matrix, const Box3d& other) noexcept
{
    auto copy = other;
    copy.transform (matrix);
    addBox (copy);
}

bool Box3d::isEmpty() const noexcept
{
    // One inverted axis is enough; equal corners are not empty, so a single point or a flat box
    // counts as filled.
    return minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z;
}

float Box3d::getVolume() const noexcept
{
    const auto e = getExtents();
    return e.x * e.y * e.z;
}

float Box3d::getDiagonalLength() const noexcept
{
    return glm::length (getExtents());
}

float Box3d::getLargestExtent() const noexcept
{
    const auto e = getExtents();
    return std::max ({ e.x, e.y, e.z });
}

bool Box3d::draw (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly) const
{
    if (! renderer.beginDrawWithColor (colour))
        return false;

    const auto x0 = minimum.x, y0 = minimum.y, z0 = minimum.z;
    const auto x1 = maximum.x, y1 = maximum.y, z1 = maximum.z;
    const glm::vec3 min (x0, y0, z0), max (x1, y1, z1);
    const glm::vec3 x1y1z0 (x1, y1, z0), x1y0z1 (x1, y0, z1), x0y1z1 (x0, y1, z1);

    // Three edges leave max, three leave min, and six join the neighbours of max to those of min.
    const std::pair<glm::vec3, glm::vec3> edges[] = {
        { max, x1y1z0 }, { max, x1y0z1 }, { max, x0y1z1 },
        { min, { x0, y0, z1 } }, { min, { x0, y1, z0 } }, { min, { x1, y0, z0 } },
        { x1y1z0, { x0, y1, z0 } }, { x1y1z0, { x1, y0, z0 } },
        { x1y0z1, { x0, y0, z1 } }, { x1y0z1, { x1, y0, z0 } },
        { x0y1z1, { x0, y0, z1 } }, { x0y1z1, { x0, y1, z0 } },
    };

    constexpr float markFraction = 0.15f;

    for (const auto& [a, b] : edges)
    {
        if (cornersOnly)
        {
            // The mark keeps the sign of b - a, so both marks point inwards: an edge from 0 to 10
            // gets 0 to 1.5 and 8.5 to 10.
            const auto mark = markFraction * (b - a);
            renderer.drawLine (a, a + mark);
            renderer.drawLine (b, b - mark);
        }
        else
        {
            renderer.drawLine (a, b);
        }
    }

    renderer.endDraw();
    return true;
}

} // namespace palvo
