#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Graphics": the SDK's graphics resources. It registers no class yet. */
class PalvoSDKGraphicsLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsLibrary() = default;

    juce::String getLibraryName() const override    { return "Graphics"; }
};

} // namespace palvo
