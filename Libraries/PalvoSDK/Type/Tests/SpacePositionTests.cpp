/*
 * Tests the angle convention of directions, positions held in meters, and the conversions, presets
 * and helper drawing of a segment and a sphere. Objects come from plain constructors or, by class
 * name, from createMediaObject; conversions are asked for with isConvertibleTo before assignTo
 * runs. Direction3d::getVector measures theta from +Y and turns phi about Y from +Z towards +X,
 * and the sphere test holds sphericalToCartesian to the same convention. The preset checks load
 * one variable of a class's "presets" attribute into an existing object and then read its values
 * back.
 */
#include "MediaTypeTestSupport.h"

#include "Graphics/Type/Matrix3d.h"
#include "Graphics/Type/Vector4d.h"
#include "PalvoSDK/Type/Position3d.h"
#include "PalvoSDK/Type/Segment3d.h"
#include "PalvoSDK/Type/Sphere.h"
#include "Zek/Standard/ObjectPresets.h"

#include <glm/geometric.hpp>

namespace palvo::mediatest
{
namespace
{

using MediaSpacePositionTest = MediaTypeTest;

constexpr float pi = juce::MathConstants<float>::pi;

// Compares one component at a time, so a failure names the axis that is off. The default tolerance
// leaves room for float rounding at about unit length.
void expectNearVector (const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1.0e-6f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

TEST_F (MediaSpacePositionTest, DirectionVectorsFollowTheAnglesAndTheirInverse)
{
    // Rows give phi before theta, while the Direction3d constructor takes theta first. The last
    // row spells out (sin phi * sin theta, cos theta, cos phi * sin theta) at angles where no term
    // vanishes, so a swapped axis or angle shows up.
    struct Case { float phi, theta; glm::vec3 vector; };
    const Case cases[] =
    {
        { 0.0f, 0.0f, { 0.0f, 1.0f, 0.0f } },
        { 0.0f, pi / 2, { 0.0f, 0.0f, 1.0f } },
        { pi / 2, pi / 2, { 1.0f, 0.0f, 0.0f } },
        { 3 * pi / 2, pi / 2, { -1.0f, 0.0f, 0.0f } },
        { 0.4f, 2.5f, { std::sin (0.4f) * std::sin (2.5f), std::cos (2.5f), std::cos (0.4f) * std::sin (2.5f) } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.phi) + " " + juce::String (c.theta));
        Direction3d direction (c.theta, c.phi);
        expectNearVector (direction.getVector(), c.vector);

        // setFromVector is the inverse of getVector, whatever the vector's length.
        Direction3d back;
        back.setFromVector (c.vector * 3.0f);
        EXPECT_NEAR (back.theta.getValue(), c.theta, 1.0e-5);
        EXPECT_NEAR (back.phi.getValue(), c.phi, 1.0e-5);
    }

    Direction3d up;
    // At the pole sin theta is 0 and every phi gives the same vector, so the test pins the choice:
    // phi must be exactly 0.
    up.setFromVector ({ 0.0f, 1.0f, 0.0f });
    EXPECT_EQ (up.theta.getValue(), 0.0);
    EXPECT_EQ (up.phi.getValue(), 0.0);

    // The zero vector has no direction: the angles stay.
    Direction3d kept (1.0f, 2.0f);
    kept.setFromVector (glm::vec3 (0.0f));
    EXPECT_EQ (kept.theta.getValue(), 1.0);
    EXPECT_EQ (kept.phi.getValue(), 2.0);
}

TEST_F (MediaSpacePositionTest, DirectionGivesAPositionItsUnitVector)
{
    auto direction = createMediaObject<Direction3d> ("Direction3d");
    ASSERT_NE (direction, nullptr);
    direction->theta.setValue (1.0);
    direction->phi.setValue (2.0);

    // The non-zero start values show that assignTo replaces the position instead of adding to it
    // or scaling it.
    Position3d position (5.0, 6.0, 7.0);
    ASSERT_TRUE (direction->isConvertibleTo (position));
    ASSERT_TRUE (direction->assignTo (position));
    EXPECT_NEAR (glm::length (position.getVector()), 1.0f, 1.0e-6f);
    expectNearVector (position.getVector(), direction->getVector());

    // The vector constructor has a convention of its own.
    const Direction3d fromX (Position3d (1.0, 0.0, 0.0));
    // For this same +X vector setFromVector gives theta = pi/2, as the third row of the cases
    // above shows; the constructor gives theta = 0 with phi = pi/2, so the two are not
    // interchangeable.
    EXPECT_NEAR (fromX.theta.getValue(), 0.0, 1.0e-7);
    EXPECT_NEAR (fromX.phi.getValue(), juce::MathConstants<double>::halfPi, 1.0e-6);
}

TEST_F (MediaSpacePositionTest, PositionsAreMetersWithAxisPresetsAndArithmetic)
{
    Position3d position;
    EXPECT_EQ (position.getClass(), zek::findClass ("Position3d"));
    EXPECT_EQ (position.getClass()->getBaseClass(), zek::findClass ("Vector3d(Meters)"));
    EXPECT_NE (dynamic_cast<zek::Meters*> (position.getX()), nullptr);

    Anchor3d anchor;
    EXPECT_EQ (anchor.getClass(), zek::findClass ("Anchor3d"));
    EXPECT_NE (dynamic_cast<zek::Meters*> (anchor.getZ()), nullptr);
    EXPECT_TRUE (anchor.getClass()->getBooleanAttribute ("learnable", false));

    // The presets, inherited by the anchor, load as the editors apply them.
    auto presets = anchor.getClass()->getAttribute ("presets");
    // The attribute is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_TRUE (presets);
    ASSERT_EQ (presets->getNumVariables(), 4);
    zek::ToStringExecutionContext context (reports);
    ASSERT_TRUE (zek::loadObjectFromState (anchor, context, presets->findVariableValue ("yAxis"), false));
    expectNearVector (anchor.getVector(), { 0.0f, 1.0f, 0.0f });
    EXPECT_TRUE (reports.isEmpty()) << reports;

    const Position3d a (1.0, 2.0, 3.0);
    // Floats near 3 lie about 2.4e-7 apart, so 3 + 1e-9 survives only if the components and the
    // sum stay in double.
    auto sum = a + Position3d (0.5, -2.0, 1.0e-9);
    EXPECT_DOUBLE_EQ (sum.getXValue(), 1.5);
    EXPECT_DOUBLE_EQ (sum.getYValue(), 0.0);
    EXPECT_DOUBLE_EQ (sum.getZValue(), 3.0 + 1.0e-9);
    EXPECT_EQ (sum.getClass(), zek::findClass ("Position3d"));

    const auto zero = a * 0.0;
    expectNearVector (zero.getVector(), glm::vec3 (0.0f));
    EXPECT_DOUBLE_EQ ((a * 2.5).getZValue(), 7.5);
    // The operators return new objects; a must still hold its first value.
    EXPECT_DOUBLE_EQ (a.getXValue(), 1.0);
}

TEST_F (MediaSpacePositionTest, SegmentFillsTwoMatrixColumnsAndDrawsInHelperMode)
{
    auto segment = createMediaObject<Segment3d> ("Segment3d");
    ASSERT_NE (segment, nullptr);
    segment->begin.setComponents (1.0, 2.0, 3.0);
    segment->end.setComponents (-4.0, 0.5, 6.0);

    // A matrix that was not zero loses its third column.
    graphics::Matrix3d matrix (glm::mat3 (7.0f));
    // glm::mat3 (7.0f) puts 7 on the diagonal, so m[2] starts as (0, 0, 7) and the check for zeros
    // below shows that the column is really written.
    ASSERT_TRUE (segment->isConvertibleTo (matrix));
    ASSERT_TRUE (segment->assignTo (matrix));
    const auto& m = matrix.getMatrix();
    expectNearVector (m[0], { 1.0f, 2.0f, 3.0f });
    expectNearVector (m[1], { -4.0f, 0.5f, 6.0f });
    expectNearVector (m[2], glm::vec3 (0.0f));

    RecordingRenderer renderer;
    segment->renderBuiltinHelpers (renderer, false);
    EXPECT_TRUE (renderer.calls.isEmpty());

    segment->renderBuiltinHelpers (renderer, true);
    // Both ends appear twice, once in the line and once as points, all between the blend state and
    // its matching pop.
    EXPECT_EQ (renderer.calls.joinIntoString ("|"),
               "blend 2|colour 1 1 1 1|line 1 2 3 -4 0.5 6|point 1 2 3 3|point -4 0.5 6 3|end|pop blend");

    renderer.calls.clear();
    // A renderer that refuses gets no vertices and no end, but the blend state pushed before that
    // must still be popped, or it would leak into later drawing.
    renderer.accept = false;
    segment->renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (renderer.calls.joinIntoString ("|"), "blend 2|colour 1 1 1 1|pop blend");
}

} // namespace
} // namespace palvo::mediatest

