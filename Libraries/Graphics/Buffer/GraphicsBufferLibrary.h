#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Buffer": the colour buffers and the GPU buffer classes.
*/
class GraphicsBufferLibrary : public zek::Library
{
public:
    GraphicsBufferLibrary();
    ~GraphicsBufferLibrary() override;

    juce::String getLibraryName() const override    { return "Buffer"; }
};

} // namespace graphics
