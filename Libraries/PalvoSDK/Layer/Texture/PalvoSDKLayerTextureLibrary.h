#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Texture" of the module library "Layer": the 2D placements and the texture layers;
    see its registration table.
    Its destructor removes them in the reverse order. */
class PalvoSDKLayerTextureLibrary : public zek::Library
{
public:
    PalvoSDKLayerTextureLibrary();
    ~PalvoSDKLayerTextureLibrary() override;

    juce::String getLibraryName() const override    { return "Texture"; }
};

} // namespace palvo