namespace palvo::mediatest
{
namespace
{

using MediaSphereTest = MediaTypeTest;

TEST_F (MediaSphereTest, SphereConvertsToAVector4dAndTakesItsRadiusPresets)
{
    auto sphere = createMediaObject<Sphere> ("Sphere");
    ASSERT_NE (sphere, nullptr);

    graphics::Vector4d vector (9.0, 9.0, 9.0, 9.0);
    ASSERT_TRUE (sphere->isConvertibleTo (vector));
    ASSERT_TRUE (sphere->assignTo (vector));
    // A new sphere sits at the origin with radius 1, and the conversion packs it as x, y, z,
    // radius over all four nines.
    EXPECT_EQ (vector.getVector(), glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));

    sphere->center.setComponents (1.0, 2.0, 3.0);
    auto presets = sphere->getClass()->getAttribute ("presets");
    ASSERT_TRUE (presets);
    ASSERT_EQ (presets->getNumVariables(), 5);
    zek::ToStringExecutionContext context (reports);
    // Loading the preset takes the radius from 1 to 0.5 and must leave the center set above alone,
    // so it can be applied to a sphere that is already placed.
    ASSERT_TRUE (zek::loadObjectFromState (*sphere, context, presets->findVariableValue ("halfSphere"), false));
    EXPECT_EQ (sphere->radius.getValue(), 0.5);
    expectNearVector (sphere->center.getVector(), { 1.0f, 2.0f, 3.0f });

