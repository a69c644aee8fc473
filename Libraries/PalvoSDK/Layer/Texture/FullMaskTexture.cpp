#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FullMaskTexture::FullMaskTexture()
    : opacity (1.0)
{
    opacity.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (MaskTexture)
PALVO_DEFINE_STATIC_CLASS (FullMaskTexture)

MaskTextureClass::MaskTextureClass()
    : CppClassOf ({ "Texture", false, {}, {} })
{
}

FullMaskTextureClass::FullMaskTextureClass()
    : CppClassOf ({ "MaskTexture", false, { { "baseLookupCost", "0.1" } },
                    { ZEK_VARIABLE (FullMaskTexture, opacity, "Percentage", false, { { "default", "1.0" } }) } })
{
}

} // namespace palvo
