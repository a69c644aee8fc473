#include "PalvoSDK/Type/Homography.h"

#include "PalvoSDK/Type/HomographySystem.h"

#include <Eigen/SVD>

#include <limits>

namespace palvo
{

namespace
{
    /** The least-squares solution of smallest norm of a x = b, with |a x - b| in residual.
        No equation at all: the zero solution, residual 0 (the decomposition refuses an empty
        matrix). A non-finite entry in the system: every coefficient and the residual NaN, so that
        nothing downstream takes the answer for a fit (the decomposition cannot be solved then). */
    Eigen::VectorXd solveLeastSquares (const Eigen::MatrixXd& a, const Eigen::VectorXd& b, float& residual)
    {
        if (b.size() == 0)
        {
            residual = 0.0f;
            return Eigen::VectorXd::Zero (a.cols());
        }

        const Eigen::JacobiSVD<Eigen::MatrixXd> svd (a, Eigen::ComputeFullU | Eigen::ComputeFullV);

        if (svd.info() != Eigen::Success)
        {
            residual = std::numeric_limits<float>::quiet_NaN();
            return Eigen::VectorXd::Constant (a.cols(), std::numeric_limits<double>::quiet_NaN());
        }

        Eigen::VectorXd x = svd.solve (b);
        residual = (float) (a * x - b).norm();
        return x;
    }

    /** Entry i of x, or 1 past its end (the fixed last entry). */
    float coefficient (const Eigen::VectorXd& x, Eigen::Index i)
    {
        return i < x.size() ? (float) x (i) : 1.0f;
    }
}

glm::mat3 computeHomographyFromQuad (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d)
{
    const std::vector<Correspondence2d> corners
    {
        { 0.0f, 0.0f, a.x, a.y },
        { 1.0f, 0.0f, b.x, b.y },
        { 1.0f, 1.0f, c.x, c.y },
        { 0.0f, 1.0f, d.x, d.y },
    };

    glm::mat3 matrix (1.0f);
    float residual = 0.0f;
    solveHomographyCoefficients (corners, matrix, residual);
    return matrix;
}

void solveHomographyCoefficients (const std::vector<Correspondence2d>& correspondences, glm::mat3& matrix, float& residual)
{
    Eigen::MatrixXd a;
    Eigen::VectorXd b;
    fillHomographySystem (correspondences, a, b);
    const auto x = solveLeastSquares (a, b, residual);

    // glm is column-major: matrix[column][row]; row r takes x[3r] to x[3r + 2].
    matrix = glm::mat3 (1.0f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix[column][row] = coefficient (x, 3 * row + column);
}

void computeProjectionMatrix (const std::vector<Correspondence3d>& correspondences, glm::mat4x3& matrix, float& residual)
{
    Eigen::MatrixXd a;
    Eigen::VectorXd b;
    fillProjectionSystem (correspondences, a, b);
    const auto x = solveLeastSquares (a, b, residual);

    // Four columns of three: row r takes x[4r] to x[4r + 3].
    matrix = glm::mat4x3 (1.0f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            matrix[column][row] = coefficient (x, 4 * row + column);
}

glm::mat4 matrix3dToMatrix4d (const glm::mat3& matrix)
{
    static constexpr int place[] = { 0, 1, 3 };
    glm::mat4 result (1.0f);

    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result[place[column]][place[row]] = matrix[column][row];

    result[2][2] = 1.0f;
    return result;
}

} // namespace palvo
