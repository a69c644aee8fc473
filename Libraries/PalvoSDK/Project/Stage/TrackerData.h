#pragma once

#include "PalvoSDK/Type/EulerAngles.h"
#include "PalvoSDK/Type/Position3d.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/** One sample of a tracker: the frame it was taken in (`frameNumber`, `frameTime`), the tracker's
    `position` and `orientation` then, and a copy of the tracker's last other value (`data`). */
class TrackerData : public zek::Object
{
public:
    TrackerData();
    ~TrackerData() override;

    zek::PositiveInteger frameNumber;
    zek::Seconds frameTime;
    Position3d position;
    EulerAngles orientation;
    zek::ObjectOwnedPointer data;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TrackerData": base "Object"; frameNumber (PositiveInteger), frameTime (Seconds),
    position (Position3d), orientation (EulerAngles), data (ObjectOwnedPointer). */
class TrackerDataClass : public zek::CppClassOf<TrackerData, TrackerDataClass>
{ public: TrackerDataClass(); };

} // namespace palvo
