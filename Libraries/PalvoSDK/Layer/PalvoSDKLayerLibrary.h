#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Layer": the layer core (scene targets, layers, the declared ray-traced
    texture and layers, layer vector scenes, layers with modifiers, groups, scenes, scene documents
    with their import options, reference layers and scenes; see the registration table), then its
    sub-libraries "Texture", "Shape" and "Geometry", in that order. While it is built it lends the
    engine the canvas sizes, textures and rendering gammas of generators, layers and rasterizers
    (LayerServices.h). Its destructor removes the sub-libraries ("Geometry" first), then its classes
    in the reverse order. */
class PalvoSDKLayerLibrary : public zek::Library
{
public:
    PalvoSDKLayerLibrary();
    ~PalvoSDKLayerLibrary() override;

    juce::String getLibraryName() const override    { return "Layer"; }
};

} // namespace palvo
