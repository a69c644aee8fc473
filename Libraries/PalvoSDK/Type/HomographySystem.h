#pragma once

#include "PalvoSDK/Type/Homography.h"

#include <Eigen/Core>

namespace palvo
{

/*  The linear systems A x = b behind the solves of Homography.h, for code that solves or inspects
    them itself. Each fills A (two rows per correspondence) and b, sized and zeroed first. */

/** Unknowns of a homography system: h0 to h7, the ninth entry being fixed to 1. */
inline constexpr int homographyCoefficientCount = 8;
/** Unknowns of a projection system: the twelve entries of the 3 × 4 matrix but its last. */
inline constexpr int projectionCoefficientCount = 11;

/** For correspondence i, row 2i is (x, y, 1, 0, 0, 0, -u x, -u y) with b = u, row 2i + 1 is
    (0, 0, 0, x, y, 1, -v x, -v y) with b = v. */
void fillHomographySystem (const std::vector<Correspondence2d>& correspondences, Eigen::MatrixXd& a, Eigen::VectorXd& b);

/** The system of a quadrilateral's four correspondences in matrices of dynamic size bounded to
    8 × 8, which keep their coefficients inline: the same system, the same arithmetic, no
    allocation. */
using QuadHomographyMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor, 8, homographyCoefficientCount>;
using QuadHomographyVector = Eigen::Matrix<double, Eigen::Dynamic, 1, Eigen::ColMajor, 8, 1>;

/** fillHomographySystem of count correspondences into either form of matrix; at most 4 for the
    bounded one. */
template <typename Matrix, typename Vector>
void fillHomographyRows (const Correspondence2d* correspondences, size_t count, Matrix& a, Vector& b)
{
    const auto rows = 2 * (Eigen::Index) count;
    a.setZero (rows, homographyCoefficientCount);
    b.setZero (rows);

    for (size_t i = 0; i < count; ++i)
    {
        const auto& c = correspondences[i];
        const double x = c.x, y = c.y, u = c.u, v = c.v;
        const auto row = 2 * (Eigen::Index) i;

        a.row (row)     << x, y, 1.0, 0.0, 0.0, 0.0, -u * x, -u * y;
        a.row (row + 1) << 0.0, 0.0, 0.0, x, y, 1.0, -v * x, -v * y;
        b (row) = u;
        b (row + 1) = v;
    }
}

/** For correspondence i, row 2i is (X, Y, Z, 1, 0, 0, 0, 0, -u X, -u Y, -u Z) with b = u, row 2i + 1 is
    (0, 0, 0, 0, X, Y, Z, 1, -v X, -v Y, -v Z) with b = v. */
void fillProjectionSystem (const std::vector<Correspondence3d>& correspondences, Eigen::MatrixXd& a, Eigen::VectorXd& b);

} // namespace palvo
