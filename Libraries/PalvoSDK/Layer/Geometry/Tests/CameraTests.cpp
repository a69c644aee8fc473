// Cameras and their focus: what a new camera holds, the classes its placement does not offer, the
// focus floor and editing rules, the placement distance the focus follows, the world and view
// matrices, the trigger that makes a camera current where a "currentCamera" lies above it, and the
// mappings of the elements a composition can look through.

#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/LightVisibilityScope.h"
#include "PalvoSDK/Layer/Geometry/LightSpecularParameters.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

class PalvoSDKCameraTest : public test::SdkObjectModelTest
{
protected:
    template <class T>
    static T* make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
    }

    /** Whether the declarator of variable of object answers editable. */
    static bool isEditable (const zek::Object& object, const zek::Object& variable)
    {
        struct Ignore : zek::VariableDependenciesDeclarator { void declareDependency (zek::Object&) override {} } ignore;
        return object.isVariableEditable (variable, ignore);
    }

    static bool isVisible (const zek::Object& object, const zek::Object& variable)
    {
        struct Ignore : zek::VariableDependenciesDeclarator { void declareDependency (zek::Object&) override {} } ignore;
        return object.isVariableVisible (variable, ignore);
    }
};

TEST_F (PalvoSDKCameraTest, ANewCameraOrbitsAtThreeAndAHalfMetresWithAFixedFocus)
{
    std::unique_ptr<AffineCamera> camera (make<AffineCamera> ("AffineCamera"));
    ASSERT_NE (camera, nullptr);

    auto* placement = dynamic_cast<TargetOrientationDistance3dPlacement*> (camera->placement.get());
    ASSERT_NE (placement, nullptr);
    EXPECT_DOUBLE_EQ (placement->distance.getValue(), 3.5);
    EXPECT_NE (dynamic_cast<FieldOfViewPerspectiveFrustum*> (camera->frustum.get()), nullptr);

    const auto& focus = camera->focusParameters;
    EXPECT_FALSE (focus.automatic.getValue());
    EXPECT_DOUBLE_EQ (focus.distance.getValue(), 3.0);
    EXPECT_DOUBLE_EQ (focus.focalRegion.getValue(), 6.0);
    EXPECT_DOUBLE_EQ (focus.nearTransition.getValue(), 3.0);
    EXPECT_DOUBLE_EQ (focus.farTransition.getValue(), 3.0);

    // The identifier is stored from 0 and shown from 1.
    EXPECT_EQ (camera->cameraId.getValue(), 0);
    auto* cameraClass = camera->getClass();
    EXPECT_TRUE (cameraClass->getVariableDeclarationAt (cameraClass->getNumVariables() - 2)->getBooleanAttribute ("oneBased", false));
    EXPECT_FALSE (isVisible (*camera, camera->numComposReferencingThisAsCurrentCamera));

    // The camera looks at its target: its view takes the target 3.5 metres in front of it.
    const auto target = camera->getViewMatrix() * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR (target.z, -3.5f, 1.0e-5f);
    EXPECT_TRUE (camera->canBeInherited());
    EXPECT_TRUE (camera->acceptsTextureRenderers());
}

TEST_F (PalvoSDKCameraTest, ThePlacementOfACameraDoesNotOfferTheExcludedClasses)
{
    auto* cls = zek::findClass ("AffineCamera");
    ASSERT_NE (cls, nullptr);
    zek::VariableDeclaration* placement = nullptr;

    for (int i = 0; i < cls->getNumVariables(); ++i)
        if (cls->getVariableDeclarationAt (i)->getName() == "placement")
            placement = cls->getVariableDeclarationAt (i);

    ASSERT_NE (placement, nullptr);
    const auto excluded = placement->getAttribute ("excludeClass");
    ASSERT_NE (excluded, nullptr);
    juce::StringArray names;

    for (auto* k : excluded->getClassValues())
        names.add (k != nullptr ? k->getClassExpressionText() : juce::String());

    // Two of the five excluded classes are not built here: they are named all the same.
    EXPECT_TRUE (excluded->toString().contains ("Mirror3dPlacement"));
    EXPECT_TRUE (excluded->toString().contains ("PreMatrixDecorator3dPlacement"));
    EXPECT_TRUE (excluded->toString().contains ("RelativeToCamera3dPlacement"));
    EXPECT_TRUE (names.contains ("Matrix3dPlacement"));
    EXPECT_TRUE (names.contains ("PositionOrientationSize3dPlacement"));
    EXPECT_FALSE (names.contains ("TargetOrientationDistance3dPlacement"));
}

