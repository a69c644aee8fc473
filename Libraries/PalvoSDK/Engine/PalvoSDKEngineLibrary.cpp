#include "PalvoSDK/Engine/PalvoSDKEngineLibrary.h"

#include "PalvoSDK/Engine/Device/PalvoSDKEngineDeviceLibrary.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/EngineEnumerations.h"
#include "PalvoSDK/Engine/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/Engine/PalvoServerDeviceInformation.h"
#include "PalvoSDK/Engine/PalvoServerInformation.h"
#include "PalvoSDK/Engine/RootGroupTask.h"

namespace palvo
{

namespace
{
    // Two tables around the sub-library "RenderingEngine", which the engine library adds right after
    // the class Engine; each is registered top to bottom and removed bottom to top.

    /** From FrameInformation to Engine. */
    const zek::LibraryRegistration engineRegistrations[] =
    {
        // FrameInformation goes here.
        zek::registerClass<PalvoServerDeviceInformationClass>   ("PalvoServerDeviceInformation"),
        zek::registerClass<PalvoServerInformationClass>         ("PalvoServerInformation"),
        // PalvoServer goes here.
        zek::registerClass<FlushStrategyClass>                  ("FlushStrategy"),
        // RenderingClockAdvancedParameters goes here.
        zek::registerClass<EngineOutputStatusClass>             ("EngineOutputStatus"),
        // ProcessAffinityMask, EngineGeneralConfiguration, EngineNetworkConfiguration,
        // EngineConfiguration and RenderingContext go here, in this order.
        zek::registerClass<RootGroupTaskClass>                  ("RootGroupTask"),
        // Engine goes here.
    };

    /** From LocalElementObjectSpace to PalvoProgram. */
    const zek::LibraryRegistration engineRegistrationsAfterRenderingEngine[] =
    {
        zek::registerClass<LocalElementObjectSpaceClass>        ("LocalElementObjectSpace"),
        // LocalElementRenderingContext goes here, once RenderingContext is a class to derive from.
        zek::registerClass<RenderingServiceClass>               ("RenderingService"),
        zek::registerClass<DynamicallyLinkedPluginLibraryClass> ("DynamicallyLinkedPluginLibrary"),
        zek::registerClass<PalvoProgramClass>                   ("PalvoProgram"),
    };
}

PalvoSDKEngineLibrary::PalvoSDKEngineLibrary()
{
    addLibrary (std::make_unique<PalvoSDKEngineDeviceLibrary>());
    addRegistrations (engineRegistrations);
    // The sub-library "RenderingEngine" goes here.
    addRegistrations (engineRegistrationsAfterRenderingEngine);
}

PalvoSDKEngineLibrary::~PalvoSDKEngineLibrary()
{
    removeRegistrations (engineRegistrationsAfterRenderingEngine);
    removeLibrary ("RenderingEngine");
    removeRegistrations (engineRegistrations);
    removeLibrary ("Device");
}

} // namespace palvo
