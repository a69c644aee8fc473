#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Graphics": the SDK's graphics resources. Its destructor removes the
    classes in the reverse order. */
class PalvoSDKGraphicsLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsLibrary();
    ~PalvoSDKGraphicsLibrary() override;

    juce::String getLibraryName() const override    { return "Graphics"; }
};

} // namespace palvo
