/*
 * Registers the decoder meta-classes and the deinterlacer's when the library object is built, and
 * takes them out again when it is destroyed. Both steps read one constant table, so a class added
 * there is covered at both ends. "DecoderTexture" stands before the seven decoders that name it as
 * their base, and the backward walk therefore removes it after them.
 */
#include "PalvoSDK/Graphics/PixelDecoder/PalvoSDKGraphicsPixelDecoderLibrary.h"

#include "PalvoSDK/Graphics/PixelDecoder/BlendFieldsDeinterlacedTexture.h"
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTexture.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration pixelDecoderRegistrations[] =
    {
        zek::registerClass<DecoderTextureClass>                   ("DecoderTexture"),
        zek::registerClass<ApplyColorMatrixClass>                 ("ApplyColorMatrix"),
        zek::registerClass<MuxedUYVY422ToTextureClass>            ("MuxedUYVY422ToTexture"),
        zek::registerClass<MuxedUYVY422RGBAToTextureClass>        ("MuxedUYVY422RGBAToTexture"),
        zek::registerClass<MuxedYUYV422ToTextureClass>            ("MuxedYUYV422ToTexture"),
        zek::registerClass<Planar3dToTextureClass>                ("Planar3dToTexture"),
        zek::registerClass<Planar4dToTextureClass>                ("Planar4dToTexture"),
        zek::registerClass<YCoCgToTextureClass>                   ("YCoCgToTexture"),
        zek::registerClass<BlendFieldsDeinterlacedTextureClass>   ("BlendFieldsDeinterlacedTexture"),
    };
}

PalvoSDKGraphicsPixelDecoderLibrary::PalvoSDKGraphicsPixelDecoderLibrary()
{
    addRegistrations (pixelDecoderRegistrations);
}

PalvoSDKGraphicsPixelDecoderLibrary::~PalvoSDKGraphicsPixelDecoderLibrary()
{
    // Called from the destructor's body, so the classes are removed while the zek::Library base is
    // still whole.
    removeRegistrations (pixelDecoderRegistrations);
}

} // namespace palvo
