#include "PalvoSDK/Graphics/Widget/PalvoSDKGraphicsWidgetLibrary.h"

namespace palvo
{

// The module's classes join this library as they are built; until then it registers nothing.
PalvoSDKGraphicsWidgetLibrary::PalvoSDKGraphicsWidgetLibrary() = default;
PalvoSDKGraphicsWidgetLibrary::~PalvoSDKGraphicsWidgetLibrary() = default;

} // namespace palvo
