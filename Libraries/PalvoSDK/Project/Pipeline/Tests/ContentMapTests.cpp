// A content map without a graphics context: the camera data its frames carry (oversize, the view of
// a tracked camera), its areas brought up to date parents first, the opacity and owner rules of its
// output, its status and the quality offered to its content.

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/SuccessStatus.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** Stands for the tracker-linked placement of the tracking plug-in: a placement with a `tracker`. */
class ContentMapTestTrackerPlacement : public PositionOrientation3dPlacement
{
public:
    ContentMapTestTrackerPlacement()        { tracker.setParent (this); }
    zek::WeakPointer<Tracker> tracker;
};

// Describes the placement above as derived from PositionOrientation3dPlacement with `tracker` as
// its one added variable. The tracked-camera test registers it under the plug-in's own class name
// and creates the placement through that name.
class ContentMapTestTrackerPlacementClass : public zek::CppClassOf<ContentMapTestTrackerPlacement, ContentMapTestTrackerPlacementClass>
{
public:
    ContentMapTestTrackerPlacementClass()
        : CppClassOf ({ "PositionOrientation3dPlacement", false, {},
                        { ZEK_VARIABLE (ContentMapTestTrackerPlacement, tracker, "WeakPointer(Tracker)", false) } }) {}
};

/** Whether a and b agree entry by entry within tolerance. */
bool contentMapMatricesNear (const glm::mat4& a, const glm::mat4& b, float tolerance = 1e-5f)
{
    // glm indexes a matrix by column first, so `a[c][r]` is row r of column c. A difference of
    // exactly the tolerance still counts as near.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs (a[c][r] - b[c][r]) > tolerance)
                return false;

    return true;
}

/** Texture coordinates to normalised device coordinates. */
const glm::mat4 contentMapTextureToDevice { { 2, 0, 0, 0 }, { 0, -2, 0, 0 }, { 0, 0, 1, 0 }, { -1, 1, 0, 1 } };

// Gives each test a new map, a camera and a frame numbered 42. The camera is not yet the map's: a
// test that wants one sets `currentCamera` itself, and the test without a camera relies on that.
class PalvoSDKContentMapTest : public test::SdkObjectModelTest
{
protected:
    // Creates an object through its registered class, as loading a project would, and hands the
    // ownership to the caller. An unknown class name gives null, so callers assert before they use
    // the result.
    template <class T>
    static std::unique_ptr<T> makeOwned (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
    }

    // Parses the text into a state and imports that into an object that already exists. Whatever
    // the context reports on the way is collected in `reported`, which the assertions print when
    // the import fails.
    static bool loadText (zek::Object& object, const juce::String& text, juce::String& reported)
    {
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "ContentMapTests");
        zek::ObjectImporter importer (context, state, false);
        return importer.importObject (object);
    }

    /** A camera turned and moved off the origin, so that its projection and view are no identities. */
    void SetUp() override
    {
        map = makeOwned<ContentMap> ("ContentMap");
        camera = makeOwned<AffineCamera> ("AffineCamera");
        ASSERT_NE (map, nullptr);
        ASSERT_NE (camera, nullptr);
        juce::String reported;
        // The id 3 is what the metadata test expects to read back. Position and orientation are
        // both set, so a view or projection that was left at identity cannot pass for the
        // camera's.
        ASSERT_TRUE (loadText (*camera, "{cameraId = 3, placement = => 'PositionOrientation3dPlacement "
                                        "{position = {x = 1.0, y = 2.0, z = 5.0}, orientation = {x = 0.2, y = 0.3}}}",
                               reported)) << reported;
        frame.number.setValue (42);
    }

    // `value` is a fraction, not a percentage: 0.5 widens by half and gives the factor 1.5. The
    // value object is cast by reference, so a value that is no Real throws here instead of going
    // on as a null pointer.
    void setOversize (bool enabled, double value)
    {
        map->additionalOversize.enabled.setValue (enabled);
        dynamic_cast<zek::Real&> (*map->additionalOversize.getValue()).setValue (value);
    }

    // Members are destroyed in reverse order, so the camera goes before the map whose
    // `currentCamera` may still refer to it. The map has to cope with a camera that has gone.
    std::unique_ptr<ContentMap> map;
    std::unique_ptr<AffineCamera> camera;
    FrameInformation frame;
};

