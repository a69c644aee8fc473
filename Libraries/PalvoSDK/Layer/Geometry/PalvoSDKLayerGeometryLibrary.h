#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Geometry" of the module library "Layer": the classes of the 3D geometry layers,
    as they are built (none yet). */
class PalvoSDKLayerGeometryLibrary : public zek::Library
{
public:
    PalvoSDKLayerGeometryLibrary();
    ~PalvoSDKLayerGeometryLibrary() override;

    juce::String getLibraryName() const override    { return "Geometry"; }
};

} // namespace palvo
