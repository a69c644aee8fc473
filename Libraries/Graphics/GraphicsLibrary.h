#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Graphics": the graphics layer's classes, in its five module libraries "Type",
    "Buffer", "Context", "Output" and "OpenGL", added in that order (the value types first, so that
    the others' declarations may name them) and removed in the reverse order. A program adds it after
    the launcher library and before the SDK library, whose declarations may name its classes.
*/
class GraphicsLibrary : public zek::Library
{
public:
    GraphicsLibrary();
    ~GraphicsLibrary() override;

    juce::String getLibraryName() const override    { return "Graphics"; }
};

} // namespace graphics
