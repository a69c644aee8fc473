#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Graphics": the graphics layer's classes. A program adds it after the launcher
    library and before the SDK library, whose declarations may name its classes. It registers no
    class yet.
*/
class GraphicsLibrary : public zek::Library
{
public:
    GraphicsLibrary();
    ~GraphicsLibrary() override;

    juce::String getLibraryName() const override    { return "Graphics"; }
};

} // namespace graphics
