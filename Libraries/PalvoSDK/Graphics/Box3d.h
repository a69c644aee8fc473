#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace palvo
{

class Box2d;
class BoundingSphere;
class GraphicsRenderer;

//==============================================================================
/**
    An axis-aligned box of single-precision floats: minimum and maximum corners. A plain value,
    copied freely; any thread, except draw, which runs on the renderer's thread.

    An empty box has its minimum at +FLT_MAX and its maximum at -FLT_MAX on every axis, so the first
    point added makes it that point.
*/
class Box3d
{
public:
    /** An empty box. */
    Box3d() noexcept = default;
    /** The box between the given corners (taken as they are, not sorted). */
    Box3d (const glm::vec3& minimum, const glm::vec3& maximum) noexcept;
    /** A 2D box with z = 0 on both corners. */
    explicit Box3d (const Box2d& box) noexcept;

    /** The box around sphere's centre with half-size sqrt (3) × radius on each axis; an empty box
        for an empty sphere. */
    static Box3d fromBoundingSphere (const BoundingSphere& sphere) noexcept;

    /** Grows the box to hold point. */
    void addPoint (const glm::vec3& point) noexcept;
    /** addPoint of both: given another box's minimum and maximum, adds that box. */
    void addPoints (const glm::vec3& first, const glm::vec3& second) noexcept;
    /** Grows the box to hold other; nothing for an empty other (whose corners, added as points,
        would make this box all of space). */
    void addBox (const Box3d& other) noexcept;
    /** Becomes the box of its eight corners through matrix with the perspective divide
        (transformPoint3d). An empty box stays empty. */
    void transform (const glm::mat4& matrix) noexcept;
    /** Adds (addBox) a copy of other transformed by matrix. */
    void addTransformedBox (const glm::mat4& matrix, const Box3d& other) noexcept;

    /** Whether the minimum lies above the maximum on an axis (nothing was added). */
    bool isEmpty() const noexcept;
    /** (minimum + maximum) / 2. */
    glm::vec3 getCentre() const noexcept    { return (minimum + maximum) * 0.5f; }
    /** maximum - minimum. */
    glm::vec3 getExtents() const noexcept   { return maximum - minimum; }
    /** The product of the three extents. */
    float getVolume() const noexcept;
    /** The length of maximum - minimum. */
    float getDiagonalLength() const noexcept;
    /** The largest of the three extents. */
    float getLargestExtent() const noexcept;

    /** Draws the twelve edges in colour between beginDrawWithColor and endDraw of renderer: whole,
        or with cornersOnly only their first and last 15 % from each corner. Returns false, drawing
        nothing, when the renderer refuses the draw; true otherwise. */
    bool draw (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly) const;

    bool operator== (const Box3d& other) const noexcept  { return minimum == other.minimum && maximum == other.maximum; }
    bool operator!= (const Box3d& other) const noexcept  { return ! operator== (other); }

    glm::vec3 minimum { emptyMinimum, emptyMinimum, emptyMinimum };
    glm::vec3 maximum { -emptyMinimum, -emptyMinimum, -emptyMinimum };

    /** The largest finite float, the minimum of an empty box. */
    static constexpr float emptyMinimum = 3.402823466e+38f;
};

} // namespace palvo
