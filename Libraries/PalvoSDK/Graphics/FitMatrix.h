#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace palvo
{

//==============================================================================
/**
    The matrix that places an image of size sourceWidth × sourceHeight into an output of size
    targetWidth × targetHeight (both in normalised device coordinates, −1 to 1) by fitMode (a FitMode
    value) at position (px, py), each from −1 (left, bottom) to 1 (right, top): the identity for
    "stretch" or when any size is 0; otherwise the image keeps its proportions, scaled by
    b = min (wt / ws, ht / hs) for "fitInside", max for "fitOutside" and 1 for "pixelPerfect", so
    sx = b × ws / wt and sy = b × hs / ht, and the result scales by (sx, sy, 1), then translates by
    ((1 − sx) × px, (1 − sy) × py, 0). In single precision. Any thread.
*/
glm::mat4 computeFitMatrix (double sourceWidth, double sourceHeight, double targetWidth, double targetHeight,
                            int fitMode, double px, double py);

/** The x, y and w rows and columns of a 4 × 4 matrix as a 3 × 3 matrix: the 2D transform it makes
    of a plane at z = 0. */
glm::mat3 matrix4dToMatrix3d (const glm::mat4& matrix);

} // namespace palvo
