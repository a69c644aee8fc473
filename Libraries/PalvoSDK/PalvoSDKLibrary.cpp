#include "PalvoSDK/PalvoSDKLibrary.h"

#include "PalvoSDK/Engine/PalvoSDKEngineLibrary.h"
#include "PalvoSDK/Tool/PalvoSDKToolLibrary.h"
#include "PalvoSDK/Type/PalvoSDKTypeLibrary.h"

namespace palvo
{

PalvoSDKLibrary::PalvoSDKLibrary()
{
    // The media types first: the other module libraries name them in their declarations.
    addLibrary (std::make_unique<PalvoSDKTypeLibrary>());
    addLibrary (std::make_unique<PalvoSDKEngineLibrary>());
    addLibrary (std::make_unique<PalvoSDKToolLibrary>());
}

PalvoSDKLibrary::~PalvoSDKLibrary()
{
    // The full order of the SDK's module libraries; those this build does not have are skipped.
    for (auto* name : { "Project", "Layer", "Tool", "Element", "Engine", "File", "Graphics", "Type" })
        if (findLibrary (name) != nullptr)
            removeLibrary (name);
}

} // namespace palvo
