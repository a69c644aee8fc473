#include "PalvoSDK/Graphics/WrapMode/PalvoSDKGraphicsWrapModeLibrary.h"

#include "PalvoSDK/Graphics/WrapMode/CoordinateWrapModes.h"
#include "PalvoSDK/Graphics/WrapMode/FrameWrapMode.h"
#include "PalvoSDK/Graphics/WrapMode/FrameWrapModes.h"

namespace palvo
{

namespace
{
    /** In registration order, the enumeration before the settings built on it; removal walks it
        backwards. */
    const zek::LibraryRegistration wrapModeRegistrations[] =
    {
        zek::registerClass<FrameWrapModeClass>          ("FrameWrapMode"),
        zek::registerClass<FrameWrapModesClass>         ("FrameWrapModes"),
        zek::registerClass<CoordinateWrapModesClass>    ("CoordinateWrapModes"),
    };
}

PalvoSDKGraphicsWrapModeLibrary::PalvoSDKGraphicsWrapModeLibrary()
{
    addRegistrations (wrapModeRegistrations);
}

PalvoSDKGraphicsWrapModeLibrary::~PalvoSDKGraphicsWrapModeLibrary()
{
    removeRegistrations (wrapModeRegistrations);
}

} // namespace palvo
