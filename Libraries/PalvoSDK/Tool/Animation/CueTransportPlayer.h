#pragma once

#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CuePlayState.h"
#include "PalvoSDK/Tool/Animation/MasterCueTransportLookAhead.h"

namespace palvo
{

class CueTransport;
class FrameInformation;

//==============================================================================
/**
    What moves a cue transport once per frame: the play parameters and play state of a cue or a
    standalone player, a master look-ahead that predicts the transport, and a drift-free clock.

    The clock is an anchor (a position, a signed speed and a frame time). While the transport plays
    smoothly each position is computed from the anchor, so that long playback carries no rounding
    error; the anchor is taken again in every frame in which the transport does not play, on the
    first playing frame after a change of speed, and whenever the step from the previous frame and
    the prediction from the anchor differ by more than one frame period (a seek, a loop wrap, a
    marker jump). A frame without a rate (0 or less, or not a number) has no frame period: the
    anchor is then taken again in every frame, never kept stale.

    A plain part (not reflected, not virtual) of the classes that play: the owner gives the three
    objects their parent (setOwner) and declares them as its variables. Runs on the rendering
    service's thread, in the owner's frame step; takes no lock.
*/
class CueTransportPlayer
{
public:
    /** Whether a step also hands the transport over to its driver (CueTransport::synchronize): a
        standalone player drives a transport it does not own; a cue moves its own. */
    enum class Synchronize { no, yes };

    CueTransportPlayer();
    ~CueTransportPlayer();

    CueTransportPlayer (const CueTransportPlayer&) = delete;
    CueTransportPlayer& operator= (const CueTransportPlayer&) = delete;

    CuePlayParameters parameters;
    CuePlayState playState;
    MasterCueTransportLookAhead lookAhead;

    /** The clock anchor: the transport's position, the signed speed and the frame time. */
    double lastPosition = 0.0;
    double lastSpeed = 0.0;
    double lastFrameTime = 0.0;

    /** Makes owner the parent of the parameters, the play state and the look-ahead. */
    void setOwner (zek::Object& owner);

    /** Points the look-ahead at transport and at this player's parameters and play state (each
        with notification). */
    void bind (CueTransport& transport);

    /** The frame step: copies the transport's length into the parameters' `targetLength`; unless
        something already synchronized the transport in this frame, advances it when it plays and
        makes the look-ahead its transport's; the play state's `synchronizedPlayback` then tells
        whether the anchor was kept (or the transport driven by another). */
    void update (CueTransport& transport, const FrameInformation& frame, Synchronize synchronize);

    /** One playing step at signedSpeed, done silently (inside a loading scope on the transport):
        the position from the anchor when it agrees with the step from the last frame within one
        frame period, else the step itself; flips the ping-pong phase on a bounce, lets the markers of
        an owning timeline cue apply, synchronizes when asked, and finalizes the transport at its end
        (or when its position and length are both 0). True when the caller must take the anchor again
        (the step was taken, or the markers took it over). */
    bool advance (CueTransport& transport, const FrameInformation& frame, double signedSpeed, Synchronize synchronize);

private:
    /** advance on a span of the parameters and the play state read before. */
    bool advance (CueTransport& transport, const FrameInformation& frame, const CuePlayParameters::Span& span,
                  double signedSpeed, Synchronize synchronize);
};

} // namespace palvo
