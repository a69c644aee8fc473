#include "PalvoSDK/Graphics/Geometry/PalvoSDKGraphicsGeometryLibrary.h"

namespace palvo
{

// The module's classes join this library as they are built; until then it registers nothing.
PalvoSDKGraphicsGeometryLibrary::PalvoSDKGraphicsGeometryLibrary() = default;
PalvoSDKGraphicsGeometryLibrary::~PalvoSDKGraphicsGeometryLibrary() = default;

} // namespace palvo
