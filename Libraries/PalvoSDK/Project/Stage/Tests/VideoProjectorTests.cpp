// Video projectors: the optics' couplings of throw ratio, angles, focal distance and clipping, the
// automatic focal distance, older documents, the projector as its compo's camera and canvas, its
// view, mirror and light, its drawing in the stage view and its hit test.

#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/StandardLightShader.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "PalvoSDK/Project/Stage/Tests/TestVideoProjectorLight.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace palvo::stagetest
{
namespace
{

// Double precision, because most angle checks below compare to 1e-7 or 1e-9, which a float pi
// could not meet.
constexpr double projectorTestPi = 3.14159265358979323846;

// Takes degrees and gives radians, the unit in which the optics' angles are set and read here:
// degrees (170.0) is about 2.967.
double degrees (double d)      { return d * projectorTestPi / 180.0; }

// Fixture that builds a pipeline with a projector in its stage and hands it over on request. A
// test first calls makeProjector, then adds surfaces or edits the placement, and calls
// installPipeline only where it needs frames, uids or world matrices.
class PalvoSDKVideoProjectorTest : public StageTest
{
protected:
    /** A projector in the stage of a new pipeline (not installed), its compo at width × height. */
    VideoProjector* makeProjector (int width = 1920, int height = 1080)
    {
        // Both members name the same object: ownedPipeline deletes it as long as it is not
        // installed, and pipeline stays usable after the ownership has moved on. A second call
        // destroys a pipeline that was never installed, so projectors from an earlier call must
        // not be used after it.
        pipeline = makePipeline();
        ownedPipeline.reset (pipeline);
        auto* projector = makeElement<VideoProjector> ("VideoProjector", "Projector");
        projector->processor.rasterizer.resolution.setSize (width, height);
        pipeline->stage.elements.append (projector, true);
        return projector;
    }

    /** A surface of a 10 × 10 m plane facing +z at position (the plane is turned up from xz). */
    Surface* addSurface (const juce::String& name, glm::vec3 position)
    {
        // Needs makeProjector to have run, since the surface goes into the stage of its pipeline.
        auto* surface = makeElement<Surface> ("Surface", name);
        auto* plane = make<PlaneGeometryGenerator> ("PlaneGeometryGenerator");
        EXPECT_NE (plane, nullptr);
        plane->size.setSize (10.0, 10.0);
        surface->geometry.set (plane, true);
        place (*surface, position, { (float) (projectorTestPi / 2.0), 0.0f, 0.0f });
        pipeline->stage.elements.append (surface, true);
        return surface;
    }

    /** Loads State text into object. */
    bool load (zek::Object& object, const juce::String& text)
    {
        // The messages of reading and importing collect in loadReport, which the assertions print.
        // Nothing here empties it, so a test that loads twice clears it in between if it wants the
        // second report alone.
        zek::ToStringExecutionContext context (loadReport);
        auto state = zek::State::readFromText (context, text, "VideoProjectorTests");
        zek::ObjectImporter importer (context, state, false);
        // Text that cannot be read gives a null state, and the import is then not attempted: the
        // object keeps its values and the result is false.
        return state != nullptr && importer.importObject (object);
    }

    /** Installs the pipeline, which the data space then owns. */
    void installPipeline()                  { install (ownedPipeline.release()); }

    // Not an owner. It is null until makeProjector has run and keeps pointing at the pipeline
    // after installPipeline has emptied ownedPipeline.
    Pipeline* pipeline = nullptr;
    std::unique_ptr<Pipeline> ownedPipeline;
    juce::String loadReport;
};

//==============================================================================
TEST_F (PalvoSDKVideoProjectorTest, TheCanvasOfTheCompoGivesTheOpticsTheirAspectRatio)
{
    // Both sides divide by 120, which is how 1920 x 1080 is expected as 16:9 and not as the raw
    // size.
    auto* projector = makeProjector (1920, 1080);
    auto& optics = projector->optics;
    EXPECT_EQ (projector->getCanvasOfChild (optics), &projector->processor);
    // The luminance reaches the same compo through the second canvas, while the optics use the
    // first.
    EXPECT_EQ (projector->getSecondCanvasOfChild (projector->luminance), &projector->processor);

    optics.updateAspectRatioFromCanvas();
    auto* custom = optics.customAspectRatio.getTypedValue();
    ASSERT_NE (custom, nullptr);
    EXPECT_EQ (custom->p.getValue(), 16);
    EXPECT_EQ (custom->q.getValue(), 9);
    // With the throw ratio of 2 the optics start with, this is 2 atan (0.140625), about 0.2794 rad
    // or 16 degrees.
    EXPECT_NEAR (optics.getAspectRatio(), 16.0 / 9.0, 1e-9);
    // The vertical angle follows the throw ratio at that ratio: 2 atan (0.5 / a / T).
    EXPECT_NEAR (optics.vertical.getValue(), 2.0 * std::atan (0.5 / (16.0 / 9.0) / 2.0), 1e-9);

    // A 4:3 compo: 4:3 and a taller image.
    projector->processor.rasterizer.resolution.setSize (1024, 768);
    // The test takes up the new resolution with this call. It goes on reading through the custom
    // pointer fetched earlier, so the ratio object has to be changed in place and not replaced.
    optics.updateAspectRatioFromCanvas();
    EXPECT_EQ (custom->p.getValue(), 4);
    EXPECT_EQ (custom->q.getValue(), 3);
    // 0.5 / (4/3) / 2 is 0.1875, which gives about 0.3707 rad: taller than at 16:9 with the same
    // throw ratio.
    EXPECT_NEAR (optics.vertical.getValue(), 2.0 * std::atan (0.5 / (4.0 / 3.0) / 2.0), 1e-9);
}

// Each case edits one of the three coupled values on a fresh projector and then compares all
// three, so a coupling that runs in one direction only, or that feeds back into the edited value,
// shows up.
TEST_F (PalvoSDKVideoProjectorTest, ThrowRatioAndAnglesFollowEachOtherAtTheAspectRatio)
{
    const auto a = 16.0 / 9.0;

    // One edit and the state expected after it, with both angles in radians.
    struct Case
    {
        const char* what;
        std::function<void (VideoProjectorFrustum&)> edit;
        double throwRatio, horizontal, vertical;
    };

    // Half of the widest angle, 170 degrees. The throw ratio is distance over image width, so T =
    // 1 / (2 tan (h / 2)), and at this limit it is about 0.044.
    const auto tanHalf85 = std::tan (degrees (85.0));
    const auto verticalFirst = degrees (20.0);
    // The same relation solved from the vertical angle, with the image height being width / a. For
    // 20 degrees, 1 / (2 * 1.7778 * 0.1763) is about 1.595, which in turn gives a horizontal angle
    // of about 0.6075 rad or 34.8 degrees.
    const auto tFromVertical = 1.0 / (2.0 * a * std::tan (verticalFirst / 2.0));

    // The first case passes through 3 because the optics already start at 2, so that setting 2 is
    // a real change. The last two set 1 first to give the angles known values, about 53.1 degrees
    // across, which the unusable ratio that follows must leave alone while it is itself stored as
    // given.
    const Case cases[] =
    {
        { "throw ratio 2", [] (VideoProjectorFrustum& f) { f.throwRatio.setValue (3.0); f.throwRatio.setValue (2.0); },
          2.0, 0.489957326254, 0.279417746523 },
        { "horizontal 175 deg is kept at 170", [] (VideoProjectorFrustum& f) { f.horizontal.setValue (degrees (175.0)); },
          1.0 / (2.0 * tanHalf85), degrees (170.0), 2.0 * std::atan ((0.5 / a) * 2.0 * tanHalf85) },
        { "horizontal below 1 deg is kept at 1", [] (VideoProjectorFrustum& f) { f.horizontal.setValue (degrees (0.2)); },
          1.0 / (2.0 * std::tan (degrees (0.5))), degrees (1.0), 2.0 * std::atan ((0.5 / a) * 2.0 * std::tan (degrees (0.5))) },
        { "vertical first", [=] (VideoProjectorFrustum& f) { f.vertical.setValue (verticalFirst); },
          tFromVertical, 2.0 * std::atan (0.5 / tFromVertical), verticalFirst },
        { "throw ratio 0 keeps the angles", [] (VideoProjectorFrustum& f) { f.throwRatio.setValue (1.0); f.throwRatio.setValue (0.0); },
          0.0, 2.0 * std::atan (0.5), 2.0 * std::atan (0.5 / a) },
        { "a negative throw ratio keeps the angles", [] (VideoProjectorFrustum& f) { f.throwRatio.setValue (1.0); f.throwRatio.setValueFromDouble (-3.0); },
          -3.0, 2.0 * std::atan (0.5), 2.0 * std::atan (0.5 / a) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* projector = makeProjector (1920, 1080);
        auto& optics = projector->optics;
        optics.updateAspectRatioFromCanvas();
        // The expected numbers hold at 16:9 only, so there is no point in going on with another
        // ratio.
        ASSERT_NEAR (optics.getAspectRatio(), a, 1e-9);

        c.edit (optics);
        EXPECT_NEAR (optics.throwRatio.getValue(), c.throwRatio, 1e-9);
        EXPECT_NEAR (optics.horizontal.getValue(), c.horizontal, 1e-7);
        EXPECT_NEAR (optics.vertical.getValue(), c.vertical, 1e-7);
        // This matters most for the throw ratio of 0, where dividing by it would put an infinite
        // entry in the matrix.
        EXPECT_TRUE (std::isfinite (optics.getProjectionMatrix()[0][0]));
        // The pipeline goes before the next turn builds its own. The projector and optics of this
        // turn must not be touched after this.
        ownedPipeline.reset();
    }
}

TEST_F (PalvoSDKVideoProjectorTest, LoadingACouplesNothingAndTheFocalDistanceSetsAutomaticClipping)
{
    auto* projector = makeProjector();
    auto& optics = projector->optics;

    // A stored document keeps what it says, even where the couplings would have disagreed.
    ASSERT_TRUE (load (optics, "{throwRatio = 3.5, horizontal = 0.3, vertical = 0.2}")) << loadReport;
    // The coupling would have turned 3.5 into a horizontal angle of 2 atan (1/7), about 0.284, so
    // reading back 0.3 shows that loading did not run it.
    EXPECT_DOUBLE_EQ (optics.throwRatio.getValue(), 3.5);
    EXPECT_DOUBLE_EQ (optics.horizontal.getValue(), 0.3);
    EXPECT_DOUBLE_EQ (optics.vertical.getValue(), 0.2);

    // Automatic clipping: from a hundredth of the focal distance to ten times it.
    ASSERT_TRUE (optics.clippingDistances.automatic.getValue());
    // Going through 10 first makes the step to 4 a change whatever distance the optics start with.
    optics.focalDistance.setValue (10.0);
    optics.focalDistance.setValue (4.0);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getBeginValue(), 0.04);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getEndValue(), 40.0);
    optics.focalDistance.setValue (10.0);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getBeginValue(), 0.1);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getEndValue(), 100.0);

    // Turning automatic back on brings the clipping back to the focal distance; off, it stays.
    optics.clippingDistances.automatic.setValue (false);
    optics.clippingDistances.setBeginEnd (1.0, 2.0);
    // Sent while automatic is off: the clipping must ignore it, but the value 5 is what the switch
    // below has to pick up.
    optics.focalDistance.setValue (5.0);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getEndValue(), 2.0);
    // The switch alone has to recompute, as no new focal distance follows it: 5 gives 0.05 to 50.
    optics.clippingDistances.automatic.setValue (true);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getBeginValue(), 0.05);
    EXPECT_DOUBLE_EQ (optics.clippingDistances.getEndValue(), 50.0);

    // The older focal distance of the projector itself lands in the optics; "window" and the
    // luminance's "gamma" are dropped.
    ASSERT_TRUE (load (*projector, "{focalDistance = 7.5, optics = {window = 3}, luminance = {gamma = 2.2, intensity = 900}}")) << loadReport;
    EXPECT_DOUBLE_EQ (optics.focalDistance.getValue(), 7.5);
    EXPECT_DOUBLE_EQ (projector->luminance.intensity.getValue(), 900.0);
    // The value was moved while importing: the projector has no variable of that name left that
    // could disagree with the optics.
    EXPECT_EQ (projector->findVariable ("focalDistance"), nullptr);
    EXPECT_FALSE (loadReport.containsIgnoreCase ("error")) << loadReport;

    // The clipping counts as part of the projection like the angles do, while the switch for the
    // automatic distance does not change the picture by itself.
    EXPECT_TRUE (optics.isProjectionVariable (optics.horizontal));
    EXPECT_TRUE (optics.isProjectionVariable (optics.clippingDistances));
    EXPECT_FALSE (optics.isProjectionVariable (optics.autoFocalDistance));
}

