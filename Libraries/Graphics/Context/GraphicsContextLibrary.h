#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Context": the graphics context and the records of its report.
*/
class GraphicsContextLibrary : public zek::Library
{
public:
    GraphicsContextLibrary();
    ~GraphicsContextLibrary() override;

    juce::String getLibraryName() const override    { return "Context"; }
};

} // namespace graphics
