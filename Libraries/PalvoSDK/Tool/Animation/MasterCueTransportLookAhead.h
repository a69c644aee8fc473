#pragma once

#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"

namespace palvo
{

class CuePlayParameters;
class CuePlayState;
class CueTransport;
class TimelineCue;

//==============================================================================
/**
    Predicts a real transport from its play parameters and play state, as its player will move it:
    the position after a time is the parameters' unclamped step (wrapping, reflecting or stopping,
    Cue play parameters), corrected by the markers of an owning timeline cue (TimeMarkerVector::adjustPrediction).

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
