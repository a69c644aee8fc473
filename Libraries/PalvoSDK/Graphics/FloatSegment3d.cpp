/*
 * Transforms segments by their two end points; the inverse form inverts the matrix and goes
 * through the forward one.
 */
#include "PalvoSDK/Graphics/FloatSegment3d.h"

#include "PalvoSDK/Graphics/GeometryHelpers.h"

#include <glm/matrix.hpp>

namespace palvo
{

FloatSegment3d FloatSegment3d::fromPointAndVector (const glm::vec3& point, const glm::vec3& vector) noexcept
{
    return { point, point + vector };
}

FloatSegment3d transformSegment3d (const FloatSegment3d& segment, const glm::mat4& matrix) noexcept
{
    return { transformPoint3d (segment.start, matrix), transformPoint3d (segment.end, matrix) };
}

FloatSegment3d inverseTransformSegment3d (const FloatSegment3d& segment, const glm::mat4& matrix) noexcept
{
    // The matrix must be invertible: glm::inverse divides by the determinant without testing it.
    return transformSegment3d (segment, glm::inverse (matrix));
}

} // namespace palvo
