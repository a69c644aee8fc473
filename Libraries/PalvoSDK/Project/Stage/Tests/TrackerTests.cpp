// Trackers and their histories: the ring of samples (its size bounded), the interval and
// interpolation look-ups, the mean the thresholds compare with, the thresholds themselves, the data
// a tracker keeps, the samples a frame adds, the correction and world matrices, and the helper
// drawing with its name label and hit mesh.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Tests/HelperMeshTestSupport.h"
#include "PalvoSDK/Graphics/Tests/LabelTestSupport.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

// Exercises a tracker and its sample history from the bare ring up to the drawn helper. The first
// tests feed a standalone history hand-made samples and read back slots, intervals and means. The
// next ones drive a whole tracker, whose thresholds compare an incoming matrix with the mean of
// its own history, so that history must be filled before a transform is applied. The last two
// fixtures add what drawing needs: a text generator for the name label, and a helper pack for the
// mesh.
constexpr double trackerTestPi = 3.14159265358979323846;

/** A sample at (x, 0, 0) with the angle about x, carrying value as its data when given. */
std::unique_ptr<TrackerData> makeTrackerTestSample (double x, double angleX = 0.0, const zek::Object* value = nullptr)
{
    // Callers pass the sample as a temporary that dies at the end of the statement, yet the tests
    // read the values afterwards, so the history has to hold its own copy.
    auto sample = std::make_unique<TrackerData>();
    sample->position.setComponents (x, 0.0, 0.0);
    sample->orientation.x.setValue (angleX);

    // The value is cloned because callers hand in the address of a local constant, which the
    // sample must not take over. Without a value the sample's data stays unset.
    if (value != nullptr)
        sample->data.set (value->clone (nullptr), false);

    return sample;
}

TrackerDataHistory* makeTrackerTestHistory()
{
    // Created through its class object, like an object of the running system, and cast to the
    // concrete type. The caller owns the result and puts it in a unique_ptr.
    return dynamic_cast<TrackerDataHistory*> (TrackerDataHistory::getStaticClass()->createObject());
}

// glm stores matrices by column, so the fourth column, m[3], holds the translation.
glm::vec3 trackerTestTranslation (const glm::mat4& m)      { return glm::vec3 (m[3]); }

bool trackerTestNear (const glm::mat4& a, const glm::mat4& b, float tolerance = 1.0e-5f)
{
    // Compares entry by entry with an absolute tolerance, which suits matrices of rotations and
    // small translations. One entry that is off by more than the tolerance is enough to fail.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs (a[c][r] - b[c][r]) > tolerance)
                return false;

    return true;
}

class PalvoSDKTrackerTest : public elementtest::ElementTest
{
protected:
    PalvoSDKTrackerTest()
    {
        // Each test gets a fresh tracker with its default placement and an empty history, so a
        // test sets only the values it is about.
        tracker.reset (make<Tracker> ("Tracker"));
        history.reset (makeTrackerTestHistory());
    }

    PositionOrientation3dPlacement& placementOf (Tracker& t)
    {
        // The tracker must have a placement when this is called: the pointer is dereferenced
        // without a check. A placement of another class makes the reference cast throw, which
        // fails the test.
        return dynamic_cast<PositionOrientation3dPlacement&> (*t.placement.get());
    }

    /** The frame numbers of the samples, in storage order. */
    static juce::String frameNumbers (const TrackerDataHistory& h)
    {
        // Storage order is not age order once the ring has wrapped: the oldest sample then sits at
        // historyPosition, not at index 0.
        juce::StringArray numbers;

        for (int i = 0; i < h.history.getNumElements(); ++i)
            numbers.add (juce::String (h.history.getTypedElement (i)->frameNumber.getValue()));

        return numbers.joinIntoString (" ");
    }

    /** Fills the tracker's whole history with its current placement. */
    void fillHistory (Tracker& t)
    {
        // Writes as many samples as the ring has slots, so nothing recorded earlier survives. As
        // the samples are alike, their mean is the current placement, which gives the thresholds a
        // known reference.
        for (int i = 0; i < t.history.getBoundedSize(); ++i)
            t.recordSample (i + 1, 0.1 * i);
    }

