#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace palvo
{

//==============================================================================
/**
    The matrix that places an image of size sourceWidth × sourceHeight into an output of size
    targetWidth × targetHeight by fitMode (a FitMode value) at position (px, py): the identity for
    "stretch" or when any size is 0; otherwise the image keeps its proportions, scaled by
    b = min (wt / ws, ht / hs) for "fitInside", max for "fitOutside" and 1 for "pixelPerfect", so
    sx = b × ws / wt and sy = b × hs / ht, and a point (x, y) of the image's frame goes to
    (sx × x + (1 − sx) × px, sy × y + (1 − sy) × py) of the output's: a scale (sx, sy, 1) and a
    translation by ((1 − sx) × px, (1 − sy) × py, 0).

    The position is the one point that stays where it is, so the same matrix serves any frame whose
    extent and position share their coordinates: in the unit square with positions from 0 (left,
    bottom) through 0.5 (centred) to 1 (right, top), the image covers [(1 − sx) × px, (1 − sx) × px
    + sx] across; in normalised device coordinates (−1 to 1) with positions from −1 to 1, likewise.
    In single precision. Any thread.
*/
glm::mat4 computeFitMatrix (double sourceWidth, double sourceHeight, double targetWidth, double targetHeight,
                            int fitMode, double px, double py);

/** The x, y and w rows and columns of a 4 × 4 matrix as a 3 × 3 matrix: the 2D transform it makes
    of a plane at z = 0. */
glm::mat3 matrix4dToMatrix3d (const glm::mat4& matrix);

} // namespace palvo
