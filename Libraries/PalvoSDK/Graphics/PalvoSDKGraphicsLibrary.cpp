#include "PalvoSDK/Graphics/PalvoSDKGraphicsLibrary.h"

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/PixelDecoder/PalvoSDKGraphicsPixelDecoderLibrary.h"
#include "PalvoSDK/Graphics/Texture/PalvoSDKGraphicsTextureLibrary.h"
#include "PalvoSDK/Graphics/Texture/TexturePixels.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Type/FrameDownloader.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration graphicsRegistrations[] =
    {
        zek::registerClass<Transform2dClass>                ("Transform2d"),
        zek::registerClass<Homogeneous2dTransformClass>     ("Homogeneous2dTransform"),
        zek::registerClass<GraphicsStandardResourcesClass>  ("GraphicsStandardResources"),
    };
}

PalvoSDKGraphicsLibrary::PalvoSDKGraphicsLibrary()
{
    addRegistrations (graphicsRegistrations);
    addLibrary (std::make_unique<PalvoSDKGraphicsPixelDecoderLibrary>());
    addLibrary (std::make_unique<PalvoSDKGraphicsTextureLibrary>());
    FrameDownloader::texturePixelsFinder.install (&findObjectTexturePixels);
}

PalvoSDKGraphicsLibrary::~PalvoSDKGraphicsLibrary()
{
    FrameDownloader::texturePixelsFinder.remove (&findObjectTexturePixels);
    removeLibrary ("Texture");
    removeLibrary ("PixelDecoder");
    removeRegistrations (graphicsRegistrations);
}

} // namespace palvo
