#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Engine": the engine's classes, registered in this order: PalvoServerDeviceInformation, PalvoServerInformation, PalvoProgram. Its destructor removes them in the
    reverse order. */
class PalvoSDKEngineLibrary : public zek::Library
{
public:
    PalvoSDKEngineLibrary();
    ~PalvoSDKEngineLibrary() override;

    juce::String getLibraryName() const override    { return "Engine"; }
};

} // namespace palvo
