#include "PalvoSDK/Graphics/PalvoSDKGraphicsLibrary.h"

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration graphicsRegistrations[] =
    {
        zek::registerClass<GraphicsStandardResourcesClass>  ("GraphicsStandardResources"),
    };
}

PalvoSDKGraphicsLibrary::PalvoSDKGraphicsLibrary()
{
    addRegistrations (graphicsRegistrations);
}

PalvoSDKGraphicsLibrary::~PalvoSDKGraphicsLibrary()
{
    removeRegistrations (graphicsRegistrations);
}

} // namespace palvo
