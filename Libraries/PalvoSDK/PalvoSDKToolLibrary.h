#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Tool": the tools' classes. It registers no class yet. */
class PalvoSDKToolLibrary : public zek::Library
{
public:
    juce::String getLibraryName() const override    { return "Tool"; }
};

} // namespace palvo
