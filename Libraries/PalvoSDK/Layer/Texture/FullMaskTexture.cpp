#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "FullMaskTexture.pglsl.h"
#include "MaskTexture.pglsl.h"

namespace palvo
{

MaskTexture::MaskTexture()
{
    inverse.setParent (this);
}

FullMaskTexture::FullMaskTexture()
    : opacity (1.0)
{
    opacity.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (MaskTexture)
PALVO_DEFINE_STATIC_CLASS (FullMaskTexture)

MaskTextureClass::MaskTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MaskTexture),
                     { "Texture", false, {}, { ZEK_VARIABLE (MaskTexture, inverse, "Boolean", false) } })
{
}

FullMaskTextureClass::FullMaskTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FullMaskTexture),
                     { "MaskTexture", false, { { "baseLookupCost", "0.1" } },
                       { ZEK_VARIABLE (FullMaskTexture, opacity, "Percentage", false, { { "default", "1.0" } }) } })
{
}

} // namespace palvo