    std::unique_ptr<Tracker> tracker;
    // A history apart from the tracker's own, for the tests that look at the ring alone.
    std::unique_ptr<TrackerDataHistory> history;
};

//==============================================================================
TEST_F (PalvoSDKTrackerTest, TheRingTakesItsSizeAtTheFirstSampleAndKeepsTheLastOnesWithTheOldestAtItsPosition)
{
    history->historySize.setValue (3);
    EXPECT_TRUE (history->history.isEmpty());

    history->add (1, 0.1, *makeTrackerTestSample (1.0));
    EXPECT_EQ (history->history.getNumElements(), 3) << "resized at the first sample";
    // The position is the slot the next sample goes to: sample 1 went to slot 0, so it is now 1.
    EXPECT_EQ (history->historyPosition.getValue(), 1);

    for (int n = 2; n <= 5; ++n)
        history->add (n, 0.1 * n, *makeTrackerTestSample (n));

    // Five samples in three slots leave the position at 5 mod 3 = 2. Sample 4 has overwritten slot
    // 0 and sample 5 slot 1, while slot 2 still holds sample 3.
    EXPECT_EQ (history->historyPosition.getValue(), 2);
    EXPECT_EQ (frameNumbers (*history), "4 5 3") << "samples 3 to 5; the oldest (3) at the position";
    EXPECT_DOUBLE_EQ (history->history.getTypedElement (2)->position.getXValue(), 3.0);
    EXPECT_DOUBLE_EQ (history->history.getTypedElement (1)->frameTime.getValue(), 0.5);

    // A negative frame time is stamped 0.
    history->add (6, -4.0, *makeTrackerTestSample (6.0));
    // Sample 6 took the place of the oldest, in slot 2, so its time is read there.
    EXPECT_DOUBLE_EQ (history->history.getTypedElement (2)->frameTime.getValue(), 0.0);

    // A new size takes effect at the next sample.
    history->historySize.setValue (5);
    // Setting the size leaves the storage alone; the change is made inside add, before the sample
    // is stored. Until then the number of elements and the size disagree, and look-ups have to
    // allow for that.
    history->add (7, 0.7, *makeTrackerTestSample (7.0));
    EXPECT_EQ (history->history.getNumElements(), 5);
}

TEST_F (PalvoSDKTrackerTest, AHistorySizeBeyondTenThousandIsBroughtBackBeforeTheRingGrows)
{
    // Set by the user or by code.
    history->historySize.setValue (50000);
    // The value is already limited when setValue returns, since the correction is made in answer
    // to the change notification.
    EXPECT_EQ (history->historySize.getValue(), TrackerDataHistory::maxHistorySize);

    // Loaded from a document.
    juce::String loadReports;
    zek::ToStringExecutionContext context (loadReports);
    auto state = zek::State::readFromText (context, "{historySize = 2000000000}", "TrackerTests");
    ASSERT_NE (state, nullptr);
    zek::ObjectImporter importer (context, state, false);
    // Importing must run the same limit as setting the value: a document asking for two billion
    // samples would otherwise make the first add allocate them.
    ASSERT_TRUE (importer.importObject (*history));
    EXPECT_EQ (history->historySize.getValue(), TrackerDataHistory::maxHistorySize);

    // Written around the notifications: the ring still stops at the bound.
    history->historySize.setValue (2000000, zek::Notify::no);
    history->add (1, 0.0, *makeTrackerTestSample (0.0));
    EXPECT_EQ (history->history.getNumElements(), TrackerDataHistory::maxHistorySize);
    EXPECT_EQ (history->historySize.getValue(), TrackerDataHistory::maxHistorySize);
}

