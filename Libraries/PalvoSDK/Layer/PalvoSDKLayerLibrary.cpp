#include "PalvoSDK/Layer/PalvoSDKLayerLibrary.h"

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Light.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/TextureGenerator.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration layerRegistrations[] =
    {
        zek::registerClass<TextureGeneratorClass>             ("TextureGenerator"),
        zek::registerClass<ReferenceTextureGeneratorClass>    ("ReferenceTextureGenerator"),
        zek::registerClass<LayerClass>                        ("Layer"),
        zek::registerClass<SceneClass>                        ("Scene"),
        zek::registerClass<LightClass>                        ("Light"),
        zek::registerClass<SceneDocumentClass>                ("SceneDocument"),
    };
}

PalvoSDKLayerLibrary::PalvoSDKLayerLibrary()
{
    addRegistrations (layerRegistrations);
}

PalvoSDKLayerLibrary::~PalvoSDKLayerLibrary()
{
    removeRegistrations (layerRegistrations);
}

} // namespace palvo
