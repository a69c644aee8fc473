// Tracking systems: the device they observe, the control events that move or make trackers by
// name (each kind of value, the data kept otherwise), what they refuse from the network (NaN or
// infinite coordinates, trackers beyond the bound), the samples of each frame, the time-out, the
// status, the helpers drawn on the stage and the tracker positions gathered for the stage.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Tests/TestTrackerIdentifier.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/Type/ObjectAndSpeed.h"
#include "Graphics/Type/Vector4d.h"
#include "Zek/Application/Program.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Standard/VectorBuffer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace palvo
{
namespace
{

using trackertest::makeTrackerEvent;

// NaN compares false with everything, itself included, so a plain range check cannot catch it; the
// dropped events below need a real test for finiteness.
constexpr double trackingTestNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double trackingTestInfinity = std::numeric_limits<double>::infinity();

/** Another kind of controller, which names no tracker. */
class TrackingTestOtherIdentifier : public ControllerIdentifier {};

// The fixture registers this class through otherClasses, under the parent name
// ControllerIdentifier, so an event can carry a valid controller identifier that still means no
// tracker.
class TrackingTestOtherIdentifierClass : public zek::CppClassOf<TrackingTestOtherIdentifier, TrackingTestOtherIdentifierClass>
{ public: TrackingTestOtherIdentifierClass() : CppClassOf ({ "ControllerIdentifier", false, {}, {} }) {} };

/** Notes, for each change of what it observes, whether the space was inside a volatile
    transaction (a derived change, which does not become an undo step). */
class TrackingTestVolatileSpy : public zek::View
{
public:
    // The spy switches on transactions for the whole space, not just for the object it is attached
    // to, and keeps them on until it is destroyed.
    explicit TrackingTestVolatileSpy (zek::ObjectSpace& observedSpace) : space (observedSpace)
    {
        // Done in the constructor body because the space is handed the address of receiver, which
        // is constructed only after space.
        space.enableTransactions (&receiver);
    }

    // The body runs before the members are destroyed, so the space lets go of receiver while it
    // still exists.
    ~TrackingTestVolatileSpy() override     { space.disableTransactions(); }

    // The state is sampled during the notification itself, since the transaction may be closed by
    // the time the test looks.
    void objectChanged (zek::Object&, zek::Object&) override    { changes.push_back (space.isInsideVolatileTransaction()); }

    // Not owned: the observed space must outlive the spy.
    zek::ObjectSpace& space;
    zek::StoreMessageProcessor receiver;
    // One entry per notification, in order of arrival; the tests read the front one, which belongs
    // to the first change after attaching.
    std::vector<bool> changes;
};

// Tests reach the system by two ways: send() hands an event straight to the updater and takes
// effect at once, while a device queues its events until frameAt() runs a frame.
class PalvoSDKTrackingSystemTest : public elementtest::ElementTest
{
protected:
    PalvoSDKTrackingSystemTest()
    {
        program.addService (service);
        system = install (make<TrackingSystem> ("TrackingSystem", "Stage Tracking"));
    }

    // Members are destroyed only after this body, so the spaces are emptied here, while
    // trackingClasses and otherClasses still keep the classes of their objects registered. After
    // that, system and device must not be used.
    ~PalvoSDKTrackingSystemTest() override
    {
        // The devices go before their test classes do.
        service.dataSpace.clear();
        service.engineSpace.clear();
        program.removeService (service);
    }

    /** The engine's frame at seconds (its number one more); the device's events of the frame reach
        the system, then the elements update. */
    void frameAt (double seconds)
    {
        // A reference to the engine's own frame, so the new time also stamps events that a test
        // sends after this call.
        auto& frame = engine->renderingContext.frameInformation;
        // The time is set, not advanced, so a test may go back: the time-out test visits 100 s and
        // then 12 s, while the number still grows by one.
        frame.time.setValue (seconds);
        frame.number.setValue (frame.number.getValue() + 1);

        // Null in tests that use send() alone. Only this one device is processed here; any other
        // must be processed by hand.
        if (device != nullptr)
            device->processFrame (frame);

        // Must stand between the two other steps: the device has released its events by now, and
        // the trackers must have their samples before the update decides whether the frame adds
        // one of its own.
        service.dispatchMessages (service.getExecutionContext());
        engine->renderingContext.updateElements();
    }

    /** A tracking device of the engine, opened, configured as "Tracking". */
    trackertest::TestTrackingDevice& addDevice (const juce::String& configurationName = "Tracking")
    {
        // The cast gives the concrete type, whose send() and processFrame() the tests call; the
        // object itself goes into the engine's device list below.
        auto* made = dynamic_cast<trackertest::TestTrackingDevice*> (trackertest::TestTrackingDevice::getStaticClass()->createObject());
        made->identifier.set (new StringDeviceIdentifier ("Tracking Test", configurationName), false);
        engine->devices.append (made, true);
        made->openIfClosed();

        // The device and its configuration get separate identifier objects with equal contents,
        // which ties them together. A test then selects the device by putting configurationName
        // into device.deviceName.
        auto* configuration = new ControlDeviceConfiguration();
        configuration->name.set (configurationName);
        configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Tracking Test", configurationName), false);
        engine->configuration.controlDevices.append (configuration, true);
        return *made;
    }

    /** Hands system one event for the tracker named name. */
    void send (const juce::String& name, const zek::Object& value)
    {
        // No device and no frame are involved, so callers can check the tracker on the next line.
        auto message = makeTrackerEvent (name, &value);
        system->getUpdater().controlEventReceived (*message);
    }

    // Trackers stand in the order of their first events, so index 0 is the first name sent. A
    // removal shifts the later ones down.
    Tracker& trackerAt (int index)
    {
        auto* tracker = system->trackers.getTypedElement (index);
        EXPECT_NE (tracker, nullptr);
        return *tracker;
    }

    // glm stores matrices by column, so [3] is the translation column; the conversion to vec3
    // drops its w.
    static glm::vec3 positionOf (Tracker& tracker)      { return glm::vec3 (tracker.getPlacementMatrix()[3]); }

    // Counts over all lines reported since the test began, so a second expected warning shows as
    // 2, not as another 1.
    int warningsWith (const juce::String& text) const
    {
        int count = 0;

        for (auto& line : reports)
            count += line.startsWith ("warning: ") && line.contains (text) ? 1 : 0;

        return count;
    }

    // Declared before program so that, in the reverse order of destruction, the class
    // registrations go last.
    const trackertest::ScopedTrackingTestClasses trackingClasses { "TrackingSystemTests" };
    const enginetest::ScopedTestClasses otherClasses { "TrackingSystemOtherTests",
        { zek::registerClass<TrackingTestOtherIdentifierClass> ("TrackingTestOtherIdentifier") } };
    zek::Program program { "Tracking System Tests" };
    TrackingSystem* system = nullptr;
    // Set by the tests that need a device; frameAt() skips device processing while it is null.
    trackertest::TestTrackingDevice* device = nullptr;
};

//==============================================================================
TEST_F (PalvoSDKTrackingSystemTest, ANewNameMakesOneTrackerWithAPositionOrientationPlacementThatLaterEventsReuse)
{
    // In place before the first event, so that the very first change of the tracker list is
    // recorded.
    TrackingTestVolatileSpy made (service.dataSpace);
    made.attach (system->trackers);
    send ("Wand", Position3d (1.0, 2.0, 3.0));
    ASSERT_EQ (system->trackers.getNumElements(), 1);
    ASSERT_FALSE (made.changes.empty());
    EXPECT_TRUE (made.changes.front()) << "made as a derived change, not an edit";
    made.detachFromAll();
    auto& wand = trackerAt (0);
    EXPECT_EQ (wand.identifier.get(), "Wand");
    EXPECT_EQ (wand.getName(), "Wand");
    ASSERT_NE (wand.placement.get(), nullptr);
    // Compares the exact class, so a derived placement would fail here, unlike with the
    // dynamic_cast further down.
    EXPECT_EQ (wand.placement->getClass(), PositionOrientation3dPlacement::getStaticClass());
    EXPECT_EQ (positionOf (wand), glm::vec3 (1.0f, 2.0f, 3.0f));

    send ("Wand", Position3d (4.0, 5.0, 6.0));
    // Differs from "Wand" in case alone. It must make a second tracker and leave the first one at
    // (4, 5, 6).
    send ("wand", Position3d (0.0, 0.0, 1.0));
    ASSERT_EQ (system->trackers.getNumElements(), 2) << "names are compared exactly";
    EXPECT_EQ (&trackerAt (0), &wand);
    EXPECT_EQ (positionOf (wand), glm::vec3 (4.0f, 5.0f, 6.0f));

    // A tracker of the document without placement gets one from its first event.
    wand.placement.set (nullptr, true);
    send ("Wand", Position3d (7.0, 0.0, 0.0));
    ASSERT_NE (dynamic_cast<PositionOrientation3dPlacement*> (wand.placement.get()), nullptr);
    EXPECT_EQ (positionOf (wand), glm::vec3 (7.0f, 0.0f, 0.0f));

    // Events of other controllers are ignored.
    const Position3d elsewhere (9.0, 9.0, 9.0);
    // The position is a valid one and the name is empty, so the kind of identifier is what makes
    // the system ignore the event.
    auto other = makeTrackerEvent ({}, &elsewhere, new TrackingTestOtherIdentifier());
    system->getUpdater().controlEventReceived (*other);
    EXPECT_EQ (system->trackers.getNumElements(), 2);
    // Foreign events are skipped silently, unlike refused coordinates or surplus trackers, which
    // bring a warning.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKTrackingSystemTest, EachKindOfValueMovesWhatItCarriesAndAnyOtherValueBecomesTheData)
{
    // The tracker stands at (1, 2, 3) turned a quarter about z.
    const auto quarter = (float) (3.14159265358979323846 / 2.0);
    // Translation times rotation: the rotation applies first, so column 3 holds exactly (1, 2, 3)
    // and the lambdas below can swap either part alone.
    const auto start = glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 2.0f, 3.0f))
                     * glm::rotate (glm::mat4 (1.0f), quarter, glm::vec3 (0.0f, 0.0f, 1.0f));

    TrackerData record;
    record.position.setComponents (0.5, 0.0, 0.0);
    record.orientation.setAngles ({ quarter, 0.0f, 0.0f });
    const zek::Real grip (0.75);
    // A clone goes in because grip is a local on the stack, which the record's pointer must not
    // hold.
    record.data.set (grip.clone (nullptr), false);

    Position3dAndSpeed moving;
    // The cast to a reference throws if the pair holds another type, so the test fails there
    // instead of going on with a null pointer.
    dynamic_cast<Position3d&> (*moving.value.get()).setComponents (-1.0, 0.0, 2.0);

    // The sine and cosine of 45 degrees, half the quarter turn, about 0.7071. The quaternion has
    // unit length, as 0.5 + 0.5 = 1.
    const auto half = std::sqrt (0.5);
    const graphics::Vector4d quaternion (half, 0.0, 0.0, half);     // a quarter about x (x, y, z, w)
    const Position3d position (5.0, 6.0, 7.0);
    EulerAngles angles (quarter, 0.0, 0.0);

    struct Row { const char* name; const zek::Object* value; glm::mat4 expected; };
    const auto aboutX = glm::rotate (glm::mat4 (1.0f), quarter, glm::vec3 (1.0f, 0.0f, 0.0f));
    // What a value carrying only a position should leave: the rotation of start with a new column
    // 3.
    const auto keepRotation = [&] (glm::vec3 t) { auto m = start; m[3] = glm::vec4 (t, 1.0f); return m; };
    // The counterpart for values carrying only a rotation: (1, 2, 3) stays in column 3.
    const auto keepTranslation = [&] (const glm::mat4& r) { auto m = r; m[3] = start[3]; return m; };
    // Only the record replaces both parts of the matrix; each other row must keep the half that
    // its value lacks.
    const Row rows[] =
    {
        { "tracker record", &record, glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.0f, 0.0f)) * aboutX },
        { "position", &position, keepRotation ({ 5.0f, 6.0f, 7.0f }) },
        { "quaternion", &quaternion, keepTranslation (aboutX) },
        { "Euler angles", &angles, keepTranslation (aboutX) },
        { "position and speed", &moving, keepRotation ({ -1.0f, 0.0f, 2.0f }) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Each row has a tracker of its own, made before the event so that it can first be put at
        // start.
        auto* tracker = system->findOrCreateTracker (row.name);
        ASSERT_NE (tracker, nullptr);
        // Neither part of start is neutral. From an identity placement, a rotation that was lost
        // could not be told from one that was kept.
        tracker->placement->setFromMatrix (start);

        send (row.name, *row.value);
        const auto placed = tracker->getPlacementMatrix();

        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR (placed[c][r], row.expected[c][r], 1.0e-3f) << c << ", " << r;

        // Compares addresses, so data is expected for the first row and must be absent for the
        // other four.
        EXPECT_EQ (tracker->data.get() != nullptr, row.value == &record) << "only the record brings data";
    }

    auto* recorded = system->findOrCreateTracker ("tracker record");
    ASSERT_NE (dynamic_cast<zek::Real*> (recorded->data.get()), nullptr);
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Real*> (recorded->data.get())->getValue(), 0.75);

    // Any other value: kept as the data, the placement untouched.
    auto* other = system->findOrCreateTracker ("position");
    // Compared without tolerance below, because an untouched placement must keep every bit.
    const auto before = other->getPlacementMatrix();
    const zek::StringObject button ("pressed");
    send ("position", button);
    EXPECT_EQ (other->getPlacementMatrix(), before);
    ASSERT_NE (dynamic_cast<zek::StringObject*> (other->data.get()), nullptr);
    EXPECT_EQ (dynamic_cast<zek::StringObject*> (other->data.get())->get(), "pressed");
}

