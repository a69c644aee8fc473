/*
 * Grows, clips and converts axis-aligned float rectangles. The growing operations all end in
 * addPoint, which relies on an empty box having its corners inverted, so that the first point
 * becomes both corners. The clipping operations move the corners inwards and can leave them
 * inverted again, which isEmpty then reports. Corners are never sorted.
 */
#include "PalvoSDK/Type/Box2d.h"

#include "PalvoSDK/Type/Quadrilateral.h"

#include <glm/common.hpp>

namespace palvo
{

Box2d::Box2d (Initial initial) noexcept
{
    // The member initialisers have already made the box empty, so only the unit square needs
    // writing.
    if (initial == Initial::unit)
    {
        minimum = glm::vec2 (0.0f);
        maximum = glm::vec2 (1.0f);
    }
}

Box2d Box2d::fromCorners (const glm::vec2& newMinimum, const glm::vec2& newMaximum) noexcept
{
    Box2d box;
    box.minimum = newMinimum;
    box.maximum = newMaximum;
    return box;
}

void Box2d::addPoint (const glm::vec2& point) noexcept
{
    minimum = glm::min (minimum, point);
    maximum = glm::max (maximum, point);
}

void Box2d::addBox (const Box2d& other) noexcept
{
    // An empty box's corners are the float limits the wrong way round: added, they would make this
    // box the whole plane.
    if (other.isEmpty())
        return;

    addPoint (other.minimum);
    addPoint (other.maximum);
}

// All four corners go through the matrix because a rotation can make any of them the extreme. The
// unit square turned by 45 degrees about the origin spans x from about -0.707 to 0.707, set by (0,
// 1) and (1, 0); the minimum and maximum corners alone would both land on x = 0.
void Box2d::addTransformedBox (const glm::mat4& matrix, const Box2d& other) noexcept
{
    if (other.isEmpty())
        return;

    // The corners as points of the plane z = 0, divided by their w.
    for (const auto& corner : { other.minimum, glm::vec2 (other.maximum.x, other.minimum.y), other.maximum,
                                glm::vec2 (other.minimum.x, other.maximum.y) })
    {
        const auto r = matrix * glm::vec4 (corner, 0.0f, 1.0f);
        addPoint (glm::vec2 (r) / r.w);
    }
}

void Box2d::addProjectedPoint (const glm::mat4& matrix, const glm::vec3& point) noexcept
{
    const auto r = matrix * glm::vec4 (point, 1.0f);
    addPoint (glm::vec2 (r) / r.w);
}

void Box2d::intersect (const Box2d& other) noexcept
{
    // Boxes that do not overlap end up inverted: x ranges 0..1 and 2..3 give a minimum of 2 and a
    // maximum of 1.
    minimum = glm::max (minimum, other.minimum);
    maximum = glm::min (maximum, other.maximum);
}

void Box2d::clipBySpanningBox (const Box2d& other) noexcept
{
    // A box that covers neither range is ignored, as cutting off a corner or a notch would not
    // leave a rectangle. For (0, 0)-(4, 4) clipped by (-1, 1)-(5, 2), y becomes 1..2 and x stays
    // 0..4.
    if (other.minimum.x <= minimum.x && other.maximum.x >= maximum.x)
    {
        minimum.y = std::max (minimum.y, other.minimum.y);
        maximum.y = std::min (maximum.y, other.maximum.y);
    }

    if (other.minimum.y <= minimum.y && other.maximum.y >= maximum.y)
    {
        minimum.x = std::max (minimum.x, other.minimum.x);
        maximum.x = std::min (maximum.x, other.maximum.x);
    }
}

glm::mat4 Box2d::toMatrix() const noexcept
{
    // glm indexes by column first, so result[3] is the translation. The box (2, 3)-(6, 5) scales
    // by (4, 2) and moves by (2, 3), which takes (1, 1) to (6, 5).
    glm::mat4 result (1.0f);
    result[0][0] = getWidth();
    result[1][1] = getHeight();
    result[3][0] = minimum.x;
    result[3][1] = minimum.y;
    return result;
}

void Box2d::toQuadrilateral (Quadrilateral& quadrilateral) const
{
    quadrilateral.a.setVec2 (minimum, zek::Notify::yes);
    quadrilateral.b.setVec2 ({ maximum.x, minimum.y }, zek::Notify::yes);
    quadrilateral.c.setVec2 (maximum, zek::Notify::yes);
    quadrilateral.d.setVec2 ({ minimum.x, maximum.y }, zek::Notify::yes);
}

} // namespace palvo