TEST_F (PalvoSDKTrackerTest, IntervalsFindTheOldestBeforeTheNewestAfterAndTheFactorBetween)
{
    int index = -1;
    double factor = -1.0;
    // An empty history has no interval, so findInterval returns false and getDataAt gives null.
    // Callers have to test for both.
    EXPECT_FALSE (history->findInterval (1.0, index, factor)) << "empty";
    EXPECT_EQ (history->getDataAt (1.0), nullptr);

    // Samples at times 1, 2, 3 (data 10, 20, 30) in a ring of 3 that has wrapped once: 1 is at index 1.
    history->historySize.setValue (3);
    const zek::Real ten (10.0), twenty (20.0), thirty (30.0), forty (40.0);
    // This sample is there to be overwritten by the fourth one. If it survived, a look-up at time
    // 0 would answer 40 in place of 10.
    history->add (1, 0.5, *makeTrackerTestSample (0.0, 0.0, &forty));
    history->add (2, 1.0, *makeTrackerTestSample (1.0, 0.1, &ten));
    history->add (3, 2.0, *makeTrackerTestSample (2.0, 0.2, &twenty));
    history->add (4, 3.0, *makeTrackerTestSample (4.0, 0.4, &thirty));
    ASSERT_EQ (history->historyPosition.getValue(), 1);

    // The index is the storage slot of the earlier sample, and the factor is how far the time lies
    // towards the following one: 2.6 between 2.0 and 3.0 gives slot 2 and 0.6, hence x = 2 + 0.6 *
    // (4 - 2) = 3.2.
    struct Row { double time; int index; double factor; double data; double x; };
    const Row rows[] =
    {
        { 0.0,  1, 0.0,  10.0, 1.0 },     // before the oldest: the oldest
        { 1.0,  1, 0.0,  10.0, 1.0 },
        { 9.0,  0, 0.0,  30.0, 4.0 },     // after the newest: the newest
        { 1.5,  1, 0.5,  10.0, 1.5 },     // halfway: the earlier sample's data
        { 1.75, 1, 0.75, 20.0, 1.75 },
        { 2.5,  2, 0.5,  20.0, 3.0 },     // across the end of the storage
        { 2.6,  2, 0.6,  30.0, 3.2 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.time);
        ASSERT_TRUE (history->findInterval (row.time, index, factor));
        EXPECT_EQ (index, row.index);
        EXPECT_NEAR (factor, row.factor, 1.0e-12);

        // Data is not interpolated but taken from the nearer sample. A factor of 0.5 still gives
        // the earlier one, while 0.75 gives the later one.
        auto* data = dynamic_cast<zek::Real*> (history->getDataAt (row.time));
        ASSERT_NE (data, nullptr);
        EXPECT_DOUBLE_EQ (data->getValue(), row.data);

        glm::dvec3 position, angles;
        ASSERT_TRUE (history->getTransformAt (row.time, position, angles));
        EXPECT_NEAR (position.x, row.x, 1.0e-9);
        // Each sample's angle is a tenth of its x, so the same ratio must hold between samples: at
        // 1.75 the x is 1.75 and the angle 0.175.
        EXPECT_NEAR (angles.x, row.x / 10.0, 1.0e-6);
    }

    // Not yet of its size (the size was changed since): no answer.
    history->historySize.setValue (4);
    EXPECT_FALSE (history->findInterval (1.5, index, factor));
    glm::dvec3 position, angles;
    EXPECT_FALSE (history->getTransformAt (1.5, position, angles));
    EXPECT_EQ (history->getDataAt (1.5), nullptr);

    // Two samples stamped alike: factor 0, not a division by zero.
    auto twin = std::unique_ptr<TrackerDataHistory> (makeTrackerTestHistory());
    twin->historySize.setValue (3);
    twin->add (1, 1.0, *makeTrackerTestSample (0.0));
    twin->add (2, 2.0, *makeTrackerTestSample (1.0));
    twin->add (3, 2.0, *makeTrackerTestSample (2.0));
    ASSERT_TRUE (twin->findInterval (1.5, index, factor));
    EXPECT_EQ (index, 0);
    EXPECT_DOUBLE_EQ (factor, 0.5);
}

