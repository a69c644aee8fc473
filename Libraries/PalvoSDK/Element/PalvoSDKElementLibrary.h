#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Element". */
class PalvoSDKElementLibrary : public zek::Library
{
public:
    PalvoSDKElementLibrary() = default;

    juce::String getLibraryName() const override    { return "Element"; }
};

} // namespace palvo