// The projector starts at the origin looking down -z, with planes at z = 2, -6 and -9. The test
// moves and turns it and follows which plane becomes the nearest one along the beam.
TEST_F (PalvoSDKVideoProjectorTest, TheAutomaticFocalDistanceIsTheNearestSurfaceAheadOfTheLens)
{
    auto* projector = makeProjector();
    addSurface ("Behind", { 0.0f, 0.0f, 2.0f });
    addSurface ("Ahead", { 0.0f, 0.0f, -6.0f });
    auto* far = addSurface ("Far", { 0.0f, 0.0f, -9.0f });
    installPipeline();
    auto& optics = projector->optics;

    {
        // Without a graphics context the surfaces answer the geometry every other thread gets.
        const zek::Service::ScopedCurrent elsewhere (nullptr);
        optics.updateAutoFocalDistance();
    }

    EXPECT_NEAR (optics.focalDistance.getValue(), 6.0, 1e-4) << "the surface behind is nearer but out of sight";
    // Ten times the distance, so the tolerance is ten times wider too. The automatic distance
    // drives the clipping just as an edit by hand does.
    EXPECT_NEAR (optics.clippingDistances.getEndValue(), 60.0, 1e-3);

    // Moved 1 m back, the nearest is 7 m away; turned round, nothing is ahead any more but the one
    // that was behind.
    place (*projector, { 0.0f, 0.0f, 1.0f });
    // Placing an element changes its placement only. The world matrices have to be brought up to
    // date before the distance is measured, or it would be taken from the old position.
    pipeline->stage.updateWorldMatrices();
    {
        const zek::Service::ScopedCurrent elsewhere (nullptr);
        optics.updateAutoFocalDistance();
        EXPECT_NEAR (optics.focalDistance.getValue(), 7.0, 1e-4);

        // Half a turn about y makes the lens look along +z, where the plane at z = 2 is the only
        // one ahead, 2 m away.
        place (*projector, { 0.0f, 0.0f, 0.0f }, { 0.0f, (float) projectorTestPi, 0.0f });
        pipeline->stage.updateWorldMatrices();
        optics.updateAutoFocalDistance();
        EXPECT_NEAR (optics.focalDistance.getValue(), 2.0, 1e-4);

        // A surface that is off, or none ahead: the distance stays.
        far->activation.setValue (zek::ActivationState::inactive);
        // A quarter turn about x points the beam to +y, parallel to the remaining upright planes,
        // so it meets none of them. The 2 m expected below are left over from the step before.
        place (*projector, { 0.0f, 0.0f, 5.0f }, { (float) (projectorTestPi / 2.0), 0.0f, 0.0f });
        pipeline->stage.updateWorldMatrices();
        optics.updateAutoFocalDistance();
        EXPECT_NEAR (optics.focalDistance.getValue(), 2.0, 1e-4) << "looking up, it sees no surface";
    }
}

