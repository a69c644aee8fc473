#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "PixelEncoder" of the Graphics library: the shaders that encode frames into the pixel layouts they leave the graphics card in. Its destructor removes
    what it registered in the reverse order. */
class PalvoSDKGraphicsPixelEncoderLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsPixelEncoderLibrary();
    ~PalvoSDKGraphicsPixelEncoderLibrary() override;

    juce::String getLibraryName() const override    { return "PixelEncoder"; }
};

} // namespace palvo
