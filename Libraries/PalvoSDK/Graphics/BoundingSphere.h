#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace palvo
{

class Box3d;
class FloatSegment3d;

//==============================================================================
/**
    A sphere of single-precision floats that bounds something: centre and radius. A plain value,
    copied freely; any thread.

    The zero sphere (a new one) has centre (0, 0, 0) and radius 0. A radius of FLT_MAX (emptyRadius)
    marks an empty sphere: merging it into another changes nothing, merging another into it replaces
    it, and transforming it leaves it as it is.
*/
class BoundingSphere
{
public:
    /** Centre (0, 0, 0), radius 0. */
    BoundingSphere() noexcept = default;
    BoundingSphere (const glm::vec3& centre, float radius) noexcept;

    /** The sphere whose centre is box's centre and whose radius is half its diagonal; an empty
        sphere for an empty box. */
    static BoundingSphere fromBox (const Box3d& box) noexcept;
    /** An empty sphere (radius FLT_MAX), for merging into. */
    static BoundingSphere empty() noexcept  { return { {}, emptyRadius }; }

    /** Grows the radius to reach point; the centre does not move. Returns the distance from the
        centre to point. */
    float addPoint (const glm::vec3& point) noexcept;
    /** addPoint of box's eight corners; nothing for an empty box. */
    void addBoxCorners (const Box3d& box) noexcept;
    /** Unless empty: the centre through matrix with the perspective divide, the radius times the
        largest of the matrix's first three diagonal elements. */
    void transform (const glm::mat4& matrix) noexcept;
    /** Becomes the smallest sphere that holds both this and other (either one when it holds the
        other); an empty other changes nothing, an empty this becomes other. Returns the new
        radius, or emptyRadius when other is empty. */
    float merge (const BoundingSphere& other) noexcept;
    /** merge of a copy of other transformed by matrix. */
    float mergeTransformed (const glm::mat4& matrix, const BoundingSphere& other) noexcept;
    /** Whether the line through segment's ends passes within the radius of the centre; for a
        segment of no length, whether its point lies within the radius. */
    bool intersectsLine (const FloatSegment3d& segment) const noexcept;

    bool isEmpty() const noexcept   { return radius == emptyRadius; }

    bool operator== (const BoundingSphere& other) const noexcept  { return centre == other.centre && radius == other.radius; }
    bool operator!= (const BoundingSphere& other) const noexcept  { return ! operator== (other); }

    glm::vec3 centre { 0.0f, 0.0f, 0.0f };
    float radius = 0.0f;

    /** The largest finite float, the radius that marks an empty sphere. */
    static constexpr float emptyRadius = 3.402823466e+38f;
};

} // namespace palvo
