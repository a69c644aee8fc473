/*
 * Ties the stage that writes colour without multiplying it by alpha to its snippet, and describes
 * its class as a concrete child of BlendFragmentShader.
 */
#include "PalvoSDK/Graphics/BlendingMode/StraightBlendFragmentShader.h"

#include "PalvoSDK/StaticClass.h"

#include "StraightBlendFragmentShader.pglsl.h"

namespace palvo
{

StraightBlendFragmentShader::StraightBlendFragmentShader() = default;

PALVO_DEFINE_STATIC_CLASS (StraightBlendFragmentShader)

StraightBlendFragmentShaderClass::StraightBlendFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (StraightBlendFragmentShader), { "BlendFragmentShader", false })
{
}

} // namespace palvo
