/*
 * Answers where a transport will be by running its play parameters' step ahead from its present
 * position. The three weak pointers are the shared state: each query reads them afresh and tests
 * what it needs before use, so a missing target gives a neutral answer instead of a null access. A
 * position is found in two stages, the step first and then the time markers.
 */
#include "PalvoSDK/Tool/Animation/MasterCueTransportLookAhead.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CuePlayState.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"

namespace palvo
{

MasterCueTransportLookAhead::MasterCueTransportLookAhead()
{
    transport.setParent (this);
    parameters.setParent (this);
    playState.setParent (this);
}

MasterCueTransportLookAhead::~MasterCueTransportLookAhead() = default;

juce::String MasterCueTransportLookAhead::getName() const
{
    if (auto* owner = getParent())
        return owner->getName();

    return CueTransportLookAhead::getName();
}

bool MasterCueTransportLookAhead::isRunning()
{
    auto* played = transport.get();
    return played != nullptr && played->isPlaying();
}

double MasterCueTransportLookAhead::getSpeed()
{
    auto* playParameters = parameters.get();
    auto* state = playState.get();
    // The transport is not needed here, so a speed can be given even while isRunning() is false.
    return playParameters != nullptr && state != nullptr ? playParameters->getSignedSpeed (*state) : 0.0;
}

double MasterCueTransportLookAhead::getPositionAt (double deltaTime)
{
    auto* played = transport.get();
    auto* playParameters = parameters.get();
    auto* state = playState.get();

    if (played == nullptr || playParameters == nullptr || state == nullptr)
        return 0.0;

    // computePosition reports through these two flags as well, but a prediction uses the returned
    // position alone.
    bool ended = false, bounced = false;
    const auto predicted = playParameters->computePosition (played->position.getValue(), *state, deltaTime, ended, bounced);

    // The markers work on the already stepped position, so this has to follow computePosition; a
    // transport without markers keeps the plain step.
    if (auto* markers = played->getTimeMarkers())
        return markers->adjustPrediction (*played, *playParameters, *state, predicted);

    return predicted;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (MasterCueTransportLookAhead)

MasterCueTransportLookAheadClass::MasterCueTransportLookAheadClass()
    : CppClassOf ({ "CueTransportLookAhead", false, {},
                    { ZEK_VARIABLE (MasterCueTransportLookAhead, transport, "WeakPointer(CueTransport)", false),
                      ZEK_VARIABLE (MasterCueTransportLookAhead, parameters, "WeakPointer(CuePlayParameters)", false),
                      ZEK_VARIABLE (MasterCueTransportLookAhead, playState, "WeakPointer(CuePlayState)", false) } })
{
}

} // namespace palvo
