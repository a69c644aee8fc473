#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Buffer": the colour buffers (2D, then 3D), the pixel buffers, the samplers and the
    frame buffer, in that order, then its sub-library "Color2dBuffer". Removal runs backwards: the
    sub-library first.
*/
class GraphicsBufferLibrary : public zek::Library
{
public:
    GraphicsBufferLibrary();
    ~GraphicsBufferLibrary() override;

    juce::String getLibraryName() const override    { return "Buffer"; }
};

//==============================================================================
/** The library "Color2dBuffer", inside "Buffer": the colour buffer over a JUCE image. */
class GraphicsBufferColor2dBufferLibrary : public zek::Library
{
public:
    GraphicsBufferColor2dBufferLibrary();
    ~GraphicsBufferColor2dBufferLibrary() override;

    juce::String getLibraryName() const override    { return "Color2dBuffer"; }
};

} // namespace graphics
