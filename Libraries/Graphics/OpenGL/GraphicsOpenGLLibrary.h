#pragma once

#include "Zek/Core/Library.h"

namespace graphics
{

//==============================================================================
/**
    The library "OpenGL": the OpenGL implementation's classes, GLBufferAdapter then GLColor2dBuffer;
    removal runs backwards.
*/
class GraphicsOpenGLLibrary : public zek::Library
{
public:
    GraphicsOpenGLLibrary();
    ~GraphicsOpenGLLibrary() override;

    juce::String getLibraryName() const override    { return "OpenGL"; }
};

} // namespace graphics
