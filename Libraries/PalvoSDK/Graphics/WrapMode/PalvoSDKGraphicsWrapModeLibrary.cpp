#include "PalvoSDK/Graphics/WrapMode/PalvoSDKGraphicsWrapModeLibrary.h"

namespace palvo
{

// The module's classes join this library as they are built; until then it registers nothing.
PalvoSDKGraphicsWrapModeLibrary::PalvoSDKGraphicsWrapModeLibrary() = default;
PalvoSDKGraphicsWrapModeLibrary::~PalvoSDKGraphicsWrapModeLibrary() = default;

} // namespace palvo
