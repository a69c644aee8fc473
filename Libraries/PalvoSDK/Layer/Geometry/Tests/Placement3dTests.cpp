// 3D placements: the cached matrix and what makes it stale, the matrices of the four kinds and
// their round trips, the look of a position-target-roll placement where it has no direction, the
// matrices that no kind takes, the orbit's eye, the target record that turns a placement toward
// layers (no undo step), conversions between kinds and to matrices, the tests on the matrix, the
// declared defaults, placed elements, and the matrix the layer module lends to the elements' visitors.

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/UndoHistoryService.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace palvo
{
namespace
{

/** A placement that counts its computations and its turns toward a target, with a read-only
    variable it computes. */
class Placement3dTestCounting : public PositionOrientation3dPlacement
{
public:
    // Parented like any variable of the placement, so that the staleness test changes something
    // that really belongs to it.
    Placement3dTestCounting()                                   { computed.setParent (this); }

    // The result is the base class's own. The counter shows how often getMatrix had to compute
    // instead of answering from its cache.
    glm::mat4 computeMatrix() override                          { ++computations; return PositionOrientation3dPlacement::computeMatrix(); }

    /** Notes whether the turn toward a target happens in a change scope that records nothing. */
    void setOrientationMatrix (const glm::mat4& rotation) override
    {
        // Counts calls of this override. Setting the angles on the orientation itself does not
        // come through here, so the tests can reset the orientation without disturbing the count.
        ++turns;
        // A placement outside an object space gives null here, and the turn then counts as not
        // volatile.
        auto* space = dynamic_cast<zek::ObjectSpace*> (getSpace());
        turnedVolatile = space != nullptr && space->isInsideVolatileTransaction();
        PositionOrientation3dPlacement::setOrientationMatrix (rotation);
    }

    zek::Real computed;
    int computations = 0, turns = 0;
    // Describes the latest turn, as every call overwrites it.
    bool turnedVolatile = false;
};

// The last argument of ZEK_VARIABLE marks `computed` as read-only, which is what sets it apart
// from the writable variables that make the matrix stale.
class Placement3dTestCountingClass : public zek::CppClassOf<Placement3dTestCounting, Placement3dTestCountingClass>
{
public:
    Placement3dTestCountingClass()
        : CppClassOf ({ "PositionOrientation3dPlacement", false, {}, { ZEK_VARIABLE (Placement3dTestCounting, computed, "Real", true) } }) {}
};

// Compares entry by entry with an absolute tolerance. glm indexes a matrix by column and then row,
// which is why the message names them in that order.
void expectMatrixNear (const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1.0e-5f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR (actual[i][j], expected[i][j], tolerance) << "column " << i << ", row " << j;
}

class PalvoSDKPlacement3dTest : public test::SdkObjectModelTest
{
protected:
    // Creates an object by its class name. The result is null when there is no such class, when
    // the class creates nothing, or when the object is not a T, so a test can also use it to show
    // that a class cannot be instantiated.
    template <class T>
    static std::unique_ptr<T> make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
    }

    // As a member of the base fixture it is constructed before the body of a derived fixture's
    // constructor, which can therefore already make a counting placement.
    const enginetest::ScopedTestClasses testClasses { "Placement3dTests",
        { zek::registerClass<Placement3dTestCountingClass> ("Placement3dTestCounting") } };
};

//==============================================================================
TEST_F (PalvoSDKPlacement3dTest, TheMatrixIsComputedOncePerChangeOfAWritableVariable)
{
    auto placement = make<Placement3dTestCounting> ("Placement3dTestCounting");
    ASSERT_NE (placement, nullptr);
    EXPECT_TRUE (placement->isMatrixStale()) << "a new placement is stale";

    // Two reads in a row must cost one computation: the second is answered from the cache.
    placement->getMatrix();
    placement->getMatrix();
    EXPECT_EQ (placement->computations, 1);

    // What the placement computes itself does not make it stale.
    placement->computed.setValue (3.0);
    EXPECT_FALSE (placement->isMatrixStale());

    // One component, at any depth, does.
    placement->anchor.setComponents (0.0, 0.5, 0.0);
    EXPECT_TRUE (placement->isMatrixStale());
    // This read computes the matrix for the anchor change. Without it the anchor and the
    // orientation would share one computation, and the count below would be 2 instead of 3.
    placement->getMatrix();
    placement->orientation.y.setValue (0.3);
    placement->getMatrix();
    EXPECT_EQ (placement->computations, 3);

    // A class default instance never goes stale through its defaults.
    auto* defaults = dynamic_cast<Placement3d*> (placement->getClass()->getDefaultObject());
    ASSERT_NE (defaults, nullptr);
    defaults->getMatrix();
    EXPECT_FALSE (defaults->isMatrixStale());
}

TEST_F (PalvoSDKPlacement3dTest, PositionOrientationSizeIsTranslationRotationScaleAndTheAnchorAndRoundTrips)
{
    auto placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    placement->position.setComponents (1.0, -2.0, 3.0);
    placement->orientation.setAngles ({ 0.3f, -0.4f, 1.1f });
    placement->size.setSize (2.0, 0.5, 1.5);
    placement->anchor.setComponents (0.25, 0.5, -1.0);

    // Read from the right: the anchor is moved to the origin, then the point is scaled, turned and
    // moved. The anchor (0.25, 0.5, -1) thus becomes the origin, which neither scale nor rotation
    // moves, and lands on the position (1, -2, 3).
    const auto expected = glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, -2.0f, 3.0f)) * placement->orientation.toMatrix()
                           * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 0.5f, 1.5f))
                           * glm::translate (glm::mat4 (1.0f), glm::vec3 (-0.25f, -0.5f, 1.0f));
    const auto matrix = placement->getMatrix();
    expectMatrixNear (matrix, expected);

    // Set from its own matrix after a reset, it computes the same matrix again.
    auto copy = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    // A matrix does not say which anchor it was made with, so the copy needs the same one before
    // it is set. With an anchor of 0 the position would come out as the matrix's translation
    // instead of the 1 expected for x below.
    copy->anchor.setComponents (0.25, 0.5, -1.0);
    copy->setFromMatrix (matrix);
    expectMatrixNear (copy->getMatrix(), matrix, 1.0e-4f);
    EXPECT_NEAR (copy->position.getXValue(), 1.0, 1.0e-4);
    EXPECT_NEAR (copy->size.getValues().y, 0.5, 1.0e-4);

    // A mirroring matrix gives a negative z size.
    copy->setFromMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (-1.0f, 1.0f, 1.0f)));
    EXPECT_LT (copy->size.getValues().z, 0.0);
    EXPECT_TRUE (copy->isMirrored());
}