TEST_F (PalvoSDKCameraTest, FocusParametersKeepTheirFloorAndFollowThePlacement)
{
    std::unique_ptr<FocusParameters> standalone (make<FocusParameters> ("FocusParameters"));
    ASSERT_NE (standalone, nullptr);
    EXPECT_TRUE (standalone->automatic.getValue());
    EXPECT_FALSE (isEditable (*standalone, standalone->distance));
    EXPECT_TRUE (isEditable (*standalone, standalone->automatic));

    standalone->distance.setValue (0.01);
    EXPECT_DOUBLE_EQ (standalone->distance.getValue(), FocusParameters::minimumDistance);

    // A camera's focus follows its placement's distance while not overridden, and cannot be edited.
    std::unique_ptr<AffineCamera> camera (make<AffineCamera> ("AffineCamera"));
    ASSERT_NE (camera, nullptr);
    auto* placement = dynamic_cast<TargetOrientationDistance3dPlacement*> (camera->placement.get());
    ASSERT_NE (placement, nullptr);
    placement->distance.setValue (7.0);
    EXPECT_DOUBLE_EQ (camera->focusParameters.distance.getValue(), 7.0);
    EXPECT_FALSE (isEditable (camera->focusParameters, camera->focusParameters.distance));
    EXPECT_TRUE (isEditable (camera->focusParameters, camera->focusParameters.overridePlacementDistance));

    camera->focusParameters.overridePlacementDistance.setValue (true);
    placement->distance.setValue (9.0);
    EXPECT_DOUBLE_EQ (camera->focusParameters.distance.getValue(), 7.0);
    EXPECT_TRUE (isEditable (camera->focusParameters, camera->focusParameters.distance));
}

TEST_F (PalvoSDKCameraTest, MakeCurrentPointsTheCurrentCameraAboveAtTheCamera)
{
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    ASSERT_NE (compo, nullptr);
    auto* camera = make<AffineCamera> ("AffineCamera");
    compo->cameras.append (camera, true);
    EXPECT_EQ (camera->findCurrentCameraPointer(), &compo->currentCamera);
    EXPECT_TRUE (isVisible (*camera, camera->makeCurrent));

    camera->makeCurrent.trig();
    EXPECT_EQ (compo->currentCamera.get(), camera);
    EXPECT_EQ (&compo->getCurrentCamera(), camera);

    // Without a holder of "currentCamera" above, the trigger is hidden and does nothing.
    std::unique_ptr<AffineCamera> alone (make<AffineCamera> ("AffineCamera"));
    EXPECT_EQ (alone->findCurrentCameraPointer(), nullptr);
    EXPECT_FALSE (isVisible (*alone, alone->makeCurrent));
    alone->makeCurrent.trig();
}

TEST_F (PalvoSDKCameraTest, ElementsGiveTheirWorldMatrixAndFrustumAsTheirMapping)
{
    std::unique_ptr<AffineCamera> camera (make<AffineCamera> ("AffineCamera"));
    std::unique_ptr<MappingStageElement> mapping (make<MappingStageElement> ("MappingStageElement"));
    std::unique_ptr<VideoProjector> projector (make<VideoProjector> ("VideoProjector"));
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    ASSERT_NE (mapping, nullptr);
    ASSERT_NE (projector, nullptr);

    const auto world = glm::translate (glm::mat4 (1.0f), { 1.0f, 2.0f, 3.0f });
    mapping->worldMatrix.setMatrix (world);
    projector->worldMatrix.setMatrix (world);

    glm::mat4 matrix (1.0f);
    EXPECT_EQ (getElementMapping (*camera, matrix), camera->frustum.get());
    EXPECT_EQ (matrix, camera->getWorldMatrix());
    EXPECT_NE (dynamic_cast<FieldOfViewPerspectiveFrustum*> (mapping->mapping.get()), nullptr);
    EXPECT_EQ (getElementMapping (*mapping, matrix), mapping->mapping.get());
    EXPECT_EQ (matrix, world);

    matrix = glm::mat4 (1.0f);
    EXPECT_EQ (getElementMapping (*projector, matrix), &projector->optics);
    EXPECT_EQ (matrix, world);

    matrix = glm::mat4 (2.0f);
    EXPECT_EQ (getElementMapping (*compo, matrix), nullptr);
    EXPECT_EQ (matrix, glm::mat4 (2.0f));
}

TEST_F (PalvoSDKCameraTest, LightPartsHaveTheirDeclaredValues)
{
    std::unique_ptr<LightSpecularParameters> specular (make<LightSpecularParameters> ("LightSpecularParameters"));
    ASSERT_NE (specular, nullptr);
    EXPECT_TRUE (specular->enable.getValue());
    EXPECT_DOUBLE_EQ (specular->level.getValue(), 1.0);
    EXPECT_EQ (specular->color.toString(), zek::Color (1.0, 1.0, 1.0).toString());
    EXPECT_DOUBLE_EQ (specular->shininess.getValue(), 1.0);

    std::unique_ptr<LightVisibilityScope> fresh (make<LightVisibilityScope> ("LightVisibilityScope"));
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->getValue(), LightVisibilityScope::compoAndSubCompos);

    juce::String reported;
    zek::ToStringExecutionContext context (reported);
    auto state = zek::State::readFromText (context, "\"compo\"", "CameraTests");
    zek::ObjectImporter importer (context, state, false);
    LightVisibilityScope loaded;
    EXPECT_TRUE (importer.importObject (loaded)) << reported;
    EXPECT_EQ (loaded.getValue(), LightVisibilityScope::compo);
}

} // namespace
} // namespace palvo
