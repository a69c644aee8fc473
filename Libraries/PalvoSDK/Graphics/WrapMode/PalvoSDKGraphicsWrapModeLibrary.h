#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "WrapMode" of the Graphics library: the frame and coordinate wrap modes. Its destructor removes
    what it registered in the reverse order. */
class PalvoSDKGraphicsWrapModeLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsWrapModeLibrary();
    ~PalvoSDKGraphicsWrapModeLibrary() override;

    juce::String getLibraryName() const override    { return "WrapMode"; }
};

} // namespace palvo