TEST_F (PalvoSDKTrackerTest, TheMeanNeedsTwoSamplesAndGivesTheMeansAndSpreadsOfPositionsAndAngles)
{
    TrackerDataHistory::Mean mean;
    history->historySize.setValue (1);
    history->add (1, 0.0, *makeTrackerTestSample (1.0));
    // A single sample gives no mean, and the false result is what lets a threshold stand aside
    // when there is too little history.
    EXPECT_FALSE (history->computeMean (mean));

    history->historySize.setValue (2);
    // Two samples fill the ring of two, so the one recorded above must be gone. If its angle of 0
    // were still there in place of 0.2, the mean angle would come out as 0.2 and not 0.3.
    history->add (2, 0.0, *makeTrackerTestSample (1.0, 0.2));
    history->add (3, 0.0, *makeTrackerTestSample (3.0, 0.4));
    ASSERT_TRUE (history->computeMean (mean));
    EXPECT_NEAR (mean.position.x, 2.0, 1.0e-12);
    EXPECT_NEAR (mean.position.y, 0.0, 1.0e-12);
    EXPECT_NEAR (mean.orientation.x, 0.3, 1.0e-7);
    // The spread is the variance, not its root: x is 1 and 3 around a mean of 2, so (1 + 1) / 2 =
    // 1. The angles 0.2 and 0.4 around 0.3 give 0.01 in the same way.
    EXPECT_NEAR (mean.positionSpread, 1.0, 1.0e-12) << "variance of x is 1";
    EXPECT_NEAR (mean.orientationSpread, 0.01, 1.0e-7);
}

//==============================================================================
TEST_F (PalvoSDKTrackerTest, ATranslationWithinTheThresholdOfTheMeanHoldsStillAndOneBeyondMoves)
{
    tracker->noTranslationThreshold.enabled.setValue (true);
    tracker->noTranslationThreshold.getTypedValue()->setValue (0.05);
    // Must come before any transform is applied: the threshold measures from the mean of the
    // history, here the origin, and is skipped when there are fewer than two samples.
    fillHistory (*tracker);
    const auto turned = glm::rotate (glm::mat4 (1.0f), 0.5f, glm::vec3 (0.0f, 0.0f, 1.0f));

    // Within: the translation stays, the rotation follows.
    tracker->applyTrackedTransform (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.045f, 0.0f, 0.0f)) * turned);
    // Compared exactly, because a held translation is left as it was, not moved by a small amount.
    EXPECT_EQ (trackerTestTranslation (tracker->getPlacementMatrix()), glm::vec3 (0.0f));
    EXPECT_NEAR (placementOf (*tracker).orientation.z.getValue(), 0.5, 1.0e-6);

    tracker->applyTrackedTransform (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.06f, 0.0f)));
    EXPECT_NEAR (trackerTestTranslation (tracker->getPlacementMatrix()).y, 0.06f, 1.0e-6f);

    // Off, or with fewer than two samples, any move is taken.
    for (const bool enabled : { false, true })
    {
        SCOPED_TRACE (enabled ? "one sample" : "threshold off");
        std::unique_ptr<Tracker> other (make<Tracker> ("Tracker"));
        other->noTranslationThreshold.enabled.setValue (enabled);
        other->noTranslationThreshold.getTypedValue()->setValue (0.05);
        // A ring of one can never give a mean, so even with the threshold on, a move of 0.01, well
        // within 0.05, has to be taken.
        other->history.historySize.setValue (1);
        other->recordSample (1, 0.0);
        other->applyTrackedTransform (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.01f, 0.0f, 0.0f)));
        EXPECT_NEAR (trackerTestTranslation (other->getPlacementMatrix()).x, 0.01f, 1.0e-7f);
    }
}

TEST_F (PalvoSDKTrackerTest, ARotationWithinTheThresholdOfTheMeanHoldsStillAndOneBeyondTurns)
{
    tracker->noRotationThreshold.enabled.setValue (true);
    tracker->noRotationThreshold.getTypedValue()->setValue (0.1);

    // Here held is the angle about x that fills the history, angle the one that then arrives, and
    // holds tells whether the rotation should stay. From 3.1 to -3.1 the numbers differ by 6.2,
    // but the real turn is 2 pi - 6.2, about 0.083, which is under 0.1.
    struct Row { const char* name; double held, angle; bool holds; };
    const Row rows[] =
    {
        { "0.09 rad from the mean", 0.3, 0.39, true },
        { "0.11 rad from the mean", 0.3, 0.41, false },
        { "0.09 rad the other way", 0.3, 0.21, true },
        // Close rotations on both sides of a half turn: their quaternions have opposite signs.
        { "across the half turn", 3.1, -3.1, true },
        { "across the half turn, beyond", 3.1, -2.9, false },
        // Angles past three quarters of a turn give a mean quaternion of negative w.
        { "past three quarters of a turn", 5.5, 5.55, true },
        { "past three quarters of a turn, beyond", 5.5, 5.65, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        placementOf (*tracker).orientation.setAngles ({ (float) row.held, 0.0f, 0.0f });
        // The rows share one tracker, so the samples of the previous row are dropped and the ring
        // refilled at the new angle before the mean is used.
        tracker->history.history.clear (true);
        fillHistory (*tracker);

        const auto before = tracker->getPlacementMatrix();
        tracker->applyTrackedTransform (glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 0.0f, 0.0f))
                                        * glm::rotate (glm::mat4 (1.0f), (float) row.angle, glm::vec3 (1.0f, 0.0f, 0.0f)));
        const auto after = tracker->getPlacementMatrix();
        EXPECT_NEAR (trackerTestTranslation (after).x, 1.0f, 1.0e-6f) << "the translation follows";
        // Going through mat3 strips the translation, which changes in this test, so the rotations
        // alone are compared. A turn that was taken changes entries by far more than the
        // tolerance.
        EXPECT_EQ (trackerTestNear (glm::mat4 (glm::mat3 (after)), glm::mat4 (glm::mat3 (before))), row.holds);
    }
}

