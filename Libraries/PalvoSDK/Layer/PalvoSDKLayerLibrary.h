#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Layer": the layers. It registers no class yet. */
class PalvoSDKLayerLibrary : public zek::Library
{
public:
    PalvoSDKLayerLibrary() = default;

    juce::String getLibraryName() const override    { return "Layer"; }
};

} // namespace palvo
