/*
 * Makes the modifier's matrix and mask texture its children, and describes both to the class
 * system next to the shader source that belongs to them.
 */
#include "PalvoSDK/Project/Pipeline/ContentAreaTargetFragmentModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "ContentAreaTargetFragmentModifier.pglsl.h"

namespace palvo
{

ContentAreaTargetFragmentModifier::ContentAreaTargetFragmentModifier()
{
    // Both members are listed again by name in the ZEK_VARIABLE entries below, so a new shader
    // input needs its parent here and its entry there.
    inverseWindowMatrix.setParent (this);
    maskTexture.setParent (this);
}

ContentAreaTargetFragmentModifier::~ContentAreaTargetFragmentModifier() = default;

PALVO_DEFINE_STATIC_CLASS (ContentAreaTargetFragmentModifier)

ContentAreaTargetFragmentModifierClass::ContentAreaTargetFragmentModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ContentAreaTargetFragmentModifier),
                     { "FragmentModifier", false, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (ContentAreaTargetFragmentModifier, inverseWindowMatrix, "Matrix4d", false, { { "dynamic", "true" } }),
                         ZEK_VARIABLE (ContentAreaTargetFragmentModifier, maskTexture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
