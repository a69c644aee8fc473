#include "PalvoSDK/Graphics/BlendingMode/Technique/PalvoSDKGraphicsBlendingModeTechniqueLibrary.h"

namespace palvo
{

// The techniques join this library as they are built; until then it registers nothing.
PalvoSDKGraphicsBlendingModeTechniqueLibrary::PalvoSDKGraphicsBlendingModeTechniqueLibrary() = default;
PalvoSDKGraphicsBlendingModeTechniqueLibrary::~PalvoSDKGraphicsBlendingModeTechniqueLibrary() = default;

} // namespace palvo