TEST_F (PalvoSDKTrackingSystemTest, NonFiniteCoordinatesAreDroppedWithOneWarningPerTracker)
{
    TrackerData badRecord;
    // One bad component among valid ones: the whole event must be dropped, not just that
    // coordinate.
    badRecord.position.setComponents (0.0, trackingTestNaN, 0.0);
    Position3dAndSpeed badMoving;
    dynamic_cast<Position3d&> (*badMoving.value.get()).setComponents (trackingTestInfinity, 0.0, 0.0);
    EulerAngles badAngles;
    badAngles.y.setValue (trackingTestNaN);

    // 1.0e300 is finite as a double but beyond the largest float, about 3.4e38, so it would become
    // infinite in the float matrix.
    const Position3d nanPosition (trackingTestNaN, 0.0, 0.0), hugePosition (1.0e300, 0.0, 0.0);
    // The zero quaternion has finite components but no length; normalizing it would divide 0 by 0
    // and give NaN, so it is refused with the others.
    const graphics::Vector4d infiniteQuaternion (0.0, trackingTestInfinity, 0.0, 1.0), nanQuaternion (trackingTestNaN, 0.0, 0.0, 1.0),
                             zeroQuaternion (0.0, 0.0, 0.0, 0.0);
    const std::pair<const char*, const zek::Object*> values[] =
    {
        { "NaN record", &badRecord }, { "infinite speed pair", &badMoving }, { "NaN angle", &badAngles },
        { "NaN position", &nanPosition }, { "position beyond floats", &hugePosition },
        { "infinite quaternion", &infiniteQuaternion }, { "NaN quaternion", &nanQuaternion }, { "zero quaternion", &zeroQuaternion },
    };

    // A good event first, so that a tracker with a known position and a sample exists for the bad
    // ones to spoil.
    send ("Head", Position3d (1.0, 2.0, 3.0));
    auto& head = trackerAt (0);
    const auto samples = head.history.historyPosition.getValue();
    const zek::Real grip (1.0);
    // Gives the tracker data to lose, so that the loop can notice if a refused record still
    // replaced it.
    head.setData (&grip);

    // Three rounds of eight values make 24 refused events for one tracker, which together may
    // bring just one warning.
    for (int repeat = 0; repeat < 3; ++repeat)
    {
        for (const auto& [name, value] : values)
        {
            SCOPED_TRACE (name);
            send ("Head", *value);
            EXPECT_EQ (positionOf (head), glm::vec3 (1.0f, 2.0f, 3.0f));
            EXPECT_TRUE (Placement3d::isFiniteMatrix (head.getPlacementMatrix()));
            EXPECT_NE (head.data.get(), nullptr) << "nothing of a dropped record is kept";
        }
    }

    EXPECT_EQ (head.history.historyPosition.getValue(), samples) << "a dropped event adds no sample";
    EXPECT_EQ (warningsWith ("NaN or infinite"), 1) << reports.joinIntoString ("\n");
    EXPECT_EQ (warningsWith ("\"Head\""), 1);

    // Another tracker has its own warning; good data still moves the first.
    send ("Hand", nanPosition);
    send ("Hand", nanPosition);
    EXPECT_EQ (warningsWith ("NaN or infinite"), 2);
    EXPECT_EQ (warningsWith ("\"Hand\""), 1);
    // Having been warned about does not block the tracker: its next finite position is taken.
    send ("Head", Position3d (0.0, 0.0, 4.0));
    EXPECT_EQ (positionOf (head), glm::vec3 (0.0f, 0.0f, 4.0f));
}

