#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Geometry" of the module library "Layer", its third: 3D placements, placed 3D
    layers and the null layer, 3D groups, lights and light shaders, particles and fields, 3D mappings
    and frustums, the users of geometry layers and material banks, depth settings, surface
    components, cameras, geometry masks, generators and modifiers, and geometry layers (see its
    registration table), then the placement that compositions make by name. While it lives it lends
    the 3D placements' matrices to the elements' visitors (layerservices::getPlacementMatrix). Its
    destructor removes its classes in the reverse order. */
class PalvoSDKLayerGeometryLibrary : public zek::Library
{
public:
    PalvoSDKLayerGeometryLibrary();
    ~PalvoSDKLayerGeometryLibrary() override;

    juce::String getLibraryName() const override    { return "Geometry"; }
};

} // namespace palvo
