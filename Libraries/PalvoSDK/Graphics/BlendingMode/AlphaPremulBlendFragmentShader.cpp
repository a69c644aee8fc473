/*
 * Ties the embedded shader snippet to a concrete class based on BlendFragmentShader; the table
 * adds no variables, so only the snippet sets it apart.
 */
#include "PalvoSDK/Graphics/BlendingMode/AlphaPremulBlendFragmentShader.h"

#include "PalvoSDK/StaticClass.h"

#include "AlphaPremulBlendFragmentShader.pglsl.h"

namespace palvo
{

AlphaPremulBlendFragmentShader::AlphaPremulBlendFragmentShader() = default;

PALVO_DEFINE_STATIC_CLASS (AlphaPremulBlendFragmentShader)

AlphaPremulBlendFragmentShaderClass::AlphaPremulBlendFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (AlphaPremulBlendFragmentShader), { "BlendFragmentShader", false })
{
}

} // namespace palvo
