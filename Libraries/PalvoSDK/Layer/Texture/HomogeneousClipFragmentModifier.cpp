/*
 * Declares a fragment modifier that carries one matrix to its clipping snippet. The matrix is
 * dynamic and the kind cannot be created interactively, which suits a value written by the code
 * that draws rather than set by hand.
 */
#include "PalvoSDK/Layer/Texture/HomogeneousClipFragmentModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "HomogeneousClipFragmentModifier.pglsl.h"

namespace palvo
{

HomogeneousClipFragmentModifier::HomogeneousClipFragmentModifier()
{
    inverseWindowMatrix.setParent (this);
}

HomogeneousClipFragmentModifier::~HomogeneousClipFragmentModifier() = default;

PALVO_DEFINE_STATIC_CLASS (HomogeneousClipFragmentModifier)

HomogeneousClipFragmentModifierClass::HomogeneousClipFragmentModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (HomogeneousClipFragmentModifier),
                     { "FragmentModifier", false, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (HomogeneousClipFragmentModifier, inverseWindowMatrix, "Matrix4d", false, { { "dynamic", "true" } }) } })
{
}

} // namespace palvo
