#include "PalvoSDK/Graphics/PixelDecoder/BlendFieldsDeinterlacedTexture.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

BlendFieldsDeinterlacedTexture::BlendFieldsDeinterlacedTexture()
{
    blendFields.setParent (this);
    oddField.setParent (this);
    evenField.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (BlendFieldsDeinterlacedTexture)

BlendFieldsDeinterlacedTextureClass::BlendFieldsDeinterlacedTextureClass()
    : CppClassOf ({ "Texture", false, { { "baseLookupCost", "0.9" } },
                    { ZEK_VARIABLE (BlendFieldsDeinterlacedTexture, blendFields, "Boolean", false),
                      ZEK_VARIABLE (BlendFieldsDeinterlacedTexture, oddField, "WeakPointer(Texture)", false, { { "numLookups", "2" } }),
                      ZEK_VARIABLE (BlendFieldsDeinterlacedTexture, evenField, "WeakPointer(Texture)", false, { { "numLookups", "2" } }) } })
{
}

} // namespace palvo
