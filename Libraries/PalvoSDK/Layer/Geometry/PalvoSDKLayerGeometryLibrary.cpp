#include "PalvoSDK/Layer/Geometry/PalvoSDKLayerGeometryLibrary.h"

namespace palvo
{

// The classes of the module register here as they are built.
PalvoSDKLayerGeometryLibrary::PalvoSDKLayerGeometryLibrary() = default;
PalvoSDKLayerGeometryLibrary::~PalvoSDKLayerGeometryLibrary() = default;

} // namespace palvo
