#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The SDK's module library "Engine": its sub-library "Device" first, then the engine's classes in
    this order: FrameInformation, PalvoServerDeviceInformation, PalvoServerInformation, PalvoServer,
    FlushStrategy, RenderingClockAdvancedParameters, EngineOutputStatus, ProcessAffinityMask,
    EngineGeneralConfiguration, EngineNetworkConfiguration, EngineConfiguration, RenderingContext,
    RootGroupTask, Engine, the sub-library "RenderingEngine", LocalElementObjectSpace,
    LocalElementRenderingContext, RenderingService, DynamicallyLinkedPluginLibrary, PalvoProgram.
    Its destructor walks that order backwards: "RenderingEngine" goes between LocalElementObjectSpace
    and Engine, "Device" last. Rows of classes this build does not have yet are left out.
*/
class PalvoSDKEngineLibrary : public zek::Library
{
public:
    PalvoSDKEngineLibrary();
    ~PalvoSDKEngineLibrary() override;

    juce::String getLibraryName() const override    { return "Engine"; }
};

} // namespace palvo
