#pragma once

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>

namespace zek { class Float32Buffer; }

namespace palvo
{

class ControlEventMessage;

//==============================================================================
/**
    A stage element that brings the positions and orientations of a tracking `device` into the
    stage: each control event whose controller is a TrackerIdentifier moves the tracker of
    `trackers` of that name, made on the first event that names it. With `autoRemoveTimeout` on
    (off by default, 0.1 s), a tracker whose data stopped longer ago goes. The data come from the
    network: events holding a NaN or infinite position, orientation or angle are dropped (reported
    once per tracker), and at most maxTrackers trackers are made from events (the refusal reported
    once). Rendering thread, except editing.
*/
class TrackingSystem : public StageElement
{
public:
    TrackingSystem();
    ~TrackingSystem() override;

    ControlDeviceSelector device;
    zek::OwnedVector<Tracker> trackers;
    zek::Option<zek::Seconds> autoRemoveTimeout;

    /** The most trackers events may make in one system. */
    static constexpr int maxTrackers = 1000;

    /** The view of the bound device: its control events go to the system. */
    class TrackersUpdater : public ControlDeviceView
    {
    public:
        explicit TrackersUpdater (TrackingSystem& ownerSystem) : owner (ownerSystem) {}
        void controlEventReceived (ControlEventMessage& message) override;

    private:
        TrackingSystem& owner;
    };

    //==============================================================================
    /** Observes the device the selector names now, when it changed. */
    void updateDeviceBinding();
    /** The device whose events come in now, or null. */
    ControlDevice* getBoundDevice()                 { return boundDevice.get(); }
    TrackersUpdater& getUpdater() noexcept          { return *updater; }

    /** One control event: an event of a TrackerIdentifier moves (or makes) the tracker of its name;
        others are ignored. Samples are stamped with the current frame. */
    void handleControlEvent (ControlEventMessage& message);
    /** The first tracker whose `identifier` is name, else a new one of that identifier (a derived
        change, not an edit); either way with a PositionOrientation3dPlacement when it had none.
        Null once maxTrackers trackers exist and none has that name. */
    Tracker* findOrCreateTracker (const juce::String& name);
    /** A tracker record, a position, a quaternion (Vector4d x, y, z, w), Euler angles or a position
        with speed moves tracker; anything else becomes its data. A value holding a NaN or infinite
        coordinate changes nothing (false). */
    bool applyControlValue (Tracker& tracker, const zek::Object& value);

    /** Clears buffer (notified) and appends the world position of every active tracker with a
        placement (three floats each), then signals a change of the buffer. */
    void collectTrackerPositions (zek::Float32Buffer& buffer);

    //==============================================================================
    /** Binds the device, then drops the trackers whose data stopped more than `autoRemoveTimeout`
        ago when it is on; then the element's. */
    void postUpdate (FrameInformation& frame) override;
    /** When loaded, the device's check (no device is no error); then the element's. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** Binds the device. */
    bool activate() override;
    /** Stops observing the device. */
    void deactivate() override;
    /** The element's drawing, then, under the system's own placement, every active tracker as a
        helper (when the renderer shows helpers). */
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context) override;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::WeakPointer<ControlDevice> boundDevice;
    std::unique_ptr<TrackersUpdater> updater;
    juce::int64 lastFrameNumber = 0;
    double lastFrameTime = 0.0;
    bool trackerLimitReported = false;

    void reportInvalidData (Tracker& tracker);
};

/** The meta-class "TrackingSystem": base "StageElement"; device (ControlDeviceSelector), trackers
    (OwnedVector(Tracker)), autoRemoveTimeout (Option(Seconds), disabled, 0.1 s). */
class TrackingSystemClass : public zek::CppClassOf<TrackingSystem, TrackingSystemClass>
{ public: TrackingSystemClass(); };

} // namespace palvo
