#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Texture" of the module library "Layer", its first: 2D placements, masks and mask
    textures, texture generators, modifiers and colour modifiers, texture renderers, texture layers,
    video rasterizers, compositions and fragment modifiers (see its registration table), then the
    classes that code and older documents make by name. Its destructor removes them in the reverse
    order. */
class PalvoSDKLayerTextureLibrary : public zek::Library
{
public:
    PalvoSDKLayerTextureLibrary();
    ~PalvoSDKLayerTextureLibrary() override;

    juce::String getLibraryName() const override    { return "Texture"; }
};

} // namespace palvo
