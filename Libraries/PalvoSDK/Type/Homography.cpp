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

    /** Solves the system fillSystem builds from the correspondences and writes the solution, row by
        row, into a matrix of three rows: glm is column-major (matrix[column][row]), so row r takes
        x[C r] to x[C r + C - 1] for C columns. */
    template <typename Correspondences, typename FillSystem, typename Matrix>
    void solveIntoRows (const Correspondences& correspondences, FillSystem&& fillSystem, Matrix& matrix, float& residual)
    {
        Eigen::MatrixXd a;
        Eigen::VectorXd b;
        fillSystem (correspondences, a, b);
        const auto x = solveLeastSquares (a, b, residual);
        const auto numColumns = (int) Matrix::length();

        matrix = Matrix (1.0f);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < numColumns; ++column)
                matrix[column][row] = coefficient (x, numColumns * row + column);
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
    solveIntoRows (correspondences, fillHomographySystem, matrix, residual);
}

void computeProjectionMatrix (const std::vector<Correspondence3d>& correspondences, glm::mat4x3& matrix, float& residual)
{
    solveIntoRows (correspondences, fillProjectionSystem, matrix, residual);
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
