/*
 * Checks that three angles, their rotation order and an axis-angle vector keep describing the same
 * rotation. Matrices multiplied by hand from single-axis rotations serve as the independent
 * reference. Setting the angles updates the vector and setting the vector updates the angles,
 * while a new order recalculates the angles so that the rotation stays. For that the object
 * remembers the order its angles are expressed in, and the later tests check this memory after
 * loading, failed loading and copying.
 */
#include "MediaTypeTestSupport.h"

#include "Graphics/Type/RealVector3d.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "Zek/Atomic/StringObject.h"

#include <cmath>

namespace palvo::mediatest
{
namespace
{

using MediaEulerAnglesTest = MediaTypeTest;

constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float tolerance = 1.0e-5f;
/** Angles decomposed through acos near 1 keep about half the digits of single precision. */
constexpr float decomposedTolerance = 1.0e-3f;

/** The rotation about one axis, written out by hand. */
glm::mat4 rotation (int axis, float angle)
{
    const float c = std::cos (angle), s = std::sin (angle);
    glm::mat4 m (1.0f);
    // The other two axes in cyclic order: for axis 0, a is 1 and b is 2, so a positive angle turns
    // y towards z. The matrix is indexed column first, which puts -s in column b.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    m[a][a] = c;  m[b][a] = -s;
    m[a][b] = s;  m[b][b] = c;
    return m;
}

void expectNearMatrix (const glm::mat4& actual, const glm::mat4& expected)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR (actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
}

// Callers widen the tolerance where the angles come from a decomposition that loses precision.
void expectAngles (const EulerAngles& angles, float x, float y, float z, float within = tolerance)
{
    EXPECT_NEAR (angles.x.getValue(), x, within);
    EXPECT_NEAR (angles.y.getValue(), y, within);
    EXPECT_NEAR (angles.z.getValue(), z, within);
}

// The vector's direction is the axis and its length is the angle in radians.
void expectAxisAngle (EulerAngles& angles, float x, float y, float z)
{
    const auto v = angles.axisAngle.getVector();
    EXPECT_NEAR (v.x, x, tolerance);
    EXPECT_NEAR (v.y, y, tolerance);
    EXPECT_NEAR (v.z, z, tolerance);
}

TEST_F (MediaEulerAnglesTest, EveryOrderMultipliesTheAxisRotationsOfItsTable)
{
    // Three different angles, one of them negative, so a wrong order or sign gives a different
    // matrix. All stay within a quarter turn, which lets the decomposition return the same three
    // numbers.
    const float x = 0.3f, y = -0.7f, z = 1.1f;
    const auto rx = rotation (0, x), ry = rotation (1, y), rz = rotation (2, z);
    // Indexed by the order's number. The rightmost factor acts first, so order 0 turns about x,
    // then y, then z.
    const glm::mat4 products[] = { rz * ry * rx, ry * rz * rx, rz * rx * ry, rx * rz * ry, ry * rx * rz, rx * ry * rz };

    for (int order = 0; order < 6; ++order)
    {
        SCOPED_TRACE (order);
        EulerAngles angles (x, y, z, order);
        expectNearMatrix (angles.toMatrix(), products[order]);

        // Decomposing the matrix in the same order gives the angles back.
        EulerAngles decomposed;
        decomposed.setFromMatrix (products[order], order);
        EXPECT_EQ (decomposed.order.getValue(), order);
        expectAngles (decomposed, x, y, z);
    }

    // An order outside the table gives the identity. Decomposing with one stores the number 9 but
    // leaves the angles as they were.
    EulerAngles unknown (x, y, z, 7);
    expectNearMatrix (unknown.toMatrix(), glm::mat4 (1.0f));
    unknown.setFromMatrix (products[0], 9);
    EXPECT_EQ (unknown.order.getValue(), 9);
    expectAngles (unknown, x, y, z);
}

TEST_F (MediaEulerAnglesTest, AnglesAndAxisAngleFollowEachOther)
{
    auto angles = createMediaObject<EulerAngles> ("EulerAngles");
    ASSERT_NE (angles, nullptr);
    expectNearMatrix (angles->toMatrix(), glm::mat4 (1.0f));

    angles->x.setValue (halfPi);
    expectNearMatrix (angles->toMatrix(), rotation (0, halfPi));
    expectAxisAngle (*angles, halfPi, 0.0f, 0.0f);

    // The typed vector stays as typed while the angles follow it.
    angles->axisAngle.setComponents (0.0, 0.0, halfPi);
    expectAngles (*angles, 0.0f, 0.0f, halfPi, decomposedTolerance);
    expectAxisAngle (*angles, 0.0f, 0.0f, halfPi);

    // Any angle, not only a quarter turn, comes back as the length of the vector.
    angles->setAngles ({ 0.0f, 2.5f, 0.0f });
    expectAxisAngle (*angles, 0.0f, 2.5f, 0.0f);
    // A tiny angle is the delicate case, since the matrix is almost the identity. The negative
    // turn comes back as a vector pointing along -z.
    angles->setAngles ({ 0.0f, 0.0f, -0.001f });
    expectAxisAngle (*angles, 0.0f, 0.0f, -0.001f);

    // A zero vector has no direction to normalise, and it has to mean no rotation.
    angles->axisAngle.setComponents (0.0, 0.0, 0.0);
    expectAngles (*angles, 0.0f, 0.0f, 0.0f);

    // Gimbal lock: the first angle takes the combined rotation, the third is 0.
    EulerAngles locked (0.4, halfPi, 0.0);
    EulerAngles decomposed;
    decomposed.setFromMatrix (locked.toMatrix(), eulerAnglesOrders::xyz);
    EXPECT_EQ (decomposed.z.getValue(), 0.0);
    expectNearMatrix (decomposed.toMatrix(), locked.toMatrix());
    EulerAngles lockedTurned (0.4, halfPi, 0.2);
    decomposed.setFromMatrix (lockedTurned.toMatrix(), eulerAnglesOrders::xyz);
    EXPECT_EQ (decomposed.z.getValue(), 0.0);
    expectNearMatrix (decomposed.toMatrix(), lockedTurned.toMatrix());
}

TEST_F (MediaEulerAnglesTest, ANewOrderKeepsTheRotation)
{
    auto angles = createMediaObject<EulerAngles> ("EulerAngles");
    ASSERT_NE (angles, nullptr);
    angles->setAngles ({ 0.3f, 0.2f, 0.1f });
    const auto before = angles->toMatrix();

    angles->order.setValue (eulerAnglesOrders::zyx);
    EXPECT_EQ (angles->getPreviousOrder(), eulerAnglesOrders::zyx);
    expectNearMatrix (angles->toMatrix(), before);
    // The angles themselves must have changed; had they stayed, the order would not have taken
    // part in the rotation.
    EXPECT_GT (std::abs (angles->x.getValue() - 0.3), 1.0e-3);

    angles->order.setValue (eulerAnglesOrders::xyz);
    expectAngles (*angles, 0.3f, 0.2f, 0.1f);
}

TEST_F (MediaEulerAnglesTest, SavesItsAnglesAndOrderAndConvertsWithVectors)
{
    EulerAngles angles (0.5, -0.25, 1.0, eulerAnglesOrders::yzx);

    auto state = zek::Object::exportState (angles, false, false);
    ASSERT_NE (state, nullptr);
    // The variables saved are x, y, z and the order. The axis-angle vector can be derived from
    // them, so it is left out.
    ASSERT_EQ (state->getNumVariables(), 4) << state->toString();
    EXPECT_EQ (state->findVariableValue ("axisAngle"), nullptr);
    EXPECT_EQ (state->findVariableValue ("order")->toString(), "\"yzx\"");

    // Loaded, the axis-angle vector matches the angles, and an order change keeps their rotation.
    auto loaded = createMediaObject<EulerAngles> ("EulerAngles");
    ASSERT_NE (loaded, nullptr);
    zek::ToStringExecutionContext context (reports);
    ASSERT_TRUE (zek::loadObjectFromState (*loaded, context, state, false));
    EXPECT_EQ (loaded->getPreviousOrder(), eulerAnglesOrders::yzx);
    expectAngles (*loaded, 0.5f, -0.25f, 1.0f);
    EulerAngles reference (0.5, -0.25, 1.0, eulerAnglesOrders::yzx);
    // Brings the vector in step with the constructor's angles before it is read as the reference.
    reference.updateAxisAngle();
    const auto expected = reference.axisAngle.getVector();
    expectAxisAngle (*loaded, expected.x, expected.y, expected.z);
    // This works only if loading has noted yzx as the order of the angles; with another order
    // remembered, they would be converted from the wrong rotation.
    loaded->order.setValue (eulerAnglesOrders::xyz);
    expectNearMatrix (loaded->toMatrix(), reference.toMatrix());

    // A load refused part-way still leaves the angles expressed in the order it stored.
    auto partly = createMediaObject<EulerAngles> ("EulerAngles");
    ASSERT_NE (partly, nullptr);
    // The result of the load is deliberately not checked. What counts is the rule that the
    // remembered order equals the stored one, whatever part of the text was taken.
    loadText (*partly, "{ 24054544, z = 14, z = 1,04, zW=544, zW= 2}");
    EXPECT_EQ (partly->getPreviousOrder(), (int) partly->order.getValue());
    loadText (*partly, "{order = \"zxy\", x = {a = 1}, y = \"none\"}");
    EXPECT_EQ (partly->getPreviousOrder(), (int) partly->order.getValue());

    // A copy takes the values as they are.
    EulerAngles copy;
    ASSERT_TRUE (loaded->copyTo (copy));
    // The copy must take the remembered order along with the angles, or its next order change
    // would start from the wrong one.
    EXPECT_EQ (copy.getPreviousOrder(), eulerAnglesOrders::xyz);
    expectNearMatrix (copy.toMatrix(), reference.toMatrix());

    graphics::RealVector3d vector (1.0, 2.0, 3.0);
    ASSERT_TRUE (angles.canAssignFrom (vector));
    ASSERT_TRUE (angles.assignFrom (vector));
    expectAngles (angles, 1.0f, 2.0f, 3.0f);

    // Three numbers in a text are not taken as a vector, and the refused assignment leaves the
    // angles alone.
    zek::StringObject text ("4 5 6");
    EXPECT_FALSE (angles.assignFrom (text));
    expectAngles (angles, 1.0f, 2.0f, 3.0f);

    graphics::RealVector3d target;
    ASSERT_TRUE (angles.isConvertibleTo (target));
    ASSERT_TRUE (angles.assignTo (target));
    EXPECT_DOUBLE_EQ (target.getZValue(), 3.0);
    // An index past the last component gives z.
    EXPECT_EQ (angles.getComponent (5), &angles.z);
}

} // namespace
} // namespace palvo::mediatest