//==============================================================================
TEST_F (PalvoSDKContentMapTest, TheFrameMetadataCarriesTheCameraProjectionWidenedByTheOversize)
{
    // The camera is set once for all cases below; what changes between them is the oversize.
    map->currentCamera.set (camera.get(), true);
    const auto projection = camera->getProjectionMatrix();
    // The projection yields texture coordinates from 0 to 1 with y running down. The extra matrix
    // makes x into 2x - 1 and y into 1 - 2y, so (0.5, 0.5) becomes (0, 0). With the centre at the
    // origin, widening the picture is a plain division of the scales, without a shift.
    const auto device = contentMapTextureToDevice * projection;
    // An identity projection would hide a missing write, so the camera is checked first to have a
    // projection of its own.
    ASSERT_FALSE (contentMapMatricesNear (projection, glm::mat4 (1.0f)));

    // `factor` is 1 + oversize when enabled and 1 when not: 0.5 gives 1.5, -1.0 gives 0 and -3.0
    // gives -2. The case with 2.0 comes right before the one with 0, so a widened matrix left over
    // from the pass before would be noticed.
    struct Case { bool enabled; double oversize; float factor; };
    // -100 % and below (code may set them) would shrink the picture to nothing or mirror it: kept.
    const Case cases[] = { { false, 0.5, 1.0f }, { true, 0.0, 1.0f }, { true, 0.5, 1.5f }, { true, 1.0, 2.0f },
                           { true, -1.0, 0.0f }, { true, -3.0, -2.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.oversize) + (c.enabled ? " on" : " off"));
        setOversize (c.enabled, c.oversize);
        // The factor itself is reported unclamped, 0 and -2 included. It is the projection written
        // below that leaves such factors out.
        EXPECT_DOUBLE_EQ (map->getOversizeFactor(), c.factor);
        map->updateFrameMetadata (&frame);

        const auto& metadata = map->rasterizer.metadata;
        const auto written = metadata.projectionMatrix.getMatrix();

        if (c.factor == 1.0f || c.factor <= 0.0f)
        {
            // Compared without a tolerance: where nothing is widened, the matrix has to be passed
            // on as it is, not divided and multiplied back with rounding.
            EXPECT_EQ (written, projection) << "exactly the camera's";
        }
        else
        {
            // In device coordinates the x and y scales shrink by the factor, the rest stays.
            auto expected = device;
            // With a factor of 1.5 a scale s becomes s / 1.5, so the same picture takes in 1.5
            // times the width and height around an unmoved centre.
            expected[0][0] /= c.factor;
            expected[1][1] /= c.factor;
            EXPECT_TRUE (contentMapMatricesNear (contentMapTextureToDevice * written, expected));
        }

        // Oversize widens the projection alone; the view matrix stays the camera's in all six
        // cases.
        EXPECT_TRUE (contentMapMatricesNear (metadata.viewMatrix.getMatrix(), camera->getViewMatrix()));
        EXPECT_EQ (metadata.frameNumber.getValue(), 42);
        EXPECT_EQ (metadata.cameraId.getValue(), 3);
    }
}

