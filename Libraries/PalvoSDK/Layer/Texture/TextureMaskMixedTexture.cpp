/*
 * Sets up a shader texture that takes two input textures, a mask texture and a level, and ties it
 * to the shader source included from the generated header. The meta-class declares the textures as
 * weak pointers, so whoever sets them must keep them alive.
 */
#include "PalvoSDK/Layer/Texture/TextureMaskMixedTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "TextureMaskMixedTexture.pglsl.h"

namespace palvo
{

TextureMaskMixedTexture::TextureMaskMixedTexture()
{
    // These are the same four variables the meta-class lists below; one added there needs its
    // parent set here as well.
    for (auto* variable : std::initializer_list<zek::Object*> { &inputTexture1, &inputTexture2, &maskTexture, &sourceLevel })
        variable->setParent (this);
}

TextureMaskMixedTexture::~TextureMaskMixedTexture() = default;

PALVO_DEFINE_STATIC_CLASS (TextureMaskMixedTexture)

TextureMaskMixedTextureClass::TextureMaskMixedTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureMaskMixedTexture),
                     { "Texture", false, { { "baseLookupCost", "3.0" } },
                       { ZEK_VARIABLE (TextureMaskMixedTexture, inputTexture1, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (TextureMaskMixedTexture, inputTexture2, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (TextureMaskMixedTexture, maskTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (TextureMaskMixedTexture, sourceLevel, "Percentage", false) } })
{
}

} // namespace palvo
