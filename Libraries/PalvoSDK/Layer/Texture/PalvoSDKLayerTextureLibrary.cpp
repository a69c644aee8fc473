#include "PalvoSDK/Layer/Texture/PalvoSDKLayerTextureLibrary.h"

#include "PalvoSDK/Layer/Texture/TextureLayer.h"

namespace palvo
{

namespace
{
    /** In registration order, after the classes of "Layer" that they name; removal walks it backwards. */
    const zek::LibraryRegistration layerTextureRegistrations[] =
    {
        zek::registerClass<TextureLayerClass>   ("TextureLayer"),
    };
}

PalvoSDKLayerTextureLibrary::PalvoSDKLayerTextureLibrary()
{
    addRegistrations (layerTextureRegistrations);
}

PalvoSDKLayerTextureLibrary::~PalvoSDKLayerTextureLibrary()
{
    removeRegistrations (layerTextureRegistrations);
}

} // namespace palvo