TEST_F (PalvoSDKContentMapTest, WithoutACameraTheMetadataStayAsTheyWere)
{
    // A translation that neither the camera nor a reset to identity would produce, so any write to
    // the matrices shows up in the comparison.
    const auto earlier = glm::translate (glm::mat4 (1.0f), glm::vec3 (4.0f, 5.0f, 6.0f));
    auto& metadata = map->rasterizer.metadata;
    metadata.projectionMatrix.setMatrix (earlier);
    metadata.viewMatrix.setMatrix (earlier);
    // Differs from the fixture's frame number 42, so a frame number written without a camera would
    // be seen.
    metadata.frameNumber.setValue (7);

    map->updateFrameMetadata (&frame);
    EXPECT_EQ (metadata.projectionMatrix.getMatrix(), earlier);
    EXPECT_EQ (metadata.viewMatrix.getMatrix(), earlier);
    EXPECT_EQ (metadata.frameNumber.getValue(), 7);

    // A camera that has gone leaves them as well.
    map->currentCamera.set (camera.get(), true);
    // The map keeps its pointer while the camera is destroyed. The next update must find the
    // pointer empty and skip the write, not read the dead camera.
    camera.reset();
    map->updateFrameMetadata (&frame);
    EXPECT_EQ (metadata.viewMatrix.getMatrix(), earlier);
}

TEST_F (PalvoSDKContentMapTest, ATrackedCamerasViewComesFromItsTrackerWhileTheDelayIsDiscarded)
{
    // The test class is registered as long as this local lives. The placement made from it is
    // therefore taken off the camera at the end of the test, because the camera belongs to the
    // fixture and outlives this scope.
    const enginetest::ScopedTestClasses classes { "ContentMapTests",
        { zek::registerClass<ContentMapTestTrackerPlacementClass> (pluginClassNames::linkToTracker3dPlacement) } };

    auto system = makeOwned<TrackingSystem> ("TrackingSystem");
    ASSERT_NE (system, nullptr);
    auto* tracker = dynamic_cast<Tracker*> (zek::findClass ("Tracker")->createObject());
    ASSERT_NE (tracker, nullptr);
    system->trackers.append (tracker, true);
    juce::String reported;
    ASSERT_TRUE (loadText (*tracker, "{placement = => 'PositionOrientation3dPlacement {position = {x = 0.0, y = 1.0, z = 0.0}}, "
                                     "correctionPosition = {x = 0.5}, correctionOrientation = {y = 0.4}}",
                           reported)) << reported;
    const auto systemWorld = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, -3.0f));
    system->worldMatrix.setMatrix (systemWorld);

    auto* placement = dynamic_cast<ContentMapTestTrackerPlacement*> (zek::findClass (pluginClassNames::linkToTracker3dPlacement)->createObject());
    ASSERT_NE (placement, nullptr);
    camera->placement.set (placement, true);
    // Read after the placement was exchanged, since the camera's view follows its placement. Taken
    // earlier, it would be the view of the placement from SetUp.
    const auto ownView = camera->getViewMatrix();
    map->currentCamera.set (camera.get(), true);

    glm::mat4 projection, view;

    // Linked to no tracker: the camera's own view.
    map->computeCameraMatrices (*camera, projection, view);
    EXPECT_TRUE (contentMapMatricesNear (view, ownView));

    placement->tracker.set (tracker, true);
    map->computeCameraMatrices (*camera, projection, view);
    // The rightmost matrix acts first: correction orientation, correction position, the tracker's
    // placement, then the tracking system's world. The origin so moves by 0.5 in x, 1 in y and -3
    // in z. The view is the inverse, as it leads from the world to the camera.
    const auto trackerWorld = systemWorld * tracker->getPlacementMatrix()
                               * glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.0f, 0.0f))
                               * tracker->correctionOrientation.toMatrix();
    EXPECT_TRUE (contentMapMatricesNear (view, glm::inverse (trackerWorld)));
    // Shows that the two views differ at all; otherwise the comparison above could pass with the
    // tracker ignored.
    EXPECT_FALSE (contentMapMatricesNear (view, ownView));

    // The tracker moving changes the picture but no variable of the map or its camera: still counted.
    const auto still = map->computeChangeCount();
    // Asking twice without a change must give the same count. If asking alone raised it, the
    // inequality after the move would prove nothing.
    EXPECT_EQ (map->computeChangeCount(), still);
    system->worldMatrix.setMatrix (glm::translate (systemWorld, glm::vec3 (1.0f, 0.0f, 0.0f)));
    EXPECT_NE (map->computeChangeCount(), still) << "the tracked view moved: the map must render again";
    system->worldMatrix.setMatrix (systemWorld);

    // Keeping the delay: the camera's view again.
    map->discardCameraDataDelay.setValue (false);
    // The placement is still linked to the tracker here, so the switch alone decides which view is
    // used.
    map->computeCameraMatrices (*camera, projection, view);
    EXPECT_TRUE (contentMapMatricesNear (view, ownView));
    camera->placement.set (nullptr, true);
}

