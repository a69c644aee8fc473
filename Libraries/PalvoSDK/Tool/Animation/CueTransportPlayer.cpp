#include "PalvoSDK/Tool/Animation/CueTransportPlayer.h"

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"

#include "Zek/Core/StateCodecSupport.h"

#include <cmath>

namespace palvo
{

namespace
{
    template <class... Variables>
    forcedinline void prefetchValues (const Variables&... variables) noexcept
    {
        (zek::codec::prefetch (reinterpret_cast<const char*> (&variables) + sizeof (variables) - 1), ...);
    }
}

CueTransportPlayer::CueTransportPlayer() = default;
CueTransportPlayer::~CueTransportPlayer() = default;

void CueTransportPlayer::setOwner (zek::Object& owner)
{
    parameters.setParent (&owner);
    playState.setParent (&owner);
    lookAhead.setParent (&owner);
}

void CueTransportPlayer::bind (CueTransport& transport)
{
    lookAhead.transport.set (&transport, true);
    lookAhead.parameters.set (&parameters, true);
    lookAhead.playState.set (&playState, true);
}

void CueTransportPlayer::update (CueTransport& transport, const FrameInformation& frame, Synchronize synchronize)
{
    // A frame steps many players one after the other, each through objects spread over a few
    // kilobytes that the previous players pushed out of the cache: all that a playing step reads
    // and writes is asked for at once, so that the misses overlap instead of coming one by one.
    // The objects whose changes are signalled are asked for whole (the signal reads their header), the
    // variables only read for the line of their value, which ends the object.
    zek::codec::prefetchObjects (static_cast<const zek::Object&> (transport), transport.position, transport.remainingTime);
    prefetchValues (transport.lastSyncFrame, transport.length, transport.state, parameters.targetLength, parameters.speed,
                    parameters.playMode, parameters.looping, playState.playModeSecondState, playState.synchronizedPlayback);

    parameters.targetLength.setValue (transport.length.getValue());

    // Both pointers hold the same object frame after frame: asked first, they are left alone.
    if (lookAhead.transport.getCachedTarget() != &transport)
        lookAhead.transport.set (&transport, true);

    bool recorded = false;

    if ((juce::int64) transport.lastSyncFrame < (juce::int64) frame.number.getValue())
    {
        // A playing step reads the whole span; its signed speed is the one to record.
        const auto playing = transport.isPlaying();
        const auto span = playing ? parameters.getSpan (playState) : CuePlayParameters::Span();
        const auto signedSpeed = playing ? span.signedSpeed : parameters.getSignedSpeed (playState);

        if (! playing || advance (transport, frame, span, signedSpeed, synchronize))
        {
            lastSpeed = signedSpeed;
            lastPosition = transport.position.getValue();
            lastFrameTime = frame.time.getValue();
            recorded = true;
        }

        if (transport.lookAhead.getCachedTarget() != &lookAhead)
            transport.lookAhead.set (&lookAhead, true);
    }

    playState.synchronizedPlayback.setValue (! recorded);
}

bool CueTransportPlayer::advance (CueTransport& transport, const FrameInformation& frame, double signedSpeed, Synchronize synchronize)
{
    // Both positions come from one reading of the parameters and the play state.
    return advance (transport, frame, parameters.getSpan (playState), signedSpeed, synchronize);
}

bool CueTransportPlayer::advance (CueTransport& transport, const FrameInformation& frame, const CuePlayParameters::Span& span,
                                  double signedSpeed, Synchronize synchronize)
{
    const zek::ScopedLoadingState silent (transport);

    bool endedStep = false, bouncedStep = false;
    const auto step = CuePlayParameters::computeClampedPosition (span, transport.position.getValue(),
                                                                 frame.deltaTime.getValue(), endedStep, bouncedStep);

    bool endedAnchored = false, bouncedAnchored = false;
    const auto anchored = CuePlayParameters::computeClampedPosition (span, lastPosition, frame.time.getValue() - lastFrameTime,
                                                                     endedAnchored, bouncedAnchored);

    // One frame period of tolerance. A frame without a usable rate has none: the step is taken and
    // the anchor follows it, rather than an infinite tolerance keeping a stale anchor for ever.
    const auto rate = (double) frame.rate.getValue();
    const bool keepsAnchor = lastSpeed == signedSpeed && rate > 0.0 && std::abs (step - anchored) <= 1.0 / rate;

    auto position = keepsAnchor ? anchored : step;
    auto ended = keepsAnchor ? endedAnchored : endedStep;
    const auto bounced = keepsAnchor ? bouncedAnchored : bouncedStep;
    bool reanchor = ! keepsAnchor;

    if (bounced)
        playState.playModeSecondState.setValue (! playState.playModeSecondState.getValue());

    // The markers of a timeline run on the way; one that stops or moves the transport keeps it there.
    auto* markers = transport.getTimeMarkers();

    if (markers != nullptr && markers->seekThroughMarkers (transport, signedSpeed,
                                                           parameters.looping.getValue() ? MarkerWrap::yes : MarkerWrap::no,
                                                           position))
    {
        ended = false;
        reanchor = true;
    }
    else
    {
        transport.position.setValue (position);
    }

    if (synchronize == Synchronize::yes)
        transport.synchronize (transport.getState(), transport.position.getValue(), &lookAhead, (juce::int32) frame.number.getValue());

    if (ended || (transport.position.getValue() == 0.0 && transport.length.getValue() == 0.0))
        transport.setState ((int) AnimationState::finalized, true);

    return reanchor;
}

} // namespace palvo
