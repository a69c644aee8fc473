#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The tool module's sub-library "Animation": SpeedFactor, the enumerations AnimationState,
    AnimationLaunchMode, ResetEvent, ActivationAction and CuePlayMode, AnimationTransport,
    AnimationPlayParameters, CuePlayState, CuePlayParameters, CueTransportLookAhead,
    SimpleCueTransportLookAhead, DecoratorCueTransportLookAhead, ShiftAndClampCueTransportLookAhead,
    MasterCueTransportLookAhead, CueTransport, CueTransportSeekMessage, StandalonePlayableCueTransport,
    CueTransportDynamicVariable, StandalonePlayer, Animation, Cue, CompositeCue, TimelineCue,
    AnimationBank and
    MainAnimationOwnedPointer, in that order. Its destructor removes them in the reverse order. */
class PalvoSDKToolAnimationLibrary : public zek::Library
{
public:
    PalvoSDKToolAnimationLibrary();
    ~PalvoSDKToolAnimationLibrary() override;

    juce::String getLibraryName() const override    { return "Animation"; }
};

} // namespace palvo
