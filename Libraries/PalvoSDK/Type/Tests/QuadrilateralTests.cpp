/*
 * Checks quadrilaterals, the homography that maps the unit square onto one, the estimator that
 * caches this matrix, and the outline drawn as a helper. Corners run a, b, c, d around the shape
 * and match (0, 0), (1, 0), (1, 1), (0, 1) of the unit square; the homography and the outline both
 * rely on this order. Matrices are judged mostly by where they send points, while drawing is
 * compared with the text lines that a recording renderer collects.
 */
#include "MediaTypeTestSupport.h"

#include "PalvoSDK/Type/Homography.h"
#include "PalvoSDK/Type/Quadrilateral.h"

namespace palvo::mediatest
{
namespace
{

using MediaQuadrilateralTest = MediaTypeTest;

/** H applied to the point (u, v) of the unit square. */
glm::vec2 project (const glm::mat3& h, float u, float v)
{
    // The third coordinate carries the perspective, so x and y are meaningful after the division
    // by it. It must not be zero for the point asked.
    const auto p = h * glm::vec3 (u, v, 1.0f);
    return { p.x / p.z, p.y / p.z };
}

// Compares element by element with a tolerance, since the solved matrix carries float rounding.
// glm indexes the column first, and a failure prints column and row in that order.
void expectMatrixNear (const glm::mat3& actual, const glm::mat3& expected)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR (actual[column][row], expected[column][row], 1.0e-5f) << column << " " << row;
}

TEST_F (MediaQuadrilateralTest, NewQuadrilateralIsTheUnitSquare)
{
    auto quadrilateral = createMediaObject<Quadrilateral> ("Quadrilateral");
    ASSERT_NE (quadrilateral, nullptr);
    const auto corners = quadrilateral->getCorners();
    EXPECT_EQ (corners[0], glm::vec2 (0.0f, 0.0f));
    EXPECT_EQ (corners[1], glm::vec2 (1.0f, 0.0f));
    EXPECT_EQ (corners[2], glm::vec2 (1.0f, 1.0f));
    EXPECT_EQ (corners[3], glm::vec2 (0.0f, 1.0f));
    // Components count x and y of each corner in turn, so index 5 = 2 × 2 + 1 is the y of the
    // third corner.
    EXPECT_EQ (quadrilateral->getComponent (5), &quadrilateral->c.y);
    EXPECT_EQ (quadrilateral->getComponent (7), &quadrilateral->d.y);

    quadrilateral->setCorners ({ 0.2f, 0.1f }, { 0.9f, 0.3f }, { 0.8f, 0.9f }, { 0.1f, 0.7f });
    glm::vec2 minimum, maximum;
    // The bounds are taken per axis and need not be a corner: the minimum has its x from d and its
    // y from a, the maximum its x from b and its y from c.
    quadrilateral->getBounds (minimum, maximum);
    EXPECT_EQ (minimum, glm::vec2 (0.1f, 0.1f));
    EXPECT_EQ (maximum, glm::vec2 (0.9f, 0.9f));

    auto sides = createMediaObject<QuadrilateralSides> ("QuadrilateralSides");
    ASSERT_NE (sides, nullptr);
    EXPECT_FALSE (sides->top.getValue() || sides->right.getValue() || sides->bottom.getValue() || sides->left.getValue());
}

TEST_F (MediaQuadrilateralTest, EstimatorSolvesOncePerChange)
{
    auto estimator = createMediaObject<MatrixEstimatorQuadrilateral> ("MatrixEstimatorQuadrilateral");
    ASSERT_NE (estimator, nullptr);
    EXPECT_TRUE (estimator->isMatrixOutOfDate());
    // Asking for the matrix is what solves it and clears the out-of-date mark. The unit square
    // maps onto itself, hence the identity.
    expectMatrixNear (estimator->getMatrix(), glm::mat3 (1.0f));
    EXPECT_FALSE (estimator->isMatrixOutOfDate());

    estimator->translate ({ 0.0f, 0.0f });
    estimator->setCorners ({ 0.0f, 0.0f }, { 2.0f, 0.0f }, { 2.0f, 2.0f }, { 0.0f, 2.0f });
    EXPECT_TRUE (estimator->isMatrixOutOfDate());

    glm::mat3 scaling (1.0f);
    scaling[0][0] = scaling[1][1] = 2.0f;
    expectMatrixNear (estimator->getMatrix(), scaling);
    EXPECT_FALSE (estimator->isMatrixOutOfDate());

    // A second request without a change keeps the solved matrix.
    const auto* first = &estimator->getMatrix();
    EXPECT_EQ (first, &estimator->getMatrix());
    EXPECT_FALSE (estimator->isMatrixOutOfDate());

    // An edit of a single coordinate, made without setCorners, has to mark the matrix as out of
    // date too.
    estimator->d.y.setFraction (1.0);
    EXPECT_TRUE (estimator->isMatrixOutOfDate());
}

TEST_F (MediaQuadrilateralTest, HomographyMapsTheCenterToTheCrossingOfTheDiagonals)
{
    // A trapezoid whose far side is half as long as its near side, so the mapping needs
    // perspective and an affine matrix would miss a corner.
    const glm::vec2 a (0.0f, 0.0f), b (1.0f, 0.0f), c (0.75f, 0.5f), d (0.25f, 0.5f);
    const auto h = computeHomographyFromQuad (a, b, c, d);

    // A homography is defined up to a scale factor; this pins the one chosen.
    EXPECT_FLOAT_EQ (h[2][2], 1.0f);

    const glm::vec2 square[] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } };
    const glm::vec2 corners[] = { a, b, c, d };

    for (int i = 0; i < 4; ++i)
    {
        const auto p = project (h, square[i].x, square[i].y);
        EXPECT_NEAR (p.x, corners[i].x, 1.0e-5f) << i;
        EXPECT_NEAR (p.y, corners[i].y, 1.0e-5f) << i;
    }

    // Projection keeps straight lines straight, so the center of the square lands where the
    // diagonals cross. Here a to c meets b to d two thirds of the way along: 2/3 × (0.75, 0.5) =
    // (0.5, 1/3). Averaging the corners would give y = 0.25.
    const auto center = project (h, 0.5f, 0.5f);
    EXPECT_NEAR (center.x, 0.5f, 1.0e-5f);
    EXPECT_NEAR (center.y, 1.0f / 3.0f, 1.0e-5f);

    // Quadrilaterals without symmetry (both perspective terms non-zero) map their corners too.
    const glm::vec2 general[][4] =
    {
        { { 0.0f, 0.0f }, { 1.0f, 0.2f }, { 0.9f, 1.1f }, { 0.1f, 0.8f } },
        { { 0.3f, 0.1f }, { 0.8f, 0.3f }, { 1.2f, 0.9f }, { -0.1f, 0.6f } },
    };

    for (auto& quad : general)
    {
        const auto g = computeHomographyFromQuad (quad[0], quad[1], quad[2], quad[3]);

        for (int i = 0; i < 4; ++i)
        {
            const auto p = project (g, square[i].x, square[i].y);
            EXPECT_NEAR (p.x, quad[i].x, 1.0e-4f) << i;
            EXPECT_NEAR (p.y, quad[i].y, 1.0e-4f) << i;
        }
    }

    // Embedded in 4 × 4, the matrix leaves z alone.
    const auto m = matrix3dToMatrix4d (h);
    // The perspective divisor moves from the third coordinate to w. For the corner (1, 1) x is 1.5
    // and w is 2, which gives 0.75, while z comes out as 7 before any division.
    const auto p = m * glm::vec4 (1.0f, 1.0f, 7.0f, 1.0f);
    EXPECT_NEAR (p.x / p.w, 0.75f, 1.0e-5f);
    EXPECT_NEAR (p.y / p.w, 0.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ (p.z, 7.0f);

    // Both sides must differ from zero; a negative side counts as a size.
    EXPECT_TRUE (isNonZeroSize ({ 1.0f, -1.0f }));
    EXPECT_FALSE (isNonZeroSize ({ 0.0f, 2.0f }));
}

TEST_F (MediaQuadrilateralTest, HelperDrawsTheClosedOutlineAndCorners)
{
    Quadrilateral quadrilateral;
    quadrilateral.reset();

    RecordingRenderer renderer;
    quadrilateral.renderBuiltinHelpers (renderer, true);
    // The fourth line returns to the first corner and closes the outline. The blending mode is
    // pushed before the draw begins and popped after it ends, so the caller's mode is restored.
    EXPECT_EQ (renderer.calls.joinIntoString ("\n"),
               "blend 2\ncolour 1 1 1 1\n"
               "line 0 0 0 1 0 0\nline 1 0 0 1 1 0\nline 1 1 0 0 1 0\nline 0 1 0 0 0 0\n"
               "point 0 0 0 3\npoint 1 0 0 3\npoint 1 1 0 3\npoint 0 1 0 3\n"
               "end\npop blend");

    // The recorder keeps adding to its list, so it is emptied to see the second call alone. With
    // false not even the blending mode may be touched.
    renderer.calls.clear();
    quadrilateral.renderBuiltinHelpers (renderer, false);
    EXPECT_TRUE (renderer.calls.isEmpty());
}

} // namespace
} // namespace palvo::mediatest
