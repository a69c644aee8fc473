/*
 * Ties the deinterlacing shader snippet to its C++ texture: the constructor attaches the three
 * inputs to the object, and the meta-class publishes them under the same names.
 */
#include "PalvoSDK/Graphics/PixelDecoder/BlendFieldsDeinterlacedTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "BlendFieldsDeinterlacedTexture.pglsl.h"

namespace palvo
{

BlendFieldsDeinterlacedTexture::BlendFieldsDeinterlacedTexture()
{
    // An input added to the class needs its setParent here as well as its ZEK_VARIABLE entry in
    // the meta-class below.
    blendFields.setParent (this);
    oddField.setParent (this);
    evenField.setParent (this);
}

BlendFieldsDeinterlacedTexture::~BlendFieldsDeinterlacedTexture() = default;

PALVO_DEFINE_STATIC_CLASS (BlendFieldsDeinterlacedTexture)

BlendFieldsDeinterlacedTextureClass::BlendFieldsDeinterlacedTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (BlendFieldsDeinterlacedTexture), { "Texture", false, { { "baseLookupCost", "0.9" } },
                    { ZEK_VARIABLE (BlendFieldsDeinterlacedTexture, blendFields, "Boolean", false),
                      ZEK_VARIABLE (BlendFieldsDeinterlacedTexture, oddField, "WeakPointer(Texture)", false, { { "numLookups", "2" } }),
                      ZEK_VARIABLE (BlendFieldsDeinterlacedTexture, evenField, "WeakPointer(Texture)", false, { { "numLookups", "2" } }) } })
{
}

} // namespace palvo