constexpr float degreesToRadians = juce::MathConstants<float>::pi / 180.0f;

glm::mat4 rotationAbout (float angle, const glm::vec3& axis)     { return glm::rotate (glm::mat4 (1.0f), angle, axis); }
glm::mat4 translationBy (const glm::vec3& offset)                  { return glm::translate (glm::mat4 (1.0f), offset); }

TEST_F (PalvoSDKPlacement3dTest, ANewPlacementIsTheIdentityAndTheAnchorIsThePointItPlaces)
{
    auto placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    // Compared exactly: the defaults must give the identity without any rounding.
    EXPECT_EQ (placement->getMatrix(), glm::mat4 (1.0f));

    placement->anchor.setComponents (1.0, 0.0, 0.0);
    const auto matrix = placement->getMatrix();
    // With the position still at the origin, bringing the anchor (1, 0, 0) there moves everything
    // by -1 in x.
    expectMatrixNear (matrix, translationBy ({ -1.0f, 0.0f, 0.0f }));

    // Moved and turned, the anchor still lands on the position.
    placement->position.setComponents (2.0, 3.0, 4.0);
    placement->orientation.setAngles ({ 0.4f, 1.0f, -0.2f });
    // The point put through the matrix is the anchor itself. Since it becomes the origin before
    // the rotation, no choice of angles can move it off the position.
    const auto anchorImage = glm::vec3 (placement->getMatrix() * glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR (glm::distance (anchorImage, glm::vec3 (2.0f, 3.0f, 4.0f)), 0.0f, 1.0e-5f);
}

TEST_F (PalvoSDKPlacement3dTest, PositionTargetRollYawsThenPitchesTowardTheTargetAndRollsLast)
{
    struct Case { const char* name; glm::vec3 target; glm::mat4 rotation; };
    // The placement stands at the origin and looks along -z. For "left and up", a yaw of 90
    // degrees turns -z onto -x, and the target is 2 up over 2 across, a pitch of 45 degrees. The
    // pitch is the right-hand factor, so it acts in the frame that the yaw then turns.
    const Case cases[] = {
        { "ahead", { 0.0f, 0.0f, -1.0f }, glm::mat4 (1.0f) },
        { "right", { 1.0f, 0.0f, 0.0f }, rotationAbout (-90.0f * degreesToRadians, { 0.0f, 1.0f, 0.0f }) },
        { "left and up", { -2.0f, 2.0f, 0.0f }, rotationAbout (90.0f * degreesToRadians, { 0.0f, 1.0f, 0.0f }) * rotationAbout (45.0f * degreesToRadians, { 1.0f, 0.0f, 0.0f }) },
        { "down ahead", { 0.0f, -1.0f, -1.0f }, rotationAbout (-45.0f * degreesToRadians, { 1.0f, 0.0f, 0.0f }) },
        { "behind", { 0.0f, 0.0f, 3.0f }, rotationAbout (180.0f * degreesToRadians, { 0.0f, 1.0f, 0.0f }) },
    };

    for (const auto& c : cases)
    {
        auto placement = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
        placement->target.setVector (c.target);
        SCOPED_TRACE (c.name);
        expectMatrixNear (placement->getMatrix(), c.rotation);

        // Standing elsewhere only translates; the roll turns about the line of sight first.
        placement->position.setComponents (1.0, 2.0, 3.0);
        // The target moves by the same offset as the position, which leaves the direction between
        // them, and so the expected rotation, unchanged.
        placement->target.setVector (c.target + glm::vec3 (1.0f, 2.0f, 3.0f));
        placement->roll.setValue (0.3);
        // The roll is the rightmost factor, a turn about the placement's own z axis, so it cannot
        // change where -z points.
        expectMatrixNear (placement->getMatrix(),
                          translationBy ({ 1.0f, 2.0f, 3.0f }) * c.rotation * rotationAbout (0.3f, { 0.0f, 0.0f, 1.0f }));
    }
}

TEST_F (PalvoSDKPlacement3dTest, ATargetAtThePositionOrStraightAboveOrBelowGivesTheRollAlone)
{
    // A new placement has both points at the origin.
    const glm::vec3 targets[] = { { 0.0f, 0.0f, 0.0f }, { 0.0f, 5.0f, 0.0f }, { 0.0f, -0.5f, 0.0f } };

    // None of these targets has a horizontal offset from the position, so there is no heading to
    // yaw toward. A target straight above does not give a pitch of 90 degrees either: the rotation
    // stays the identity until a roll is set.
    for (const auto& target : targets)
    {
        auto placement = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
        placement->target.setVector (target);
        EXPECT_EQ (placement->getMatrix(), glm::mat4 (1.0f)) << target.y;

        placement->roll.setValue (-0.7);
        expectMatrixNear (placement->getMatrix(), rotationAbout (-0.7f, { 0.0f, 0.0f, 1.0f }));
    }
}

TEST_F (PalvoSDKPlacement3dTest, SetFromMatrixThenComputeGivesTheMatrixBackWithAnAnchorToo)
{
    // Rotations and translations without scale, which the kinds that have no size can reproduce.
    // The sized kind gets its scale multiplied in further down.
    const glm::mat4 matrices[] = {
        glm::mat4 (1.0f),
        translationBy ({ 1.0f, -2.0f, 0.5f }) * rotationAbout (0.8f, glm::normalize (glm::vec3 (1.0f, 2.0f, -1.0f))),
        translationBy ({ -3.0f, 0.0f, 7.0f }) * rotationAbout (-2.5f, { 0.0f, 1.0f, 0.0f }) * rotationAbout (0.4f, { 1.0f, 0.0f, 0.0f }),
    };
    const glm::vec3 anchors[] = { { 0.0f, 0.0f, 0.0f }, { 0.5f, -1.0f, 2.0f } };

    for (const auto& anchor : anchors)
    {
        for (const auto& matrix : matrices)
        {
            auto oriented = make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement");
            oriented->anchor.setVector (anchor);
            // Putting the shift by -anchor on the right gives the matrix the form that a placement
            // with this anchor computes, so the position to be found is the translation of
            // `matrix` itself.
            oriented->setFromMatrix (matrix * translationBy (-anchor));
            expectMatrixNear (oriented->getMatrix(), matrix * translationBy (-anchor));

            // The sized kind keeps a scale as well.
            const auto scaled = matrix * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 0.5f, 3.0f)) * translationBy (-anchor);
            auto sized = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
            sized->anchor.setVector (anchor);
            sized->setFromMatrix (scaled);
            expectMatrixNear (sized->getMatrix(), scaled);

            // So do the looking and orbiting kinds, taking the anchor out as well.
            for (const auto* kind : { "PositionTargetRoll3dPlacement", "TargetOrientationDistance3dPlacement" })
            {
                // Held through the base class, because the loop chooses the kind by name and needs
                // just the anchor and the matrix calls.
                auto other = make<Placement3d> (kind);
                other->anchor.setVector (anchor);
                other->setFromMatrix (matrix * translationBy (-anchor));
                expectMatrixNear (other->getMatrix(), matrix * translationBy (-anchor));
            }
        }
    }
}

