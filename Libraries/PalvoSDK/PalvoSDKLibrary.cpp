#include "PalvoSDK/PalvoSDKLibrary.h"

#include "PalvoSDK/Element/PalvoSDKElementLibrary.h"
#include "PalvoSDK/Engine/PalvoSDKEngineLibrary.h"
#include "PalvoSDK/File/PalvoSDKFileLibrary.h"
#include "PalvoSDK/Graphics/PalvoSDKGraphicsLibrary.h"
#include "PalvoSDK/Layer/PalvoSDKLayerLibrary.h"
#include "PalvoSDK/Project/PalvoSDKProjectLibrary.h"
#include "PalvoSDK/Tool/PalvoSDKToolLibrary.h"
#include "PalvoSDK/Type/PalvoSDKTypeLibrary.h"

namespace palvo
{

PalvoSDKLibrary::PalvoSDKLibrary()
{
    // Only registration happens here: the classes are declared once the whole SDK joins the
    // top-level library, so declarations may name a class of any module, whatever its place.
    // Should a module library throw, the ones already added go with this library's Library base.
    addLibrary (std::make_unique<PalvoSDKTypeLibrary>());
    addLibrary (std::make_unique<PalvoSDKGraphicsLibrary>());
    addLibrary (std::make_unique<PalvoSDKFileLibrary>());
    addLibrary (std::make_unique<PalvoSDKEngineLibrary>());
    addLibrary (std::make_unique<PalvoSDKElementLibrary>());
    addLibrary (std::make_unique<PalvoSDKToolLibrary>());
    addLibrary (std::make_unique<PalvoSDKLayerLibrary>());
    addLibrary (std::make_unique<PalvoSDKProjectLibrary>());
}

PalvoSDKLibrary::~PalvoSDKLibrary()
{
    for (auto* name : { "Project", "Layer", "Tool", "Element", "Engine", "File", "Graphics", "Type" })
        removeLibrary (name);
}

} // namespace palvo
