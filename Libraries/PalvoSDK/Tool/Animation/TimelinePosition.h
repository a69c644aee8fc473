#pragma once

#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A time on a timeline, named directly (TimeTimelinePosition) or by a marker
    (MarkerTimelinePosition): where a goto action sends a transport. Abstract.
*/
class TimelinePosition : public zek::Object
{
public:
    TimelinePosition();
    ~TimelinePosition() override;

    /** The time in seconds this position names for transport. */
    virtual double resolve (CueTransport& transport) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The position of a marker: `marker`, a weak pointer ("< No Selected Marker >" when empty). */
class MarkerTimelinePosition : public TimelinePosition
{
public:
    MarkerTimelinePosition();
    ~MarkerTimelinePosition() override;

    zek::WeakPointer<TimeMarker> marker;

    /** The marker's `position`; without a marker (none chosen, or deleted) the transport's current
        position, so that the transport does not move. */
    double resolve (CueTransport& transport) override;

    static zek::Class* getStaticClass() noexcept;
};

/** A time given in seconds: `time`. */
class TimeTimelinePosition : public TimelinePosition
{
public:
    TimeTimelinePosition();
    ~TimeTimelinePosition() override;

    zek::Seconds time;

    /** `time`. */
    double resolve (CueTransport& transport) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "TimelinePosition": abstract, base "Object". */
class TimelinePositionClass : public zek::CppClassOf<TimelinePosition, TimelinePositionClass>
{ public: TimelinePositionClass(); };
/** The meta-class "MarkerTimelinePosition": base "TimelinePosition"; marker ("WeakPointer(TimeMarker)"). */
class MarkerTimelinePositionClass : public zek::CppClassOf<MarkerTimelinePosition, MarkerTimelinePositionClass>
{ public: MarkerTimelinePositionClass(); };
/** The meta-class "TimeTimelinePosition": base "TimelinePosition"; time ("Seconds"). */
class TimeTimelinePositionClass : public zek::CppClassOf<TimeTimelinePosition, TimeTimelinePositionClass>
{ public: TimeTimelinePositionClass(); };

} // namespace palvo