TEST_F (PalvoSDKPlacement3dTest, AScaleWithinRoundingOfOneIsStoredAsExactlyOne)
{
    struct Case { float x; double storedX; };
    // 1.0005 and 0.9995 are 0.0005 away from 1 and are stored as 1, while 1.002 is 0.002 away and
    // is kept. The limit therefore lies somewhere between those two distances.
    const Case cases[] = { { 1.0005f, 1.0 }, { 0.9995f, 1.0 }, { 1.002f, 1.002 }, { 0.5f, 0.5 } };

    for (const auto& c : cases)
    {
        auto sized = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
        sized->setFromMatrix (rotationAbout (0.3f, { 0.0f, 0.0f, 1.0f }) * glm::scale (glm::mat4 (1.0f), glm::vec3 (c.x, 1.0f, 1.0f)));
        const auto size = sized->size.getValues();

        // A snapped size must equal 1 exactly on all three axes. A kept one is compared with a
        // tolerance, since it was read back from the columns of a float matrix.
        if (c.storedX == 1.0)
            EXPECT_EQ (size, glm::dvec3 (1.0)) << c.x;
        else
            EXPECT_NEAR (size.x, c.storedX, 1.0e-5) << c.x;

        EXPECT_NEAR (size.y, 1.0, 1.0e-6) << c.x;
    }

    // A size of 0 on one axis, which the decomposition gives up on, is kept with the rest.
    auto flat = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    // With a y size of 0 the second column of the rotation part is zero, so the direction of the y
    // axis cannot be read from it and the matrix has no inverse. The placement must still
    // reproduce the matrix.
    const auto flattened = translationBy ({ 1.0f, 2.0f, 3.0f }) * rotationAbout (0.5f, { 0.0f, 1.0f, 0.0f })
                            * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 0.0f, 1.0f));
    flat->setFromMatrix (flattened);
    expectMatrixNear (flat->getMatrix(), flattened);
}

TEST_F (PalvoSDKPlacement3dTest, AMatrixWithANaNOrAnInfinityChangesNoKind)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    const char* kinds[] = { "PositionOrientation3dPlacement", "PositionOrientationSize3dPlacement",
                            "PositionTargetRoll3dPlacement", "TargetOrientationDistance3dPlacement" };

    for (const auto* kind : kinds)
    {
        for (auto bad : { nan, infinity, -infinity })
        {
            // Each entry is a column and a row: (3, 0) is the x translation, (1, 2) lies in the
            // rotation part and (0, 3) in the bottom row, so a check of the translation alone
            // would not be enough.
            for (auto entry : { glm::ivec2 (3, 0), glm::ivec2 (1, 2), glm::ivec2 (0, 3) })
            {
                auto placement = make<Placement3d> (kind);
                ASSERT_NE (placement, nullptr) << kind;
                // Moves three of the kinds away from their defaults. The position-target-roll kind
                // ignores this call and is tested in its new state.
                placement->setPosition ({ 1.0f, 2.0f, 3.0f });
                const auto before = placement->getMatrix();
                // Counted after the matrix has been read. An unchanged count shows that the
                // placement was not even notified, which comparing matrices could not tell from
                // storing equal values again.
                const auto changes = placement->getNumChanges();

                // The other entries are valid and differ from the present state, so a placement
                // that took over the good part of the matrix would be caught.
                auto matrix = translationBy ({ 4.0f, 5.0f, 6.0f });
                matrix[entry.x][entry.y] = bad;
                placement->setFromMatrix (matrix);

                EXPECT_EQ (placement->getNumChanges(), changes) << kind << " " << bad;
                EXPECT_EQ (placement->getMatrix(), before) << kind << " " << bad;
            }
        }
    }
}

