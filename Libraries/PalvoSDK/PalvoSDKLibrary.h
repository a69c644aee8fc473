#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The library "PalvoSDK": the SDK's classes, through its eight module libraries, added in this
    order: "Type", "Graphics", "File", "Engine", "Element", "Tool", "Layer", "Project". It declares
    no class of its own. A program adds it after the graphics layer's library, whose classes its
    declarations name. Its destructor removes the module libraries by name in the reverse order.
*/
class PalvoSDKLibrary : public zek::Library
{
public:
    PalvoSDKLibrary();
    ~PalvoSDKLibrary() override;

    juce::String getLibraryName() const override    { return "PalvoSDK"; }
};

} // namespace palvo
