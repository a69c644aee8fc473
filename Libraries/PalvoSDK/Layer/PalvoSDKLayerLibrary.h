#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Layer": the layers, as far as they are built: TextureGenerator,
    ReferenceTextureGenerator, Layer, Scene, Light and SceneDocument, in that order. Its destructor
    removes them in the reverse order. */
class PalvoSDKLayerLibrary : public zek::Library
{
public:
    PalvoSDKLayerLibrary();
    ~PalvoSDKLayerLibrary() override;

    juce::String getLibraryName() const override    { return "Layer"; }
};

} // namespace palvo
