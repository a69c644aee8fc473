#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Output": graphics outputs and windows.
*/
class GraphicsOutputLibrary : public zek::Library
{
public:
    GraphicsOutputLibrary();
    ~GraphicsOutputLibrary() override;

    juce::String getLibraryName() const override    { return "Output"; }
};

} // namespace graphics
