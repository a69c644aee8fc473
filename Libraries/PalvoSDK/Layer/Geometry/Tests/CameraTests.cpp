// Cameras and their focus: what a new camera holds, the classes its placement does not offer, the
// focus floor and editing rules, the placement distance the focus follows and the clipping it
// drives, the world, view and projection matrices, the trigger that makes a camera current where a
// "currentCamera" lies above it, copies, names, the visit of a camera, its helper mesh and picking,
// and the poses of the elements a composition can look through.

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Tests/HelperMeshTestSupport.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/LightVisibilityScope.h"
#include "PalvoSDK/Layer/Geometry/LightSpecularParameters.h"
#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

// Shared ground for the camera tests, which create objects by class name and check the values that
// follow from changing them. A test holds a free-standing object in a unique_ptr, or asks for an
// attached one that is the root of an object space kept by the fixture. The difference matters: a
// camera's focus takes its placement's distance once the camera is attached, so tests of the
// focus, and of the clipping that hangs on it, start from an attached camera or composition.
// Editability and visibility are asked of the object that holds the variable, not of the variable
// itself.
class PalvoSDKCameraTest : public test::SdkObjectModelTest
{
protected:
    // Clears the spaces in the destructor body, which runs before the members and the base fixture
    // are destroyed, so the root objects go while the object model set up by the base is still
    // there.
    ~PalvoSDKCameraTest() override
    {
        for (auto& space : spaces)
            space->clear();
    }

    /** A new camera of className, the root of an object space of its own as in a document (its focus
        follows its placement once it is attached); the space owns it. */
    template <class T = AffineCamera>
    T* makeAttached (const juce::String& className = "AffineCamera")
    {
        // A failed creation gives null and adds no space, so callers can assert on the pointer. A
        // returned object belongs to its space and must not also be put in a unique_ptr.
        auto* object = make<T> (className);

        if (object != nullptr)
        {
            // A new space for each object lets a test hold several independent roots, as the copy
            // test does with two cameras.
            spaces.push_back (std::make_unique<zek::ObjectSpace> ("cameras"));
            spaces.back()->setRootObject (object, true);
        }

        return object;
    }

    // Creates an object through the registered class, as a raw pointer that the caller must place
    // in an owner: a unique_ptr, a space, or a variable set with true. The result is null when the
    // name is not registered and also when the created object is not a T.
    template <class T>
    static T* make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
    }

    /** Whether the declarator of variable of object answers editable. */
    static bool isEditable (const zek::Object& object, const zek::Object& variable)
    {
        // The query reports the variables its answer depends on to a declarator. Here just the
        // answer counts, so the reports are dropped.
        struct Ignore : zek::VariableDependenciesDeclarator { void declareDependency (zek::Object&) override {} } ignore;
        return object.isVariableEditable (variable, ignore);
    }

    // Whether object answers that variable is to be shown, asked in the same way as isEditable and
    // with the dependencies dropped too.
    static bool isVisible (const zek::Object& object, const zek::Object& variable)
    {
        struct Ignore : zek::VariableDependenciesDeclarator { void declareDependency (zek::Object&) override {} } ignore;
        return object.isVariableVisible (variable, ignore);
    }

    // Held by pointer so that a space keeps its address when the vector grows with the next
    // makeAttached.
    std::vector<std::unique_ptr<zek::ObjectSpace>> spaces;
};

TEST_F (PalvoSDKCameraTest, ANewCameraOrbitsAtThreeAndAHalfMetresWithAFixedFocus)
{
    // This camera is in no object space, so its focus has not taken the placement's distance: the
    // placement stands at 3.5 while the focus still holds 3.0. The attached camera in
    // TheFocusFollowsTheOrbitDistanceAndDrivesTheAutomaticClipping reads 3.5 for both.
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
    // The declaration is found by counting from the end of the class, so a variable declared after
    // it, or a change of order there, makes this line read another one.
    EXPECT_TRUE (cameraClass->getVariableDeclarationAt (cameraClass->getNumVariables() - 2)->getBooleanAttribute ("oneBased", false));
    EXPECT_FALSE (isVisible (*camera, camera->numComposReferencingThisAsCurrentCamera));

    // The camera looks at its target: its view takes the target 3.5 metres in front of it.
    const auto target = camera->getViewMatrix() * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f);
    // The eye stands 3.5 behind the target along the forward direction and the view looks down -z,
    // so a target at the origin comes out at z = -3.5 whatever the orientation.
    EXPECT_NEAR (target.z, -3.5f, 1.0e-5f);
    EXPECT_TRUE (camera->canBeInherited());
    EXPECT_TRUE (camera->acceptsTextureRenderers());
}