// The flag is raised at the start and by a new world matrix, and a frame lowers it again only
// while the automatic distance is on.
TEST_F (PalvoSDKVideoProjectorTest, TheFocalDistanceIsDueAgainWhenTheProjectorMovesAndOnlyWhileAutomatic)
{
    auto* projector = makeProjector();
    auto& optics = projector->optics;
    EXPECT_TRUE (optics.focalUpdatePending) << "due from the start";
    installPipeline();

    // Off: the flag is not consumed.
    runFrame();
    // Because the flag outlives frames with the automatic distance off, switching it on computes
    // on the next frame without waiting for a move.
    EXPECT_TRUE (optics.focalUpdatePending);

    optics.autoFocalDistance.setValue (true);
    runFrame();
    EXPECT_FALSE (optics.focalUpdatePending);
    runFrame();
    EXPECT_FALSE (optics.focalUpdatePending) << "no move, no new computation";

    place (*projector, { 1.0f, 0.0f, 0.0f });
    // This alone raises the flag, before a frame has run. The frame that follows does the
    // computation and lowers it.
    pipeline->stage.updateWorldMatrices();
    EXPECT_TRUE (optics.focalUpdatePending) << "a new world matrix";
    runFrame();
    EXPECT_FALSE (optics.focalUpdatePending);
}

