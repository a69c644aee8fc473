// 3D placements: the cached matrix and what makes it stale, the matrices of the four kinds and
// their round trips, conversions between kinds and to matrices, the two tests on the matrix, the
// declared defaults, and the matrix the layer module lends to the elements' visitors.

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

/** A placement that counts its computations, with a read-only variable it computes. */
class Placement3dTestCounting : public PositionOrientation3dPlacement
{
public:
    Placement3dTestCounting()                                   { computed.setParent (this); }

    glm::mat4 computeMatrix() override                          { ++computations; return PositionOrientation3dPlacement::computeMatrix(); }

    zek::Real computed;
    int computations = 0;
};

class Placement3dTestCountingClass : public zek::CppClassOf<Placement3dTestCounting, Placement3dTestCountingClass>
{
public:
    Placement3dTestCountingClass()
        : CppClassOf ({ "PositionOrientation3dPlacement", false, {}, { ZEK_VARIABLE (Placement3dTestCounting, computed, "Real", true) } }) {}
};

void expectMatrixNear (const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1.0e-5f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR (actual[i][j], expected[i][j], tolerance) << "column " << i << ", row " << j;
}

class PalvoSDKPlacement3dTest : public test::SdkObjectModelTest
{
protected:
    template <class T>
    static std::unique_ptr<T> make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
    }

    const enginetest::ScopedTestClasses testClasses { "Placement3dTests",
        { zek::registerClass<Placement3dTestCountingClass> ("Placement3dTestCounting") } };
};

//==============================================================================
TEST_F (PalvoSDKPlacement3dTest, TheMatrixIsComputedOncePerChangeOfAWritableVariable)
{
    auto placement = make<Placement3dTestCounting> ("Placement3dTestCounting");
    ASSERT_NE (placement, nullptr);
    EXPECT_TRUE (placement->isMatrixStale()) << "a new placement is stale";

    placement->getMatrix();
    placement->getMatrix();
    EXPECT_EQ (placement->computations, 1);

    // What the placement computes itself does not make it stale.
    placement->computed.setValue (3.0);
    EXPECT_FALSE (placement->isMatrixStale());

    // One component, at any depth, does.
    placement->anchor.setComponents (0.0, 0.5, 0.0);
    EXPECT_TRUE (placement->isMatrixStale());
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

    const auto expected = glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, -2.0f, 3.0f)) * placement->orientation.toMatrix()
                           * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 0.5f, 1.5f))
                           * glm::translate (glm::mat4 (1.0f), glm::vec3 (-0.25f, -0.5f, 1.0f));
    const auto matrix = placement->getMatrix();
    expectMatrixNear (matrix, expected);

    // Set from its own matrix after a reset, it computes the same matrix again.
    auto copy = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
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

TEST_F (PalvoSDKPlacement3dTest, TheOtherKindsLookAtTheirTargetAndOrbitIt)
{
    // Standing at (0, 0, 5) and looking at the origin: -z points at it, y stays up.
    auto looking = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
    looking->position.setComponents (0.0, 0.0, 5.0);
    auto matrix = looking->getMatrix();
    expectMatrixNear (matrix, glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, 5.0f)));

    looking->target.setComponents (3.0, 1.0, -2.0);
    looking->roll.setValue (0.5);
    matrix = looking->getMatrix();
    const auto forward = glm::normalize (glm::vec3 (3.0f, 1.0f, -7.0f));
    const auto minusZ = -glm::vec3 (matrix[2]);
    EXPECT_NEAR (glm::dot (minusZ, forward), 1.0f, 1.0e-5f);

    auto restored = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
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
    EXPECT_NEAR (moved->target.getXValue(), 3.0, 1.0e-5);
}

TEST_F (PalvoSDKPlacement3dTest, AssigningAcrossKindsKeepsTheMatrixAndAMatrixTakesIt)
{
    auto source = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    source->position.setComponents (2.0, 1.0, -4.0);
    source->orientation.setAngles ({ 0.2f, 0.9f, -0.3f });

    auto target = make<TargetOrientationDistance3dPlacement> ("TargetOrientationDistance3dPlacement");
    ASSERT_TRUE (source->isConvertibleTo (*target));
    EXPECT_TRUE (source->assignTo (*target));
    expectMatrixNear (target->getMatrix(), source->getMatrix(), 1.0e-4f);

    graphics::Matrix4d matrix;
    ASSERT_TRUE (source->isConvertibleTo (matrix));
    EXPECT_TRUE (source->assignTo (matrix));
    expectMatrixNear (matrix.getMatrix(), source->getMatrix());
}

TEST_F (PalvoSDKPlacement3dTest, MirroringCountsNegativeSizesAndAxisAlignmentQuarterTurns)
{
    auto placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");

    struct SizeCase { glm::vec3 size; bool mirrored; };
    const SizeCase sizes[] = { { { 1.0f, 1.0f, 1.0f }, false }, { { -1.0f, 1.0f, 1.0f }, true }, { { 1.0f, -2.0f, 1.0f }, true },
                               { { -1.0f, -1.0f, 1.0f }, false }, { { -1.0f, -1.0f, -1.0f }, true } };

    for (const auto& c : sizes)
    {
        placement->size.setSize (c.size.x, c.size.y, c.size.z);
        EXPECT_EQ (placement->isMirrored(), c.mirrored) << c.size.x << " " << c.size.y << " " << c.size.z;
    }

    placement->size.setSize (2.0, 3.0, 1.0);

    struct AngleCase { glm::vec3 angles; bool aligned; };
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
    EXPECT_EQ (oriented->target.axis.getValue(), Placement3dTargetAxis::zPos);
    EXPECT_EQ (oriented->target.targetObject.get(), nullptr);
    auto* declaration = oriented->target.targetObject.getDeclaration();
    ASSERT_NE (declaration, nullptr);
    EXPECT_EQ (declaration->getStringAttribute ("textWhenEmpty", {}), "< None >");
    EXPECT_TRUE (declaration->getBooleanAttribute ("requiresPlacement", false));

    // Four axes, none for y; a value made on its own is +X.
    auto* axes = dynamic_cast<zek::EnumerationClass*> (Placement3dTargetAxis::getStaticClass());
    ASSERT_NE (axes, nullptr);
    ASSERT_EQ (axes->getNumElements(), 4);
    const char* names[] = { "xPos", "xNeg", "zPos", "zNeg" };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (axes->getElement (i).name, names[i]);

    EXPECT_EQ (make<Placement3dTargetAxis> ("Placement3dTargetAxis")->getValue(), Placement3dTargetAxis::xPos);

    // The bases are abstract; a placed element holds a new position-orientation-size placement.
    EXPECT_EQ (make<Placement3d> ("Placement3d"), nullptr);
    EXPECT_EQ (make<Placed3dElement> ("Placed3dElement"), nullptr);
    auto* placedClass = zek::findClass ("Placed3dElement");
    ASSERT_NE (placedClass, nullptr);
    EXPECT_TRUE (placedClass->isAbstract());
}

TEST_F (PalvoSDKPlacement3dTest, TheLayerModuleLendsThePlacementsMatrixToTheVisitors)
{
    auto placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
    placement->position.setComponents (1.0, 2.0, 3.0);

    glm::mat4 matrix (0.0f);
    ASSERT_TRUE (layerservices::getPlacementMatrix.callOr (false, *placement, matrix));
    expectMatrixNear (matrix, placement->getMatrix());

    // Anything else is no 3D placement.
    zek::Real notAPlacement;
    EXPECT_FALSE (layerservices::getPlacementMatrix.callOr (false, notAPlacement, matrix));
}

} // namespace
} // namespace palvo
