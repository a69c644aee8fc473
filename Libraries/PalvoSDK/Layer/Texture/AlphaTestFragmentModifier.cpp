/*
 * Registers a fragment modifier with a single variable, the threshold, together with its shader
 * source. The test on alpha is left to the shader, so the C++ side only parents the variable and
 * describes it in the meta-class.
 */
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "AlphaTestFragmentModifier.pglsl.h"

namespace palvo
{

AlphaTestFragmentModifier::AlphaTestFragmentModifier()
{
    threshold.setParent (this);
}

AlphaTestFragmentModifier::~AlphaTestFragmentModifier() = default;

PALVO_DEFINE_STATIC_CLASS (AlphaTestFragmentModifier)

AlphaTestFragmentModifierClass::AlphaTestFragmentModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (AlphaTestFragmentModifier),
                     { "FragmentModifier", false, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (AlphaTestFragmentModifier, threshold, "Percentage", false) } })
{
}

} // namespace palvo