// Finds the declaration of "placement" by name among the variables of the class, then reads its
// "excludeClass" attribute in two ways: as text and as a list of classes.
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

    // An entry may be null; it is added as an empty string, which matches none of the names looked
    // for below.
    for (auto* k : excluded->getClassValues())
        names.add (k != nullptr ? k->getClassExpressionText() : juce::String());

    // Two of the five excluded classes are not built here: they are named all the same.
    EXPECT_TRUE (excluded->toString().contains ("Mirror3dPlacement"));
    // The first three names are sought in the attribute's text, which also holds classes that
    // cannot be found. The two after them must be in the list of classes as well.
    EXPECT_TRUE (excluded->toString().contains ("PreMatrixDecorator3dPlacement"));
    EXPECT_TRUE (excluded->toString().contains ("RelativeToCamera3dPlacement"));
    EXPECT_TRUE (names.contains ("Matrix3dPlacement"));
    EXPECT_TRUE (names.contains ("PositionOrientationSize3dPlacement"));
    // This class has to stay on offer, because a new camera's own placement is of this class.
    EXPECT_FALSE (names.contains ("TargetOrientationDistance3dPlacement"));
}

TEST_F (PalvoSDKCameraTest, FocusParametersKeepTheirFloorAndFollowThePlacement)
{
    // Focus parameters created alone start automatic, which locks their distance, whereas those
    // inside a camera start with automatic off.
    std::unique_ptr<FocusParameters> standalone (make<FocusParameters> ("FocusParameters"));
    ASSERT_NE (standalone, nullptr);
    EXPECT_TRUE (standalone->automatic.getValue());
    EXPECT_FALSE (isEditable (*standalone, standalone->distance));
    EXPECT_TRUE (isEditable (*standalone, standalone->automatic));

    // Being not editable does not stop setValue: the value is taken and raised to the floor, so
    // 0.01 reads back as minimumDistance.
    standalone->distance.setValue (0.01);
    EXPECT_DOUBLE_EQ (standalone->distance.getValue(), FocusParameters::minimumDistance);

    // A camera's focus follows its placement's distance while not overridden, and cannot be edited.
    auto* camera = makeAttached();
    ASSERT_NE (camera, nullptr);
    auto* placement = dynamic_cast<TargetOrientationDistance3dPlacement*> (camera->placement.get());
    ASSERT_NE (placement, nullptr);
    placement->distance.setValue (7.0);
    EXPECT_DOUBLE_EQ (camera->focusParameters.distance.getValue(), 7.0);
    EXPECT_FALSE (isEditable (camera->focusParameters, camera->focusParameters.distance));
    EXPECT_TRUE (isEditable (camera->focusParameters, camera->focusParameters.overridePlacementDistance));

    // Overriding cuts the link without changing the value: the focus stays at the 7 it last took,
    // ignores the placement's 9, and opens for editing.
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
    // The address of the variable is compared, not what it points at: the search upwards yields
    // the holder that makeCurrent then fills.
    EXPECT_EQ (camera->findCurrentCameraPointer(), &compo->currentCamera);
    EXPECT_TRUE (isVisible (*camera, camera->makeCurrent));

    camera->makeCurrent.trig();
    EXPECT_EQ (compo->currentCamera.get(), camera);
    EXPECT_EQ (&compo->getCurrentCamera(), camera);

    // Without a holder of "currentCamera" above, the trigger is hidden and does nothing.
    std::unique_ptr<AffineCamera> alone (make<AffineCamera> ("AffineCamera"));
    EXPECT_EQ (alone->findCurrentCameraPointer(), nullptr);
    EXPECT_FALSE (isVisible (*alone, alone->makeCurrent));
    // Nothing is asserted after this call: the check is that triggering without a holder returns
    // normally.
    alone->makeCurrent.trig();
}

