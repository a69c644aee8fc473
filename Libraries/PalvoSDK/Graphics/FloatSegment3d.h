#pragma once

#include "PalvoSDK/Type/Segment3d.h"
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace palvo
{

//==============================================================================
/**
    A segment in space of single-precision floats, start then end, such as a picking ray: a plain
    value, copied freely; any thread. A new one runs from (0, 0, 0) to (0, 0, 1).

    (The reflected media value of the same meaning, with its positions in meters, is Segment3d.)
*/
class FloatSegment3d
{
public:
    /** (0, 0, 0) to (0, 0, 1). */
    FloatSegment3d() noexcept = default;
    FloatSegment3d (const glm::vec3& start, const glm::vec3& end) noexcept  : start (start), end (end) {}

    /** point to point + vector. */
    static FloatSegment3d fromPointAndVector (const glm::vec3& point, const glm::vec3& vector) noexcept;

    /** end - start. */
    glm::vec3 getVector() const noexcept    { return end - start; }

    bool operator== (const FloatSegment3d& other) const noexcept  { return start == other.start && end == other.end; }
    bool operator!= (const FloatSegment3d& other) const noexcept  { return ! operator== (other); }

    glm::vec3 start { 0.0f, 0.0f, 0.0f };
    glm::vec3 end { 0.0f, 0.0f, 1.0f };
};

/** Both ends through matrix with the perspective divide (transformPoint3d). */
FloatSegment3d transformSegment3d (const FloatSegment3d& segment, const glm::mat4& matrix) noexcept;
/** Both ends through the inverse of matrix: brings a picking segment into local coordinates. */
FloatSegment3d inverseTransformSegment3d (const FloatSegment3d& segment, const glm::mat4& matrix) noexcept;

} // namespace palvo
