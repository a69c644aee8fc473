/*
 * Hands the full-frame snippet to a meta-class derived directly from "VertexShader", so it has no
 * geometry or modifier variables.
 */
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"

#include "PalvoSDK/StaticClass.h"

#include "Simple2dVertexShader.pglsl.h"

namespace palvo
{

Simple2dVertexShader::Simple2dVertexShader() = default;

PALVO_DEFINE_STATIC_CLASS (Simple2dVertexShader)

Simple2dVertexShaderClass::Simple2dVertexShaderClass() : ShaderClassOf (PALVO_SHADER_SOURCE (Simple2dVertexShader), { "VertexShader", false }) {}

} // namespace palvo
