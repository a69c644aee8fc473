#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Shape" of the module library "Layer": the classes of the shape layers, as
    they are built (none yet). */
class PalvoSDKLayerShapeLibrary : public zek::Library
{
public:
    PalvoSDKLayerShapeLibrary();
    ~PalvoSDKLayerShapeLibrary() override;

    juce::String getLibraryName() const override    { return "Shape"; }
};

} // namespace palvo
