#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The engine library's sub-library "Device": the identifiers and selectors of devices, the devices
    and their kinds, the device factories and the device configurations. Its destructor removes the
    classes in the reverse order of registration. */
class PalvoSDKEngineDeviceLibrary : public zek::Library
{
public:
    PalvoSDKEngineDeviceLibrary();
    ~PalvoSDKEngineDeviceLibrary() override;

    juce::String getLibraryName() const override    { return "Device"; }
};

} // namespace palvo
