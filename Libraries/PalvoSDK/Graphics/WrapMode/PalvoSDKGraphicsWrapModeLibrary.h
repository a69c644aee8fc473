#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "WrapMode" of the Graphics library: registers FrameWrapMode, FrameWrapModes and
    CoordinateWrapModes, in that order; its destructor removes them in the reverse order. */
class PalvoSDKGraphicsWrapModeLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsWrapModeLibrary();
    ~PalvoSDKGraphicsWrapModeLibrary() override;

    juce::String getLibraryName() const override    { return "WrapMode"; }
};

} // namespace palvo
