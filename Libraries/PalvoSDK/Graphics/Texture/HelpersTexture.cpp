#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

HelpersTexture::HelpersTexture() = default;

PALVO_DEFINE_STATIC_CLASS (HelpersTexture)

HelpersTextureClass::HelpersTextureClass()
    : CppClassOf ({ "DecoratorTexture", false, {}, {} })
{
}

} // namespace palvo