TEST_F (PalvoSDKVideoProjectorTest, TheCompoLooksThroughTheProjectorAndItsEditsAreNotTheProjectors)
{
    auto* projector = makeProjector();
    installPipeline();
    // The camera of the compo is set during a frame, so one has to run before it can be checked.
    runFrame();
    EXPECT_EQ (projector->processor.currentCamera.get(), projector);

    // Another camera chosen by hand is taken back on the next frame.
    projector->processor.currentCamera.set (nullptr, true);
    runFrame();
    EXPECT_EQ (projector->processor.currentCamera.get(), projector);

    // The counts of the compo are taken once a frame: compared across frames.
    const auto before = projector->computeChangeCount();
    projector->processor.opacity.setValue (0.5);
    projector->processor.prepassRendering.setValue (true);
    runFrame();
    EXPECT_EQ (projector->computeChangeCount(), before) << "edits inside the compo";
    projector->luminance.intensity.setValue (100.0);
    // The luminance belongs to the projector itself, so its edit shows at once, with no frame in
    // between.
    EXPECT_NE (projector->computeChangeCount(), before);
}

// Uses a position and three different angles, so that a missing inverse or a swapped order of
// factors cannot pass unnoticed.
TEST_F (PalvoSDKVideoProjectorTest, TheViewIsTheInverseWorldMatrixFoldedByTheEnabledMirror)
{
    auto* projector = makeProjector();
    place (*projector, { 1.0f, 2.0f, 3.0f }, { 0.3f, 0.2f, 0.1f });
    installPipeline();
    const auto world = worldOf (*projector);
    // The mirror is still off here, and its transform must then be the identity, which leaves the
    // view as the plain inverse of the world matrix.
    EXPECT_TRUE (near (projector->getMirrorTransform(), glm::mat4 (1.0f)));
    EXPECT_TRUE (near (projector->getViewMatrix(), glm::inverse (world))) << text (projector->getViewMatrix());
    EXPECT_TRUE (near (projector->getProjectionMatrix(), projector->optics.getProjectionMatrix()));

    // The mirror 0.1 m ahead turned 45° about x folds the beam from -z to +y (or -y).
    projector->mirror.enabled.setValue (true);
    auto* mirror = projector->mirror.getTypedValue();
    ASSERT_NE (mirror, nullptr);
    mirror->orientation.setAngles ({ (float) degrees (-45.0), 0.0f, 0.0f });
    // The fold in the projector's space: the mirror transform applies first, then the mirror's own
    // matrix. The world matrix goes on the left of it, and the view is the inverse of the whole
    // product.
    const auto m = mirror->getMatrix() * projector->getMirrorTransform();
    EXPECT_TRUE (near (projector->getViewMatrix(), glm::inverse (world * m))) << text (projector->getViewMatrix());

    // The folded lens looks, in the projector's space, along a reflection of -z on the mirror.
    const glm::vec3 axis (m * glm::vec4 (0.0f, 0.0f, -1.0f, 0.0f));
    glm::vec3 hit;
    // Computes the same beam by plain reflection as a check independent of the matrices. The point
    // where the beam meets the mirror comes back through hit.
    const auto reflected = VideoProjector::reflectOnMirror (mirror->getMatrix(), { 0.0f, 0.0f, -1.0f }, hit);
    EXPECT_NEAR (std::abs (reflected.y), 1.0f, 1e-5f);
    EXPECT_NEAR (reflected.z, 0.0f, 1e-5f);
    EXPECT_NEAR (hit.z, -0.1f, 1e-5f) << "the beam meets the mirror where it stands";
    // For unit vectors a dot product of 1 means the same direction, sign included; the tolerance
    // allows about 2.6 degrees.
    EXPECT_NEAR (glm::dot (glm::normalize (axis), reflected), 1.0f, 1e-3f) << axis.x << " " << axis.y << " " << axis.z;

    // Without a placement: the mirror part alone.
    projector->placement.set (nullptr, true);
    EXPECT_TRUE (near (projector->getViewMatrix(), m));
}