//==============================================================================
TEST_F (PalvoSDKContentMapTest, OnePreUpdateBringsThreeNestedAreasUpToDateParentFirst)
{
    const juce::String half = "placement = => 'Parametric2dPlacement {position = {x = 0.25, y = 0.25}, "
                              "scale = => 'SizePlacement2dScale {size = {width = 0.5, height = 0.5}}}";
    juce::String reported;
    ASSERT_TRUE (loadText (*map, "{rasterizer = {resolution = {preset = \"custom\", width = 1920, height = 1080}}, "
                                 "rootArea = {areas = {=> 'ContentArea {" + half + ", areas = {=> 'ContentArea {" + half
                                   + ", areas = {=> 'ContentArea {" + half + "}}}}}}}}",
                           reported)) << reported;

    auto* first = map->rootArea.areas.getTypedElement (0);
    ASSERT_NE (first, nullptr);
    auto* second = first->areas.getTypedElement (0);
    ASSERT_NE (second, nullptr);
    auto* third = second->areas.getTypedElement (0);
    ASSERT_NE (third, nullptr);

    // The deepest area's unit square, carried through every placement from the innermost out.
    auto throughPlacements = [&] (glm::vec2 point)
    {
        // The placement matrices are 4 x 4, so a point of the area's plane enters with z = 0 and w
        // = 1 and is divided by w at the end.
        glm::vec4 p (point, 0.0f, 1.0f);

        // Innermost first: each matrix takes a point from its area into the parent's area, so the
        // root's has to be applied last.
        for (auto* area : { third, second, first, &map->rootArea })
            p = area->placement->getMatrix() * p;

        return glm::vec2 (p) / p.w;
    };
    auto deepest = [&] (glm::vec2 point)
    {
        // Reads the transform the pre-update stored, a 3 x 3 matrix in which z plays the part of
        // w. `throughPlacements` computes the same point afresh from the placements, so a stale
        // stored transform makes the two disagree.
        const auto p = third->placementTransform.matrix.getMatrix() * glm::vec3 (point, 1.0f);
        return glm::vec2 (p) / p.z;
    };

    // Called once on purpose. An area updated before its parent would build on the parent's old
    // transform, and the third level would need further calls to catch up.
    map->preUpdate (frame);

    for (auto corner : { glm::vec2 (0, 0), glm::vec2 (1, 0), glm::vec2 (0, 1), glm::vec2 (1, 1) })
        EXPECT_LT (glm::distance (deepest (corner), throughPlacements (corner)), 1e-5f);

    EXPECT_EQ (map->rootArea.resolution.sourceResolutionName.get(), "Content Map Resolution");
    EXPECT_EQ (map->rootArea.resolution.width.getValue(), 1920);
    EXPECT_EQ (third->resolution.sourceResolutionName.get(), "Extracted Resolution");
    // Three halvings, one per nested area: 1920 / 8 = 240 and 1080 / 8 = 135.
    EXPECT_EQ (third->resolution.width.getValue(), 240);
    EXPECT_EQ (third->resolution.height.getValue(), 135);

    // A move of the root reaches the deepest area in the same pre-update.
    ASSERT_TRUE (loadText (map->rootArea, "{placement = => 'Parametric2dPlacement {position = {x = 0.1, y = 0.2}, "
                                          "scale = => 'SizePlacement2dScale {size = {width = 0.5, height = 0.5}}}}",
                           reported)) << reported;
    // The new root placement is loaded but not yet worked in, so this is still the corner's old
    // position.
    const auto before = deepest ({ 1.0f, 1.0f });
    map->preUpdate (frame);
    EXPECT_GT (glm::distance (deepest ({ 1.0f, 1.0f }), before), 1e-3f);

    for (auto corner : { glm::vec2 (0, 0), glm::vec2 (1, 1) })
        EXPECT_LT (glm::distance (deepest (corner), throughPlacements (corner)), 1e-5f);
}

