/*
 * Keeps one constant table that pairs each shader meta-class with its registered name, and ties
 * those entries to the lifetime of the library object. EncoderFragmentShader stands ahead of the
 * encoders that name it as their base, so a new encoder's row belongs after it.
 */
#include "PalvoSDK/Graphics/PixelEncoder/PalvoSDKGraphicsPixelEncoderLibrary.h"

#include "PalvoSDK/Graphics/PixelEncoder/EncoderFragmentShader.h"
#include "PalvoSDK/Graphics/PixelEncoder/EncoderVertexToFragmentAttributes.h"

namespace palvo
{

namespace
{
    /** In registration order: the full-frame varyings, the shared pipeline, then the encoders.
        Removal walks it backwards. */
    const zek::LibraryRegistration pixelEncoderRegistrations[] =
    {
        zek::registerClass<EncoderVertexToFragmentAttributesClass>      ("EncoderVertexToFragmentAttributes"),
        zek::registerClass<EncoderFragmentShaderClass>                  ("EncoderFragmentShader"),
        zek::registerClass<TextureToMuxedFragmentShaderClass>           ("TextureToMuxedFragmentShader"),
        zek::registerClass<TextureToPlanar3dFragmentShaderClass>        ("TextureToPlanar3dFragmentShader"),
        zek::registerClass<TextureToPlanar4dFragmentShaderClass>        ("TextureToPlanar4dFragmentShader"),
        zek::registerClass<TextureToMuxedYCoCgFragmentShaderClass>      ("TextureToMuxedYCoCgFragmentShader"),
        zek::registerClass<TextureToMuxedUYVY422FragmentShaderClass>    ("TextureToMuxedUYVY422FragmentShader"),
    };
}

PalvoSDKGraphicsPixelEncoderLibrary::PalvoSDKGraphicsPixelEncoderLibrary()
{
    addRegistrations (pixelEncoderRegistrations);
}

PalvoSDKGraphicsPixelEncoderLibrary::~PalvoSDKGraphicsPixelEncoderLibrary()
{
    // Takes the same table as the constructor, so the two cannot drift apart: the encoders go
    // first, then their base, and EncoderVertexToFragmentAttributes last.
    removeRegistrations (pixelEncoderRegistrations);
}

} // namespace palvo
