/*
 * Tests the 2D transforms through their points, matrices and inverses, and checks the attributes
 * and base classes under which they are registered. Objects are either made by class name through
 * the fixture's create or built directly on the stack. A typical test maps a point forward, asks
 * for the inverse, then changes the matrix or the corners and asks again, so stale derived state
 * shows up as a wrong point. Values that are exact in float are compared with EXPECT_EQ, the
 * others within a tolerance.
 */
#include "PalvoSDK/Graphics/Bilerp2dTransform.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

using Transform2dClassTest = test::SdkObjectModelTest;

/** A transform known only by its points: it doubles x and moves y by 0.25, through the defaults
    of Transform2d for the matrix and the inverse. */
class Transform2dTestStretch : public Transform2d
{
public:
    // Returns true for any point, so the defaults built on it never meet a point without an image.
    bool transformPoint (const glm::vec2& point, glm::vec2& result) const override
    {
        // For example, (0.5, 0.5) becomes (1.0, 0.75), the pair that the inverse test below runs
        // backwards.
        result = { point.x * 2.0f, point.y + 0.25f };
        return true;
    }
};

// The tolerance is absolute and applies to x and y separately. A failure is reported at the lines
// in here, so callers in loops add a SCOPED_TRACE to say which case failed.
void transform2dExpectNear (const glm::vec2& actual, const glm::vec2& expected, float tolerance)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
}

juce::String transform2dAttribute (const char* className, const char* attribute)
{
    // A missing class and a missing attribute give different texts, so a failed comparison shows
    // which of the two happened, and a null class is not dereferenced.
    auto* cls = zek::findClass (className);
    return cls != nullptr ? cls->getStringAttribute (nullptr, attribute, "<none>") : "<no class>";
}

