#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Renderer" of the Graphics library: the renderer globals, the attribute records and the vertex shaders. Its destructor removes
    what it registered in the reverse order. */
class PalvoSDKGraphicsRendererLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsRendererLibrary();
    ~PalvoSDKGraphicsRendererLibrary() override;

    juce::String getLibraryName() const override    { return "Renderer"; }
};

} // namespace palvo
