#include "PalvoSDK/PalvoSDKLibrary.h"

#include "PalvoSDK/PalvoSDKEngineLibrary.h"
#include "PalvoSDK/PalvoSDKToolLibrary.h"

namespace palvo
{

PalvoSDKLibrary::PalvoSDKLibrary()
{
    addLibrary (std::make_unique<PalvoSDKEngineLibrary>());
    addLibrary (std::make_unique<PalvoSDKToolLibrary>());
}

PalvoSDKLibrary::~PalvoSDKLibrary()
{
    removeLibrary ("Tool");
    removeLibrary ("Engine");
}

} // namespace palvo