// getCameraPose answers in two parts: it returns the frustum to look through and writes the world
// matrix into its second argument. The frustum comes from a different place in each class: the
// camera's frustum, the stage element's mapping, or the projector's optics.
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
    EXPECT_EQ (getCameraPose (*camera, matrix), camera->frustum.get());
    EXPECT_EQ (matrix, camera->getWorldMatrix());
    EXPECT_NE (dynamic_cast<FieldOfViewPerspectiveFrustum*> (mapping->mapping.get()), nullptr);
    EXPECT_EQ (getCameraPose (*mapping, matrix), mapping->mapping.get());
    EXPECT_EQ (matrix, world);

    // Reset because both stage elements share the same world matrix: without it, a projector that
    // wrote nothing would pass on the value left by the element before.
    matrix = glm::mat4 (1.0f);
    EXPECT_EQ (getCameraPose (*projector, matrix), &projector->optics);
    EXPECT_EQ (matrix, world);

    // A composition gives no pose and must leave the argument alone. Starting from 2 instead of 1
    // on the diagonal tells an untouched matrix from one overwritten with the identity.
    matrix = glm::mat4 (2.0f);
    EXPECT_EQ (getCameraPose (*compo, matrix), nullptr);
    EXPECT_EQ (matrix, glm::mat4 (2.0f));
}

/** Each entry of a and b within tolerance. */
::testing::AssertionResult matricesNear (const glm::mat4& a, const glm::mat4& b, float tolerance = 1.0e-5f)
{
    // glm indexes a matrix by column and then by row. The first pair that differs by more than the
    // tolerance, an absolute one, ends the comparison and is named in the failure.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs (a[c][r] - b[c][r]) > tolerance)
                return ::testing::AssertionFailure() << "column " << c << ", row " << r << ": " << a[c][r] << " vs " << b[c][r];

    return ::testing::AssertionSuccess();
}

