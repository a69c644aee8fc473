#include "PalvoSDK/Layer/Texture/FragmentModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "FragmentModifier.pglsl.h"

namespace palvo
{

FragmentModifier::FragmentModifier() = default;
FragmentModifier::~FragmentModifier() = default;

PALVO_DEFINE_STATIC_CLASS (FragmentModifier)

FragmentModifierClass::FragmentModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FragmentModifier), { "AnnotatedElement", true })
{
}

} // namespace palvo
