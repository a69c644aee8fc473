#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Shape" of the module library "Layer": the shapes, their context and the shape
    lists, with the rest of the shape layers' classes as they are built; see its registration table.
    Its destructor removes them in the reverse order. */
class PalvoSDKLayerShapeLibrary : public zek::Library
{
public:
    PalvoSDKLayerShapeLibrary();
    ~PalvoSDKLayerShapeLibrary() override;

    juce::String getLibraryName() const override    { return "Shape"; }
};

} // namespace palvo
