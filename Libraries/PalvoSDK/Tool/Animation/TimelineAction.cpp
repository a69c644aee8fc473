/*
 * Turns a TransportAction value into state changes or trigger firings on a cue transport, so that
 * the action kinds share one way of driving it.
 */
#include "PalvoSDK/Tool/Animation/TimelineAction.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"

namespace palvo
{

TimelineAction::TimelineAction() = default;
TimelineAction::~TimelineAction() = default;

void TimelineAction::applyTransportAction (int action, CueTransport& transport)
{
    switch (action)
    {
        case TransportAction::rewind:
            transport.setState (AnimationState::ready, true);
            break;

        case TransportAction::rewindAndPlay:
            // Going through ready first makes playing a real change even for a transport that
            // already plays. Setting playing alone would then change nothing, and the transport
            // would not start over.
            transport.setState (AnimationState::ready, true);
            transport.setState (AnimationState::playing, true);
            break;

        case TransportAction::play:         transport.setState (AnimationState::playing, true); break;
        case TransportAction::pause:        transport.setState (AnimationState::paused, true); break;
        case TransportAction::finalize:     transport.setState (AnimationState::finalized, true); break;
        case TransportAction::previous:     transport.previous.trig(); break;
        case TransportAction::next:         transport.next.trig(); break;
        // Values outside the enumeration leave the transport untouched.
        default:                            break;
    }
}

PALVO_DEFINE_STATIC_CLASS (TimelineAction)

TimelineActionClass::TimelineActionClass() : CppClassOf ({ "Object", true }) {}

} // namespace palvo
