// The direct linear transforms: homographies of quadrilaterals and correspondences, projection
// matrices of cameras, their linear systems, and what degenerate or broken input gives.

#include "PalvoSDK/Type/Homography.h"
#include "PalvoSDK/Type/HomographySystem.h"

#include <Eigen/QR>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace palvo
{
namespace
{

/** The homography h applied to (x, y). */
glm::vec2 homographyTestMap (const glm::mat3& h, float x, float y)
{
    // The point gets a third coordinate of 1, and the result is divided by its own third
    // coordinate. Callers must pick points for which that divisor is not zero.
    const auto p = h * glm::vec3 (x, y, 1.0f);
    return { p.x / p.z, p.y / p.z };
}

/** The projection p applied to (x, y, z). */
glm::vec2 homographyTestProject (const glm::mat4x3& p, const glm::vec3& point)
{
    // In glm a mat4x3 has four columns and three rows, so it takes a vec4 to a vec3, whose last
    // component is the divisor.
    const auto image = p * glm::vec4 (point, 1.0f);
    return { image.x / image.z, image.y / image.z };
}

/** The matrix whose rows are given (glm takes columns). */
glm::mat3 homographyTestRows (glm::vec3 r0, glm::vec3 r1, glm::vec3 r2)
{
    // The constructor reads the three vectors as columns, and the transpose turns them into rows.
    // The row { 2, 0, 1 } therefore puts its 1 at [2][0], column first.
    return glm::transpose (glm::mat3 (r0, r1, r2));
}

// Asks the matrix type for its numbers of columns and rows, so it serves mat3 and mat4x3 alike. A
// tolerance of 0 demands equal values, and a NaN on either side fails.
template <class Matrix>
void homographyTestExpectNear (const Matrix& actual, const Matrix& expected, float tolerance)
{
    for (int column = 0; column < Matrix::length(); ++column)
        for (int row = 0; row < Matrix::col_type::length(); ++row)
            EXPECT_NEAR (actual[column][row], expected[column][row], tolerance) << "row " << row << ", column " << column;
}

//==============================================================================
TEST (MediaHomographyTest, QuadrilateralsGiveTheirHomographyWithTheLastEntryOne)
{
    struct Case { const char* name; glm::vec2 corners[4]; glm::mat3 expected; };
    // The corners are the images of (0,0), (1,0), (1,1) and (0,1), in that order. For the moved
    // rectangle x runs from 1 to 3 and y from 1 to 2, so x' = 2x + 1 and y' = y + 1, which are the
    // rows { 2, 0, 1 } and { 0, 1, 1 }.
    const Case cases[] =
    {
        { "unit square", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, glm::mat3 (1.0f) },
        { "scaled square", { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } }, homographyTestRows ({ 2, 0, 0 }, { 0, 2, 0 }, { 0, 0, 1 }) },
        { "moved rectangle", { { 1, 1 }, { 3, 1 }, { 3, 2 }, { 1, 2 } }, homographyTestRows ({ 2, 0, 1 }, { 0, 1, 1 }, { 0, 0, 1 }) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        homographyTestExpectNear (computeHomographyFromQuad (c.corners[0], c.corners[1], c.corners[2], c.corners[3]), c.expected, 1.0e-5f);

        // The same four correspondences through the general solve: an exact fit.
        const std::vector<Correspondence2d> correspondences
        {
            { 0, 0, c.corners[0].x, c.corners[0].y }, { 1, 0, c.corners[1].x, c.corners[1].y },
            { 1, 1, c.corners[2].x, c.corners[2].y }, { 0, 1, c.corners[3].x, c.corners[3].y },
        };
        glm::mat3 matrix (0.0f);
        // A residual is a norm and cannot be negative, so -1 shows whether the solve wrote one.
        float residual = -1.0f;
        solveHomographyCoefficients (correspondences, matrix, residual);
        homographyTestExpectNear (matrix, c.expected, 1.0e-5f);
        // Four correspondences give eight equations for eight unknowns, so nothing is left over
        // for these corners.
        EXPECT_NEAR (residual, 0.0f, 1.0e-6f);
    }

    // With perspective, each corner comes out where it was asked for and the last entry stays 1.
    const glm::vec2 perspective[] = { { 0.3f, 0.1f }, { 0.8f, 0.3f }, { 1.2f, 0.9f }, { -0.1f, 0.6f } };
    const auto h = computeHomographyFromQuad (perspective[0], perspective[1], perspective[2], perspective[3]);
    // Compared exactly, because this entry is fixed at 1 and is not among the eight coefficients
    // that are solved for.
    EXPECT_EQ (h[2][2], 1.0f);
    // Indexed column first, these are the first two entries of the bottom row. They are zero for
    // an affine map, so a clear value shows that the division really takes part in this case.
    EXPECT_GT (std::abs (h[0][2]) + std::abs (h[1][2]), 0.01f) << "a perspective quadrilateral";
    const glm::vec2 square[] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (int i = 0; i < 4; ++i)
    {
        const auto p = homographyTestMap (h, square[i].x, square[i].y);
        EXPECT_NEAR (p.x, perspective[i].x, 1.0e-5f) << i;
        EXPECT_NEAR (p.y, perspective[i].y, 1.0e-5f) << i;
    }
}

TEST (MediaHomographyTest, AQuadrilateralGivesExactlyWhatTheGeneralSolveOfItsCornersGives)
{
    // The quadrilateral's own path holds its system inline; its answer must be the general solve's,
    // bit for bit, for ordinary, degenerate and badly scaled corners alike.
    const auto general = [] (const glm::vec2 (&q)[4])
    {
        // The corners pair with the unit square in the same order that computeHomographyFromQuad
        // uses; another order would describe a different homography.
        const std::vector<Correspondence2d> corners { { 0, 0, q[0].x, q[0].y }, { 1, 0, q[1].x, q[1].y },
                                                      { 1, 1, q[2].x, q[2].y }, { 0, 1, q[3].x, q[3].y } };
        glm::mat3 matrix (0.0f);
        float residual = 0.0f;
        solveHomographyCoefficients (corners, matrix, residual);
        return matrix;
    };

    // Compares bytes because == would reject two identical NaNs and accept 0 against -0. ASSERT_EQ
    // returns from this lambda alone, so one failing quadrilateral does not stop the remaining
    // ones.
    const auto expectSame = [&] (const glm::vec2 (&q)[4])
    {
        const auto quad = computeHomographyFromQuad (q[0], q[1], q[2], q[3]);
        const auto reference = general (q);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                ASSERT_EQ (std::memcmp (&quad[column][row], &reference[column][row], sizeof (float)), 0)
                    << "column " << column << ", row " << row << ": " << quad[column][row] << " against " << reference[column][row];
    };

    const glm::vec2 p (0.5f, 0.5f);
    // Besides coinciding and collinear corners, the table varies the scale: the system contains
    // products of source and image coordinates next to plain ones, so "huge" puts values up to 4e6
    // beside 1, and "tiny" puts values around 1e-6 there.
    const struct { const char* name; glm::vec2 corners[4]; } cases[] =
    {
        { "perspective", { { 0.3f, 0.1f }, { 0.8f, 0.3f }, { 1.2f, 0.9f }, { -0.1f, 0.6f } } },
        { "nearly collapsed", { { 0.5f, 0.5f }, { 0.51f, 0.5f }, { 0.51f, 0.52f }, { 0.2f, 0.9f } } },
        { "three coincident corners", { p, p, p, { 0.7f, 0.2f } } },
        { "all coincident", { p, p, p, p } },
        { "collinear", { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } } },
        { "huge", { { 0, 0 }, { 4.0e6f, 0 }, { 4.0e6f, 3.0e6f }, { 0, 3.0e6f } } },
        { "tiny", { { 0, 0 }, { 1.0e-6f, 0 }, { 1.0e-6f, 2.0e-6f }, { 0, 2.0e-6f } } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectSame (c.corners);
    }

    // The fixed seed repeats the engine's sequence on every run, so the index in the trace is
    // enough to find a failing quadrilateral again.
    std::mt19937 random (118);
    std::uniform_real_distribution<float> spread (-3.0f, 3.0f);
    for (int i = 0; i < 500; ++i)
    {
        SCOPED_TRACE (i);
        glm::vec2 corners[4];
        for (auto& corner : corners)
            corner = { spread (random), spread (random) };
        expectSame (corners);
    }
}

TEST (MediaHomographyTest, TheSystemsHoldTwoRowsPerCorrespondenceAndStartFromZero)
{
    // Both start with the wrong size and full of sevens, so the fill has to resize them and also
    // clear the places it does not write.
    Eigen::MatrixXd a = Eigen::MatrixXd::Constant (9, 13, 7.0);
    Eigen::VectorXd b = Eigen::VectorXd::Constant (3, 7.0);

    fillHomographySystem ({ { 2.0f, 3.0f, 5.0f, 7.0f }, { 0.5f, -1.0f, 0.25f, 4.0f } }, a, b);
    Eigen::MatrixXd expectedA (4, 8);
    // Multiplying u = (ax + by + c) / (gx + hy + 1) by its divisor gives one linear row for u, and
    // v gives the next. For (2, 3) to (5, 7) the last two entries are -2·5 = -10 and -3·5 = -15 in
    // the u row, then -2·7 = -14 and -3·7 = -21 in the v row.
    expectedA << 2, 3, 1, 0, 0, 0, -10, -15,
                 0, 0, 0, 2, 3, 1, -14, -21,
                 0.5, -1, 1, 0, 0, 0, -0.125, 0.25,
                 0, 0, 0, 0.5, -1, 1, -2, 4;
    // Exact comparison works because these inputs and their products can be represented without
    // rounding.
    EXPECT_EQ (a, expectedA);
    // The right side holds u and v in turn, matching the order of the rows.
    EXPECT_EQ (b, Eigen::Vector4d (5, 7, 0.25, 4));

    // Uses the matrices of the previous fill again, so they must go from 4 by 8 to 2 by 11 without
    // keeping old entries.
    fillProjectionSystem ({ { 2.0f, 3.0f, 4.0f, 5.0f, 7.0f } }, a, b);
    Eigen::MatrixXd expectedP (2, 11);
    expectedP << 2, 3, 4, 1, 0, 0, 0, 0, -10, -15, -20,
                 0, 0, 0, 0, 2, 3, 4, 1, -14, -21, -28;
    EXPECT_EQ (a, expectedP);
    EXPECT_EQ (b, Eigen::Vector2d (5, 7));

    // With no rows the matrix still has its full number of columns, so it goes on stating how many
    // unknowns there are.
    fillHomographySystem ({}, a, b);
    EXPECT_EQ (a.rows(), 0);
    EXPECT_EQ (a.cols(), homographyCoefficientCount);
    EXPECT_EQ (b.size(), 0);
}

// A projection has eleven free coefficients and each correspondence gives two equations. Five give
// ten, which is too few; six give twelve.
TEST (MediaHomographyTest, ProjectionsComeBackFromSixOrMoreCorrespondences)
{
    // A camera with perspective onto normalised image coordinates, its last entry 1.
    const glm::mat4x3 camera = glm::transpose (glm::mat3x4 (glm::vec4 (1.2f, 0.1f, 0.3f, 0.05f),
                                                            glm::vec4 (0.0f, 1.1f, 0.2f, -0.03f),
                                                            glm::vec4 (0.02f, -0.01f, 0.5f, 1.0f)));

    // Six is the smallest count that can determine the camera, and 20 overdetermines it; both must
    // lead to the same matrix.
    for (const int count : { 6, 20 })
    {
        SCOPED_TRACE (count);
        std::vector<Correspondence3d> correspondences;
        for (int i = 0; i < count; ++i)
        {
            // Points spread in a box in front of the camera, none on a plane with all others.
            const glm::vec3 point (std::sin (1.3f * (float) i) * 2.0f, std::cos (0.7f * (float) i * (float) i) * 1.5f, 1.0f + (float) (i % 5) * 0.8f);
            // The images come from the camera itself, so the equations agree with each other up to
            // rounding and the residual must be close to zero.
            const auto image = homographyTestProject (camera, point);
            correspondences.push_back ({ point.x, point.y, point.z, image.x, image.y });
        }

        glm::mat4x3 solved (0.0f);
        float residual = -1.0f;
        computeProjectionMatrix (correspondences, solved, residual);

        EXPECT_EQ (solved[3][2], 1.0f);
        // The tolerance is absolute for entries up to 1 and relative above that: 1.2 may be off by
        // 1.2e-4, while 0.02 may be off by 1e-4.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 3; ++row)
                EXPECT_NEAR (solved[column][row], camera[column][row], 1.0e-4f * std::max (1.0f, std::abs (camera[column][row])))
                    << "row " << row << ", column " << column;
        EXPECT_LT (residual, 1.0e-4f);
        EXPECT_GE (residual, 0.0f);
    }
}

TEST (MediaHomographyTest, OverdeterminedSolvesAreLeastSquaresWithTheirResidual)
{
    // The last entry must be 1 here, because the solve fixes it at 1; another scale of the same
    // homography would not match entry by entry.
    const auto truth = homographyTestRows ({ 1.5f, 0.2f, 0.3f }, { -0.1f, 1.2f, 0.4f }, { 0.25f, -0.15f, 1.0f });
    std::vector<Correspondence2d> correspondences;
    for (int i = 0; i < 9; ++i)
    {
        // A 3 by 3 grid with steps of 0.5: index 4 gives (0.5, 0.5) and index 5 gives (1, 0.5).
        // Its nine points make 18 equations for eight unknowns.
        const float x = (float) (i % 3) * 0.5f, y = (float) (i / 3) * 0.5f;
        const auto image = homographyTestMap (truth, x, y);
        correspondences.push_back ({ x, y, image.x, image.y });
    }

    glm::mat3 matrix;
    float residual = -1.0f;
    solveHomographyCoefficients (correspondences, matrix, residual);
    homographyTestExpectNear (matrix, truth, 1.0e-5f);
    EXPECT_LT (residual, 1.0e-5f);

    // One image moved: no exact fit any more; the answer and its misfit are the least-squares ones
    // (full column rank, where a QR solve gives the same).
    correspondences[4].u += 0.1f;
    // The moved image belongs to the centre of the grid, and the eight points around it still
    // follow the old homography, so no matrix fits them together.
    solveHomographyCoefficients (correspondences, matrix, residual);

    Eigen::MatrixXd a;
    Eigen::VectorXd b;
    fillHomographySystem (correspondences, a, b);
    // With full column rank there is just one least-squares solution, so a different decomposition
    // can serve as an independent reference.
    const Eigen::VectorXd reference = a.colPivHouseholderQr().solve (b);
    // The coefficients run along the rows while glm indexes column first: coefficient 5 is row 1,
    // column 2, hence matrix[2][1].
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (matrix[i % 3][i / 3], reference (i), 1.0e-5) << i;
    // The residual is the plain norm of the misfit, not its square, and it is measured in the
    // linear equations rather than as a distance in the image.
    EXPECT_NEAR (residual, (a * reference - b).norm(), 1.0e-6);
    EXPECT_GT (residual, 0.01f);
}

TEST (MediaHomographyTest, DegenerateInputIsSolvedWithTheSmallestNormAndItsMisfit)
{
    // Fewer correspondences than coefficients: fitted exactly, by the solution of smallest norm.
    const std::vector<Correspondence2d> three { { 0, 0, 0.2f, 0.1f }, { 1, 0, 0.9f, 0.2f }, { 1, 1, 0.8f, 0.7f } };
    // Three correspondences give six equations for eight unknowns, so infinitely many matrices fit
    // and a rule is needed to choose one.
    glm::mat3 matrix;
    float residual = -1.0f;
    solveHomographyCoefficients (three, matrix, residual);
    EXPECT_LT (residual, 1.0e-6f);

    Eigen::MatrixXd a;
    Eigen::VectorXd b;
    fillHomographySystem (three, a, b);
    // This decomposition returns the solution of smallest norm when the rank is short. The pivoted
    // QR used as the reference for the overdetermined case does not promise that, so it could not
    // take its place here.
    const Eigen::VectorXd smallest = a.completeOrthogonalDecomposition().solve (b);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (matrix[i % 3][i / 3], smallest (i), 1.0e-5) << i;
    // The fixed entry is outside the minimised norm, which covers the eight coefficients alone.
    EXPECT_EQ (matrix[2][2], 1.0f);

    // Coincident corners: a finite matrix and a residual, no failure.
    const glm::vec2 p (0.5f, 0.5f);
    const auto collapsed = computeHomographyFromQuad (p, p, p, { 0.7f, 0.2f });
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE (std::isfinite (collapsed[column][row])) << column << " " << row;

    // The source points all have y = 0, so the three columns that are multiplied by y are zero and
    // the system cannot have full rank.
    const std::vector<Correspondence2d> collinear { { 0, 0, 0, 0 }, { 1, 0, 0, 0 }, { 2, 0, 0, 0 }, { 3, 0, 1, 1 } };
    solveHomographyCoefficients (collinear, matrix, residual);
    EXPECT_TRUE (std::isfinite (residual));
    EXPECT_GE (residual, 0.0f);
}

TEST (MediaHomographyTest, NoCorrespondenceGivesTheZeroSolutionAndBrokenInputGivesNaN)
{
    // Nothing to fit: the zero solution with its fixed last entry, residual 0.
    glm::mat3 matrix (7.0f);
    // The 7 and the -1 are values the solve must overwrite; left in place, they would show that an
    // empty list had been skipped.
    float residual = -1.0f;
    solveHomographyCoefficients ({}, matrix, residual);
    homographyTestExpectNear (matrix, homographyTestRows ({ 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 1 }), 0.0f);
    EXPECT_EQ (residual, 0.0f);

    glm::mat4x3 projection (7.0f);
    computeProjectionMatrix ({}, projection, residual);
    glm::mat4x3 expected (0.0f);
    // Column 3, row 2 is the bottom right entry, the one fixed at 1.
    expected[3][2] = 1.0f;
    homographyTestExpectNear (projection, expected, 0.0f);
    EXPECT_EQ (residual, 0.0f);

    // A corner that is not a number, or infinite, cannot be fitted: the answer says so instead of
    // looking like a fit.
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    for (const float broken : { nan, infinity })
    {
        SCOPED_TRACE (broken);
        // The broken value is the u of the source corner (1, 0) and enters the products as well as
        // the right side. With infinity, its product with y = 0 is already NaN.
        const auto h = computeHomographyFromQuad ({ 0, 0 }, { broken, 0 }, { 1, 1 }, { 0, 1 });
        EXPECT_TRUE (std::isnan (h[0][0]));
        // The fixed entry stays 1 even when the fit failed, so it cannot be used to recognise a
        // failure; the solved entries and the residual can.
        EXPECT_EQ (h[2][2], 1.0f);

        solveHomographyCoefficients ({ { 0, 0, 0, 0 }, { 1, 0, 1, 0 }, { 1, 1, 1, broken }, { 0, 1, 0, 1 } }, matrix, residual);
        EXPECT_TRUE (std::isnan (residual));

        // Here the broken value is a coordinate of the point and not of its image, so it reaches
        // the matrix but not the right side.
        computeProjectionMatrix ({ { broken, 0, 1, 0, 0 }, { 1, 0, 1, 1, 0 }, { 0, 1, 1, 0, 1 } }, projection, residual);
        EXPECT_TRUE (std::isnan (residual));
        EXPECT_TRUE (std::isnan (projection[0][0]));
    }
}

} // namespace
} // namespace palvo
