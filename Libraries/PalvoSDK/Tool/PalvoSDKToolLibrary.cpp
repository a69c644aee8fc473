#include "PalvoSDK/Tool/PalvoSDKToolLibrary.h"

#include "PalvoSDK/Tool/FramePerSecond.h"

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
}

PalvoSDKToolLibrary::~PalvoSDKToolLibrary()
{
    removeRegistrations (toolRegistrations);
}

} // namespace palvo
