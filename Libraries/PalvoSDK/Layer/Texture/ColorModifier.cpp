/*
 * Registers the abstract base of colour modifiers with its interface shader; it declares no
 * variables, so derived kinds bring their own.
 */
#include "PalvoSDK/Layer/Texture/ColorModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "ColorModifier.pglsl.h"

namespace palvo
{

ColorModifier::ColorModifier() = default;
ColorModifier::~ColorModifier() = default;

PALVO_DEFINE_STATIC_CLASS (ColorModifier)

ColorModifierClass::ColorModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorModifier), { "Object", true })
{
}

} // namespace palvo