TEST_F (PalvoSDKTrackerTest, WithoutAPlacementOrForANonFiniteMatrixNothingMoves)
{
    placementOf (*tracker).position.setComponents (1.0, 2.0, 3.0);
    auto bad = glm::mat4 (1.0f);
    // Entry [3][0] is the x of the translation. One bad entry must reject the whole matrix, since
    // a NaN written to the placement would pass into the recorded samples and their mean.
    bad[3][0] = std::numeric_limits<float>::quiet_NaN();
    tracker->applyTrackedTransform (bad);
    EXPECT_EQ (trackerTestTranslation (tracker->getPlacementMatrix()), glm::vec3 (1.0f, 2.0f, 3.0f));

    tracker->placement.set (nullptr, true);
    tracker->applyTrackedTransform (glm::mat4 (1.0f));
    // Without a placement the tracker answers the identity matrix, and the transform applied just
    // before is dropped without an error.
    EXPECT_EQ (tracker->getPlacementMatrix(), glm::mat4 (1.0f));

    // Its samples are then at the origin.
    tracker->recordSample (1, 0.0);
    EXPECT_DOUBLE_EQ (tracker->history.history.getTypedElement (0)->position.getXValue(), 0.0);
}

TEST_F (PalvoSDKTrackerTest, DataIsClearedAssignedInPlaceOrCopiedAndEachSampleKeepsItsOwnCopy)
{
    const zek::Real one (1.0), two (2.0);
    const zek::StringObject text ("grip");

    tracker->setData (&one);
    auto* held = tracker->data.get();
    ASSERT_NE (held, nullptr);
    EXPECT_NE (held, &one) << "a copy";

    tracker->setData (&two);
    // The pointer must not change: a value of the same class is assigned to the object already
    // held, so whoever refers to it keeps a valid object.
    EXPECT_EQ (tracker->data.get(), held) << "same class: assigned in place";
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Real&> (*held).getValue(), 2.0);

    // A string cannot be assigned to the number held so far, so the object itself is replaced by a
    // copy. The pointer in held is not used past this point.
    tracker->setData (&text);
    ASSERT_NE (dynamic_cast<zek::StringObject*> (tracker->data.get()), nullptr);
    EXPECT_EQ (dynamic_cast<zek::StringObject*> (tracker->data.get())->get(), "grip");

    // The sample is recorded before the data is cleared, which is what shows that it cloned the
    // data and did not refer to the tracker's object.
    tracker->recordSample (1, 0.5);
    tracker->setData (nullptr);
    EXPECT_EQ (tracker->data.get(), nullptr);

    auto* sample = tracker->history.history.getTypedElement (0);
    ASSERT_NE (dynamic_cast<zek::StringObject*> (sample->data.get()), nullptr) << "the sample's copy outlives the data";
    EXPECT_EQ (sample->frameNumber.getValue(), 1);
}