TEST_F (PalvoSDKTrackingSystemTest, EventsMakeAtMostAThousandTrackersAndTheRefusalIsReportedOnce)
{
    // A system outside the engine: each tracker added to a loaded one attaches all of them again.
    std::unique_ptr<TrackingSystem> loose (make<TrackingSystem> ("TrackingSystem", "Flooded"));
    const auto sendTo = [&] (const juce::String& name, const zek::Object& value)
    {
        auto message = makeTrackerEvent (name, &value);
        loose->getUpdater().controlEventReceived (*message);
    };

    // The number in each name equals the index of its tracker, which the check of "T7" at index 7
    // relies on.
    for (int i = 0; i < TrackingSystem::maxTrackers; ++i)
        sendTo ("T" + juce::String (i), Position3d (i, 0.0, 0.0));

    ASSERT_EQ (loose->trackers.getNumElements(), TrackingSystem::maxTrackers);
    // Filling the list exactly to the bound is no refusal and brings no warning.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    for (int i = 0; i < 50; ++i)
        sendTo ("Extra " + juce::String (i), Position3d (1.0, 0.0, 0.0));

    EXPECT_EQ (loose->trackers.getNumElements(), TrackingSystem::maxTrackers);
    EXPECT_EQ (warningsWith ("Too many trackers in Flooded"), 1) << reports.joinIntoString ("\n");
    // An unknown name at the bound yields null, so callers must check the result. This lookup adds
    // no warning either, as the final count of 2 shows.
    EXPECT_EQ (loose->findOrCreateTracker ("Extra 0"), nullptr);

    // Known names still move.
    sendTo ("T7", Position3d (0.0, 7.0, 0.0));
    EXPECT_EQ (positionOf (*loose->trackers.getTypedElement (7)), glm::vec3 (0.0f, 7.0f, 0.0f));

    // Once fewer remain, new names are taken again, and a later flood is reported again.
    loose->trackers.removeLast (true);
    FrameInformation frame;
    // The system is outside the engine and gets no frames, so this is called by hand while one
    // place is free. "Extra 0" then fills that place and "Extra 1" meets the bound again.
    loose->postUpdate (frame);
    sendTo ("Extra 0", Position3d (1.0, 0.0, 0.0));
    EXPECT_EQ (loose->trackers.getNumElements(), TrackingSystem::maxTrackers);
    // A name that already has a tracker is found even when the list is full.
    EXPECT_NE (loose->findOrCreateTracker ("Extra 0"), nullptr);
    sendTo ("Extra 1", Position3d (1.0, 0.0, 0.0));
    EXPECT_EQ (warningsWith ("Too many trackers in Flooded"), 2);
}

