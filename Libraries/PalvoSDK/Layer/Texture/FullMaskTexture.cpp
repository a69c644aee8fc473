/*
 * Sets up a mask whose one parameter is its opacity; the starting value 1.0 stands both in the
 * constructor and in the declared default, so a change to one has to be made in the other.
 */
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "FullMaskTexture.pglsl.h"

namespace palvo
{

FullMaskTexture::FullMaskTexture()
    : opacity (1.0)
{
    opacity.setParent (this);
}

FullMaskTexture::~FullMaskTexture() = default;

PALVO_DEFINE_STATIC_CLASS (FullMaskTexture)

FullMaskTextureClass::FullMaskTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FullMaskTexture),
                     { "MaskTexture", false, { { "baseLookupCost", "0.1" } },
                       { ZEK_VARIABLE (FullMaskTexture, opacity, "Percentage", false, { { "default", "1.0" }, { "dynamic", "true" } }) } })
{
}

} // namespace palvo