TEST_F (PalvoSDKVideoProjectorTest, WithoutItsLightClassAProjectorGivesNoLightAndWarns)
{
    // The test means something only while the class is unknown. A registration left over from
    // another test would stop it here.
    ASSERT_EQ (zek::findClass (pluginClassNames::videoProjectorLightShader), nullptr);
    auto* projector = makeProjector();
    installPipeline();
    UniformTexture texture;
    EmptyDepthMap depth;
    EXPECT_EQ (projector->getLightShader (texture, depth, 500.0), nullptr);
    // The failed attempt leaves nothing behind in the projector either.
    EXPECT_EQ (projector->lightShader, nullptr);

    zek::SuccessStatus status;
    // The missing class makes the check fail, but as a warning and not as an error.
    EXPECT_FALSE (projector->checkStatus (status));
    EXPECT_EQ (status.getState(), zek::SuccessState::warning);
    EXPECT_TRUE (status.getMessage().contains ("light shader")) << status.getMessage();
}

TEST_F (PalvoSDKVideoProjectorTest, TheLightShaderTakesTheOpticsTheWorldAndTheIlluminanceAtOneMetre)
{
    // Registers the test light class for the life of this object. It is declared before everything
    // else in the test, so it is the last to go, after the shader made from that class.
    const enginetest::ScopedTestClasses light { "VideoProjectorTests", test::testVideoProjectorLightRegistrations() };

    auto* projector = makeProjector (1920, 1080);
    // Moved and tilted, so that the world matrix and its inverse differ and cannot be confused in
    // the checks below.
    place (*projector, { 0.0f, 1.0f, 4.0f }, { 0.2f, 0.0f, 0.0f });
    installPipeline();
    runFrame();
    zek::SuccessStatus status;
    EXPECT_TRUE (projector->checkStatus (status)) << status.getMessage();

    projector->optics.throwRatio.setValue (1.5);
    projector->luminance.intensity.setValue (6000.0);
    projector->luminance.intensityMultiplier.setValue (0.5);
    projector->luminance.contrast.p.setValue (3);
    projector->luminance.contrast.q.setValue (2);
    projector->processor.opacity.setValue (0.8);

    // The test owns both objects and deletes them itself at the end; the shader is only expected
    // to point at them.
    auto* colour = new UniformTexture();
    auto* depth = new EmptyDepthMap();
    auto* shader = dynamic_cast<test::TestVideoProjectorLight*> (projector->getLightShader (*colour, *depth, 400.0));
    ASSERT_NE (shader, nullptr);
    EXPECT_EQ (shader->colorTexture.get(), colour);
    EXPECT_EQ (shader->depthMap.get(), depth);
    EXPECT_TRUE (near (shader->frustumMatrix.getMatrix(), projector->getProjectionMatrix()));
    EXPECT_TRUE (near (shader->lightWorldMatrix.getMatrix(), worldOf (*projector)));
    EXPECT_TRUE (near (shader->inverseLightWorldMatrix.getMatrix(), glm::inverse (worldOf (*projector))));
    EXPECT_DOUBLE_EQ (shader->influenceRadius.getValue(), projector->optics.clippingDistances.getEndValue());
    EXPECT_NEAR (shader->contrast.getValue(), 1.5, 1e-6);

    // J = T² a Φ m o / Emax.
    const auto j = 1.5 * 1.5 * (16.0 / 9.0) * 6000.0 * 0.5 * 0.8 / 400.0;
    EXPECT_NEAR (shader->diffuseColor.getXValue(), j, 1e-6);
    EXPECT_NEAR (shader->diffuseColor.getZValue(), j, 1e-6);

    // Kept: the same shader the next time, with a contrast of q 0 giving 0.
    projector->luminance.contrast.q.setValue (0);
    EXPECT_EQ (projector->getLightShader (*colour, *depth, 400.0), shader);
    EXPECT_DOUBLE_EQ (shader->contrast.getValue(), 0.0);

    // The mirror folds the light's world as it folds the view.
    projector->mirror.enabled.setValue (true);
    // The result is not needed: it is the kept shader, which the call has refreshed.
    projector->getLightShader (*colour, *depth, 400.0);
    const auto folded = worldOf (*projector) * projector->mirror.getTypedValue()->getMatrix() * projector->getMirrorTransform();
    EXPECT_TRUE (near (shader->lightWorldMatrix.getMatrix(), folded));

    // Without a placement there is no light.
    projector->placement.set (nullptr, true);
    EXPECT_EQ (projector->getLightShader (*colour, *depth, 400.0), nullptr);

    // The shader still points at the texture and the depth map, so it has to go before they are
    // deleted.
    projector->lightShader.reset();
    delete colour;
    delete depth;
}

