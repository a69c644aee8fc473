/*
 * Builds the matrix that fits an image into a target, and reduces a 4 × 4 matrix to a 3 × 3 one
 * for flat content.
 */
#include "PalvoSDK/Graphics/FitMatrix.h"

#include "PalvoSDK/Type/MediaEnumerations.h"

#include <algorithm>

namespace palvo
{

glm::mat4 computeFitMatrix (double sourceWidth, double sourceHeight, double targetWidth, double targetHeight,
                            int fitMode, double px, double py)
{
    glm::mat4 result (1.0f);

    // The early return also keeps the ratios below from dividing by zero.
    if (fitMode == fitModes::stretch || sourceWidth == 0.0 || sourceHeight == 0.0 || targetWidth == 0.0 || targetHeight == 0.0)
        return result;

    const auto ratioX = targetWidth / sourceWidth;
    const auto ratioY = targetHeight / sourceHeight;
    const auto b = fitMode == fitModes::fitInside  ? std::min (ratioX, ratioY)
                 : fitMode == fitModes::fitOutside ? std::max (ratioX, ratioY)
                                                   : 1.0;
    // For 200 × 100 into 100 × 100 with fitInside, the ratios are 0.5 and 1, so b is 0.5, sx is 1
    // and sy is 0.5; py = 0.5 then gives a y translation of 0.25.
    const auto sx = (float) (b * sourceWidth / targetWidth);
    const auto sy = (float) (b * sourceHeight / targetHeight);

    // Column-major: the scale on the diagonal, the translation in the last column.
    result[0][0] = sx;
    result[1][1] = sy;
    result[3][0] = (1.0f - sx) * (float) px;
    result[3][1] = (1.0f - sy) * (float) py;
    return result;
}

glm::mat3 matrix4dToMatrix3d (const glm::mat4& matrix)
{
    constexpr int kept[] = { 0, 1, 3 };
    glm::mat3 result (1.0f);

    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result[column][row] = matrix[kept[column]][kept[row]];

    return result;
}

} // namespace palvo
