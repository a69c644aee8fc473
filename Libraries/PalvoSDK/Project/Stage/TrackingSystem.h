#pragma once

#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/** A stage element that brings the positions and orientations of a tracking `device` into the
    stage: each of its `trackers` follows the events of its name. With `autoRemoveTimeout` on (off
    by default, 0.1 s), a tracker whose data stopped longer ago goes. Rendering thread, except
    editing. */
class TrackingSystem : public StageElement
{
public:
    TrackingSystem();
    ~TrackingSystem() override;

    ControlDeviceSelector device;
    zek::OwnedVector<Tracker> trackers;
    zek::Option<zek::Seconds> autoRemoveTimeout;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TrackingSystem": base "StageElement"; device (ControlDeviceSelector), trackers
    (OwnedVector(Tracker)), autoRemoveTimeout (Option(Seconds), disabled, 0.1 s). */
class TrackingSystemClass : public zek::CppClassOf<TrackingSystem, TrackingSystemClass>
{ public: TrackingSystemClass(); };

} // namespace palvo
