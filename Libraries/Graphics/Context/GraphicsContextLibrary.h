#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "Context": the three shader-stage classes, the records of the graphics context's
    report (outputs, loads, identifiers, cards, then the report itself), the graphics context and the
    shader source code, registered in that order and removed in reverse. The report's classes are
    compiled in the module "Type", which the card choice of a window configuration reads them from.
*/
class GraphicsContextLibrary : public zek::Library
{
public:
    GraphicsContextLibrary();
    ~GraphicsContextLibrary() override;

    juce::String getLibraryName() const override    { return "Context"; }
};

} // namespace graphics