//==============================================================================
TEST_F (Transform2dClassTest, TheTransformClassesResolveWithTheirSnippets)
{
    struct Case { const char* name; bool abstract; const char* snippetDeclares; };
    const Case cases[] = {
        { "Transform2d", true, "mat3 transformPosition(mat3 coordinates);" },
        { "Homogeneous2dTransform", false, "struct Homogeneous2dTransform : Transform2d" },
        { "Bilerp2dTransform", false, "struct Bilerp2dTransform : Transform2d" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An assertion rather than an expectation: it leaves the test at the first unknown class,
        // which also protects the unchecked findClass calls after the loop.
        ASSERT_NE (zek::findClass (c.name), nullptr);
        // An abstract class must give null and a concrete one an object; one comparison covers
        // both directions.
        EXPECT_EQ (create (c.name) == nullptr, c.abstract);
        EXPECT_TRUE (transform2dAttribute (c.name, "shaderSourceCode").contains (c.snippetDeclares));
        EXPECT_TRUE (transform2dAttribute (c.name, "shaderSourceCodeOrigin").endsWith ("Graphics/" + juce::String (c.name) + ".pglsl"));
    }

    EXPECT_EQ (zek::findClass ("Bilerp2dTransform")->getBaseClass(), zek::findClass ("Transform2d"));
    EXPECT_EQ (transform2dAttribute ("Transform2d", "nameForFriendlyNames"), "2dTransform");
    // The fallback passed is true, so the expected false has to come from the class itself.
    EXPECT_FALSE (zek::findClass ("Bilerp2dTransform")->getBooleanAttribute (nullptr, "creatableInteractively", true));

    auto made = create ("Bilerp2dTransform");
    ASSERT_NE (made, nullptr);
    // A cast to a reference throws on the wrong type instead of giving null, so a wrongly
    // registered class fails the test here.
    auto& bilerp = dynamic_cast<Bilerp2dTransform&> (*made);
    EXPECT_EQ (bilerp.parameters.getMatrix(), glm::mat4 (1.0f)) << "a default bilinear transform waits for its corners";
    EXPECT_TRUE (bilerp.parameters.isReadOnly());
    EXPECT_FALSE (bilerp.a.isReadOnly());
}

//==============================================================================
TEST_F (Transform2dClassTest, TheIdentityMapsItselfAndSoDoesItsInverse)
{
    auto made = create ("Homogeneous2dTransform");
    ASSERT_NE (made, nullptr);
    auto& transform = dynamic_cast<Homogeneous2dTransform&> (*made);

    glm::vec2 moved;
    ASSERT_TRUE (transform.transformPoint ({ 0.3f, 0.7f }, moved));
    // Exact comparison holds because multiplying by 1 and adding 0 do not round.
    EXPECT_EQ (moved, glm::vec2 (0.3f, 0.7f));

    auto inverse = transform.getInverse();
    ASSERT_NE (inverse, nullptr);
    EXPECT_NE (dynamic_cast<Homogeneous2dTransform*> (inverse.get()), nullptr) << "made by the inverse class";
    ASSERT_TRUE (inverse->transformPoint ({ 0.3f, 0.7f }, moved));
    EXPECT_EQ (moved, glm::vec2 (0.3f, 0.7f));
    // Compares the two pointers, not the matrices: a second, equal inverse would fail.
    EXPECT_EQ (transform.getInverse(), inverse) << "the inverse is cached";
    EXPECT_EQ (transform.getAxisScales(), glm::vec2 (1.0f, 1.0f));
}

TEST_F (Transform2dClassTest, ChangingTheMatrixMakesTheNextInverseFollowIt)
{
    Homogeneous2dTransform transform;
    glm::vec2 moved;
    // This first call makes the inverse of the identity, so the calls after each setMatrix would
    // reveal an inverse that was kept too long.
    ASSERT_TRUE (transform.inverseTransformPoint ({ 0.5f, 0.0f }, moved));
    EXPECT_EQ (moved, glm::vec2 (0.5f, 0.0f));

    // glm takes the values column by column, so the last three are the translation column. The
    // inverse takes 0.5 off x, and (0.5, 0) goes back to (0, 0).
    transform.matrix.setMatrix (glm::mat3 (1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f));     // x + 0.5
    ASSERT_TRUE (transform.inverseTransformPoint ({ 0.5f, 0.0f }, moved));
    transform2dExpectNear (moved, { 0.0f, 0.0f }, 1e-6f);

    // Scales x by 2 and y by 4, so the inverse takes (1, 1) to (1/2, 1/4).
    transform.matrix.setMatrix (glm::mat3 (2.0f, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ (transform.getAxisScales(), glm::vec2 (2.0f, 4.0f));
    ASSERT_TRUE (transform.inverseTransformPoint ({ 1.0f, 1.0f }, moved));
    transform2dExpectNear (moved, { 0.5f, 0.25f }, 1e-6f);

    transform.matrix.setMatrix (glm::mat3 (0.0f));
    EXPECT_FALSE (transform.inverseTransformPoint ({ 0.5f, 0.5f }, moved)) << "a singular matrix has no inverse";
    // The 23 characters are exactly the class name and its opening bracket; the numbers that
    // follow are left unchecked.
    EXPECT_EQ (transform.toString().substring (0, 23), "Homogeneous2dTransform(");
}

TEST_F (Transform2dClassTest, ATransformWithoutAnInverseClassIsInvertedOnceThroughItsMatrix)
{
    Transform2dTestStretch transform;
    // The corners (0, 0), (1, 0), (1, 1) and (0, 1) map to (0, 0.25), (2, 0.25), (2, 1.25) and (0,
    // 1.25). The matrix through these has 2 as its x scale and 0.25 as its y translation, which
    // sits in column 3, row 1.
    const auto matrix = transform.getMatrix();
    EXPECT_NEAR (matrix[0][0], 2.0f, 1e-5f) << "the homography of the unit square's images";
    EXPECT_NEAR (matrix[3][1], 0.25f, 1e-5f);
    // The offset of 0.25 does not count as scale, so y stays at 1.
    EXPECT_EQ (transform.getAxisScales(), glm::vec2 (2.0f, 1.0f));

    glm::vec2 moved;
    ASSERT_TRUE (transform.inverseTransformPoint ({ 1.0f, 0.75f }, moved));
    transform2dExpectNear (moved, { 0.5f, 0.5f }, 1e-5f);
    EXPECT_NE (dynamic_cast<Homogeneous2dTransform*> (transform.getInverse().get()), nullptr);

    Transform2d* plain = &transform;
    // The qualified name bypasses the virtual call; without it the override in the test class
    // would run and return true.
    EXPECT_EQ (plain->Transform2d::transformPoint ({ 0.0f, 0.0f }, moved), false) << "the base maps nothing";
}

//==============================================================================
TEST_F (Transform2dClassTest, AUnitSquareBilerpMapsAPointToItselfBothWays)
{
    // The corners go round the square in the order a, b, c, d. Here a + c - b - d is (0, 0), so
    // the s * t term vanishes and the inverse has only a linear equation to solve.
    Bilerp2dTransform transform ({ 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f });
    glm::vec2 moved;
    ASSERT_TRUE (transform.transformPoint ({ 0.25f, 0.75f }, moved));
    EXPECT_EQ (moved, glm::vec2 (0.25f, 0.75f));
    ASSERT_TRUE (transform.inverseTransformPoint ({ 0.25f, 0.75f }, moved)) << "the linear case (den = 0)";
    transform2dExpectNear (moved, { 0.25f, 0.75f }, 1e-6f);

    // Each point leaves the unit square in a single coordinate: s above 1, s below 0, then t above
    // 1.
    for (const auto outside : { glm::vec2 (1.5f, 0.5f), glm::vec2 (-0.25f, 0.5f), glm::vec2 (0.5f, 1.25f) })
        EXPECT_FALSE (transform.inverseTransformPoint (outside, moved)) << outside.x << ", " << outside.y;
}

TEST_F (Transform2dClassTest, ABilerpOfAConvexQuadRoundTripsEveryPointOfTheUnitSquare)
{
    // A grid of (steps + 1) × (steps + 1) points (s, t), edges included.
    struct Quad { const char* name; glm::vec2 a, b, c, d; int steps; };
    // With 16 steps each quad is tried at 289 points, with 63 at 4096. Sixteenths are exact in
    // float and would hide the rounding that the last quad is there for; most multiples of 1/63
    // are not exact. The mirrored quad runs round in the opposite direction to the others.
    const Quad quads[] = {
        { "trapezoid", { 0.1f, 0.1f }, { 0.9f, 0.2f }, { 0.7f, 0.8f }, { 0.2f, 0.9f }, 16 },
        { "kite", { 0.0f, 0.0f }, { 2.0f, 0.5f }, { 3.0f, 3.0f }, { 0.5f, 2.0f }, 16 },
        { "mirrored", { 1.0f, 0.0f }, { 0.0f, 0.1f }, { -0.2f, 1.0f }, { 1.3f, 1.2f }, 16 },
        // Its quadratic term is a rounding error of 0, not exactly 0, at most points: the solve must
        // not divide by it the difference of two nearly equal numbers.
        { "tilted parallelogram", { 0.0f, 0.0f }, { 1.0f, 0.25f }, { 1.5f, 1.25f }, { 0.5f, 1.0f }, 63 },
    };

    for (const auto& quad : quads)
    {
        SCOPED_TRACE (quad.name);
        Bilerp2dTransform transform (quad.a, quad.b, quad.c, quad.d);

        for (int i = 0; i <= quad.steps; ++i)
        {
            for (int j = 0; j <= quad.steps; ++j)
            {
                // Dividing i by steps gives exactly 1 at the last step, so the edges are hit
                // without accumulated error.
                const glm::vec2 st ((float) i / (float) quad.steps, (float) j / (float) quad.steps);
                glm::vec2 image, back;
                ASSERT_TRUE (transform.transformPoint (st, image));

                // Worked out from the corners alone, independently of the stored parameters. At
                // (1, 1) the terms reduce to c, which is (0.7, 0.8) for the trapezoid.
                const auto expected = quad.a + st.x * (quad.b - quad.a) + st.y * (quad.d - quad.a)
                                        + st.x * st.y * (quad.a + quad.c - quad.b - quad.d);
                transform2dExpectNear (image, expected, 1e-6f);

                // The image is already rounded, so on an edge the solved s or t may fall slightly
                // outside 0 to 1; the inverse must still accept it.
                ASSERT_TRUE (transform.inverseTransformPoint (image, back)) << st.x << ", " << st.y;
                transform2dExpectNear (back, st, 1e-5f);
            }
        }

        glm::vec2 back;
        // The point lies outside all four quads, none of which goes beyond x = 3 or below y = 0.
        EXPECT_FALSE (transform.inverseTransformPoint ({ 5.0f, -5.0f }, back));
    }
}

TEST_F (Transform2dClassTest, BilerpParametersFollowSetCornersOnly)
{
    Bilerp2dTransform transform ({ 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f });
    const auto before = transform.parameters.getMatrix();
    glm::vec2 solved;
    ASSERT_TRUE (transform.inverseTransformPoint ({ 1.0f, 0.0f }, solved));
    transform2dExpectNear (solved, { 1.0f, 0.0f }, 1e-6f);

    // With b at (2, 0) the bottom edge is twice as long, so (1, 0) now lies halfway along it and
    // solves to s = 0.5 instead of 1.
    transform.b.setVector ({ 2.0f, 0.0f });
    EXPECT_EQ (transform.parameters.getMatrix(), before) << "a corner set directly leaves the mapping";
    ASSERT_TRUE (transform.inverseTransformPoint ({ 1.0f, 0.0f }, solved)) << "the inverse solves with the corners as they are";
    transform2dExpectNear (solved, { 0.5f, 0.0f }, 1e-6f);

    // Passes b with the value it already has, and moves c to (2, 1). The parameters must be
    // renewed here: with the old ones (0.5, 0.5) would map to itself, not to (1, 0.5).
    transform.setCorners ({ 0.0f, 0.0f }, { 2.0f, 0.0f }, { 2.0f, 1.0f }, { 0.0f, 1.0f });
    glm::vec2 moved;
    ASSERT_TRUE (transform.transformPoint ({ 0.5f, 0.5f }, moved));
    EXPECT_EQ (moved, glm::vec2 (1.0f, 0.5f));
    EXPECT_EQ (transform.parameters.getMatrix()[2], glm::vec4 (0.0f, 1.0f, 1.0f, 0.0f)) << "column d - a with its 1";
    EXPECT_EQ (transform.getAxisScales(), glm::vec2 (2.0f, 1.0f));

    // The matrix form is the homography of the corners: a rectangle's is affine.
    const auto matrix = transform.getMatrix();
    // The diagonal holds the rectangle's width 2 and height 1.
    EXPECT_NEAR (matrix[0][0], 2.0f, 1e-5f);
    EXPECT_NEAR (matrix[1][1], 1.0f, 1e-5f);
}

} // namespace
} // namespace palvo
