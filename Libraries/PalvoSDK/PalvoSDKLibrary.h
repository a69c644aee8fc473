#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The library "PalvoSDK": the SDK's classes, through its module libraries, added in this order:
    "Type", "Engine", "Tool". A program adds it after the graphics library, whose classes its
    declarations may name. Its destructor removes the module libraries by name in the order
    "Project", "Layer", "Tool", "Element", "Engine", "File", "Graphics", "Type", skipping absent ones.
*/
class PalvoSDKLibrary : public zek::Library
{
public:
    PalvoSDKLibrary();
    ~PalvoSDKLibrary() override;

    juce::String getLibraryName() const override    { return "PalvoSDK"; }
};

} // namespace palvo
