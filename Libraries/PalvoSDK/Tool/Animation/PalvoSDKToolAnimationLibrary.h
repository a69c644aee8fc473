#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The tool module's sub-library "Animation": the animations, cues, transports, look-aheads, footage,
    tracks and timelines, from AnimationLaunchMode to MainAnimationOwnedPointer in the order of its
    table (PalvoSDKToolAnimationLibrary.cpp), with the generator "ParameterTrack" right after the class
    of that name. Its class versions are 1 for Animation and ElementTrackBlock, 0 for the others.

    Its destructor removes every class and the generator in exactly the reverse order, each class's
    module-wide pointer (getStaticClass(), its meta-class's getInstance()) becoming null as its
    meta-class goes. The tool library adds it after "Function" (which holds PositionedKey, the base of
    TimeMarker and ElementTrackBlock), so it goes first.
*/
class PalvoSDKToolAnimationLibrary : public zek::Library
{
public:
    PalvoSDKToolAnimationLibrary();
    ~PalvoSDKToolAnimationLibrary() override;

    juce::String getLibraryName() const override    { return "Animation"; }
};

} // namespace palvo
