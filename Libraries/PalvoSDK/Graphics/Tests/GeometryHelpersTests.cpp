/*
 * Pins down the results of the geometry helper functions with small inputs whose answers can be
 * worked out by hand: size fitting, matrices, containment, intersections, distances and colour
 * conversion. Many helpers report failure through a bool and write their result to a reference, so
 * the tests fill that output with an odd value first and check that a failure leaves it alone.
 * Degenerate input, such as zero sizes, repeated points and parallel lines, is covered beside the
 * ordinary cases. The last test also needs registered classes, and so runs on an object model
 * fixture, while the others call plain functions.
 */
#include "PalvoSDK/Graphics/GeometryHelpers.h"

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Graphics/Type/IVector2d.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/PixelSize.h"

#include <juce_graphics/juce_graphics.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace palvo
{
namespace
{

// The tolerance is absolute and applies to each component on its own. The type of the actual value
// selects the overload, which is why callers can write the expected value as a bare braced list.
void expectGeometryHelpersNear (const glm::vec2& actual, const glm::vec2& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
}

void expectGeometryHelpersNear (const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

// Turns a vector of any length into text for failure messages, so that a failing row of a table
// can be recognised by its values.
template <int n>
juce::String geometryHelpersText (const glm::vec<n, float>& v)
{
    juce::StringArray parts;

    for (int i = 0; i < n; ++i)
        parts.add (juce::String (v[i]));

    return "(" + parts.joinIntoString (", ") + ")";
}

// The corners run around the square, counter-clockwise with y pointing up. Containment and
// bilinear weights rely on neighbours in this list sharing an edge.
const Quad2d geometryHelpersUnitSquare { glm::vec2 (0, 0), glm::vec2 (1, 0), glm::vec2 (1, 1), glm::vec2 (0, 1) };

//==============================================================================
TEST (PalvoSDKGeometryHelpers, FitSizeWithinLimitsScalesByTheTightestLimitWithA64BitArea)
{
    // A zero in either component of maximum, or in maxPixels, means that there is no such limit.
    struct Case { glm::ivec2 size, maximum; juce::int64 maxPixels; glm::ivec2 expected; };
    // 2^30 pixels is exactly 32768 × 32768, which is why the large squares below end at that size.
    constexpr juce::int64 engineMaxPixels = juce::int64 (1) << 30;

    // In the first row the width allows 32768 / 40000 = 0.8192 and the pixel count sqrt (2^30 /
    // 1.2e9), about 0.946, while the height needs no reduction. The smallest factor is applied to
    // both sides, giving 30000 × 0.8192 = 24576. Sizes are only ever reduced in these rows, and
    // each side is rounded separately.
    const Case cases[] = {
        { { 40000, 30000 }, { 32768, 32768 }, engineMaxPixels, { 32768, 24576 } },   // width limit beats the pixel one
        { { 1920, 1080 }, { 0, 0 }, 0, { 1920, 1080 } },                 // no limit
        { { 0, 1080 }, { 100, 100 }, 100, { 0, 1080 } },                 // empty sizes stay
        { { 1920, 0 }, { 100, 100 }, 100, { 1920, 0 } },
        { { 1920, 1080 }, { 3840, 2160 }, 10'000'000, { 1920, 1080 } },  // every limit larger
        { { 1920, 1080 }, { 1920, 1080 }, 1920 * 1080, { 1920, 1080 } }, // equal limits take no factor
        { { 1920, 1080 }, { 960, 0 }, 0, { 960, 540 } },                 // width alone
        { { 1920, 1080 }, { 0, 270 }, 0, { 480, 270 } },                 // height alone
        { { 1920, 1080 }, { 1000, 270 }, 0, { 480, 270 } },              // the smaller factor wins
        { { 400, 100 }, { 0, 0 }, 10'000, { 200, 50 } },                 // pixel count: sqrt (1 / 4)
        { { 5, 1 }, { 3, 0 }, 0, { 3, 1 } },                             // 0.6 rounds up
        { { 2, 1 }, { 1, 0 }, 0, { 1, 1 } },                             // 0.5 rounds away from zero
        { { 6, 3 }, { 0, 0 }, 2, { 2, 1 } },                             // sqrt (2 / 18) = 1/3
        // Areas beyond 32 bits: 65536² = 2^32 wraps to 0 and 100000² to a wrong small number in
        // 32-bit arithmetic, which would leave the sizes unchanged.
        { { 65536, 65536 }, { 0, 0 }, engineMaxPixels, { 32768, 32768 } },
        { { 100000, 100000 }, { 0, 0 }, engineMaxPixels, { 32768, 32768 } },
        { { 2147483647, 2 }, { 0, 0 }, 1073741824, { 1073741824, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.size.x) + "x" + juce::String (c.size.y) + " in " + juce::String (c.maximum.x) + "x"
                      + juce::String (c.maximum.y) + " / " + juce::String (c.maxPixels));
        EXPECT_EQ (fitSizeWithinLimits (c.size, c.maximum, c.maxPixels), c.expected);
    }
}

TEST (PalvoSDKGeometryHelpers, ComputeFitMatrixPlacesContentByModeAndAlignment)
{
    struct Case { int mode; glm::vec2 scale, translation; };
    // The matrices work in fractions of the target. Content of 100 × 50 fitted inside 200 × 200
    // grows by 2 to 200 × 100, so its scale is (1, 0.5), and half of the free 0.5 goes above it as
    // 0.25. Fitting outside grows it by 4 to 400 × 200, so the free space is -1 in x and the
    // offset becomes -0.5.
    const Case cases[] = {
        { fitModes::fitInside, { 1.0f, 0.5f }, { 0.0f, 0.25f } },
        { fitModes::fitOutside, { 2.0f, 1.0f }, { -0.5f, 0.0f } },
        { fitModes::pixelPerfect, { 0.5f, 0.25f }, { 0.25f, 0.375f } },
        { fitModes::stretch, { 1.0f, 1.0f }, { 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + juce::String (c.mode));
        const auto m = computeFitMatrix ({ 100.0f, 50.0f }, { 200.0f, 200.0f }, c.mode, { 0.5f, 0.5f });
        // glm stores matrices by columns, so the scale sits on the diagonal and the translation in
        // column 3.
        glm::mat4 expected (1.0f);
        expected[0][0] = c.scale.x;
        expected[1][1] = c.scale.y;
        expected[3][0] = c.translation.x;
        expected[3][1] = c.translation.y;
        // Exact comparison works here because all the expected values are sums of powers of two
        // and have no rounding error.
        EXPECT_EQ (m, expected);
    }

    // Content with a zero side has no usable scale factor, so the identity comes back.
    EXPECT_EQ (computeFitMatrix ({ 0.0f, 50.0f }, { 200.0f, 200.0f }, fitModes::fitInside, { 0.5f, 0.5f }), glm::mat4 (1.0f));
}

TEST (PalvoSDKGeometryHelpers, SizesAndPairsConvert)
{
    // Only equality with zero counts. Negative sizes pass, and so does NaN, which compares unequal
    // to everything, so a true result does not promise a positive or finite size.
    EXPECT_TRUE (isNonZeroSize ({ 1.0f, -2.0f }));
    EXPECT_TRUE (isNonZeroSize ({ std::numeric_limits<float>::quiet_NaN(), 1.0f }));
    EXPECT_FALSE (isNonZeroSize ({ 0.0f, 1.0f }));
    EXPECT_FALSE (isNonZeroSize ({ 1.0f, 0.0f }));

    // The bounds 0 and 1 belong to the square, and there is no tolerance beyond them.
    EXPECT_TRUE (isInUnitSquare ({ 0.0f, 1.0f }));
    EXPECT_TRUE (isInUnitSquare ({ 1.0f, 0.0f }));
    EXPECT_FALSE (isInUnitSquare ({ 1.0001f, 0.5f }));
    EXPECT_FALSE (isInUnitSquare ({ 0.5f, -0.0001f }));

    EXPECT_EQ (integerPairToFloatPair ({ 3, -4 }), glm::vec2 (3.0f, -4.0f));
    EXPECT_EQ (integerVectorToFloatPair (graphics::IVector2d (-7, 9)), glm::vec2 (-7.0f, 9.0f));
    EXPECT_EQ (point2dToPoint3d ({ 1.5f, 2.5f }), glm::vec3 (1.5f, 2.5f, 0.0f));
}

TEST (PalvoSDKGeometryHelpers, TransformsDividePointsButNotDirections)
{
    // A perspective matrix: w' = z + 2, with a translation of (1, 2, 3).
    glm::mat4 m = glm::translate (glm::mat4 (1.0f), { 1.0f, 2.0f, 3.0f });
    // The first index is the column and the second the row, so this entry feeds z into the
    // resulting w.
    m[2][3] = 1.0f;
    m[3][3] = 2.0f;

    // The point moves to (2, 3, 5) and is divided by w' = 2 + 2 = 4. The 2D form below takes z as
    // 0, so it divides by 2.
    expectGeometryHelpersNear (transformPoint3d ({ 1.0f, 1.0f, 2.0f }, m), glm::vec3 (2.0f, 3.0f, 5.0f) / 4.0f);
    expectGeometryHelpersNear (transformPoint2d ({ 1.0f, 1.0f }, m), glm::vec2 (2.0f, 3.0f) / 2.0f);
    // A direction enters with w = 0, which cancels the translation, and the result is not divided
    // although this matrix would give it a w' of 2.
    expectGeometryHelpersNear (transformDirection3d ({ 1.0f, 1.0f, 2.0f }, m), { 1.0f, 1.0f, 2.0f });
    expectGeometryHelpersNear (transformDirection2d ({ 1.0f, -1.0f }, glm::scale (glm::mat4 (1.0f), { 2.0f, 3.0f, 4.0f })),
                               { 2.0f, -3.0f });

    // m0 ... m8 by columns, the third row homogeneous.
    const glm::mat3 plane (2.0f, 0.0f, 0.5f,
                           1.0f, 3.0f, 0.0f,
                           4.0f, 5.0f, 1.0f);
    // Only the upper left 2 × 2 part takes part: 1 × (2, 0) + 2 × (1, 3) = (4, 6).
    expectGeometryHelpersNear (transformDirection2dBy3x3 ({ 1.0f, 2.0f }, plane), { 2.0f + 2.0f, 0.0f + 6.0f });
    // The homogeneous part is 2 × 0.5 + 1 × 0 + 1 = 2, and it divides the sum (9, 8).
    expectGeometryHelpersNear (transformPoint2dBy3x3 ({ 2.0f, 1.0f }, plane), glm::vec2 (4.0f + 1.0f + 4.0f, 3.0f + 5.0f) / 2.0f);

    // The 4 × 4 form of a plane matrix transforms points of z = 0 as the 3 × 3 one does.
    const auto spatial = matrix3dToMatrix4d (plane);
    expectGeometryHelpersNear (transformPoint2d ({ 2.0f, 1.0f }, spatial), transformPoint2dBy3x3 ({ 2.0f, 1.0f }, plane));
    EXPECT_EQ (matrix4dToMatrix3d (spatial), plane);
    // The inserted third column is that of the identity, so z passes through without affecting x,
    // y or w.
    EXPECT_EQ (spatial[2], glm::vec4 (0.0f, 0.0f, 1.0f, 0.0f));

    const glm::mat4 full (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const auto threeByFour = matrix4dToMatrix3x4 (full);
    // The third row is the one left out: column (1, 2, 3, 4) becomes (1, 2, 4).
    EXPECT_EQ (threeByFour[0], glm::vec3 (1, 2, 4));
    EXPECT_EQ (threeByFour[3], glm::vec3 (13, 14, 16));
    // The way back loses information. The dropped row 3, 7, 11, 15 is replaced by the identity's
    // 0, 0, 1, 0.
    EXPECT_EQ (matrix3x4ToMatrix4d (threeByFour), glm::mat4 (1, 2, 0, 4, 5, 6, 0, 8, 9, 10, 1, 12, 13, 14, 0, 16));

    EXPECT_EQ (makeTranslationMatrix ({ 1.0f, 2.0f, 3.0f }), glm::translate (glm::mat4 (1.0f), { 1.0f, 2.0f, 3.0f }));
}

TEST (PalvoSDKGeometryHelpers, AxisAlignmentOfVectorsAndRotations)
{
    struct Case { glm::vec4 vector; bool aligned; };
    // A vector counts as aligned when a single component makes up nearly its whole length,
    // whatever its sign. (0.1, 1) has a length of about 1.005 and fails, while (0.0005, 1) differs
    // from 1 by about 1e-7 and passes. The zero vector has no direction and is not aligned.
    const Case cases[] = {
        { { 0, -2, 0, 0 }, true },
        { { 1, 1, 0, 0 }, false },
        { { 0, 0, 3, 0 }, true },
        { { 0.0005f, 1, 0, 0 }, true },    // within the tolerance
        { { 0.1f, 1, 0, 0 }, false },
        { { 1, 0, 0, 1 }, false },         // w counts in the length
        { { 0, 0, 0, 0 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (geometryHelpersText (c.vector).toStdString());
        EXPECT_EQ (isAxisAlignedVector (c.vector), c.aligned);
    }

    // In floats the cosine of a quarter turn is a tiny number rather than 0, so this passes only
    // thanks to the tolerance.
    EXPECT_TRUE (hasAxisAlignedRotation (glm::rotate (glm::mat4 (1.0f), glm::half_pi<float>(), { 0.0f, 0.0f, 1.0f })));
    // Mirroring and uneven scaling keep the axes aligned.
    EXPECT_TRUE (hasAxisAlignedRotation (glm::scale (glm::mat4 (1.0f), { 2.0f, -3.0f, 4.0f })));
    EXPECT_FALSE (hasAxisAlignedRotation (glm::rotate (glm::mat4 (1.0f), glm::quarter_pi<float>(), { 0.0f, 0.0f, 1.0f })));
}

//==============================================================================
TEST (PalvoSDKGeometryHelpers, ContainmentInTrianglesQuadsAndConvexPolygons)
{
    const std::vector<glm::vec2> square (geometryHelpersUnitSquare.begin(), geometryHelpersUnitSquare.end());
    // Running the same points against both windings checks that a point is inside when it lies on
    // the same side of all edges, whichever side that is.
    const std::vector<glm::vec2> reversed (square.rbegin(), square.rend());

    for (const auto* polygon : { &square, &reversed })
    {
        EXPECT_TRUE (isPointInConvexPolygon (*polygon, { 0.5f, 0.5f }));
        EXPECT_FALSE (isPointInConvexPolygon (*polygon, { 1.5f, 0.5f }));
        EXPECT_FALSE (isPointInConvexPolygon (*polygon, { 0.5f, -0.5f }));
        EXPECT_TRUE (isPointInQuad ({ (*polygon)[0], (*polygon)[1], (*polygon)[2], (*polygon)[3] }, { 0.5f, 0.5f }));
        EXPECT_FALSE (isPointInQuad ({ (*polygon)[0], (*polygon)[1], (*polygon)[2], (*polygon)[3] }, { 1.5f, 0.5f }));
        // The first three corners form a different triangle in each winding: y <= x in one and x +
        // y >= 1 in the other. (0.9, 0.2) lies in both and (0.1, 0.8) in neither, so one
        // expectation serves both passes.
        EXPECT_TRUE (isPointInTriangle ((*polygon)[0], (*polygon)[1], (*polygon)[2], { 0.9f, 0.2f }));
        EXPECT_FALSE (isPointInTriangle ((*polygon)[0], (*polygon)[1], (*polygon)[2], { 0.1f, 0.8f }));
        // On the diagonal, the edge between the quadrilateral's two triangles, in either winding.
        EXPECT_TRUE (isPointInTriangle ((*polygon)[0], (*polygon)[1], (*polygon)[2], { 0.5f, 0.5f }));
    }

    // A repeated corner anywhere makes an edge of zero length, which has no side.
    for (const auto& withRepeat : { std::vector<glm::vec2> { { 0, 0 }, { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } },
                                    std::vector<glm::vec2> { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 1, 1 }, { 0, 1 } },
                                    std::vector<glm::vec2> { { 0, 1 }, { 1, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } } })
    {
        // If an edge of zero length were taken as a side, it could contradict the others and
        // reject an inner point. The third list has the opposite winding.
        EXPECT_TRUE (isPointInConvexPolygon (withRepeat, { 0.5f, 0.5f }));
        EXPECT_FALSE (isPointInConvexPolygon (withRepeat, { 0.5f, 1.5f }));
    }

    // Without a single edge that has a side, nothing is contained, not even the point itself.
    EXPECT_FALSE (isPointInConvexPolygon ({ { 0, 0 } }, { 0.0f, 0.0f }));
    EXPECT_FALSE (isPointInConvexPolygon ({ { 1, 1 }, { 1, 1 }, { 1, 1 } }, { 1.0f, 1.0f }));
}

TEST (PalvoSDKGeometryHelpers, SegmentsIntersectCrossingOrTouching)
{
    struct Case { glm::vec2 p, q, r, s; bool intersects, touching; };
    // The touching flag says that an end of one segment lies in line with the other, not that they
    // meet. In the second row it is set although the segments are apart, so it has to be read
    // together with the returned value.
    const Case cases[] = {
        { { 0, 0 }, { 2, 0 }, { 1, 0 }, { 3, 0 }, true, true },      // collinear overlap
        { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, false, true },     // collinear, apart
        { { 0, 0 }, { 2, 2 }, { 0, 2 }, { 2, 0 }, true, false },     // proper crossing
        { { 0, 0 }, { 2, 0 }, { 1, 0 }, { 1, 1 }, true, true },      // a T
        { { 0, 0 }, { 2, 0 }, { 2, -1 }, { 2, 1 }, true, true },     // the first ends on the second
        { { 0, 0 }, { 2, 0 }, { 3, -1 }, { 3, 1 }, false, false },   // the line crosses, the segment not
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((geometryHelpersText (c.p) + geometryHelpersText (c.q) + " " + geometryHelpersText (c.r) + geometryHelpersText (c.s)).toStdString());
        // Starting from the opposite of the expected value proves that the function writes the
        // flag in every row, including those without an intersection.
        bool touching = ! c.touching;
        EXPECT_EQ (doSegmentsIntersect (c.p, c.q, c.r, c.s, touching), c.intersects);
        EXPECT_EQ (touching, c.touching);
    }

    // The codes are 0 for collinear, 1 for a clockwise turn and 2 for a counter-clockwise one,
    // with y pointing up. A deviation of 1e-7 still counts as collinear.
    EXPECT_EQ (getOrientation ({ 0, 0 }, { 1, 0 }, { 2, 0.0000001f }), 0);
    EXPECT_EQ (getOrientation ({ 0, 0 }, { 1, 0 }, { 1, -1 }), 1);
    EXPECT_EQ (getOrientation ({ 0, 0 }, { 1, 0 }, { 1, 1 }), 2);
}

TEST (PalvoSDKGeometryHelpers, BilinearWeightsInvertTheInterpolation)
{
    glm::vec4 weights (-1.0f);
    ASSERT_TRUE (computeBilinearWeights ({ 0.5f, 0.5f }, geometryHelpersUnitSquare, weights));
    EXPECT_EQ (weights, glm::vec4 (0.25f));

    // A general quadrilateral: interpolate at known (u, v), then find the weights again.
    const Quad2d quad { glm::vec2 (0, 0), glm::vec2 (2, 0), glm::vec2 (3, 2), glm::vec2 (0, 1) };

    for (const auto& uv : { glm::vec2 (0.3f, 0.6f), glm::vec2 (0.9f, 0.1f), glm::vec2 (0.5f, 0.5f) })
    {
        SCOPED_TRACE (geometryHelpersText (uv).toStdString());
        // The weights follow the corner order, with corner 0 at (u, v) = (0, 0), 1 at (1, 0), 2 at
        // (1, 1) and 3 at (0, 1), and they add up to 1. For (0.3, 0.6) they are 0.28, 0.12, 0.18
        // and 0.42, which places p at (0.78, 0.78).
        const glm::vec4 expected ((1 - uv.x) * (1 - uv.y), uv.x * (1 - uv.y), uv.x * uv.y, (1 - uv.x) * uv.y);
        const auto p = quad[0] * expected.x + quad[1] * expected.y + quad[2] * expected.z + quad[3] * expected.w;
        ASSERT_TRUE (computeBilinearWeights (p, quad, weights));

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (weights[i], expected[i], 1e-5f);
    }

    // Reset because the loop above left valid weights behind, which would hide a write on failure.
    weights = glm::vec4 (-1.0f);
    // Points outside the quadrilateral are refused rather than given negative weights.
    EXPECT_FALSE (computeBilinearWeights ({ 4.0f, 0.5f }, quad, weights));
    EXPECT_FALSE (computeBilinearWeights ({ 0.5f, -0.5f }, geometryHelpersUnitSquare, weights));
    EXPECT_EQ (weights, glm::vec4 (-1.0f)) << "untouched on failure";
}

TEST (PalvoSDKGeometryHelpers, SmallestQuadAroundAPoint)
{
    EXPECT_FLOAT_EQ (computeQuadArea ({ glm::vec2 (0, 0), glm::vec2 (2, 0), glm::vec2 (2, 2), glm::vec2 (0, 2) }), 4.0f);

    // An outer square around an inner one, listed out of order, and a stray point.
    const std::vector<glm::vec2> points { { -2, -2 }, { 1, -1 }, { 2, 2 }, { -1, 1 }, { 5, 0 },
                                          { 2, -2 }, { -1, -1 }, { -2, 2 }, { 1, 1 } };
    Quad2d found {};
    ASSERT_TRUE (findSmallestQuadAround (points, { 0.0f, 0.0f }, found));
    // The inner square has sides of 2 and so an area of 4, against 16 for the outer one.
    EXPECT_NEAR (computeQuadArea (found), 4.0f, 1e-4f);

    // The sum |x| + |y| is 2 for the inner corners, 4 for the outer ones and 5 for the stray
    // point, so this identifies the corners without relying on the order in which they are
    // returned.
    for (const auto& corner : found)
        EXPECT_EQ (std::abs (corner.x) + std::abs (corner.y), 2.0f) << geometryHelpersText (corner).toStdString();

    // Outside the inner square, inside the outer one: the trapezoid (1, -1), (2, -2), (2, 2), (1, 1)
    // of area 3 is the smallest around it.
    ASSERT_TRUE (findSmallestQuadAround (points, { 1.5f, 0.0f }, found));
    EXPECT_TRUE (isPointInQuad (found, { 1.5f, 0.0f }));
    EXPECT_NEAR (computeQuadArea (found), 3.0f, 1e-4f);

    const Quad2d untouched { glm::vec2 (9, 9), glm::vec2 (9, 9), glm::vec2 (9, 9), glm::vec2 (9, 9) };
    // Overwrites the result of the successful search, so that the final comparison shows that none
    // of the three failures wrote to it.
    found = untouched;
    EXPECT_FALSE (findSmallestQuadAround (points, { 10.0f, 10.0f }, found));
    EXPECT_FALSE (findSmallestQuadAround ({ { 0, 0 }, { 1, 0 }, { 1, 1 } }, { 0.5f, 0.2f }, found));
    // Four points on a line wrap to no quadrilateral.
    EXPECT_FALSE (findSmallestQuadAround ({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } }, { 1.0f, 0.0f }, found));
    EXPECT_EQ (found, untouched);
}

TEST (PalvoSDKGeometryHelpers, ClosestPointsAndDistancesIn2d)
{
    // The point is projected onto the segment and the result held between its ends: x = -3 becomes
    // the start and x = 7 the end. A segment of zero length returns its single point.
    expectGeometryHelpersNear (closestPointOnSegment2d ({ 0, 0 }, { 2, 0 }, { 1, 5 }), { 1, 0 });
    expectGeometryHelpersNear (closestPointOnSegment2d ({ 0, 0 }, { 2, 0 }, { -3, 1 }), { 0, 0 });
    expectGeometryHelpersNear (closestPointOnSegment2d ({ 0, 0 }, { 2, 0 }, { 7, 1 }), { 2, 0 });
    expectGeometryHelpersNear (closestPointOnSegment2d ({ 1, 1 }, { 1, 1 }, { 7, 1 }), { 1, 1 });

    // The offset leads from the point to the line, so adding it to the point gives the closest
    // point on the line.
    expectGeometryHelpersNear (offsetToLine2d ({ 3, 2 }, { 0, 0 }, { 1, 0 }), { 0, -2 });
    EXPECT_EQ (offsetToLine2d ({ 3, 2 }, { 1, 1 }, { 1, 1 }), glm::vec2 (0.0f));
    EXPECT_FLOAT_EQ (distanceToLine2d ({ 3, 2 }, { 0, 0 }, { 1, 0 }), 2.0f);
    // When both line points coincide, the distance falls back to the one between points, here 5
    // from a 3-4-5 triangle, whereas the offset in the same situation is zero.
    EXPECT_FLOAT_EQ (distanceToLine2d ({ 4, 5 }, { 1, 1 }, { 1, 1 }), 5.0f);
    expectGeometryHelpersNear (closestPointOnLine2d ({ 3, 2 }, { 0, 0 }, { 0, 1 }), { 0, 2 });
}

//==============================================================================
TEST (PalvoSDKGeometryHelpers, BasesArePerpendicularOrRotatedByTheShortestArc)
{
    glm::vec3 u, v;
    // With this reference, u is reference × direction and v is direction × u, which gives the x
    // and y axes for a direction along z.
    makePerpendicularBasis ({ 0, 0, 1 }, { 0, 1, 0 }, u, v);
    expectGeometryHelpersNear (u, { 1, 0, 0 });
    expectGeometryHelpersNear (v, { 0, 1, 0 });
    makePerpendicularBasis ({ 0, 0, 2 }, { 0, 0, 1 }, u, v);
    EXPECT_EQ (u, glm::vec3 (1, 0, 0)) << "a reference along the direction";
    // The length of 2 comes from the direction, so v is not a unit vector here.
    EXPECT_EQ (v, glm::vec3 (0, 2, 0));

    makeRotatedBasis ({ 0, 0, 1 }, u, v);
    expectGeometryHelpersNear (u, { 1, 0, 0 });
    expectGeometryHelpersNear (v, { 0, 1, 0 });

    // The shortest arc from z to x turns about y: x goes to -z.
    makeRotatedBasis ({ 1, 0, 0 }, u, v);
    expectGeometryHelpersNear (u, { 0, 0, -1 });
    expectGeometryHelpersNear (v, { 0, 1, 0 });

    // The last direction points almost opposite to z, close to where the shortest arc is no longer
    // unique.
    for (const auto& direction : { glm::vec3 (1, 2, 3), glm::vec3 (0, -1, 0), glm::vec3 (0.001f, 0, -1) })
    {
        SCOPED_TRACE (geometryHelpersText (direction).toStdString());
        makeRotatedBasis (direction, u, v);
        EXPECT_NEAR (glm::length (u), 1.0f, 1e-5f);
        EXPECT_NEAR (glm::dot (u, v), 0.0f, 1e-5f);
        // u, v and the direction form a right-handed system, so swapping u and v would turn the
        // normal around.
        expectGeometryHelpersNear (glm::cross (u, v), glm::normalize (direction), 1e-4f);
    }
}

TEST (PalvoSDKGeometryHelpers, LinesMeetAxisPlanesAndPlanes)
{
    glm::vec2 pair (-7.0f);
    // z changes by only 0.00005 between the two points, which is treated as parallel to the plane,
    // and the output keeps its old value.
    EXPECT_FALSE (intersectLineWithAxisPlane ({ 0, 0, 1 }, { 0, 0, 1.00005f }, 2, pair));
    EXPECT_EQ (pair, glm::vec2 (-7.0f));

    // Beyond the segment: t = 2.
    ASSERT_TRUE (intersectLineWithAxisPlane ({ 1, 2, 2 }, { 2, 4, 1 }, 2, pair));
    expectGeometryHelpersNear (pair, { 3, 6 });
    ASSERT_TRUE (intersectLineWithAxisPlane ({ 1, 2, 3 }, { -1, 4, 5 }, 0, pair));
    expectGeometryHelpersNear (pair, { 3, 4 });   // (y, z)
    // The pair is cyclic: axis 0 gives (y, z), axis 1 gives (z, x) and axis 2 gives (x, y). Here t
    // = 0.5 leads to x = 2 and z = 4, returned as (4, 2).
    ASSERT_TRUE (intersectLineWithAxisPlane ({ 1, 2, 3 }, { 3, -2, 5 }, 1, pair));
    expectGeometryHelpersNear (pair, { 4, 2 });   // (z, x)

    expectGeometryHelpersNear (intersectLineWithAxisPlane3d ({ 1, 2, 3 }, { -1, 4, 5 }, 0), { 0, 3, 4 });
    expectGeometryHelpersNear (intersectLineWithAxisPlane3d ({ 1, 2, 3 }, { 3, -2, 5 }, 1), { 2, 0, 4 });
    expectGeometryHelpersNear (intersectLineWithAxisPlane3d ({ 1, 2, 2 }, { 2, 4, 1 }, 2), { 3, 6, 0 });
    // This form has no success flag. A parallel line returns the origin, which a caller cannot
    // tell from a real hit there.
    EXPECT_EQ (intersectLineWithAxisPlane3d ({ 1, 2, 2 }, { 2, 4, 2 }, 2), glm::vec3 (0, 0, 0));

    glm::vec3 point (-7.0f);
    // The plane's normal comes first and a point on it second, so this is the plane y = 3. The
    // line through the last two points rises by 1 in y and z per step and reaches it at t = 3.
    ASSERT_TRUE (intersectLineWithPlane ({ 0, 1, 0 }, { 0, 3, 0 }, { 1, 0, 1 }, { 1, 1, 2 }, point));
    expectGeometryHelpersNear (point, { 1, 3, 4 });
    EXPECT_FALSE (intersectLineWithPlane ({ 0, 1, 0 }, { 0, 3, 0 }, { 1, 0, 1 }, { 2, 0, 1 }, point));
    // Here the order is ray origin, ray direction, point on the plane, normal, so the plane
    // arguments are the other way round from intersectLineWithPlane. z goes from 5 to 1 in two
    // steps of -2.
    expectGeometryHelpersNear (intersectRayWithPlane ({ 0, 0, 5 }, { 0, 0, -2 }, { 3, 3, 1 }, { 0, 0, 1 }), { 0, 0, 1 });
}

TEST (PalvoSDKGeometryHelpers, RayMeetsTheNearestFaceOfACentredBox)
{
    struct Case { const char* name; glm::vec3 origin, direction; bool hits; glm::vec3 hit; };
    const glm::vec3 size (2.0f, 4.0f, 6.0f);   // half sizes 1, 2, 3

    // The nearest face is chosen by distance in either direction along the ray. From x = 5 heading
    // away, the faces lie at -4 and -6, and the nearer one at x = 1 is returned.
    const Case cases[] = {
        { "down onto z+", { 0.5f, 0.5f, 10 }, { 0, 0, -1 }, true, { 0.5f, 0.5f, 3 } },
        { "up onto z-", { 0.5f, 0.5f, -10 }, { 0, 0, 1 }, true, { 0.5f, 0.5f, -3 } },
        { "along x from the left", { -5, 1, 1 }, { 1, 0, 0 }, true, { -1, 1, 1 } },
        { "behind the origin counts", { 5, 1, 1 }, { 1, 0, 0 }, true, { 1, 1, 1 } },
        { "missing beside it", { 1.5f, 0, 10 }, { 0, 0, -1 }, false, {} },
        // From the centre both x faces are 1 away: the first in face order (x-) wins.
        { "tie from inside", { 0, 0, 0 }, { 1, 0, 0 }, true, { -1, 0, 0 } },
        { "on an edge, bounds included", { 1, 2, 10 }, { 0, 0, -1 }, true, { 1, 2, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A miss must leave this value in place, which the comparison below checks.
        glm::vec3 hit (-7.0f);
        ASSERT_EQ (intersectRayWithBox (size, c.origin, c.direction, hit), c.hits);
        expectGeometryHelpersNear (hit, c.hits ? c.hit : glm::vec3 (-7.0f));
    }
}

TEST (PalvoSDKGeometryHelpers, DistancesBetweenPointsLinesAndDiscsIn3d)
{
    EXPECT_FLOAT_EQ (distanceToLine3d ({ 0, 3, 4 }, { 0, 0, 0 }, { 2, 0, 0 }), 5.0f);
    // A line given by two equal points yields 0 here, unlike distanceToLine2d, which then measures
    // to the point.
    EXPECT_EQ (distanceToLine3d ({ 0, 3, 4 }, { 1, 1, 1 }, { 1, 1, 1 }), 0.0f);
    expectGeometryHelpersNear (offsetToLine3d ({ 5, 3, 4 }, { 0, 0, 0 }, { 2, 0, 0 }), { 0, -3, -4 });
    EXPECT_EQ (offsetToLine3d ({ 5, 3, 4 }, { 1, 1, 1 }, { 1, 1, 1 }), glm::vec3 (0.0f));
    expectGeometryHelpersNear (closestPointOnLine3d ({ 5, 3, 4 }, { 0, 0, 0 }, { 2, 0, 0 }), { 5, 0, 0 });

    // A vertical line through (3, 0, z) meets the disc plane z = 0 at 3 from the centre.
    EXPECT_FLOAT_EQ (distanceFromLineToDisc ({ 3, 0, 1 }, { 3, 0, 2 }, { 0, 0, 0 }, { 0, 0, 1 }, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ (distanceFromLineToDisc ({ 0.5f, 0, 1 }, { 0.5f, 0, 2 }, { 0, 0, 0 }, { 0, 0, 1 }, 1.0f), -0.5f);
    // Parallel to the disc: the distance from its centre to the line.
    EXPECT_FLOAT_EQ (distanceFromLineToDisc ({ 0, 0, 4 }, { 1, 0, 4 }, { 0, 0, 0 }, { 0, 0, 1 }, 1.0f), 4.0f);

    EXPECT_FLOAT_EQ (distanceBetweenLines ({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }), 1.0f);
    // Each line is given by two points and extends without end, so only the gap of 2 in z remains,
    // however far apart the given points are.
    EXPECT_FLOAT_EQ (distanceBetweenLines ({ 0, 0, 0 }, { 1, 0, 0 }, { 7, 5, 2 }, { 7, 6, 2 }), 2.0f);
    EXPECT_FLOAT_EQ (distanceBetweenLines ({ 0, 0, 0 }, { 1, 0, 0 }, { 3, -1, 0 }, { 3, 1, 0 }), 0.0f);

    float s = -7.0f, t = -7.0f;
    // Unlike distanceBetweenLines, this takes a point and a direction for each line. s and t are
    // the steps along those directions: 3 along x, and -5 along y to come down from y = 5.
    ASSERT_TRUE (closestPointsOfLines ({ 0, 0, 0 }, { 1, 0, 0 }, { 3, 5, 2 }, { 0, 1, 0 }, s, t));
    EXPECT_FLOAT_EQ (s, 3.0f);
    EXPECT_FLOAT_EQ (t, -5.0f);
    const auto diagonal = glm::normalize (glm::vec3 (1, 1, 0));
    ASSERT_TRUE (closestPointsOfLines ({ 0, 0, 0 }, { 1, 0, 0 }, { 0, -2, 1 }, diagonal, s, t));
    EXPECT_NEAR (s, 2.0f, 1e-5f);
    // With a unit direction t is a length: the diagonal climbs from y = -2 to 0 over 2 × sqrt (2),
    // arriving at x = 2.
    EXPECT_NEAR (t, 2.0f * std::sqrt (2.0f), 1e-5f);
    s = t = -7.0f;
    // Opposite directions are parallel too, and no single closest pair exists.
    EXPECT_FALSE (closestPointsOfLines ({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { -1, 0, 0 }, s, t));
    EXPECT_EQ (s, -7.0f);
}

//==============================================================================
TEST (PalvoSDKGeometryHelpers, ColoursBecomeFloats)
{
    const zek::Color colour (0.25, 0.5, 0.75);
    // The value 9 lies outside the colour range, so an untouched fourth component is easy to
    // recognise.
    glm::vec4 destination (9.0f);
    colorToFloats (colour, destination);
    EXPECT_EQ (destination, glm::vec4 (0.25f, 0.5f, 0.75f, 9.0f)) << "the fourth component is left alone";
    EXPECT_EQ (colorToFloatsOpaque (colour), glm::vec4 (0.25f, 0.5f, 0.75f, 1.0f));

    zek::ColorWithAlpha withAlpha;
    withAlpha.setRGB (0.5, 0.25, 1.0);
    withAlpha.alpha.setValue (0.125);
    EXPECT_EQ (colorWithAlphaToFloats (withAlpha), glm::vec4 (0.5f, 0.25f, 1.0f, 0.125f));

    // Bytes are divided by 255, so 51 becomes 0.2 and 102 becomes 0.4.
    const auto fromJuce = juceColourToFloats (juce::Colour::fromRGBA (255, 0, 51, 102));
    EXPECT_EQ (fromJuce, glm::vec4 (1.0f, 0.0f, 0.2f, 0.4f));
}

class PalvoSDKGeometryHelpersClassTest : public test::SdkObjectModelTest {};

/** An object whose class derives, by name, from the class given to its meta-class. */
class GeometryHelpersClassProbeClass : public zek::CppClassOf<PremultipliedAlphaInterpreter, GeometryHelpersClassProbeClass>
{
public:
    GeometryHelpersClassProbeClass() : CppClassOf ({ "PremultipliedAlphaInterpreter", false, {}, {} }) {}
};

/** A file format of the test's own, loading nothing. */
class GeometryHelpersFileFormat : public FileFormat
{
public:
    // The test only creates and casts the format, so there is no need to produce an object.
    std::unique_ptr<zek::Object> load (FileFormatInput&) override  { return nullptr; }
};

class GeometryHelpersFileFormatClass : public zek::CppClassOf<GeometryHelpersFileFormat, GeometryHelpersFileFormatClass>
{
public:
    GeometryHelpersFileFormatClass() : CppClassOf ({ "FileFormat(NameableObject)", false, {}, {} }) {}
};

TEST_F (PalvoSDKGeometryHelpersClassTest, ReadsPixelSizesAndTestsClassesByInheritance)
{
    EXPECT_EQ (pixelSizeToIVector2d (zek::PixelSize (1920, 1080)), glm::ivec2 (1920, 1080));
    zek::PixelSize negative;
    // Each component is limited to zero on its own when read: -5 becomes 0 while the 7 stays.
    negative.width.setValue (-5, zek::Notify::no);
    negative.height.setValue (7, zek::Notify::no);
    EXPECT_EQ (pixelSizeToIVector2d (negative), glm::ivec2 (0, 7));

    zek::ObjectWeakPointer pointer;
    zek::Color colour;
    // The cast helpers return the same pointer when the class matches and null otherwise, and they
    // accept null.
    EXPECT_EQ (castToObjectWeakPointer (&pointer), &pointer);
    EXPECT_EQ (castToObjectWeakPointer (&colour), nullptr);
    EXPECT_EQ (castToObjectWeakPointer (nullptr), nullptr);

    std::vector<zek::LibraryRegistration> rows;
    rows.push_back (zek::registerClass<GeometryHelpersClassProbeClass> ("GeometryHelpersClassProbe"));
    rows.push_back (zek::registerClass<GeometryHelpersFileFormatClass> ("GeometryHelpersFileFormat"));

    // The classes have to be registered before create can find them by name. As a local declared
    // before the objects made below, this is destroyed after them.
    const enginetest::ScopedTestClasses classes { "GeometryHelpersTests", std::move (rows) };

    auto format = create ("GeometryHelpersFileFormat");
    ASSERT_NE (format, nullptr);
    EXPECT_EQ (castToFileFormat (format.get()), format.get());
    EXPECT_EQ (castToFileFormat (&colour), nullptr);
    EXPECT_EQ (castToFileFormat (nullptr), nullptr);

    auto probe = create ("GeometryHelpersClassProbe");
    ASSERT_NE (probe, nullptr);
    // The probe answers to the class it derives from and to neither of the other two interpreters,
    // and an unrelated object is rejected.
    EXPECT_TRUE (isPremultipliedAlphaInterpreter (*probe));
    EXPECT_FALSE (isStraightAlphaInterpreter (*probe));
    EXPECT_FALSE (isIgnoreAlphaInterpreter (*probe));
    EXPECT_FALSE (isPremultipliedAlphaInterpreter (colour));
}

} // namespace
} // namespace palvo