TEST_F (PalvoSDKPlacement3dTest, TheOrbitStandsBehindItsTargetAndKeepsItsEyeWhenTheDistanceChanges)
{
    auto orbit = make<TargetOrientationDistance3dPlacement> ("TargetOrientationDistance3dPlacement");
    orbit->target.setComponents (1.0, 2.0, 3.0);
    orbit->distance.setValue (2.0);
    orbit->orientation.setAngles ({ 0.0f, juce::MathConstants<float>::halfPi, 0.0f });

    // Turned a quarter about y the view runs along -x, so the eye stands on +x of the target.
    EXPECT_NEAR (glm::distance (orbit->getEyePosition(), glm::vec3 (3.0f, 2.0f, 3.0f)), 0.0f, 1.0e-5f);
    // The matrix places the eye, not the target: its translation is (3, 2, 3), although the target
    // is at (1, 2, 3).
    expectMatrixNear (orbit->getMatrix(), translationBy ({ 3.0f, 2.0f, 3.0f }) * orbit->orientation.toMatrix());

    // A new distance moves the target along the view; one notification for the move, matrix fresh.
    const auto changes = orbit->getNumChanges();
    orbit->setDistanceKeepingEye (5.0);
    EXPECT_EQ (orbit->getNumChanges(), changes + 1);
    EXPECT_EQ (orbit->distance.getValue(), 5.0);
    // The eye stays at (3, 2, 3) and the view runs along -x, so a distance of 5 puts the target at
    // x = 3 - 5 = -2.
    EXPECT_NEAR (glm::distance (orbit->target.getVector(), glm::vec3 (-2.0f, 2.0f, 3.0f)), 0.0f, 1.0e-5f);
    EXPECT_NEAR (orbit->getMatrix()[3].x, 3.0f, 1.0e-5f);

    // A negative distance is stored as 0, which brings the target onto the eye. This also leaves
    // the orbit at the distance 0 that the next step starts from.
    orbit->setDistanceKeepingEye (-1.0);
    EXPECT_EQ (orbit->distance.getValue(), 0.0);
    EXPECT_NEAR (glm::distance (orbit->target.getVector(), glm::vec3 (3.0f, 2.0f, 3.0f)), 0.0f, 1.0e-5f);

    // Set from a matrix at distance 0, it takes 1 and places the target one metre ahead.
    const auto matrix = translationBy ({ 0.0f, 1.0f, 0.0f }) * rotationAbout (0.6f, { 1.0f, 0.0f, 0.0f });
    orbit->setFromMatrix (matrix);
    EXPECT_EQ (orbit->distance.getValue(), 1.0);
    EXPECT_NEAR (glm::distance (orbit->target.getVector(), glm::vec3 (matrix * glm::vec4 (0.0f, 0.0f, -1.0f, 1.0f))), 0.0f, 1.0e-5f);
    expectMatrixNear (orbit->getMatrix(), matrix);

    // The composition's constructor stores a negative distance as 0.
    TargetOrientationDistance3dPlacement negative ({ 0.0f, 0.0f, 0.0f }, -3.0, { 0.0f, 0.0f, 0.0f });
    EXPECT_EQ (negative.distance.getValue(), 0.0);
}

TEST_F (PalvoSDKPlacement3dTest, SetPositionMovesTheOriginOfThePositionedKindsOnly)
{
    auto sized = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    sized->setPosition ({ 1.0f, -2.0f, 3.0f });
    EXPECT_EQ (sized->position.getVector(), glm::vec3 (1.0f, -2.0f, 3.0f));

    auto orbit = make<TargetOrientationDistance3dPlacement> ("TargetOrientationDistance3dPlacement");
    orbit->orientation.setAngles ({ 0.3f, -0.2f, 0.1f });
    orbit->distance.setValue (4.0);
    // Kept to compare exactly afterwards: setPosition has to reach the new eye by moving the
    // target, leaving distance and rotation as they were.
    const auto rotation = orbit->orientation.toMatrix();
    orbit->setPosition ({ 1.0f, 1.0f, 1.0f });
    EXPECT_NEAR (glm::distance (orbit->getEyePosition(), glm::vec3 (1.0f)), 0.0f, 1.0e-5f);
    EXPECT_EQ (orbit->distance.getValue(), 4.0);
    EXPECT_EQ (orbit->orientation.toMatrix(), rotation);

    // A looking placement has no position of its own to move.
    auto looking = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
    looking->target.setComponents (0.0, 0.0, -1.0);
    looking->setPosition ({ 5.0f, 5.0f, 5.0f });
    EXPECT_EQ (looking->position.getVector(), glm::vec3 (0.0f));
    EXPECT_EQ (looking->target.getVector(), glm::vec3 (0.0f, 0.0f, -1.0f));
}

