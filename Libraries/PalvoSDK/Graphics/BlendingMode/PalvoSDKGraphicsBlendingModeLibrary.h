#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "BlendingMode" of the Graphics library: the blending techniques' families and
    the blend fragment shaders, with its own sub-library "Technique" (the concrete techniques). Its
    destructor removes "Technique" first, then its classes in the reverse order. */
class PalvoSDKGraphicsBlendingModeLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsBlendingModeLibrary();
    ~PalvoSDKGraphicsBlendingModeLibrary() override;

    juce::String getLibraryName() const override    { return "BlendingMode"; }
};

} // namespace palvo
