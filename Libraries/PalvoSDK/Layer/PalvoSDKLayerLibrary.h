#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Layer": the layers, as far as they are built: the scene core (scene
    targets, 2D placements, layers, layer vector scenes, scenes, scene documents and their import
    options), lights, video rasterizers, texture modifiers, texture generators with compositions, and
    texture renderers, in that order (see the registration table); then its sub-libraries "Texture",
    "Shape" and "Geometry". While it is built it lends the engine the canvas sizes, textures and
    rendering gammas of generators, layers and rasterizers (LayerServices.h). Its destructor removes
    all of it in the reverse order. */
class PalvoSDKLayerLibrary : public zek::Library
{
public:
    PalvoSDKLayerLibrary();
    ~PalvoSDKLayerLibrary() override;

    juce::String getLibraryName() const override    { return "Layer"; }
};

} // namespace palvo
