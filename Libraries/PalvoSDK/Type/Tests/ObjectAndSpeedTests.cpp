/*
 * Exercises pairs of a value and a speed: moving a target by a time, creating and comparing pairs,
 * loading and resetting them, assigning between pairs and plain values, and writing them as text.
 * The pairs come either from the object model, which needs the fixture's libraries, or straight
 * from C++ constructors. Their parts are held as general objects, so the tests cast them to the
 * concrete type before reading or setting numbers.
 */
#include "MediaTypeTestSupport.h"

#include "PalvoSDK/Type/ObjectAndSpeed.h"

namespace palvo::mediatest
{
namespace
{

using MediaObjectAndSpeedTest = MediaTypeTest;

TEST_F (MediaObjectAndSpeedTest, SpeedAdvancesATargetForEachComponentBothHave)
{
    auto pair = createMediaObject<RealAndSpeed> ("RealAndSpeed");
    ASSERT_NE (pair, nullptr);
    ASSERT_TRUE (pair->hasValueAndSpeed());

    zek::Real target (7.0);
    // The result is value plus speed times time and replaces what the target held: a new pair
    // gives 0 + 0 × 2 = 0, and the 7 is lost.
    pair->applySpeed (2.0, target);
    EXPECT_EQ (target.getValue(), 0.0);

    RealAndSpeed moving (1.0, 0.5);
    // 1.0 + 0.5 × 2.0 = 2.0.
    moving.applySpeed (2.0, target);
    EXPECT_EQ (target.getValue(), 2.0);

    // A target pair moves its value and keeps its speed.
    RealAndSpeed other (10.0, 3.0);
    // The target's old value of 10 plays no part; it becomes 2 as well.
    moving.applySpeed (2.0, other);
    EXPECT_EQ (other.value.toString(), zek::Real (2.0).toString());
    EXPECT_EQ (dynamic_cast<zek::Real*> (other.speed.get())->getValue(), 3.0);

    auto position = createMediaObject<Position3dAndSpeed> ("Position3dAndSpeed");
    ASSERT_NE (position, nullptr);
    dynamic_cast<Position3d*> (position->value.get())->setComponents (1.0, 2.0, 3.0);
    dynamic_cast<Position3d*> (position->speed.get())->setComponents (1.0, 0.0, -1.0);

    Position3d moved;
    // Each axis moves by itself: x = 1 + 1 × 0.5 = 1.5, y = 2 + 0 × 0.5 = 2 and z = 3 - 1 × 0.5 =
    // 2.5.
    position->applySpeed (0.5, moved);
    EXPECT_DOUBLE_EQ (moved.getXValue(), 1.5);
    EXPECT_DOUBLE_EQ (moved.getYValue(), 2.0);
    EXPECT_DOUBLE_EQ (moved.getZValue(), 2.5);

    zek::Real single;
    // A target with a single component takes only the first one, the x of 1.5.
    position->applySpeed (0.5, single);
    EXPECT_EQ (single.getValue(), 1.5);

    // Euler angles advance their three angles.
    auto rotation = createMediaObject<Rotation3dAndSpeed> ("Rotation3dAndSpeed");
    ASSERT_NE (rotation, nullptr);
    dynamic_cast<EulerAngles*> (rotation->speed.get())->z.setValue (0.25);
    EulerAngles turned;
    // The angle starts at 0, so z = 0 + 0.25 × 4 = 1.
    rotation->applySpeed (4.0, turned);
    EXPECT_DOUBLE_EQ (turned.z.getValue(), 1.0);
}

TEST_F (MediaObjectAndSpeedTest, TypedClassesMakeTheirPartsAndThePlainOneLeavesThemEmpty)
{
    // The plain class names no type for its parts, so it has nothing to create them from.
    auto plain = createMediaObject<ObjectAndSpeed> ("ObjectAndSpeed");
    ASSERT_NE (plain, nullptr);
    EXPECT_FALSE (plain->hasValueAndSpeed());
    EXPECT_EQ (plain->getValueClass(), nullptr);

    auto typed = createMediaObject<ObjectAndSpeed> ("ObjectAndSpeed(Angle)");
    ASSERT_NE (typed, nullptr);
    ASSERT_TRUE (typed->hasValueAndSpeed());
    EXPECT_EQ (typed->getValueClass(), zek::findClass ("Angle"));
    EXPECT_TRUE (isObjectAndSpeed (*typed));
    EXPECT_FALSE (isObjectAndSpeed (zek::Real()));
    // Variable 1 is the speed part itself, not a copy.
    EXPECT_EQ (typed->getClass()->getVariable (*typed, 1), typed->speed.get());

    // Equal parts make equal pairs; a pair without parts equals none.
    auto angles = createMediaObject<AngleAndSpeed> ("AngleAndSpeed");
    ASSERT_NE (angles, nullptr);
    // The two pairs were made from different class expressions, yet they compare equal while their
    // parts do.
    EXPECT_TRUE (typed->equals (*angles));
    dynamic_cast<zek::Angle*> (angles->speed.get())->setValue (1.0);
    EXPECT_FALSE (typed->equals (*angles));
    EXPECT_FALSE (typed->equals (*plain));

    // A saved pair loads its two parts.
    auto state = zek::Object::exportState (*angles, false, false);
    ASSERT_NE (state, nullptr);
    zek::ToStringExecutionContext context (reports);
    ASSERT_TRUE (zek::loadObjectFromState (*typed, context, state, false));
    EXPECT_TRUE (typed->equals (*angles)) << state->toString();

    // The speed is still 1 from above, so both parts differ from their defaults before the reset.
    dynamic_cast<zek::Angle*> (angles->value.get())->setValue (0.5);
    angles->resetToDefaults();
    EXPECT_EQ (dynamic_cast<zek::Angle*> (angles->value.get())->getValue(), 0.0);
    EXPECT_EQ (dynamic_cast<zek::Angle*> (angles->speed.get())->getValue(), 0.0);
}

TEST_F (MediaObjectAndSpeedTest, PairsAssignLikeTheirValue)
{
    auto pair = createMediaObject<RealAndSpeed> ("RealAndSpeed");
    ASSERT_NE (pair, nullptr);
    // Another pair hands over both its parts, unlike the plain real further down, which reaches
    // only the value.
    ASSERT_TRUE (pair->assignFrom (RealAndSpeed (4.0, 0.5)));

    zek::Real real;
    ASSERT_TRUE (pair->isConvertibleTo (real));
    ASSERT_TRUE (pair->assignTo (real));
    EXPECT_EQ (real.getValue(), 4.0);

    // A real changes the value and keeps the speed.
    zek::Real newValue (9.0);
    ASSERT_TRUE (pair->canAssignFrom (newValue));
    ASSERT_TRUE (pair->assignFrom (newValue));
    EXPECT_EQ (dynamic_cast<zek::Real*> (pair->value.get())->getValue(), 9.0);
    EXPECT_EQ (dynamic_cast<zek::Real*> (pair->speed.get())->getValue(), 0.5);

    // A position takes an angle on its three components; Euler angles take no angle, so the
    // target pair holds copies of both angles instead.
    auto angles = createMediaObject<AngleAndSpeed> ("AngleAndSpeed");
    auto position = createMediaObject<Position3dAndSpeed> ("Position3dAndSpeed");
    auto rotation = createMediaObject<Rotation3dAndSpeed> ("Rotation3dAndSpeed");
    ASSERT_NE (angles, nullptr);
    ASSERT_NE (position, nullptr);
    ASSERT_NE (rotation, nullptr);
    dynamic_cast<zek::Angle*> (angles->value.get())->setValue (0.75);
    // The single angle goes to all three axes; z, the last, shows that the assignment did not stop
    // at x.
    ASSERT_TRUE (angles->assignTo (*position));
    EXPECT_DOUBLE_EQ (dynamic_cast<Position3d*> (position->value.get())->getZValue(), 0.75);

    // The value part changes its type here, from Euler angles to an angle, so code that keeps a
    // pointer to the old part must fetch it again.
    ASSERT_TRUE (angles->assignTo (*rotation));
    ASSERT_NE (dynamic_cast<zek::Angle*> (rotation->value.get()), nullptr);
    EXPECT_EQ (dynamic_cast<zek::Angle*> (rotation->value.get())->getValue(), 0.75);
    // The new part must be a separate object with the target pair as its parent; a shared one
    // would tie the two pairs together.
    EXPECT_NE (rotation->value.get(), angles->value.get());
    EXPECT_EQ (rotation->value->getParent(), rotation.get());
}

TEST_F (MediaObjectAndSpeedTest, TextsNameTheValueAndTheSpeed)
{
    MetersAndSpeed meters (1.5, 0.2);
    // The expected text is built from the parts' own texts, so this line checks only the units and
    // separators. The next one fixes the leading digits.
    EXPECT_EQ (meters.toString(), zek::Meters (1.5).toString() + "m; " + zek::Meters (0.2).toString() + " m/s");
    EXPECT_TRUE (meters.toString().startsWith ("1.5m; 0.2")) << meters.toString();

    AngleAndSpeed angle (1.0, 2.0);
    EXPECT_EQ (angle.toString(), zek::Angle (1.0).toString() + " degrees; " + zek::Angle (2.0).toString() + " degrees/s");

    RealAndSpeed real (1.0, 2.0);
    // A real has no unit to show, so the text labels the two parts instead.
    EXPECT_EQ (real.toString(), "value: " + zek::Real (1.0).toString() + "; speed: " + zek::Real (2.0).toString());
}

} // namespace
} // namespace palvo::mediatest