TEST_F (PalvoSDKCameraTest, TheViewUndoesTheLayerAboveAndTheProjectionPutsPointsOnImagePixels)
{
    std::unique_ptr<Group3dLayer> group (make<Group3dLayer> ("Group3dLayer"));
    ASSERT_NE (group, nullptr);
    auto* camera = make<AffineCamera> ("AffineCamera");
    // Replaces the default orbit, which would stand the camera 3.5 metres back, with a placement
    // at the origin, so the camera's world matrix is the group's alone: z = 5, undone by a view of
    // z = -5.
    camera->placement.set (make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement"), true);
    group->cameras.append (camera, true);
    group->worldMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), { 0.0f, 0.0f, 5.0f }));

    EXPECT_TRUE (matricesNear (camera->getWorldMatrix(), glm::translate (glm::mat4 (1.0f), { 0.0f, 0.0f, 5.0f })));
    EXPECT_TRUE (matricesNear (camera->getViewMatrix(), glm::translate (glm::mat4 (1.0f), { 0.0f, 0.0f, -5.0f })));

    const auto aspect = 16.0 / 9.0;
    auto& frustum = *camera->frustum.get();
    EXPECT_TRUE (matricesNear (camera->computeProjectionMatrix (aspect), frustum.computeProjectionMatrix (aspect)));
    EXPECT_TRUE (matricesNear (camera->getViewProjectionMatrix (aspect), frustum.computeProjectionMatrix (aspect) * camera->getViewMatrix()));
    EXPECT_TRUE (camera->isPerspective());
    EXPECT_FALSE (camera->isAxisAlignedOrthographic());

    // Three metres in front of the camera: the centre of the picture, up is towards the top row.
    frustum.customAspectRatio.enabled.setValue (true);
    // The frustum's own ratio is made 16:9 to agree with the 1920 by 1080 picture used below,
    // since projectToImage is given a resolution and no aspect ratio.
    frustum.customAspectRatio.getTypedValue()->p.setValue (16);
    frustum.customAspectRatio.getTypedValue()->q.setValue (9);
    const glm::ivec2 resolution (1920, 1080);
    // The camera is at z = 5 looking down -z, so a point at z = 2 is 3 metres ahead and lands at
    // (1920 / 2, 1080 / 2) = (960, 540).
    const auto centre = camera->projectToImage ({ 0.0f, 0.0f, 2.0f }, resolution);
    EXPECT_NEAR (centre.x, 960.0f, 1.0e-2f);
    EXPECT_NEAR (centre.y, 540.0f, 1.0e-2f);
    // Rows count downwards from the top of the picture, so a point above the axis gets a y smaller
    // than 540 while one to the right gets an x greater than 960.
    const auto upRight = camera->projectToImage ({ 0.5f, 0.5f, 2.0f }, resolution);
    EXPECT_GT (upRight.x, 960.0f);
    EXPECT_LT (upRight.y, 540.0f);
    // tan (30°) · 3 m is half the picture's height.
    const auto top = camera->projectToImage ({ 0.0f, 3.0f * std::tan (glm::radians (30.0f)), 2.0f }, resolution);
    EXPECT_NEAR (top.y, 0.0f, 0.5f);

    // An orthographic frustum on an unturned placement is axis-aligned; turned, it is not.
    camera->frustum.set (make<OrthographicFrustum> ("OrthographicFrustum"), true);
    EXPECT_FALSE (camera->isPerspective());
    EXPECT_TRUE (camera->isAxisAlignedOrthographic());
    dynamic_cast<PositionOrientation3dPlacement&> (*camera->placement.get()).orientation.y.setValue (0.5);
    EXPECT_FALSE (camera->isAxisAlignedOrthographic());

    // Without a frustum the projections fall back to the identity, and the camera is neither
    // perspective nor orthographic, so code asking one question must not infer the other from a
    // no.
    camera->frustum.set (nullptr, true);
    EXPECT_EQ (camera->computeProjectionMatrix (aspect), glm::mat4 (1.0f));
    EXPECT_EQ (camera->getProjectionMatrix(), glm::mat4 (1.0f));
    EXPECT_FALSE (camera->isPerspective());
    EXPECT_FALSE (camera->isAxisAlignedOrthographic());
}

