/*
 * Ties the fragment stage of the shader techniques to its snippet and describes its two weak
 * pointers as class variables.
 */
#include "PalvoSDK/Graphics/BlendingMode/CustomBlendFragmentShader.h"

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"
#include "PalvoSDK/StaticClass.h"

#include "CustomBlendFragmentShader.pglsl.h"

namespace palvo
{

CustomBlendFragmentShader::CustomBlendFragmentShader()
{
    // Parenting ties both variables to this object but leaves them empty.
    // ShaderBlendingModeTechnique sets blendingMode once, in its constructor, and previousTarget
    // again on each getFragmentShader.
    previousTarget.setParent (this);
    blendingMode.setParent (this);
}

CustomBlendFragmentShader::~CustomBlendFragmentShader() = default;

PALVO_DEFINE_STATIC_CLASS (CustomBlendFragmentShader)

CustomBlendFragmentShaderClass::CustomBlendFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (CustomBlendFragmentShader), { "BlendFragmentShader", false, {},
                    { ZEK_VARIABLE (CustomBlendFragmentShader, previousTarget, "WeakPointer(Texture)", false),
                      ZEK_VARIABLE (CustomBlendFragmentShader, blendingMode, "WeakPointer(ShaderBlendingModeTechnique)", false) } })
{
}

} // namespace palvo