TEST_F (PalvoSDKPlacement3dTest, ARollingPlacementTakesTheRollOfAMatrixWhateverItsRollWas)
{
    auto looking = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
    // The old roll and the old target, 4 metres off in the +z direction, must both be replaced.
    // Anything added to them instead of overwriting them would show in the checks below.
    looking->roll.setValue (0.3);
    looking->target.setComponents (0.0, 0.0, 4.0);
    // A yaw of 0.9 followed on the right by a roll of 0.5 is the order in which this kind composes
    // its own rotation, so the roll read back is 0.5 itself.
    const auto matrix = translationBy ({ 1.0f, 0.0f, 2.0f }) * rotationAbout (0.9f, { 0.0f, 1.0f, 0.0f })
                         * rotationAbout (0.5f, { 0.0f, 0.0f, 1.0f });
    looking->setFromMatrix (matrix);

    EXPECT_NEAR (looking->roll.getValue(), 0.5, 1.0e-5);
    EXPECT_NEAR (glm::distance (looking->position.getVector(), glm::vec3 (1.0f, 0.0f, 2.0f)), 0.0f, 1.0e-5f);
    // The former distance of 4 between position and target is not kept. A matrix holds no viewing
    // distance, so the target is put at 1.
    EXPECT_NEAR (glm::distance (looking->target.getVector(), looking->position.getVector()), 1.0f, 1.0e-5f) << "one metre ahead";
    expectMatrixNear (looking->getMatrix(), matrix);
}

TEST_F (PalvoSDKPlacement3dTest, OnlyAMatrixWithoutSkewOrPerspectiveIsAPositionOrientationSizeOne)
{
    auto shear = glm::mat4 (1.0f);
    // Column 1, row 0: the y axis becomes (0.5, 1, 0) and is no longer at a right angle to the x
    // axis, which no mix of rotation and sizes can produce.
    shear[1][0] = 0.5f;
    auto perspective = glm::mat4 (1.0f);
    // Column 2, row 3: the bottom row now makes w depend on z, so the matrix is no longer affine.
    perspective[2][3] = -1.0f;

    // Too little to move a column by 0.001, yet no kind of placement.
    auto slightShear = glm::mat4 (1.0f);
    slightShear[1][0] = 1.0e-4f;
    auto slightPerspective = glm::mat4 (1.0f);
    slightPerspective[2][3] = 1.0e-4f;

    struct Case { const char* name; glm::mat4 matrix; bool accepted; };
    // The flat matrix is refused here, although setFromMatrix does reproduce one with a size of 0.
    // This test is the stricter of the two, so its answer does not tell whether setFromMatrix
    // would keep a matrix.
    const Case cases[] = {
        { "identity", glm::mat4 (1.0f), true },
        { "placed", translationBy ({ 1.0f, 2.0f, 3.0f }) * rotationAbout (0.7f, glm::normalize (glm::vec3 (1.0f, 1.0f, 0.0f)))
                     * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 3.0f, 0.5f)), true },
        { "mirrored", glm::scale (glm::mat4 (1.0f), glm::vec3 (-1.0f, 1.0f, 1.0f)), true },
        { "sheared", shear, false },
        { "projecting", perspective, false },
        { "slightly sheared", slightShear, false },
        { "slightly projecting", slightPerspective, false },
        { "flat", glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f, 0.0f, 1.0f)), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PositionOrientationSize3dPlacement::isPositionOrientationSizeMatrix (c.matrix), c.accepted) << c.name;
}

/** A 3D group at a world matrix of its own holding a null layer placed by a counting placement, and
    the two layers its target may name: the placement's frame is the group's world matrix. */
class PalvoSDKPlacement3dTargetTest : public PalvoSDKPlacement3dTest
{
protected:
    // Builds group, null layer and placement from the inside out. The unique pointers of the inner
    // two are released as they are handed on, so the group is what the fixture holds, and
    // `placement` is a plain pointer into its tree.
    PalvoSDKPlacement3dTargetTest()
    {
        group.reset (dynamic_cast<Group3dLayer*> (create ("Group3dLayer").release()));
        auto* layer = dynamic_cast<NullLayer*> (create ("NullLayer").release());
        placement = make<Placement3dTestCounting> ("Placement3dTestCounting").release();
        layer->placement.set (placement, true);
        group->layers.append (layer, true);
        group->worldMatrix.setMatrix (translationBy ({ 0.0f, 0.0f, 10.0f }));
        placement->position.setComponents (1.0, 0.0, 0.0);
        // The world matrices are set by hand, as the tests run just the placement's own
        // pre-update. With the group at z = 10 and the placement at x = 1, the layer stands at (1,
        // 0, 10) in the world.
        layer->worldMatrix.setMatrix (group->worldMatrix.getMatrix() * placement->getMatrix());

        looked.reset (dynamic_cast<NullLayer*> (create ("NullLayer").release()));
        up.reset (dynamic_cast<NullLayer*> (create ("NullLayer").release()));
    }

    /** One pre-update of the placement, as the layer walk runs it. */
    void turn()
    {
        // The turn toward the target happens inside preUpdate. A default frame will do, because
        // the direction depends on the world matrices set by the tests.
        FrameInformation frame;
        placement->preUpdate (frame);
    }

    /** How near the axes of an orientation come back through its Euler angles. */
    static constexpr float axisTolerance = 1.0e-3f;

    /** The orientation's axes as columns. */
    glm::mat3 axes() const                                       { return glm::mat3 (placement->orientation.toMatrix()); }

    std::unique_ptr<Group3dLayer> group;
    std::unique_ptr<NullLayer> looked, up;
    // Usable as long as the tree that holds it exists, even after a test has moved that tree from
    // the fixture into an object space.
    Placement3dTestCounting* placement = nullptr;
};