// Follows one change down the chain: placement distance, then focus distance, then the near and
// far planes. The camera must be attached for the first link to work.
TEST_F (PalvoSDKCameraTest, TheFocusFollowsTheOrbitDistanceAndDrivesTheAutomaticClipping)
{
    auto* camera = makeAttached();
    ASSERT_NE (camera, nullptr);
    auto& focus = camera->focusParameters;
    auto& clipping = camera->frustum.get()->clippingDistances;
    auto& placement = dynamic_cast<TargetOrientationDistance3dPlacement&> (*camera->placement.get());
    // The focus refers to the camera's placement variable, not to the placement in it. That is why
    // it still observes the right object after another placement is set further down.
    EXPECT_EQ (focus.targetPlacement.get(), &camera->placement);
    EXPECT_EQ (focus.getObservedPlacement(), &placement);

    EXPECT_DOUBLE_EQ (focus.distance.getValue(), 3.5);
    // Automatic clipping sets near to a hundredth of the focus distance and far to a hundred times
    // it: 3.5 gives 0.035 and 350, and 7 gives 0.07 and 700.
    EXPECT_NEAR (clipping.getBeginValue(), 0.035, 1.0e-12);
    EXPECT_NEAR (clipping.getEndValue(), 350.0, 1.0e-9);

    placement.distance.setValue (7.0);
    EXPECT_DOUBLE_EQ (focus.distance.getValue(), 7.0);
    EXPECT_NEAR (clipping.getBeginValue(), 0.07, 1.0e-12);
    EXPECT_NEAR (clipping.getEndValue(), 700.0, 1.0e-9);

    // Overridden, the focus holds; released, it takes the placement's distance again.
    focus.overridePlacementDistance.setValue (true);
    placement.distance.setValue (9.0);
    EXPECT_DOUBLE_EQ (focus.distance.getValue(), 7.0);
    focus.overridePlacementDistance.setValue (false);
    EXPECT_DOUBLE_EQ (focus.distance.getValue(), 9.0);
    EXPECT_NEAR (clipping.getEndValue(), 900.0, 1.0e-9);

    // Another placement: the focus follows the distance from its position to its target.
    auto* roll = make<PositionTargetRoll3dPlacement> ("PositionTargetRoll3dPlacement");
    // This placement has no distance variable, so the focus takes the length from position to
    // target. From the origin to (0, 0, -4) it is 4, to (0, 3, -4) it is 5, and with the position
    // raised to (0, 3, 0) it is 4 again.
    roll->position.setComponents (0.0, 0.0, 0.0);
    roll->target.setComponents (0.0, 0.0, -4.0);
    camera->placement.set (roll, true);
    EXPECT_EQ (focus.getObservedPlacement(), roll);
    EXPECT_DOUBLE_EQ (focus.distance.getValue(), 4.0);
    roll->target.setComponents (0.0, 3.0, -4.0);
    EXPECT_NEAR (focus.distance.getValue(), 5.0, 1.0e-6);
    roll->position.setComponents (0.0, 3.0, 0.0);
    EXPECT_NEAR (focus.distance.getValue(), 4.0, 1.0e-6);
    EXPECT_NEAR (clipping.getBeginValue(), 0.04, 1.0e-8);

    // A placement offering no distance leaves the focus where it is.
    camera->placement.set (make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement"), true);
    // The last distance, 4, is kept. With no placement distance to override, the override itself
    // is locked and the focus distance is editable although the override is off.
    EXPECT_NEAR (focus.distance.getValue(), 4.0, 1.0e-6);
    EXPECT_FALSE (isEditable (focus, focus.overridePlacementDistance));
    EXPECT_TRUE (isEditable (focus, focus.distance));
}

TEST_F (PalvoSDKCameraTest, ACompositionsDefaultCameraFocusesAtThreeAndAHalfMetresAndClipsFromIt)
{
    // The composition is the root here and its default camera a part of it, so this shows that the
    // focus follows the placement when the camera is not itself the root.
    auto* compo = makeAttached<Compo> ("Compo");
    ASSERT_NE (compo, nullptr);
    auto& camera = compo->defaultCamera;
    EXPECT_DOUBLE_EQ (camera.focusParameters.distance.getValue(), 3.5);
    EXPECT_NEAR (camera.frustum.get()->clippingDistances.getBeginValue(), 0.035, 1.0e-12);
    EXPECT_NEAR (camera.frustum.get()->clippingDistances.getEndValue(), 350.0, 1.0e-9);
}

TEST_F (PalvoSDKCameraTest, AutomaticFocusTakesTheValuesOfTheCompositionsCurrentCamera)
{
    auto* compo = makeAttached<Compo> ("Compo");
    auto* current = make<AffineCamera> ("AffineCamera");
    auto* follower = make<AffineCamera> ("AffineCamera");
    compo->cameras.append (current, true);
    compo->cameras.append (follower, true);
    compo->currentCamera.set (current, true);
    // Both cameras override their placement's distance, so the 12 set here is not tied to the
    // orbit, and the follower's values can change through followCurrentCamera without its own
    // placement having a say.
    current->focusParameters.overridePlacementDistance.setValue (true);
    current->focusParameters.distance.setValue (12.0);
    current->focusParameters.focalRegion.setValue (2.0);
    current->focusParameters.nearTransition.setValue (0.5);
    current->focusParameters.farTransition.setValue (4.0);
    follower->focusParameters.overridePlacementDistance.setValue (true);

    // Not automatic: nothing is taken.
    follower->focusParameters.followCurrentCamera();
    // The follower still holds the 3.5 it took from its placement on joining the attached
    // composition, before the override was set.
    EXPECT_DOUBLE_EQ (follower->focusParameters.distance.getValue(), 3.5);

    follower->focusParameters.automatic.setValue (true);
    follower->focusParameters.followCurrentCamera();
    EXPECT_DOUBLE_EQ (follower->focusParameters.distance.getValue(), 12.0);
    EXPECT_DOUBLE_EQ (follower->focusParameters.focalRegion.getValue(), 2.0);
    EXPECT_DOUBLE_EQ (follower->focusParameters.nearTransition.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (follower->focusParameters.farTransition.getValue(), 4.0);
}

TEST_F (PalvoSDKCameraTest, WithManualClippingTheNextChangeOfNearOrFarClampsTheFocus)
{
    // A camera of a composition, as in a document.
    auto* compo = makeAttached<Compo> ("Compo");
    auto* camera = make<AffineCamera> ("AffineCamera");
    compo->cameras.append (camera, true);
    auto& focus = camera->focusParameters;
    auto& clipping = camera->frustum.get()->clippingDistances;
    focus.overridePlacementDistance.setValue (true);
    // Automatic goes off before the planes are set, since while it is on they are derived from the
    // focus distance.
    clipping.automatic.setValue (false);
    clipping.setBeginEnd (0.1, 100.0);

    // Manual: the focus no longer moves the planes, and may lie outside them for now.
    focus.distance.setValue (150.0);
    EXPECT_DOUBLE_EQ (clipping.getBeginValue(), 0.1);
    EXPECT_DOUBLE_EQ (clipping.getEndValue(), 100.0);
    EXPECT_DOUBLE_EQ (focus.distance.getValue(), 150.0);

    struct Row { double near, far, focus, expected; };
    const Row rows[] = {
        { 0.1, 50.0, 150.0, 50.0 },     // a change of far brings it in
        { 2.0, 50.0, 1.0, 2.0 },        // a change of near too
        { 0.5, 50.0, 20.0, 20.0 },      // inside, it stays
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.near);
        // The focus is set first because the clamp comes with the change of planes, not with the
        // change of focus. Each row also moves at least one plane from where the row before left
        // it: far from 100 to 50, near from 0.1 to 2, then near from 2 to 0.5.
        focus.distance.setValue (row.focus);
        clipping.setBeginEnd (row.near, row.far);
        EXPECT_DOUBLE_EQ (focus.distance.getValue(), row.expected);
    }
}

TEST_F (PalvoSDKCameraTest, ACopyIsNobodysCurrentCameraAndFocusesThroughItsOwnPlacement)
{
    auto* camera = makeAttached();
    // Makes the source look like the current camera of two compositions, a state that belongs to
    // the original and must not travel with the copy.
    camera->numComposReferencingThisAsCurrentCamera.setValue (2);
    auto* copy = makeAttached();
    ASSERT_TRUE (camera->copyTo (*copy));

    EXPECT_EQ (copy->numComposReferencingThisAsCurrentCamera.getValue(), 0);
    EXPECT_EQ (camera->numComposReferencingThisAsCurrentCamera.getValue(), 2);
    EXPECT_EQ (copy->focusParameters.targetPlacement.get(), &copy->placement);

    // Changing the copy's distance to 6 moves the copy's focus and leaves the source at 3.5. Had
    // the copied reference kept pointing at the source's placement, the copy would not have
    // followed.
    dynamic_cast<TargetOrientationDistance3dPlacement&> (*copy->placement.get()).distance.setValue (6.0);
    EXPECT_DOUBLE_EQ (copy->focusParameters.distance.getValue(), 6.0);
    EXPECT_DOUBLE_EQ (camera->focusParameters.distance.getValue(), 3.5);
}

TEST_F (PalvoSDKCameraTest, ACameraIsNamedAfterItsFrustumAndItsFocusHidesWhatItDoesNotUse)
{
    std::unique_ptr<AffineCamera> camera (make<AffineCamera> ("AffineCamera"));
    EXPECT_EQ (camera->getDefaultName(), "Perspective Camera");
    camera->frustum.set (make<OrthographicFrustum> ("OrthographicFrustum"), true);
    EXPECT_EQ (camera->getDefaultName(), "Orthographic Camera");
    camera->frustum.set (nullptr, true);
    EXPECT_EQ (camera->getDefaultName(), "Camera");

    // The name depends on the frustum.
    struct Collect : zek::VariableDependenciesDeclarator
    {
        void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
        std::vector<zek::Object*> declared;
    } collect;
    camera->declareVariableDependencies (collect);
    ASSERT_FALSE (collect.declared.empty());
    EXPECT_EQ (collect.declared.front(), &camera->frustum);

    EXPECT_FALSE (isVisible (camera->focusParameters, camera->focusParameters.automatic));
    EXPECT_FALSE (isVisible (camera->focusParameters, camera->focusParameters.targetPlacement));
    std::unique_ptr<FocusParameters> standalone (make<FocusParameters> ("FocusParameters"));
    EXPECT_TRUE (isVisible (*standalone, standalone->automatic));
}

TEST_F (PalvoSDKCameraTest, AVisitMeetsTheCameraAndItsFrustumUnderThePlacementEvenWhenInactive)
{
    // Stores the matrix on top of the visitor's stack with each element met, which shows under
    // which placement it was visited.
    struct Recorder : PlacementAwareElementVisitor
    {
        void visitCamera (Element& element) override    { visited.push_back ({ &element, getTop() }); }
        void visitElement (Element& element) override   { visited.push_back ({ &element, getTop() }); }
        std::vector<std::pair<Element*, glm::mat4>> visited;
    };

    std::unique_ptr<AffineCamera> camera (make<AffineCamera> ("AffineCamera"));
    const auto placement = camera->placement.get()->getMatrix();

    for (const auto state : { zek::ActivationState::active, zek::ActivationState::inactive })
    {
        SCOPED_TRACE ((int) state);
        camera->activation.setValue (state);
        Recorder recorder;
        camera->traverse (recorder);
        ASSERT_EQ (recorder.visited.size(), 2u);
        EXPECT_EQ (recorder.visited[0].first, camera.get());
        // The camera is visited before its placement is pushed, so it sees the identity; the
        // frustum comes after the push and sees the placement's matrix. At the end the depth is
        // back to the one entry the stack began with.
        EXPECT_EQ (recorder.visited[0].second, glm::mat4 (1.0f));
        EXPECT_EQ (recorder.visited[1].first, camera->frustum.get());
        EXPECT_EQ (recorder.visited[1].second, placement);
        EXPECT_EQ (recorder.getDepth(), 1) << "every push popped";
    }
}

//==============================================================================
/** The helper pack holding the camera's mesh, the test's resources current on the rendering service. */
class PalvoSDKCameraHelperTest : public helpermeshtest::HelperPackTest
{
protected:
    // The resources are a member of this fixture, so they are set with false to keep ownership
    // here. The destructor takes them off the rendering service before the member is destroyed.
    PalvoSDKCameraHelperTest()      { rendering.standardResources.set (&resources, false); }
    ~PalvoSDKCameraHelperTest() override { rendering.standardResources.release(); }

    /** Records the colour and the model matrix of each uniform-colour draw, refusing it. */
    struct Spy : public DummyGraphicsRenderer
    {
        Spy (GraphicsStandardResources& r) : resources (r) {}

        GraphicsStandardResources* getStandardResources() override      { return &resources; }
        // Stores the product with the matrix below it, so the top is the full model matrix and
        // popping needs no inverse.
        void pushModelMatrix (const glm::mat4& matrix) override         { models.push_back (models.back() * matrix); }
        void popModelMatrix() override                                  { models.pop_back(); }
        glm::mat4 getModelMatrix() const override                       { return models.back(); }

        // The draw is noted before it is refused, so colour and placement can be checked without
        // drawing anything. Draws with another shader are refused without being noted.
        bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
        {
            if (auto* uniform = dynamic_cast<UniformColorizer*> (shader))
                draws.push_back ({ { (float) uniform->color.red.getValue(), (float) uniform->color.green.getValue(),
                                     (float) uniform->color.blue.getValue(), (float) uniform->color.alpha.getValue() },
                                   getModelMatrix() });
            return false;
        }

        GraphicsStandardResources& resources;
        // Starts with an identity so that there is a matrix to multiply the first push with. A
        // size of 1 after rendering means the pushes were matched by pops.
        std::vector<glm::mat4> models { glm::mat4 (1.0f) };
        std::vector<std::pair<glm::vec4, glm::mat4>> draws;
    };

    GraphicsStandardResources resources;
};

TEST_F (PalvoSDKCameraHelperTest, TheMeshIsWhiteUnlessACompositionRendersThroughItAndACopyIsWhiteAgain)
{
    writeHelper ("AffineCamera", "3");
    std::unique_ptr<AffineCamera> camera (layertest::makeLayerTestObject<AffineCamera> ("AffineCamera"));
    ASSERT_NE (camera, nullptr);
    const auto placement = camera->placement.get()->getMatrix();

    struct Row { int count; glm::vec4 colour; };
    // The tint depends on the count being above zero and not on its size: 1 and 3 give the same
    // colour.
    const Row rows[] = { { 0, glm::vec4 (1.0f) }, { 1, { 1.0f, 0.5f, 0.5f, 1.0f } }, { 3, { 1.0f, 0.5f, 0.5f, 1.0f } } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.count);
        camera->numComposReferencingThisAsCurrentCamera.setValue (row.count);
        Spy renderer (resources);
        camera->renderBuiltinHelpers (renderer, false);
        ASSERT_EQ (renderer.draws.size(), 1u) << lines.joinIntoString ("\n");
        EXPECT_EQ (renderer.draws[0].first, row.colour);
        EXPECT_EQ (renderer.draws[0].second, placement);
        // The model matrix must be popped even though the draw was refused.
        EXPECT_EQ (renderer.models.size(), 1u);
    }

    // The loop leaves the source with a count of 3, so it is tinted when copied. A white copy
    // shows that the count did not come along.
    std::unique_ptr<AffineCamera> copy (layertest::makeLayerTestObject<AffineCamera> ("AffineCamera"));
    camera->copyTo (*copy);
    Spy renderer (resources);
    copy->renderBuiltinHelpers (renderer, false);
    ASSERT_EQ (renderer.draws.size(), 1u);
    EXPECT_EQ (renderer.draws[0].first, glm::vec4 (1.0f));
}

