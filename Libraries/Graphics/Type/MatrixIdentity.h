#pragma once

#include <glm/mat4x4.hpp>

namespace graphics
{

/** True when every diagonal element of matrix is within tolerance of 1 and every other element
    within tolerance of 0 (both comparisons inclusive). Any thread. */
bool isNearlyIdentity (const glm::mat4& matrix, float tolerance) noexcept;

} // namespace graphics
