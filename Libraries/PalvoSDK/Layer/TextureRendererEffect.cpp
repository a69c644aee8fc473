/*
 * Holds the out-of-line constructor and destructor of the effect base and registers its
 * meta-class, without variables of its own.
 */
#include "PalvoSDK/Layer/TextureRendererEffect.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextureRendererEffect::TextureRendererEffect() = default;
TextureRendererEffect::~TextureRendererEffect() = default;

PALVO_DEFINE_STATIC_CLASS (TextureRendererEffect)

TextureRendererEffectClass::TextureRendererEffectClass() : CppClassOf ({ "Element", true, {}, {} }) {}

} // namespace palvo
