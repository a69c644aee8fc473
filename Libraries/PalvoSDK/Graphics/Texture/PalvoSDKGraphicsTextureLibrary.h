#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Texture" of the Graphics library: the texture base and the textures that
    decorate, move and generate. Its destructor removes the classes in the reverse order. */
class PalvoSDKGraphicsTextureLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsTextureLibrary();
    ~PalvoSDKGraphicsTextureLibrary() override;

    juce::String getLibraryName() const override    { return "Texture"; }
};

} // namespace palvo