TEST_F (PalvoSDKCameraHelperTest, ItIsPickedThroughItsMeshPlacedByThePlacement)
{
    // The test mesh: vertices at x = 0, 1 and 2 (and one more at the origin).
    writeHelper ("AffineCamera", "3");
    std::unique_ptr<AffineCamera> camera (layertest::makeLayerTestObject<AffineCamera> ("AffineCamera"));
    auto* placement = layertest::makeLayerTestObject<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement");
    // The placement moves without turning, so the mesh keeps its span of 0 to 2 in x while its
    // origin goes to y = 1 and z = -2, which gives the minimum corner (0, 1, -2) of the box.
    placement->position.setComponents (0.0, 1.0, -2.0);
    camera->placement.set (placement, true);

    glm::mat4 matrix (1.0f);
    EXPECT_NE (camera->getGeometry (matrix), nullptr);
    EXPECT_EQ (matrix, placement->getMatrix());

    const auto box = camera->getBoundingBox();
    EXPECT_NEAR (box.minimum.x, 0.0f, 1.0e-5f);
    EXPECT_NEAR (box.maximum.x, 2.0f, 1.0e-5f);
    EXPECT_NEAR (box.minimum.y, 1.0f, 1.0e-5f);
    EXPECT_NEAR (box.minimum.z, -2.0f, 1.0e-5f);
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
    // The text is a quoted value, as a scope is stored by name. It names another value than the
    // one a newly created scope holds, so the import has to be what set it. Problems met on the
    // way are gathered in reported and shown if the import fails.
    auto state = zek::State::readFromText (context, "\"compo\"", "CameraTests");
    zek::ObjectImporter importer (context, state, false);
    LightVisibilityScope loaded;
    EXPECT_TRUE (importer.importObject (loaded)) << reported;
    EXPECT_EQ (loaded.getValue(), LightVisibilityScope::compo);
}

} // namespace
} // namespace palvo
