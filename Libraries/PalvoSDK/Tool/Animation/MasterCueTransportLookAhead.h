#pragma once

#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "Zek/Core/Hook.h"

namespace palvo
{

class CuePlayParameters;
class CuePlayState;
class CueTransport;
class TimelineCue;

//==============================================================================
/**
    What a playing transport asks of the markers of the timeline cue that owns it. The timeline's
    marker code installs these hooks; until then a timeline cue has no markers, so nothing stops or
    moves a player or a prediction. Install and remove as zek::Hook says; called on the rendering
    service's thread.
*/
namespace cueplayermarkers
{
    /** The advance of a playing transport from its position towards `to` at the signed speed
        `direction` (wrapping when `wrap`): true when a marker on the way was applied and stopped or
        moved the transport, which then stays where the marker left it. Fallback: false. */
    inline zek::Hook<bool (TimelineCue& timeline, CueTransport& transport, double direction, bool wrap, double to)> seekThroughMarkers;
    /** A prediction of where the playing transport will be, corrected by the markers on the way (a
        breaking marker stops it there, a goto action moves it). Fallback: the prediction. */
    inline zek::Hook<double (TimelineCue& timeline, CueTransport& transport, CuePlayParameters& parameters,
                             CuePlayState& playState, double predicted)> adjustPrediction;
}

//==============================================================================
/**
    Predicts a real transport from its play parameters and play state, as its player will move it:
    the position after a time is the parameters' unclamped step (wrapping, reflecting or stopping,
    Cue play parameters), corrected by the markers of an owning timeline cue.

    The three pointers are weak: the cue or standalone player that owns this look-ahead owns them
    too, and binds them (CueTransportPlayer::bind). Missing pointers degrade quietly: not running
    without a transport or when it does not play, speed 0 without parameters or play state, and
    position 0 unless all three are set.
*/
class MasterCueTransportLookAhead : public CueTransportLookAhead
{
public:
    MasterCueTransportLookAhead();
    ~MasterCueTransportLookAhead() override;

    zek::WeakPointer<CueTransport> transport;
    zek::WeakPointer<CuePlayParameters> parameters;
    zek::WeakPointer<CuePlayState> playState;

    /** The owner's name when it has one (the cue it predicts), else the object model's. */
    juce::String getName() const override;

    /** A transport is set and plays. */
    bool isRunning() override;
    /** The parameters' signed speed in the play state's phase; 0 unless both are set. */
    double getSpeed() override;
    /** Where the transport will be after deltaTime seconds; 0 unless all three pointers are set. */
    double getPositionAt (double deltaTime) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MasterCueTransportLookAhead": base "CueTransportLookAhead"; transport
    ("WeakPointer(CueTransport)"), parameters ("WeakPointer(CuePlayParameters)"), playState
    ("WeakPointer(CuePlayState)"). */
class MasterCueTransportLookAheadClass : public zek::CppClassOf<MasterCueTransportLookAhead, MasterCueTransportLookAheadClass>
{ public: MasterCueTransportLookAheadClass(); };

} // namespace palvo