TEST_F (PalvoSDKTrackingSystemTest, TheTimeOutRemovesATrackerWhoseDataIsOlderAndKeepsOneAtExactlyTheTimeOut)
{
    auto& frame = engine->renderingContext.frameInformation;
    // Set directly, without a frame, so that the two events get different stamps before any
    // removal can happen.
    frame.time.setValue (10.0);
    send ("Old", Position3d (1.0, 0.0, 0.0));
    frame.time.setValue (10.5);
    send ("Recent", Position3d (1.0, 0.0, 0.0));
    EXPECT_DOUBLE_EQ (trackerAt (0).lastDataTime, 10.0) << "stamped with the frame";

    // Off: nothing goes.
    frameAt (100.0);
    EXPECT_EQ (system->trackers.getNumElements(), 2);

    system->autoRemoveTimeout.enabled.setValue (true);
    system->autoRemoveTimeout.getTypedValue()->setValue (2.0);
    // "Old" has reached exactly 2.0 s and "Recent" 1.5 s; reaching the time-out is not enough for
    // removal.
    frameAt (12.0);
    EXPECT_EQ (system->trackers.getNumElements(), 2) << "2 s old: kept";

    TrackingTestVolatileSpy removed (service.dataSpace);
    removed.attach (system->trackers);
    // Now "Old" is at 2.5 s and goes, while "Recent" is at exactly 2.0 s and stays, so both sides
    // of the limit are tested in one frame.
    frameAt (12.5);
    ASSERT_EQ (system->trackers.getNumElements(), 1) << "2.5 s old: removed";
    ASSERT_FALSE (removed.changes.empty());
    EXPECT_TRUE (removed.changes.front()) << "removed as a derived change, not an edit";
    removed.detachFromAll();
    EXPECT_EQ (trackerAt (0).identifier.get(), "Recent");
}

