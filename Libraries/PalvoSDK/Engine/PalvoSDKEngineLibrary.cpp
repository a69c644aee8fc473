#include "PalvoSDK/Engine/PalvoSDKEngineLibrary.h"

#include "PalvoSDK/Engine/Device/PalvoSDKEngineDeviceLibrary.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/Engine/PalvoServerDeviceInformation.h"
#include "PalvoSDK/Engine/PalvoServerInformation.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration engineRegistrations[] =
    {
        zek::registerClass<PalvoServerDeviceInformationClass> ("PalvoServerDeviceInformation"),
        zek::registerClass<PalvoServerInformationClass> ("PalvoServerInformation"),
        zek::registerClass<PalvoProgramClass> ("PalvoProgram"),
    };
}

PalvoSDKEngineLibrary::PalvoSDKEngineLibrary()
{
    addLibrary (std::make_unique<PalvoSDKEngineDeviceLibrary>());
    addRegistrations (engineRegistrations);
}

PalvoSDKEngineLibrary::~PalvoSDKEngineLibrary()
{
    removeRegistrations (engineRegistrations);
    removeLibrary ("Device");
}

} // namespace palvo
