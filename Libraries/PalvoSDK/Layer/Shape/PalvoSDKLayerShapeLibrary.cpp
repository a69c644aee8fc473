#include "PalvoSDK/Layer/Shape/PalvoSDKLayerShapeLibrary.h"

namespace palvo
{

// The classes of the module register here as they are built.
PalvoSDKLayerShapeLibrary::PalvoSDKLayerShapeLibrary() = default;
PalvoSDKLayerShapeLibrary::~PalvoSDKLayerShapeLibrary() = default;

} // namespace palvo