TEST_F (PalvoSDKTrackingSystemTest, TheBoundDeviceMovesTrackersAtItsFramesWithOneSamplePerEventAndNoneFromTheFrame)
{
    device = &addDevice();
    frameAt (1.0);
    EXPECT_EQ (system->getBoundDevice(), nullptr) << "no device selected";

    system->device.deviceName.set ("Tracking");
    frameAt (1.1);
    EXPECT_EQ (system->getBoundDevice(), device);

    // Both events wait in the device until frameAt() processes it. They are then applied in order,
    // so the later height, 1.8, remains.
    device->send ("Head", Position3d (0.0, 1.7, 0.0));
    device->send ("Head", Position3d (0.0, 1.8, 0.0));
    EXPECT_EQ (system->trackers.getNumElements(), 0) << "nothing before the frame";

    frameAt (1.2);
    ASSERT_EQ (system->trackers.getNumElements(), 1);
    auto& head = trackerAt (0);
    EXPECT_NEAR (positionOf (head).y, 1.8f, 1.0e-6f);
    EXPECT_DOUBLE_EQ (head.lastDataTime, 1.2);

    // Two samples of this frame, both stamped with it; the frame added none.
    EXPECT_EQ (head.history.historyPosition.getValue(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ (head.history.history.getTypedElement (i)->frameTime.getValue(), 1.2);

    // A frame without events adds one sample of the unchanged placement.
    frameAt (1.3);
    EXPECT_EQ (head.history.historyPosition.getValue(), 3);
    EXPECT_NEAR (head.history.history.getTypedElement (2)->position.getYValue(), 1.8, 1.0e-6);

    // Another selection: the first device is no longer heard.
    auto* first = device;
    // From here on, frameAt() processes the new device and no longer the first one.
    device = &addDevice ("Other Tracking");
    system->device.deviceName.set ("Other Tracking");
    frameAt (1.4);
    EXPECT_EQ (system->getBoundDevice(), device);
    first->send ("Head", Position3d (0.0, 0.0, 0.0));
    // Processed by hand, since frameAt() no longer does it. Were the system still listening, the
    // next frame would bring the head down to y = 0.
    first->processFrame (engine->renderingContext.frameInformation);
    device->send ("Hand", Position3d (0.5, 0.0, 0.0));
    frameAt (1.5);
    EXPECT_NEAR (positionOf (head).y, 1.8f, 1.0e-6f);
    // Changing the device keeps the trackers made from the old one: "Head" stays and "Hand" joins
    // it.
    EXPECT_EQ (system->trackers.getNumElements(), 2);

    // Deactivated, the system hears nothing.
    system->deactivate();
    EXPECT_EQ (system->getBoundDevice(), nullptr);
    EXPECT_FALSE (system->getUpdater().isObserving (*device));
    EXPECT_TRUE (system->activate());
    EXPECT_EQ (system->getBoundDevice(), device);
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKTrackingSystemTest, ALoadedSystemReportsAMissingDeviceButNoSelectionIsNoError)
{
    zek::SuccessStatus status;
    ASSERT_TRUE (system->isLoaded());
    EXPECT_TRUE (system->checkStatus (status)) << status.message.get();

    // The same unknown name gives two messages: with no control device configured the general one,
    // and with some other device configured the one that names what was not found.
    system->device.deviceName.set ("Nowhere");
    EXPECT_FALSE (system->checkStatus (status));
    EXPECT_EQ (status.message.get(), "No Control Device configured. Check your preferences");

    device = &addDevice();
    EXPECT_FALSE (system->checkStatus (status));
    EXPECT_EQ (status.message.get(), "Could not find device Nowhere");
    system->device.deviceName.set ("Tracking");
    EXPECT_TRUE (system->checkStatus (status)) << status.message.get();

    // Not loaded, the device is not checked.
    std::unique_ptr<TrackingSystem> loose (make<TrackingSystem> ("TrackingSystem"));
    // The same name that failed above passes here, because this system was never installed.
    loose->device.deviceName.set ("Nowhere");
    EXPECT_TRUE (loose->checkStatus (status)) << status.message.get();
}

TEST_F (PalvoSDKTrackingSystemTest, OnTheStageTheActiveTrackersAreHelpersUnderTheSystemsOwnPlacement)
{
    send ("A", Position3d (1.0, 0.0, 0.0));
    send ("B", Position3d (2.0, 0.0, 0.0));
    send ("C", Position3d (3.0, 0.0, 0.0));
    // The inactive tracker stands between two active ones, so the checks also show that the order
    // of the rest is kept.
    trackerAt (1).activation.setValue (zek::ActivationState::inactive);
    dynamic_cast<PositionOrientation3dPlacement&> (*system->placement.get()).position.setComponents (0.0, 0.0, 5.0);
    // Differs from the placement on purpose: x = 9 in the helpers' matrix would reveal the world
    // matrix, z = 5 the placement.
    system->worldMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (9.0f, 0.0f, 0.0f)));

    /** Keeps the helpers with the model matrix they were added under. */
    class Recorder : public layertest::SpyGraphicsRenderer
    {
    public:
        bool areHelpersEnabled() const override     { return enabled; }
        // The matrix is copied at the moment of the call, since the renderer's stack is popped
        // again before the test looks.
        void addHelper (Element& element) override  { added.push_back ({ element.getName(), getModelMatrix() }); }

        bool enabled = true;
        std::vector<std::pair<juce::String, glm::mat4>> added;
    };

    StageRenderingOptions options;
    StageRenderingContext context (options);

    Recorder renderer;
    system->renderOnStage (renderer, context);
    ASSERT_EQ (renderer.added.size(), 2u);
    EXPECT_EQ (renderer.added[0].first, "A");
    EXPECT_EQ (renderer.added[1].first, "C");
    EXPECT_EQ (glm::vec3 (renderer.added[0].second[3]), glm::vec3 (0.0f, 0.0f, 5.0f)) << "its placement, not its world matrix";
    // One matrix, the base of the stack, must remain; a push without its pop would leave more.
    EXPECT_EQ (renderer.models.size(), 1u) << "every push popped";

    Recorder hidden;
    hidden.enabled = false;
    system->renderOnStage (hidden, context);
    EXPECT_TRUE (hidden.added.empty());

    // Without a placement nothing is pushed.
    system->placement.set (nullptr, true);
    Recorder unplaced;
    system->renderOnStage (unplaced, context);
    ASSERT_EQ (unplaced.added.size(), 2u);
    // With nothing pushed, the helper sees the renderer's initial identity matrix.
    EXPECT_EQ (unplaced.added[0].second, glm::mat4 (1.0f));
}

