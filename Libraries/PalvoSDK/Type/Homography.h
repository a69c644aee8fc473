#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <vector>

namespace palvo
{

/** A point of a plane (x, y) and where a projective map should take it (u, v). */
struct Correspondence2d
{
    float x, y, u, v;
};

/** A point of space (x, y, z) and the image point (u, v) a camera projects it onto. */
struct Correspondence3d
{
    float x, y, z, u, v;
};

/*  The direct linear transform, solved once for every caller (the media value types sit below the
    graphics module and solve their quadrilaterals here too). Each system fixes the last entry of its
    matrix to 1 and is solved in the least-squares sense, in double precision, by a singular value
    decomposition (Jacobi, full U and V): its solution is the one of smallest norm, so degenerate input
    (coincident corners, too few correspondences, collinear points) is solved rather than refused, and
    the residual |A x - b| tells how far the answer is from fitting. Any thread; no state. */

/** The projective map H (column-major, bottom-right element 1, acting on column vectors (x, y, 1))
    that takes the unit-square corners (0, 0), (1, 0), (1, 1), (0, 1) to a, b, c, d. Coincident
    corners give the least-squares answer; a corner that is not finite gives NaN coefficients. */
glm::mat3 computeHomographyFromQuad (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d);

/** The homography that best takes each correspondence's (x, y) to its (u, v): u = (h0 x + h1 y + h2) / w,
    v = (h3 x + h4 y + h5) / w with w = h6 x + h7 y + 1; its rows are (h0, h1, h2), (h3, h4, h5) and
    (h6, h7, 1). residual receives |A h - b| of the system. No correspondence: every coefficient 0
    (the matrix holds only its fixed 1), residual 0. A correspondence that is not finite: every
    coefficient and the residual NaN. */
void solveHomographyCoefficients (const std::vector<Correspondence2d>& correspondences, glm::mat3& matrix, float& residual);

/** The 3 × 4 camera matrix P (four columns of three, entry of row 2, column 3 fixed to 1) that best
    projects each correspondence's (x, y, z, 1) to (u', v', w') with u = u' / w', v = v' / w'.
    residual receives |A p - b|. No correspondence: every coefficient 0 (the matrix holds only its
    fixed 1), residual 0. A correspondence that is not finite: every coefficient and the residual NaN. */
void computeProjectionMatrix (const std::vector<Correspondence3d>& correspondences, glm::mat4x3& matrix, float& residual);

/** A 3 × 3 homogeneous 2D matrix embedded in a 4 × 4 matrix: its rows and columns 0, 1 and 2 go to
    0, 1 and 3, the z row and column are those of the identity. */
glm::mat4 matrix3dToMatrix4d (const glm::mat3& matrix);

/** True when both components are non-zero. */
inline bool isNonZeroSize (const glm::vec2& size) noexcept     { return size.x != 0.0f && size.y != 0.0f; }

} // namespace palvo
