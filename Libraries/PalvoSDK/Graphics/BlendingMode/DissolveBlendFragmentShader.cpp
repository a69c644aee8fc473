/*
 * Ties the dissolve fragment stage to its snippet and describes its class as a concrete child of
 * BlendFragmentShader, with no C++ state added.
 */
#include "PalvoSDK/Graphics/BlendingMode/DissolveBlendFragmentShader.h"

#include "PalvoSDK/StaticClass.h"

#include "DissolveBlendFragmentShader.pglsl.h"

namespace palvo
{

DissolveBlendFragmentShader::DissolveBlendFragmentShader() = default;

PALVO_DEFINE_STATIC_CLASS (DissolveBlendFragmentShader)

DissolveBlendFragmentShaderClass::DissolveBlendFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DissolveBlendFragmentShader), { "BlendFragmentShader", false })
{
}

} // namespace palvo
