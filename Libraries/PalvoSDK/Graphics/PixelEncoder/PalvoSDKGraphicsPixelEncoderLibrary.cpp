#include "PalvoSDK/Graphics/PixelEncoder/PalvoSDKGraphicsPixelEncoderLibrary.h"

#include "PalvoSDK/Graphics/PixelEncoder/EncoderVertexToFragmentAttributes.h"

namespace palvo
{

namespace
{
    /** In registration order: the full-frame varyings first; the encoder fragment shaders join the
        table after them as they are built. Removal walks it backwards. */
    const zek::LibraryRegistration pixelEncoderRegistrations[] =
    {
        zek::registerClass<EncoderVertexToFragmentAttributesClass> ("EncoderVertexToFragmentAttributes"),
    };
}

PalvoSDKGraphicsPixelEncoderLibrary::PalvoSDKGraphicsPixelEncoderLibrary()
{
    addRegistrations (pixelEncoderRegistrations);
}

PalvoSDKGraphicsPixelEncoderLibrary::~PalvoSDKGraphicsPixelEncoderLibrary()
{
    removeRegistrations (pixelEncoderRegistrations);
}

} // namespace palvo
