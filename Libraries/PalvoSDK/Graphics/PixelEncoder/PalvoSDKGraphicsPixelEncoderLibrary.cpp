#include "PalvoSDK/Graphics/PixelEncoder/PalvoSDKGraphicsPixelEncoderLibrary.h"

namespace palvo
{

// The module's classes join this library as they are built; until then it registers nothing.
PalvoSDKGraphicsPixelEncoderLibrary::PalvoSDKGraphicsPixelEncoderLibrary() = default;
PalvoSDKGraphicsPixelEncoderLibrary::~PalvoSDKGraphicsPixelEncoderLibrary() = default;

} // namespace palvo
