#include "PalvoSDK/Type/Homography.h"

#include "PalvoSDK/Type/HomographySystem.h"

#include <Eigen/SVD>

#include <iterator>
#include <limits>

namespace palvo
{

namespace
{
    /** The least-squares solution of smallest norm of a x = b, with |a x - b| in residual.
        No equation at all: the zero solution, residual 0 (the decomposition refuses an empty
        matrix). A non-finite entry in the system: every coefficient and the residual NaN, so that
        nothing downstream takes the answer for a fit (the decomposition cannot be solved then).
        Matrix is a dynamic-size matrix type, unbounded or bounded. */
    template <typename Matrix, typename Vector>
    Vector solveLeastSquares (const Matrix& a, const Vector& b, float& residual)
    {
        if (b.size() == 0)
        {
            residual = 0.0f;
            return Vector::Zero (a.cols());
        }

        const Eigen::JacobiSVD<Matrix> svd (a, Eigen::ComputeFullU | Eigen::ComputeFullV);

        if (svd.info() != Eigen::Success)
        {
            residual = std::numeric_limits<float>::quiet_NaN();
            return Vector::Constant (a.cols(), std::numeric_limits<double>::quiet_NaN());
        }

        Vector x = svd.solve (b);
        residual = (float) (a * x - b).norm();
        return x;
    }

    /** The system a x = b solved, its solution written row by row into a matrix of three rows: glm is
        column-major (matrix[column][row]), so row r takes x[C r] to x[C r + C - 1] for C columns,
        each entry past the solution's end taking 1 (the fixed last entry). */
    template <typename Matrix, typename Vector, typename Result>
    void solveIntoRows (const Matrix& a, const Vector& b, Result& matrix, float& residual)
    {
        const auto x = solveLeastSquares (a, b, residual);
        const auto numColumns = (int) Result::length();

        matrix = Result (1.0f);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < numColumns; ++column)
            {
                const auto i = numColumns * row + column;
                matrix[column][row] = i < x.size() ? (float) x (i) : 1.0f;
            }
    }
}

glm::mat3 computeHomographyFromQuad (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d)
{
    const Correspondence2d corners[]
    {
        { 0.0f, 0.0f, a.x, a.y },
        { 1.0f, 0.0f, b.x, b.y },
        { 1.0f, 1.0f, c.x, c.y },
        { 0.0f, 1.0f, d.x, d.y },
    };

    // The general solve of these four correspondences, its 8 × 8 system held inline: called for
    // every quadrilateral drawn, it should not allocate.
    QuadHomographyMatrix system;
    QuadHomographyVector values;
    fillHomographyRows (corners, std::size (corners), system, values);

    glm::mat3 matrix (1.0f);
    float residual = 0.0f;
    solveIntoRows (system, values, matrix, residual);
    return matrix;
}

void solveHomographyCoefficients (const std::vector<Correspondence2d>& correspondences, glm::mat3& matrix, float& residual)
{
    Eigen::MatrixXd a;
    Eigen::VectorXd b;
    fillHomographySystem (correspondences, a, b);
    solveIntoRows (a, b, matrix, residual);
}

void computeProjectionMatrix (const std::vector<Correspondence3d>& correspondences, glm::mat4x3& matrix, float& residual)
{
    Eigen::MatrixXd a;
    Eigen::VectorXd b;
    fillProjectionSystem (correspondences, a, b);
    solveIntoRows (a, b, matrix, residual);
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
