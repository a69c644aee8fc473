#include "PalvoSDK/Graphics/Texture/PalvoSDKGraphicsTextureLibrary.h"

#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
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
