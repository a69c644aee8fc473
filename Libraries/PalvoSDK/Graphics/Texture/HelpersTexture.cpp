/*
 * Describes the helper-carrying decorator to the shader engine with empty attribute and variable
 * lists, so its input handling comes from DecoratorTexture.
 */
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "HelpersTexture.pglsl.h"

namespace palvo
{

HelpersTexture::HelpersTexture() = default;
HelpersTexture::~HelpersTexture() = default;

PALVO_DEFINE_STATIC_CLASS (HelpersTexture)

HelpersTextureClass::HelpersTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (HelpersTexture), { "DecoratorTexture", false, {}, {} })
{
}

} // namespace palvo