TEST_F (PalvoSDKTrackingSystemTest, TrackerPositionsAreTheWorldPositionsOfTheActivePlacedTrackers)
{
    send ("A", Position3d (1.0, 0.0, 0.0));
    send ("B", Position3d (2.0, 0.0, 0.0));
    send ("C", Position3d (3.0, 0.0, 0.0));
    send ("D", Position3d (4.0, 0.0, 0.0));
    // "B" is left out for being inactive and "C" for having no placement, which leaves "A" and
    // "D".
    trackerAt (1).activation.setValue (zek::ActivationState::inactive);
    trackerAt (2).placement.set (nullptr, true);
    system->worldMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 10.0f, 0.0f)));

    zek::Float32Buffer buffer;
    // A leftover value, which must be gone afterwards: the positions replace the contents and are
    // not appended.
    buffer.append (99.0f);
    /** Counts the changes of the buffer. */
    class Counter : public zek::View
    {
    public:
        void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }
        int changes = 0;
    };

    Counter counter;
    counter.attach (buffer);
    system->collectTrackerPositions (buffer);
    // A lower bound, so the buffer may be filled in one step or several after it is cleared.
    EXPECT_GE (counter.changes, 2) << "cleared, then filled";
    counter.detachFromAll();

    // Two trackers with three floats each. The system's world matrix lifts "A" from (1, 0, 0) to
    // (1, 10, 0) and "D" from (4, 0, 0) to (4, 10, 0).
    ASSERT_EQ (buffer.getNumElements(), 6u);
    const float expected[] = { 1.0f, 10.0f, 0.0f, 4.0f, 10.0f, 0.0f };

    for (juce::uint64 i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (buffer[i], expected[i]) << i;
}

} // namespace
} // namespace palvo
