#include "PalvoSDK/Tool/PalvoSDKToolLibrary.h"

#include "PalvoSDK/Tool/FramePerSecond.h"
#include "PalvoSDK/Tool/Function/PalvoSDKToolFunctionLibrary.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration toolRegistrations[] =
    {
        zek::registerClass<FramePerSecondClass> ("FramePerSecond"),
    };
}

PalvoSDKToolLibrary::PalvoSDKToolLibrary()
{
    addRegistrations (toolRegistrations);
    addLibrary (std::make_unique<PalvoSDKToolFunctionLibrary>());
}

PalvoSDKToolLibrary::~PalvoSDKToolLibrary()
{
    removeLibrary ("Function");
    removeRegistrations (toolRegistrations);
}

} // namespace palvo
