#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Type": the graphics value types (enumerations, gamma values and pixel formats,
    vectors and matrices, parameter and configuration records), the first sub-library of "Graphics", so
    that the other graphics libraries can name its classes in their declarations.
*/
class GraphicsTypeLibrary : public zek::Library
{
public:
    GraphicsTypeLibrary();
    ~GraphicsTypeLibrary() override;

    juce::String getLibraryName() const override    { return "Type"; }
};

} // namespace graphics
