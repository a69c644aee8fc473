#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Output": GraphicsOutputCallback, GraphicsOutput and GraphicsWindow, in that order
    (removed in the reverse order).
*/
class GraphicsOutputLibrary : public zek::Library
{
public:
    GraphicsOutputLibrary();
    ~GraphicsOutputLibrary() override;

    juce::String getLibraryName() const override    { return "Output"; }
};

} // namespace graphics