TEST_F (PalvoSDKPlacement3dTargetTest, TheChosenAxisTurnsTowardTheTargetLayerSeenFromTheParentsFrame)
{
    ASSERT_NE (group, nullptr);
    EXPECT_DOUBLE_EQ (placement->findParentWorldMatrix()[3].z, 10.0) << "the group's, not the null layer's";

    // From (1, 0, 10) in the world, the target at (4, 0, 6) lies along (0.6, 0, -0.8).
    looked->worldMatrix.setMatrix (translationBy ({ 4.0f, 0.0f, 6.0f }));
    placement->target.targetObject.set (looked.get(), true);
    // (4, 0, 6) minus (1, 0, 10) is (3, 0, -4), of length 5. The group is translated but not
    // turned, so the direction reads the same in its frame as in the world.
    const glm::vec3 toward (0.6f, 0.0f, -0.8f);

    // The axis setting under test, the column of the rotation it should steer, and whether that
    // column points at the target or away from it.
    struct Case { juce::int64 axis; int column; float sign; };
    const Case cases[] = { { Placement3dTargetAxis::xPos, 0, 1.0f }, { Placement3dTargetAxis::xNeg, 0, -1.0f },
                           { Placement3dTargetAxis::zPos, 2, 1.0f }, { Placement3dTargetAxis::zNeg, 2, -1.0f } };

    for (const auto& c : cases)
    {
        placement->target.axis.setValue (c.axis);
        // Starts from unrelated angles again, so that the result cannot be left over from the case
        // before.
        placement->orientation.setAngles ({ 0.2f, 0.3f, 0.4f });
        turn();
        const auto turned = axes();
        EXPECT_NEAR (glm::distance (turned[c.column], c.sign * toward), 0.0f, axisTolerance) << c.axis;
        // A determinant of 1 means that the three axes still form a proper rotation. Flipping a
        // single axis to serve the negative kinds would give -1.
        EXPECT_NEAR (glm::determinant (turned), 1.0f, 1.0e-5f) << c.axis;

        // The z kinds keep the parent's y axis up; the x kinds turn it to the side.
        if (c.column == 2)
            EXPECT_NEAR (glm::distance (turned[1], glm::vec3 (0.0f, 1.0f, 0.0f)), 0.0f, axisTolerance) << c.axis;
    }

}

TEST_F (PalvoSDKPlacement3dTargetTest, AnUpLayerAloneOrATargetAtThePositionPutsZOnX)
{
    // The up layer's y axis, turned onto world z, becomes the placement's y; z is (1, 0, 0).
    up->worldMatrix.setMatrix (translationBy ({ 7.0f, 7.0f, 7.0f }) * rotationAbout (90.0f * degreesToRadians, { 1.0f, 0.0f, 0.0f }));
    placement->target.upVector.set (up.get(), true);
    // Either reference counts as a target, so an up layer alone is enough to make the placement
    // turn.
    EXPECT_TRUE (placement->target.hasTarget());
    turn();
    EXPECT_NEAR (glm::distance (axes()[2], glm::vec3 (1.0f, 0.0f, 0.0f)), 0.0f, axisTolerance);
    EXPECT_NEAR (glm::distance (axes()[1], glm::vec3 (0.0f, 0.0f, 1.0f)), 0.0f, axisTolerance);

    // A target standing at the placement's position gives no direction: the up rule holds.
    up->worldMatrix.setMatrix (glm::mat4 (1.0f));
    // (1, 0, 10) is the placement's own world position: the group's z of 10 plus the placement's x
    // of 1. The vector between the two has length 0 and cannot be normalized to a direction.
    looked->worldMatrix.setMatrix (translationBy ({ 1.0f, 0.0f, 10.0f }));
    placement->target.targetObject.set (looked.get(), true);
    placement->orientation.setAngles ({ 0.2f, 0.3f, 0.4f });
    turn();
    EXPECT_NEAR (glm::distance (axes()[2], glm::vec3 (1.0f, 0.0f, 0.0f)), 0.0f, axisTolerance);
    EXPECT_NEAR (glm::distance (axes()[1], glm::vec3 (0.0f, 1.0f, 0.0f)), 0.0f, axisTolerance);

    // Without the up layer nothing turns at all.
    placement->target.upVector.set (nullptr, true);
    placement->orientation.setAngles ({ 0.2f, 0.3f, 0.4f });
    // The unchanged count shows that setOrientationMatrix was not called at all. Comparing angles
    // alone could not rule out a turn that stored the same values.
    const auto turns = placement->turns;
    turn();
    EXPECT_EQ (placement->turns, turns);
    EXPECT_NEAR (placement->orientation.x.getValue(), 0.2, 1.0e-6);
}

TEST_F (PalvoSDKPlacement3dTargetTest, TurningTowardATargetIsNoEditAndNoTargetChangesNothing)
{
    // The owner, the receiver and the space are joined here so that edits to the placement would
    // be recorded. Without a recording space, the absence of an undo step would prove nothing.
    test::UndoHistoryService owner { "placement undo" };
    zek::StoreMessageProcessor receiver;
    zek::ObjectSpace space { "recorded" };
    space.setOwnerService (&owner);
    // The fixture gives the group up before the space takes it as its root, so the two do not both
    // hold it. `root` and `placement` go on pointing into the same tree.
    auto* root = group.release();
    space.setRootObject (root, true);
    // The history starts afresh once the tree is in place, and transactions are enabled after
    // that, so building the tree does not count in the check at the end.
    owner.history.clear ("Open");
    space.enableTransactions (&receiver);

    // Neither layer: the orientation stays, unchanged and unnotified.
    placement->orientation.setAngles ({ 0.2f, 0.3f, 0.4f });
    // Read after the angles are set, so that just the pre-update lies between the two readings.
    const auto changes = placement->getNumChanges();
    turn();
    EXPECT_EQ (placement->turns, 0);
    EXPECT_EQ (placement->getNumChanges(), changes);
    EXPECT_NEAR (placement->orientation.z.getValue(), 0.4, 1.0e-6);

    // A target: the turn is made in a volatile scope, and no undo step follows.
    // The target is a layer of the same document.
    auto* sibling = looked.release();
    sibling->worldMatrix.setMatrix (translationBy ({ 1.0f, 0.0f, 0.0f }));
    {
        // Keeps the adding of the layer and the choice of target out of the history. The scope
        // closes before turn(), so the volatile state noted during the turn comes from the
        // placement's own scope and not from this one.
        const zek::VolatileTransactionScope setUp (placement->target);
        root->layers.append (sibling, true);
        placement->target.targetObject.set (sibling, true);
    }
    turn();
    EXPECT_EQ (placement->turns, 1);
    EXPECT_TRUE (placement->turnedVolatile);
    // The sibling stands at (1, 0, 0) and the placement at (1, 0, 10), so the direction is -z. The
    // axis setting was left at its default, +Z, and column 2 is therefore the one to point there.
    EXPECT_NEAR (glm::distance (axes()[2], glm::vec3 (0.0f, 0.0f, -1.0f)), 0.0f, axisTolerance);
    EXPECT_EQ (owner.history.getNumTransactions(), 1);

    // Recording is switched off before the space is emptied, so that taking the tree down is not
    // treated as an edit.
    space.disableTransactions();
    space.clear();
}

