#include "PalvoSDK/Graphics/Renderer/PalvoSDKGraphicsRendererLibrary.h"

namespace palvo
{

// The module's classes join this library as they are built; until then it registers nothing.
PalvoSDKGraphicsRendererLibrary::PalvoSDKGraphicsRendererLibrary() = default;
PalvoSDKGraphicsRendererLibrary::~PalvoSDKGraphicsRendererLibrary() = default;

} // namespace palvo
