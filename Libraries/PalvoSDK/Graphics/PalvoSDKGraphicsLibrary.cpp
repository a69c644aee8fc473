#include "PalvoSDK/Graphics/PalvoSDKGraphicsLibrary.h"

#include "PalvoSDK/Graphics/Bilerp2dTransform.h"
#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"
#include "PalvoSDK/Graphics/ColorFragmentOutputAttributes.h"
#include "PalvoSDK/Graphics/Colorizer3d.h"
#include "PalvoSDK/Graphics/FragmentAttributes.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/PixelDecoder/PalvoSDKGraphicsPixelDecoderLibrary.h"
#include "PalvoSDK/Graphics/Texture/PalvoSDKGraphicsTextureLibrary.h"
#include "PalvoSDK/Graphics/Texture/TexturePixels.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Type/FrameDownloader.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration graphicsRegistrations[] =
    {
        zek::registerClass<Transform2dClass>                            ("Transform2d"),
        zek::registerClass<Homogeneous2dTransformClass>                 ("Homogeneous2dTransform"),
        zek::registerClass<Bilerp2dTransformClass>                      ("Bilerp2dTransform"),
        zek::registerClass<FragmentAttributesClass>                     ("FragmentAttributes"),
        zek::registerClass<ColorFragmentOutputAttributesClass>          ("ColorFragmentOutputAttributes"),
        zek::registerClass<FragmentColorShaderClass>                    ("FragmentColorShader"),
        zek::registerClass<Colorizer3dClass>                            ("Colorizer3d"),
        zek::registerClass<UniformColorizerClass>                       ("UniformColorizer"),
        zek::registerClass<ColorAttributesFragmentColorShaderClass>     ("ColorAttributesFragmentColorShader"),
        zek::registerClass<TextureFragmentColorShaderClass>             ("TextureFragmentColorShader"),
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