TEST_F (PalvoSDKPlacement3dTest, APlacedElementIsFoundFromItselfOrAnythingItHolds)
{
    auto camera = make<AffineCamera> ("AffineCamera");
    ASSERT_NE (camera, nullptr);
    // The camera comes with a placement of its own, so the search can start from three depths: the
    // element, its placement, and the anchor inside the placement.
    auto* placement = camera->placement.get();
    ASSERT_NE (placement, nullptr);

    EXPECT_EQ (findPlaced3dElement (*camera), camera.get());
    EXPECT_EQ (findPlaced3dElement (*placement), camera.get());
    EXPECT_EQ (findPlaced3dElement (placement->anchor), camera.get());

    // A placement that no element holds gives null, so callers have to check the result.
    auto loose = make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement");
    EXPECT_EQ (findPlaced3dElement (*loose), nullptr);
}

TEST_F (PalvoSDKPlacement3dTest, TheOtherKindsLookAtTheirTargetAndOrbitIt)
{
    // Standing at (0, 0, 5) and looking at the origin: -z points at it, y stays up.
    auto looking = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
    // The target is left at its default, the origin, which lies straight ahead along -z. No
    // rotation is needed and the matrix is a plain translation.
    looking->position.setComponents (0.0, 0.0, 5.0);
    auto matrix = looking->getMatrix();
    expectMatrixNear (matrix, glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, 5.0f)));

    looking->target.setComponents (3.0, 1.0, -2.0);
    looking->roll.setValue (0.5);
    matrix = looking->getMatrix();
    // The target (3, 1, -2) minus the position (0, 0, 5) is (3, 1, -7).
    const auto forward = glm::normalize (glm::vec3 (3.0f, 1.0f, -7.0f));
    // The roll of 0.5 turns about this axis and leaves it in place, so the check is about the aim
    // alone. The roll is checked further down, through the restored placement.
    const auto minusZ = -glm::vec3 (matrix[2]);
    EXPECT_NEAR (glm::dot (minusZ, forward), 1.0f, 1.0e-5f);

    auto restored = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
    // Starts out facing the opposite way, so that matching the matrix requires setFromMatrix to
    // replace the target.
    restored->target.setComponents (0.0, 0.0, 1.0);
    restored->setFromMatrix (matrix);
    expectMatrixNear (restored->getMatrix(), matrix, 1.0e-4f);
    EXPECT_NEAR (restored->roll.getValue(), 0.5, 1.0e-4);

    // An orbit of 1 around the origin, turned a quarter about y, stands on +x facing the target.
    auto orbit = make<TargetOrientationDistance3dPlacement> ("TargetOrientationDistance3dPlacement");
    EXPECT_EQ (orbit->distance.getValue(), 1.0);
    orbit->orientation.setAngles ({ 0.0f, juce::MathConstants<float>::halfPi, 0.0f });
    matrix = orbit->getMatrix();
    EXPECT_NEAR (matrix[3].x, 1.0f, 1.0e-5f);
    EXPECT_NEAR (matrix[3].z, 0.0f, 1.0e-5f);

    auto moved = make<TargetOrientationDistance3dPlacement> ("TargetOrientationDistance3dPlacement");
    moved->setFromMatrix (matrix);
    expectMatrixNear (moved->getMatrix(), matrix, 1.0e-4f);
    moved->setPosition ({ 4.0f, 0.0f, 0.0f });
    EXPECT_NEAR (moved->getMatrix()[3].x, 4.0f, 1.0e-5f);
    // The eye was moved to x = 4 and looks along -x at a distance of 1, so the target has to
    // follow to x = 3.
    EXPECT_NEAR (moved->target.getXValue(), 3.0, 1.0e-5);
}

TEST_F (PalvoSDKPlacement3dTest, AssigningAcrossKindsKeepsTheMatrixAndAMatrixTakesIt)
{
    // The size keeps its default of 1, so the matrix has no scale and the orbit kind, which is
    // built from target, orientation and distance, can hold it completely.
    auto source = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    source->position.setComponents (2.0, 1.0, -4.0);
    source->orientation.setAngles ({ 0.2f, 0.9f, -0.3f });

    auto target = make<TargetOrientationDistance3dPlacement> ("TargetOrientationDistance3dPlacement");
    ASSERT_TRUE (source->isConvertibleTo (*target));
    EXPECT_TRUE (source->assignTo (*target));
    expectMatrixNear (target->getMatrix(), source->getMatrix(), 1.0e-4f);

    // A plain matrix variable is a valid destination too, and it takes the computed matrix rather
    // than the single variables behind it.
    graphics::Matrix4d matrix;
    ASSERT_TRUE (source->isConvertibleTo (matrix));
    EXPECT_TRUE (source->assignTo (matrix));
    expectMatrixNear (matrix.getMatrix(), source->getMatrix());
}

