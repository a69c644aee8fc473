#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Geometry" of the module library "Layer": the classes of the 3D geometry layers as
    they are built (the placed elements and the kinds of 3D placements so far; see its registration
    table). While it lives it lends the 3D placements' matrices to the elements' visitors
    (layerservices::getPlacementMatrix). Its destructor removes its classes in the reverse order. */
class PalvoSDKLayerGeometryLibrary : public zek::Library
{
public:
    PalvoSDKLayerGeometryLibrary();
    ~PalvoSDKLayerGeometryLibrary() override;

    juce::String getLibraryName() const override    { return "Geometry"; }
};

} // namespace palvo
