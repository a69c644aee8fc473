#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Project": the project pipeline and the stage. It registers no class yet. */
class PalvoSDKProjectLibrary : public zek::Library
{
public:
    PalvoSDKProjectLibrary() = default;

    juce::String getLibraryName() const override    { return "Project"; }
};

} // namespace palvo
