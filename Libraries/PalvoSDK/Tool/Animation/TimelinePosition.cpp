/*
 * Resolves a position on a timeline to seconds and registers the meta-classes of the position
 * types. A caller hands its transport to resolve and needs no knowledge of where the time comes
 * from. The marker case reads the marker anew at each call, so a marker moved later changes the
 * next result, and it alone looks at the transport.
 */
#include "PalvoSDK/Tool/Animation/TimelinePosition.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"

namespace palvo
{

TimelinePosition::TimelinePosition() = default;
TimelinePosition::~TimelinePosition() = default;

MarkerTimelinePosition::MarkerTimelinePosition()
{
    marker.setParent (this);
}

MarkerTimelinePosition::~MarkerTimelinePosition() = default;

double MarkerTimelinePosition::resolve (CueTransport& transport)
{
    if (auto* target = marker.get())
        return target->position.getValue();

    return transport.position.getValue();
}

TimeTimelinePosition::TimeTimelinePosition()
{
    time.setParent (this);
}

TimeTimelinePosition::~TimeTimelinePosition() = default;

double TimeTimelinePosition::resolve (CueTransport&)
{
    return time.getValue();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (TimelinePosition)
PALVO_DEFINE_STATIC_CLASS (MarkerTimelinePosition)
PALVO_DEFINE_STATIC_CLASS (TimeTimelinePosition)

TimelinePositionClass::TimelinePositionClass() : CppClassOf ({ "Object", true }) {}

// Both concrete classes pass false where TimelinePositionClass passes true, the flag for abstract.
MarkerTimelinePositionClass::MarkerTimelinePositionClass()
    : CppClassOf ({ "TimelinePosition", false, {},
                    { ZEK_VARIABLE (MarkerTimelinePosition, marker, "WeakPointer(TimeMarker)", false,
                                    { { "textWhenEmpty", "\"< No Selected Marker >\"" } }) } })
{
}

TimeTimelinePositionClass::TimeTimelinePositionClass()
    : CppClassOf ({ "TimelinePosition", false, {}, { ZEK_VARIABLE (TimeTimelinePosition, time, "Seconds", false) } })
{
}

} // namespace palvo
