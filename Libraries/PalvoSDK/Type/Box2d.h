#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace palvo
{

class Quadrilateral;

//==============================================================================
/**
    An axis-aligned rectangle of single-precision floats: minimum and maximum corners. A plain value,
    copied freely; any thread.

    An empty box has its minimum at +FLT_MAX and its maximum at -FLT_MAX on both axes, so the first
    point added makes it that point. Operations that shrink a box (intersect) may leave it empty, with
    its minimum above its maximum on an axis.
*/
class Box2d
{
public:
    /** What a new box holds. */
    enum class Initial { empty, unit };

    /** An empty box. */
    Box2d() noexcept = default;
    /** An empty box, or the unit square (0, 0)-(1, 1). */
    explicit Box2d (Initial initial) noexcept;

    /** The box between the given corners (taken as they are, not sorted). */
    static Box2d fromCorners (const glm::vec2& minimum, const glm::vec2& maximum) noexcept;
    /** The x and y of a 3D box's corners. A template over the box (Box3d, of the graphics module
        above the media types), which needs only its `minimum` and `maximum` corners. */
    template <class Box3>
    static Box2d fromBox3d (const Box3& box) noexcept
    {
        return fromCorners (glm::vec2 (box.minimum), glm::vec2 (box.maximum));
    }

    /** Grows the box to hold point: the component-wise minimum and maximum. */
    void addPoint (const glm::vec2& point) noexcept;
    /** addPoint of other's minimum and maximum; nothing for an empty other. */
    void addBox (const Box2d& other) noexcept;
    /** addPoint of other's four corners, each through matrix as a point of the plane z = 0 with
        the perspective divide; nothing for an empty other. */
    void addTransformedBox (const glm::mat4& matrix, const Box2d& other) noexcept;
    /** addPoint of the x and y of point through matrix with the perspective divide. */
    void addProjectedPoint (const glm::mat4& matrix, const glm::vec3& point) noexcept;
    /** addProjectedPoint of box's eight corners; nothing for an empty box. A template over the box
        (Box3d), as fromBox3d. */
    template <class Box3>
    void addProjectedBox (const glm::mat4& matrix, const Box3& box) noexcept
    {
        if (box.isEmpty())
            return;

        for (int corner = 0; corner < 8; ++corner)
            addProjectedPoint (matrix, { (corner & 1) != 0 ? box.maximum.x : box.minimum.x,
                                         (corner & 2) != 0 ? box.maximum.y : box.minimum.y,
                                         (corner & 4) != 0 ? box.maximum.z : box.minimum.z });
    }

    /** Keeps the part inside other: the maximum of the minimums, the minimum of the maximums. The
        result may be empty. */
    void intersect (const Box2d& other) noexcept;
    /** When other covers this box's whole x range, the y range becomes its intersection with
        other's; then, when other covers the (new) whole y range, the x range likewise. */
    void clipBySpanningBox (const Box2d& other) noexcept;

    /** Whether the minimum lies above the maximum on an axis (nothing was added). */
    bool isEmpty() const noexcept           { return minimum.x > maximum.x || minimum.y > maximum.y; }
    float getWidth() const noexcept         { return maximum.x - minimum.x; }
    float getHeight() const noexcept        { return maximum.y - minimum.y; }

    /** The matrix that maps the unit square onto the box: T (min x, min y, 0) · S (width, height, 1). */
    glm::mat4 toMatrix() const noexcept;
    /** Sets quadrilateral's corners a, b, c, d to (min x, min y), (max x, min y), (max x, max y),
        (min x, max y), each with change notification. */
    void toQuadrilateral (Quadrilateral& quadrilateral) const;

    bool operator== (const Box2d& other) const noexcept  { return minimum == other.minimum && maximum == other.maximum; }
    bool operator!= (const Box2d& other) const noexcept  { return ! operator== (other); }

    glm::vec2 minimum { emptyMinimum, emptyMinimum };
    glm::vec2 maximum { -emptyMinimum, -emptyMinimum };

    /** The largest finite float, the minimum of an empty box. */
    static constexpr float emptyMinimum = 3.402823466e+38f;
};

} // namespace palvo