//==============================================================================
TEST_F (PalvoSDKContentMapTest, TheOutputIsFadedToTheClampedOpacityAndNeedsTheMap)
{
    UniformTexture picture;

    // Values outside 0 to 1 are clamped where the output is made: 1.7 becomes 1, -0.5 becomes 0,
    // and 0.25 passes unchanged.
    for (auto [opacity, expected] : { std::pair { 1.7, 1.0 }, { -0.5, 0.0 }, { 0.25, 0.25 } })
    {
        SCOPED_TRACE (opacity);
        map->opacity.setValue (opacity);
        map->rasterizer.postProcessOutput (&picture, nullptr);
        EXPECT_DOUBLE_EQ (map->rasterizer.getOpacityTexture().opacity.getValue(), expected);
        EXPECT_EQ (map->rasterizer.getOpacityTexture().texture.get(), &picture) << "no modifier: the picture itself";
    }

    // A rasterizer of no map renders nothing and gives nothing.
    ContentMapVideoRasterizer alone;
    // This rasterizer has no parent map, so there is no opacity to take, and the result is null
    // although a picture was handed in.
    EXPECT_EQ (alone.postProcessOutput (&picture, nullptr), nullptr);
}

TEST_F (PalvoSDKContentMapTest, AFailingRasterizerFailsTheMapWithItsKindAndMessage)
{
    zek::SuccessStatus status;
    EXPECT_TRUE (map->checkStatus (status));

    // A warning fails the check just as an error does. The caller tells them apart by the kind
    // carried over into its own status.
    map->rasterizer.status.setWarning ("Gamma lost");
    EXPECT_FALSE (map->checkStatus (status));
    EXPECT_TRUE (status.isWarning());
    EXPECT_EQ (status.getMessage(), "Gamma lost");

    map->rasterizer.status.setError ("Empty resolution");
    // The same status object is used again, so the error has to replace the earlier warning and
    // its message.
    EXPECT_FALSE (map->checkStatus (status));
    EXPECT_TRUE (status.isError());
    EXPECT_EQ (status.getMessage(), "Empty resolution");
}

TEST_F (PalvoSDKContentMapTest, TheRasterizerOffersItsContentThePipelinesProcessorQuality)
{
    EXPECT_EQ (map->rasterizer.getRenderingParameters(), nullptr) << "no pipeline";

    auto pipeline = makeOwned<Pipeline> ("Pipeline");
    ASSERT_NE (pipeline, nullptr);
    // The pipeline's list takes over the map, so the fixture gives up its ownership to avoid a
    // second delete. `map` is null from here on; `held` stays valid as long as the pipeline lives.
    auto* held = map.release();
    pipeline->contentMaps.append (held, true);
    // Compares addresses: the content gets the pipeline's own parameter object, so later edits to
    // it are seen without passing them on.
    EXPECT_EQ (held->rasterizer.getRenderingParameters(), &pipeline->parameters.defaultProcessorQuality);
}

} // namespace
} // namespace palvo
