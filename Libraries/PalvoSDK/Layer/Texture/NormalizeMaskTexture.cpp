/*
 * Declares a mask that wraps another mask and weighs it by `opacity`. Being a "MaskTexture"
 * itself, it inherits `inverse` and can be the maskTexture of a further one. Only `opacity` is
 * marked dynamic; the wrapped mask is not.
 */
#include "PalvoSDK/Layer/Texture/NormalizeMaskTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "NormalizeMaskTexture.pglsl.h"

namespace palvo
{

NormalizeMaskTexture::NormalizeMaskTexture()
{
    maskTexture.setParent (this);
    opacity.setParent (this);
}

NormalizeMaskTexture::~NormalizeMaskTexture() = default;

PALVO_DEFINE_STATIC_CLASS (NormalizeMaskTexture)

NormalizeMaskTextureClass::NormalizeMaskTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (NormalizeMaskTexture),
                     { "MaskTexture", false, { { "baseLookupCost", "0.1" } },
                       { ZEK_VARIABLE (NormalizeMaskTexture, maskTexture, "WeakPointer(MaskTexture)", false),
                         ZEK_VARIABLE (NormalizeMaskTexture, opacity, "Percentage", false, { { "dynamic", "true" } }) } })
{
}

} // namespace palvo