TEST_F (PalvoSDKVideoProjectorTest, TheStageViewRegistersTheOpticsAndTheEnabledMirrorUnderTheWorldMatrix)
{
    auto* projector = makeProjector();
    place (*projector, { 1.0f, 2.0f, 3.0f });
    installPipeline();

    StageRenderingOptions options;
    StageRenderingContext context (options);
    HelpersRecordingRenderer quiet;
    // With helpers hidden not even the matrix may be pushed, hence the empty list of calls.
    quiet.showsHelpers = false;
    projector->renderOnStage (quiet, context);
    EXPECT_TRUE (quiet.calls.isEmpty()) << quiet.calls.joinIntoString (", ");

    HelpersRecordingRenderer shown;
    projector->renderOnStage (shown, context);
    // The optics are drawn between the push and the pop, so they appear where the projector
    // stands, and the matrix stack is left as it was found.
    EXPECT_EQ (shown.calls.joinIntoString (", "), "push 1 2 3, helper " + projector->optics.getName() + ", pop");

    projector->mirror.enabled.setValue (true);
    shown.calls.clear();
    projector->renderOnStage (shown, context);
    // Push, optics, mirror, pop: the mirror's helper is at index 2, still under the pushed matrix.
    EXPECT_EQ (shown.calls.size(), 4) << shown.calls.joinIntoString (", ");
    EXPECT_EQ (shown.calls[2], "helper " + projector->mirror.getTypedValue()->getName());
}

