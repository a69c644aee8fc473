#include "PalvoSDK/Engine/PalvoSDKEngineLibrary.h"

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/NullAudioDeviceFactory.h"
#include "PalvoSDK/Engine/Device/PalvoSDKEngineDeviceLibrary.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Configuration/EngineEnumerations.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/LocalElementRenderingContext.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerDeviceInformation.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/Engine/RenderingEngine/PalvoSDKEngineRenderingEngineLibrary.h"
#include "PalvoSDK/Engine/RootGroupTask.h"

namespace palvo
{

namespace
{
    // Two tables around the sub-library "RenderingEngine", which the engine library adds right after
    // the class Engine; each is registered top to bottom and removed bottom to top.

    /** From the silent audio factory to Engine. The device module's library ("Device", added just
        before) keeps to the module's published classes: the factory of "Null Audio", which stands in
        for a missing sound card, and the channel totals that devices and the engine share are
        registered here, first. */
    const zek::LibraryRegistration engineRegistrations[] =
    {
        zek::registerClass<NullAudioDeviceFactoryClass>         ("NullAudioDeviceFactory"),
        zek::registerClass<IOChannelAssignmentClass>            ("IOChannelAssignment"),
        zek::registerClass<FrameInformationClass>               ("FrameInformation"),
        zek::registerClass<PalvoServerDeviceInformationClass>   ("PalvoServerDeviceInformation"),
        zek::registerClass<PalvoServerInformationClass>         ("PalvoServerInformation"),
        zek::registerClass<PalvoServerClass>                    ("PalvoServer"),
        zek::registerClass<FlushStrategyClass>                  ("FlushStrategy"),
        zek::registerClass<RenderingClockAdvancedParametersClass> ("RenderingClockAdvancedParameters"),
        zek::registerClass<EngineOutputStatusClass>             ("EngineOutputStatus"),
        zek::registerClass<ProcessAffinityMaskClass>            ("ProcessAffinityMask"),
        zek::registerClass<EngineGeneralConfigurationClass>     ("EngineGeneralConfiguration"),
        zek::registerClass<EngineNetworkConfigurationClass>     ("EngineNetworkConfiguration"),
        zek::registerClass<EngineConfigurationClass>            ("EngineConfiguration"),
        zek::registerClass<RenderingContextClass>               ("RenderingContext"),
        zek::registerClass<RootGroupTaskClass>                  ("RootGroupTask"),
        zek::registerClass<EngineClass>                         ("Engine"),
    };

    /** From LocalElementObjectSpace to PalvoProgram. */
    const zek::LibraryRegistration engineRegistrationsAfterRenderingEngine[] =
    {
        zek::registerClass<LocalElementObjectSpaceClass>        ("LocalElementObjectSpace"),
        zek::registerClass<LocalElementRenderingContextClass>   ("LocalElementRenderingContext"),
        zek::registerClass<RenderingServiceClass>               ("RenderingService"),
        zek::registerClass<DynamicallyLinkedPluginLibraryClass> ("DynamicallyLinkedPluginLibrary"),
        zek::registerClass<PalvoProgramClass>                   ("PalvoProgram"),
    };
}

PalvoSDKEngineLibrary::PalvoSDKEngineLibrary()
{
    addLibrary (std::make_unique<PalvoSDKEngineDeviceLibrary>());
    addRegistrations (engineRegistrations);
    addLibrary (std::make_unique<PalvoSDKEngineRenderingEngineLibrary>());
    addRegistrations (engineRegistrationsAfterRenderingEngine);
    installEngineConfigurationFinder();
}

PalvoSDKEngineLibrary::~PalvoSDKEngineLibrary()
{
    uninstallEngineConfigurationFinder();
    removeRegistrations (engineRegistrationsAfterRenderingEngine);
    removeLibrary ("RenderingEngine");
    removeRegistrations (engineRegistrations);
    removeLibrary ("Device");
}

} // namespace palvo