TEST_F (PalvoSDKTrackerTest, AFrameWithoutDataAddsASampleOfTheUnchangedPlacementAndAFrameWithDataNone)
{
    placementOf (*tracker).position.setComponents (0.0, 1.5, 0.0);
    FrameInformation frame;
    frame.number.setValue (7);
    frame.time.setValue (2.5);

    // With nothing received, postUpdate records the placement as it stands, under the frame's
    // number and time, so the history goes on while the tracker is silent.
    tracker->postUpdate (frame);
    EXPECT_DOUBLE_EQ (tracker->history.lastFrameTime.getValue(), 2.5);
    EXPECT_EQ (tracker->history.historyPosition.getValue(), 1);
    auto* sample = tracker->history.history.getTypedElement (0);
    EXPECT_EQ (sample->frameNumber.getValue(), 7);
    EXPECT_DOUBLE_EQ (sample->frameTime.getValue(), 2.5);
    EXPECT_DOUBLE_EQ (sample->position.getYValue(), 1.5);

    // Data came in the frame: its sample was taken then, postUpdate adds none and clears the mark.
    tracker->markReceived (8, 3.0);
    EXPECT_TRUE (tracker->receivedThisFrame);
    EXPECT_DOUBLE_EQ (tracker->lastDataTime, 3.0);
    EXPECT_EQ (tracker->history.historyPosition.getValue(), 2);
    frame.number.setValue (8);
    tracker->postUpdate (frame);
    EXPECT_FALSE (tracker->receivedThisFrame);
    EXPECT_EQ (tracker->history.historyPosition.getValue(), 2);
}

TEST_F (PalvoSDKTrackerTest, TheCorrectionMovesThenTurnsAndTheWorldMatrixStartsAtTheTrackingSystem)
{
    tracker->correctionPosition.setComponents (0.0, 0.0, 1.0);
    tracker->correctionOrientation.setAngles ({ 0.0f, (float) (trackerTestPi / 2.0), 0.0f });
    const auto correction = tracker->getCorrectionMatrix();
    // The rotation acts first: (1, 0, 0) turns to (0, 0, -1), then moves to (0, 0, 0).
    const auto moved = correction * glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f);
    // The other order would give another point: moving first makes (1, 0, 1), which the quarter
    // turn about y then takes to (1, 0, -1).
    EXPECT_NEAR (glm::length (glm::vec3 (moved)), 0.0f, 1.0e-6f);

    // Alone: its placement; in a system, the system's world matrix first.
    placementOf (*tracker).position.setComponents (1.0, 0.0, 0.0);
    // The correction set above is still in place, yet the world matrix equals the placement's, so
    // getWorldMatrix does not include the correction.
    EXPECT_TRUE (trackerTestNear (tracker->getWorldMatrix(), tracker->getPlacementMatrix()));

    std::unique_ptr<TrackingSystem> system (make<TrackingSystem> ("TrackingSystem"));
    // The fixture gives up its pointer before the tracker joins the system's list, so it will not
    // delete the tracker when the test ends. The raw pointer is kept for the checks.
    auto* held = tracker.release();
    system->trackers.append (held, false);
    const auto world = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 5.0f, 0.0f));
    system->worldMatrix.setMatrix (world);
    // The system's matrix is on the left: the placement is expressed in the tracking system's
    // space and then carried into the world.
    EXPECT_TRUE (trackerTestNear (held->getWorldMatrix(), world * held->getPlacementMatrix()));
}

//==============================================================================
using TrackerSpyRenderer = layertest::HelperDrawSpyRenderer;

class PalvoSDKTrackerLabelTest : public layertest::LayerTest
{
protected:
    PalvoSDKTrackerLabelTest()
    {
        tracker = make<Tracker> ("Tracker");
        // From here the tracker lives in the object space; the fixture keeps a bare pointer that
        // it does not delete.
        space.setRootObject (tracker, true);
        tracker->identifier.setValue ("Wand");
    }

    // The space is cleared in the destructor body, while the text generator and the base fixture
    // still exist for whatever the tracker releases.
    ~PalvoSDKTrackerLabelTest() override    { space.clear(); }

    // Declared before the space so that it is destroyed after it.
    const labeltest::ScopedLabelTextGenerator textGenerator { "TrackerTests" };
    zek::ObjectSpace space { "trackers" };
    Tracker* tracker = nullptr;
};

