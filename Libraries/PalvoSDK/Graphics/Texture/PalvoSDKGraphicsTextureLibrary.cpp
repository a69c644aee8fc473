#include "PalvoSDK/Graphics/Texture/PalvoSDKGraphicsTextureLibrary.h"

#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "PalvoSDK/Graphics/Texture/DirectionalMap.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dDepthMap.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler3dTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"

namespace palvo
{

namespace
{
    /** In registration order, each base before the classes that derive from it; removal walks it
        backwards. */
    const zek::LibraryRegistration textureRegistrations[] =
    {
        zek::registerClass<TextureClass>                  ("Texture"),
        zek::registerClass<LeafTextureClass>              ("LeafTexture"),
        zek::registerClass<DecoratorTextureClass>         ("DecoratorTexture"),
        zek::registerClass<HelpersTextureClass>           ("HelpersTexture"),
        zek::registerClass<UniformTextureClass>           ("UniformTexture"),
        zek::registerClass<Sampler2dTextureClass>         ("Sampler2dTexture"),
        zek::registerClass<ModifyPositionTextureClass>    ("ModifyPositionTexture"),
        zek::registerClass<DepthMapClass>                 ("DepthMap"),
        zek::registerClass<EmptyDepthMapClass>            ("EmptyDepthMap"),
        zek::registerClass<Sampler2dDepthMapClass>        ("Sampler2dDepthMap"),
        zek::registerClass<DirectionalMapClass>           ("DirectionalMap"),
        zek::registerClass<Texture3dClass>                ("Texture3d"),
        zek::registerClass<Sampler3dTextureClass>         ("Sampler3dTexture"),
    };
}

PalvoSDKGraphicsTextureLibrary::PalvoSDKGraphicsTextureLibrary()
{
    addRegistrations (textureRegistrations);
}

PalvoSDKGraphicsTextureLibrary::~PalvoSDKGraphicsTextureLibrary()
{
    removeRegistrations (textureRegistrations);
}

} // namespace palvo
