#include "Graphics/Type/MatrixIdentity.h"

#include <cmath>

namespace graphics
{

bool isNearlyIdentity (const glm::mat4& matrix, float tolerance) noexcept
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            const float expected = column == row ? 1.0f : 0.0f;

            // Written so that a NaN element fails the test instead of passing it.
            if (! (std::abs (matrix[column][row] - expected) <= tolerance))
                return false;
        }
    }

    return true;
}

} // namespace graphics
