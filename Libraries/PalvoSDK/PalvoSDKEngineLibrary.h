#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Engine": the engine's classes. It registers no class yet. */
class PalvoSDKEngineLibrary : public zek::Library
{
public:
    juce::String getLibraryName() const override    { return "Engine"; }
};

} // namespace palvo
