#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Shape" of the module library "Layer", its second: shapes and shape lists,
    rendered shapes, shape generators, modifiers and renderers, the shape layer and the paths; see
    its registration table. Its destructor removes them in the reverse order. */
class PalvoSDKLayerShapeLibrary : public zek::Library
{
public:
    PalvoSDKLayerShapeLibrary();
    ~PalvoSDKLayerShapeLibrary() override;

    juce::String getLibraryName() const override    { return "Shape"; }
};

} // namespace palvo
