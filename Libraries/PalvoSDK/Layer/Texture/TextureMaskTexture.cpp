/*
 * Ties the mask's two shader inputs to their owning object and registers them with the meta-class,
 * which pairs them with the included snippet; `opacity` alone carries the "dynamic" attribute,
 * while `texture` is declared with no extra attributes.
 */
#include "PalvoSDK/Layer/Texture/TextureMaskTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "TextureMaskTexture.pglsl.h"

namespace palvo
{

TextureMaskTexture::TextureMaskTexture()
{
    texture.setParent (this);
    opacity.setParent (this);
}

TextureMaskTexture::~TextureMaskTexture() = default;

PALVO_DEFINE_STATIC_CLASS (TextureMaskTexture)

TextureMaskTextureClass::TextureMaskTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureMaskTexture),
                     { "MaskTexture", false, { { "baseLookupCost", "0.1" } },
                       { ZEK_VARIABLE (TextureMaskTexture, texture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (TextureMaskTexture, opacity, "Percentage", false, { { "dynamic", "true" } }) } })
{
}

} // namespace palvo