TEST_F (PalvoSDKVideoProjectorTest, AnOlderProjectorThatReferredToAPipelineCompoTakesItsContent)
{
    auto* projector = makeProjector();
    auto* compo = make<ProcessorCompo> ("ProcessorCompo", "Old compo");
    ASSERT_NE (compo, nullptr);
    compo->rasterizer.resolution.setSize (800, 600);
    pipeline->processors.append (compo, true);
    installPipeline();
    // The reference below is written by uid, so the compo needs a real one. It is read after
    // installing the pipeline.
    ASSERT_NE (compo->getUid(), 0u);

    // Writes the uid in hexadecimal after the @: a uid of 26 gives -> @1a.
    const auto reference = [] (juce::uint64 uid) { return "{processor = {\"data\", -> @" + juce::String::toHexString ((juce::int64) uid) + "}}"; };

    // A reference to no compo of the pipeline is handed to the element's load, which refuses it.
    load (*projector, reference (compo->getUid() + 1000));
    EXPECT_EQ (pipeline->processors.getNumElements(), 1);
    EXPECT_EQ (projector->processor.rasterizer.resolution.width.getValue(), 1920);

    // Drops the messages of the refused load, so a failure below prints only its own.
    loadReport.clear();
    ASSERT_TRUE (load (*projector, reference (compo->getUid()))) << loadReport;
    // The content has moved into the projector's own compo. The compo pointer must not be used
    // from here on, since its list no longer holds it.
    EXPECT_EQ (pipeline->processors.getNumElements(), 0) << "the compo left the pipeline";
    EXPECT_EQ (projector->processor.rasterizer.resolution.width.getValue(), 800);
    EXPECT_EQ (projector->processor.rasterizer.resolution.height.getValue(), 600);
}

} // namespace
} // namespace palvo::stagetest
