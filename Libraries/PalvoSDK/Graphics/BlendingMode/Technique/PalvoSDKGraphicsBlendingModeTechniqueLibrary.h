#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Technique" of the library "BlendingMode": the concrete blending techniques
    other than replacing. Its destructor removes them in the reverse order. */
class PalvoSDKGraphicsBlendingModeTechniqueLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsBlendingModeTechniqueLibrary();
    ~PalvoSDKGraphicsBlendingModeTechniqueLibrary() override;

    juce::String getLibraryName() const override    { return "Technique"; }
};

} // namespace palvo
