#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Layer": the layers, as far as they are built: the scene core (scene
    targets, 2D placements, layers, scenes, scene documents and their import options), lights, video
    rasterizers, texture generators with compositions, and texture renderers, in that order (see the
    registration table). Its destructor removes them in the reverse order. */
class PalvoSDKLayerLibrary : public zek::Library
{
public:
    PalvoSDKLayerLibrary();
    ~PalvoSDKLayerLibrary() override;

    juce::String getLibraryName() const override    { return "Layer"; }
};

} // namespace palvo
