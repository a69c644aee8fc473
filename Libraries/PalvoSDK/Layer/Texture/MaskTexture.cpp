/*
 * Gives MaskTexture its shader source and declares it as a concrete kind of "Texture", with
 * `inverse` as its one variable, parented to the texture.
 */
#include "PalvoSDK/Layer/Texture/MaskTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "MaskTexture.pglsl.h"

namespace palvo
{

MaskTexture::MaskTexture()
{
    inverse.setParent (this);
}

MaskTexture::~MaskTexture() = default;

PALVO_DEFINE_STATIC_CLASS (MaskTexture)

MaskTextureClass::MaskTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MaskTexture),
                     { "Texture", false, {}, { ZEK_VARIABLE (MaskTexture, inverse, "Boolean", false) } })
{
}

} // namespace palvo