TEST_F (PalvoSDKPlacement3dTest, MirroringCountsNegativeSizesAndAxisAlignmentQuarterTurns)
{
    auto placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");

    struct SizeCase { glm::vec3 size; bool mirrored; };
    // An odd number of negative sizes mirrors. Two of them cancel out: (-1, -1, 1) is a half turn
    // about z, while three negative sizes mirror again.
    const SizeCase sizes[] = { { { 1.0f, 1.0f, 1.0f }, false }, { { -1.0f, 1.0f, 1.0f }, true }, { { 1.0f, -2.0f, 1.0f }, true },
                               { { -1.0f, -1.0f, 1.0f }, false }, { { -1.0f, -1.0f, -1.0f }, true } };

    for (const auto& c : sizes)
    {
        placement->size.setSize (c.size.x, c.size.y, c.size.z);
        EXPECT_EQ (placement->isMirrored(), c.mirrored) << c.size.x << " " << c.size.y << " " << c.size.z;
    }

    // The loop ends with three negative sizes. They are replaced by positive, unequal ones, so the
    // alignment cases run without mirroring and with a scale that must not affect the answer.
    placement->size.setSize (2.0, 3.0, 1.0);

    struct AngleCase { glm::vec3 angles; bool aligned; };
    // A quarter turn about one axis maps the other two onto each other, so everything stays along
    // the axes. An eighth of a turn leaves two of them on a diagonal.
    const AngleCase angles[] = { { { 0.0f, 0.0f, 0.0f }, true }, { { juce::MathConstants<float>::halfPi, 0.0f, 0.0f }, true },
                                 { { 0.0f, -juce::MathConstants<float>::halfPi, 0.0f }, true },
                                 { { 0.0f, 0.0f, juce::MathConstants<float>::pi / 4.0f }, false },
                                 { { juce::MathConstants<float>::pi / 4.0f, 0.0f, 0.0f }, false } };

    for (const auto& c : angles)
    {
        placement->orientation.setAngles (c.angles);
        EXPECT_EQ (placement->isAxisAligned(), c.aligned) << c.angles.x << " " << c.angles.y << " " << c.angles.z;
    }
}

TEST_F (PalvoSDKPlacement3dTest, NewPlacementsTargetsAndElementsHoldTheirDeclaredDefaults)
{
    auto sized = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    EXPECT_EQ (sized->size.getValues(), glm::dvec3 (1.0));
    EXPECT_TRUE (sized->size.linked.getValue());
    EXPECT_EQ (make<TargetOrientationDistance3dPlacement> ("TargetOrientationDistance3dPlacement")->distance.getValue(), 1.0);

    // A position-orientation placement carries its target record, turned on +Z, pointing nowhere.
    auto oriented = make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement");
    // The record's declaration sets +Z as its axis, which differs from the +X of an axis value
    // made on its own, checked below. A change to one default does not carry over to the other.
    EXPECT_EQ (oriented->target.axis.getValue(), Placement3dTargetAxis::zPos);
    EXPECT_EQ (oriented->target.targetObject.get(), nullptr);
    // The two attributes are read from the variable's declaration, not from its value, so they can
    // be checked while the target is still empty.
    auto* declaration = oriented->target.targetObject.getDeclaration();
    ASSERT_NE (declaration, nullptr);
    EXPECT_EQ (declaration->getStringAttribute ("textWhenEmpty", {}), "< None >");
    EXPECT_TRUE (declaration->getBooleanAttribute ("requiresPlacement", false));

    // Four axes, none for y; a value made on its own is +X.
    auto* axes = dynamic_cast<zek::EnumerationClass*> (Placement3dTargetAxis::getStaticClass());
    ASSERT_NE (axes, nullptr);
    // Fatal, because the loop below indexes four elements. The order of the names is part of the
    // check.
    ASSERT_EQ (axes->getNumElements(), 4);
    const char* names[] = { "xPos", "xNeg", "zPos", "zNeg" };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (axes->getElement (i).name, names[i]);

    EXPECT_EQ (make<Placement3dTargetAxis> ("Placement3dTargetAxis")->getValue(), Placement3dTargetAxis::xPos);

    // The bases are abstract; a placed element holds a new position-orientation-size placement.
    EXPECT_EQ (make<Placement3d> ("Placement3d"), nullptr);
    EXPECT_EQ (make<Placed3dElement> ("Placed3dElement"), nullptr);
    // The null above could also mean that the class is not registered. Finding it and asking
    // whether it is abstract rules that out.
    auto* placedClass = zek::findClass ("Placed3dElement");
    ASSERT_NE (placedClass, nullptr);
    EXPECT_TRUE (placedClass->isAbstract());
}

TEST_F (PalvoSDKPlacement3dTest, TheLayerModuleLendsThePlacementsMatrixToTheVisitors)
{
    auto placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    placement->position.setComponents (1.0, 2.0, 3.0);

    // Starts as all zeros, which no placement here produces, so a call that returned true without
    // writing the matrix would fail the comparison.
    glm::mat4 matrix (0.0f);
    ASSERT_TRUE (layerservices::getPlacementMatrix.callOr (false, *placement, matrix));
    expectMatrixNear (matrix, placement->getMatrix());

    // Anything else is no 3D placement.
    zek::Real notAPlacement;
    // A variable that is not a placement is answered with false, so a visitor can pass any object
    // and use the result to decide whether the matrix was filled in.
    EXPECT_FALSE (layerservices::getPlacementMatrix.callOr (false, notAPlacement, matrix));
}

} // namespace
} // namespace palvo
