/*
 * Turns point correspondences into the dense linear systems behind the least-squares solves, two
 * rows for each correspondence; the 2D form hands over to the shared template, while the 3D form
 * writes its rows here.
 */
#include "PalvoSDK/Type/HomographySystem.h"

namespace palvo
{

void fillHomographySystem (const std::vector<Correspondence2d>& correspondences, Eigen::MatrixXd& a, Eigen::VectorXd& b)
{
    fillHomographyRows (correspondences.data(), correspondences.size(), a, b);
}

void fillProjectionSystem (const std::vector<Correspondence3d>& correspondences, Eigen::MatrixXd& a, Eigen::VectorXd& b)
{
    const auto rows = 2 * (Eigen::Index) correspondences.size();
    a.setZero (rows, projectionCoefficientCount);
    b.setZero (rows);

    for (size_t i = 0; i < correspondences.size(); ++i)
    {
        const auto& c = correspondences[i];
        const double x = c.x, y = c.y, z = c.z, u = c.u, v = c.v;
        const auto row = 2 * (Eigen::Index) i;

        // Multiplying u = u' / w' out, with the last entry of w' fixed to 1, leaves u alone on the
        // right-hand side; v gives the second row likewise.
        a.row (row)     << x, y, z, 1.0, 0.0, 0.0, 0.0, 0.0, -u * x, -u * y, -u * z;
        a.row (row + 1) << 0.0, 0.0, 0.0, 0.0, x, y, z, 1.0, -v * x, -v * y, -v * z;
        b (row) = u;
        b (row + 1) = v;
    }
}

} // namespace palvo