TEST_F (PalvoSDKTrackerLabelTest, PreloadForgetsTheDataAndMakesTheNameLabelWhichIsWrittenInTheColourLabel)
{
    tracker->lastDataTime = 4.0;
    tracker->receivedThisFrame = true;
    TrackerSpyRenderer renderer;
    // Drawing must cope with a tracker that was not preloaded, and must not create the label on
    // its own.
    tracker->renderBuiltinHelpers (renderer, false);
    EXPECT_EQ (tracker->getTextLabel(), nullptr) << "nothing made before preload";

    ASSERT_TRUE (tracker->preload());
    // A time of -1 stands for no data received yet; real times start at 0.
    EXPECT_DOUBLE_EQ (tracker->lastDataTime, -1.0);
    EXPECT_FALSE (tracker->receivedThisFrame);
    auto* label = dynamic_cast<labeltest::TestTextGenerator*> (tracker->getTextLabel());
    ASSERT_NE (label, nullptr);

    // The label is expected in its own colour, except that a black one is written in white.
    labeltest::expectLabelsWrittenInTheirColours (*label, tracker->colorLabel, "Wand",
                                                  { { "black", 0.0, 0.0, 0.0, { 1.0f, 1.0f, 1.0f, 1.0f } },
                                                    { "green", 0.0, 1.0, 0.0, { 0.0f, 1.0f, 0.0f, 1.0f } } },
                                                  [&] { tracker->renderBuiltinHelpers (renderer, false); });
    EXPECT_EQ (renderer.models.size(), 1u) << "every push popped";

    tracker->unload();
    EXPECT_EQ (tracker->getTextLabel(), nullptr);

    // No helper mesh here: nothing to hit.
    glm::mat4 matrix (1.0f);
    // The matrix is filled in even when null is returned, so a caller must test the pointer and
    // not the matrix.
    EXPECT_EQ (tracker->getGeometry (matrix), nullptr);
    EXPECT_EQ (matrix, tracker->getPlacementMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (10.0f)));
    glm::vec3 hit;
    EXPECT_FALSE (tracker->rayHitTest ({ { 0.0f, 0.0f, 10.0f }, { 0.0f, 0.0f, -10.0f } }, hit));
}

/** The helper pack holding the tracker's mesh, the test's resources current on the rendering service. */
class PalvoSDKTrackerMeshTest : public helpermeshtest::HelperPackTest
{
protected:
    PalvoSDKTrackerMeshTest()              { rendering.standardResources.set (&renderer.resources, false); }
    // The body runs before the renderer member and its resources are destroyed, so the rendering
    // service lets go of them while they still exist.
    ~PalvoSDKTrackerMeshTest() override    { rendering.standardResources.release(); }

    TrackerSpyRenderer renderer;
};

TEST_F (PalvoSDKTrackerMeshTest, TheMeshIsDrawnAtScaleTenUnderThePlacementInGreyAndPicksTheTracker)
{
    std::unique_ptr<Tracker> tracker (layertest::makeLayerTestObject<Tracker> ("Tracker"));
    ASSERT_NE (tracker, nullptr);
    auto& placement = dynamic_cast<PositionOrientation3dPlacement&> (*tracker->placement.get());
    placement.position.setComponents (0.0, -1.0, 0.0);
    // The scale is applied first, so the mesh grows tenfold while the placement's offset stays at
    // -1 and does not become -10.
    const auto meshMatrix = placement.getMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (10.0f));

    // The mesh has to be in the pack before the helpers are drawn, or there would be nothing to
    // draw or to pick.
    writeHelper ("Tracker", "3");
    tracker->renderBuiltinHelpers (renderer, true);
    ASSERT_EQ (renderer.draws.size(), 1u) << lines.joinIntoString ("\n");
    EXPECT_EQ (renderer.draws[0].model, meshMatrix);
    // A vec4 built from one number sets all four components, so the alpha is 0.8 as well as the
    // grey.
    EXPECT_EQ (renderer.draws[0].colour, glm::vec4 (0.8f));
    EXPECT_EQ (renderer.models.size(), 1u);
    glm::mat4 matrix (1.0f);
    EXPECT_NE (tracker->getGeometry (matrix), nullptr);
    // Picking uses the same matrix as drawing, so the shape that is hit is the one on screen.
    EXPECT_EQ (matrix, meshMatrix);
}

} // namespace
} // namespace palvo
