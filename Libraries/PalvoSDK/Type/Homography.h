#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace palvo
{

/** The projective map H (column-major, bottom-right element 1) that takes the unit-square corners
    (0, 0), (1, 0), (1, 1), (0, 1) to a, b, c, d: the eight linear equations of the four
    correspondences solved in the least-squares sense (singular value decomposition), so a degenerate
    quadrilateral gives the least-squares answer instead of a failure. */
glm::mat3 computeHomographyFromQuad (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d);

/** A 3 × 3 homogeneous 2D matrix embedded in a 4 × 4 matrix: its rows and columns 0, 1 and 2 go to
    0, 1 and 3, the z row and column are those of the identity. */
glm::mat4 matrix3dToMatrix4d (const glm::mat3& matrix);

/** True when both components are non-zero. */
inline bool isNonZeroSize (const glm::vec2& size) noexcept     { return size.x != 0.0f && size.y != 0.0f; }

} // namespace palvo
