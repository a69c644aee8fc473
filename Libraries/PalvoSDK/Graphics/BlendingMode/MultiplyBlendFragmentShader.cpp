/*
 * Describes the multiply stage's class with the dual-source attribute, which its second output
 * needs to act as a factor: red 0.5 at alpha 0.5 scales the target's red by 0.75.
 */
#include "PalvoSDK/Graphics/BlendingMode/MultiplyBlendFragmentShader.h"

#include "Graphics/OpenGL/ShaderEngine.h"
#include "PalvoSDK/StaticClass.h"

#include "MultiplyBlendFragmentShader.pglsl.h"

namespace palvo
{

MultiplyBlendFragmentShader::MultiplyBlendFragmentShader() = default;

PALVO_DEFINE_STATIC_CLASS (MultiplyBlendFragmentShader)

MultiplyBlendFragmentShaderClass::MultiplyBlendFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MultiplyBlendFragmentShader), { "BlendFragmentShader", false, { { graphics::ShaderEngine::dualSourceAttribute, "true" } } })
{
}

} // namespace palvo
