#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "PixelDecoder" of the Graphics library: the textures that decode frames stored
    in other pixel layouts, and the deinterlacer. Its destructor removes the classes in the reverse
    order. */
class PalvoSDKGraphicsPixelDecoderLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsPixelDecoderLibrary();
    ~PalvoSDKGraphicsPixelDecoderLibrary() override;

    juce::String getLibraryName() const override    { return "PixelDecoder"; }
};

} // namespace palvo
