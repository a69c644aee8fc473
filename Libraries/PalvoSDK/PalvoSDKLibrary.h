#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The library "PalvoSDK": the SDK's classes, through its module libraries, added in this order:
    "Engine", "Tool". A program adds it after the graphics library, whose classes its declarations
    may name. Its destructor removes the module libraries by name in the reverse order.
*/
class PalvoSDKLibrary : public zek::Library
{
public:
    PalvoSDKLibrary();
    ~PalvoSDKLibrary() override;

    juce::String getLibraryName() const override    { return "PalvoSDK"; }
};

} // namespace palvo
