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

/** For correspondence i, row 2i is (X, Y, Z, 1, 0, 0, 0, 0, -u X, -u Y, -u Z) with b = u, row 2i + 1 is
    (0, 0, 0, 0, X, Y, Z, 1, -v X, -v Y, -v Z) with b = v. */
void fillProjectionSystem (const std::vector<Correspondence3d>& correspondences, Eigen::MatrixXd& a, Eigen::VectorXd& b);

} // namespace palvo
