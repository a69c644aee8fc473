/*
 * Pairs UVTexture with its shader source in a concrete meta-class; the C++ object keeps no
 * variables, so the shader alone decides the colour.
 */
#include "PalvoSDK/Graphics/Texture/UVTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "UVTexture.pglsl.h"

namespace palvo
{

UVTexture::UVTexture() = default;
UVTexture::~UVTexture() = default;

PALVO_DEFINE_STATIC_CLASS (UVTexture)

UVTextureClass::UVTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (UVTexture), { "Texture", false, {}, {} })
{
}

} // namespace palvo
