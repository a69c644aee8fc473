#pragma once

#include "PalvoSDK/Tool/Animation/TimelineActionEnumerations.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/Class.h"

namespace palvo
{

class CueTransport;
class TimeMarker;
class TimeMarkerVector;

//==============================================================================
/**
    What a time marker does when the play head crosses it, when a seek applies it, or when its own
    trigger moves the timeline to it. A marker owns at most one action (its `action`); the kinds are
    in TimelineActions.h. Abstract.

    Actions run on the rendering service's thread and write inside volatile change scopes, so that
    nothing they do enters the undo history. An action whose target is missing does nothing and
    reports nothing.
*/
class TimelineAction : public zek::Object
{
public:
    TimelineAction();
    ~TimelineAction() override;

    /** Runs the action for marker, which owns it, in markers, the marker list of its timeline;
        transport is the transport to act on: the timeline's own, or a scratch transport in a frame
        in which the timeline was driven from outside (its changes then go nowhere). */
    virtual void execute (TimeMarkerVector& markers, TimeMarker& marker, CueTransport& transport) = 0;

    /** Applies a TransportAction value to transport, every state change with notification: rewind
        (ready), rewindAndPlay (ready, then playing), play, pause, finalize, or fires the transport's
        `previous` or `next` trigger. A state that does not change fires nothing; a value outside
        the enumeration does nothing. */
    static void applyTransportAction (int action, CueTransport& transport);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TimelineAction": abstract, base "Object". */
class TimelineActionClass : public zek::CppClassOf<TimelineAction, TimelineActionClass>
{ public: TimelineActionClass(); };

} // namespace palvo