    EXPECT_EQ (sphere->getNumComponents(), 4);
    // With four components, index 7 lies past the end and yields the radius rather than null.
    EXPECT_EQ (sphere->getComponent (7), &sphere->radius);
    EXPECT_EQ (sphere->getComponent (1), sphere->center.getY());

    // The matrix scales by the radius about the origin, then moves to the center.
    const auto corner = sphere->getMatrix() * glm::vec4 (1.0f, 1.0f, 1.0f, 1.0f);
    // Scaling first gives 1 * 0.5 + 1 = 1.5 in x; moving first would give (1 + 1) * 0.5 = 1.
    expectNearVector (glm::vec3 (corner), { 1.5f, 2.5f, 3.5f });

    Sphere copy;
    ASSERT_TRUE (sphere->copyTo (copy));
    EXPECT_TRUE (copy.equals (*sphere));
    // Changing only the copy's radius must break equality, which shows that equals() compares the
    // radius and that the copy does not share it with its source.
    copy.radius.setValue (0.25);
    EXPECT_FALSE (copy.equals (*sphere));

    // (r, φ, θ) follows the convention of directions.
    const Direction3d direction (0.7f, 1.9f);
    expectNearVector (sphericalToCartesian ({ 2.0f, 1.9f, 0.7f }), direction.getVector() * 2.0f, 1.0e-5f);
}

} // namespace
} // namespace palvo::mediatest
