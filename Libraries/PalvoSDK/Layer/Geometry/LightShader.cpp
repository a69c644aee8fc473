/*
 * Registers the abstract base of light shaders with its interface snippet; it has no variables to
 * set up.
 */
#include "PalvoSDK/Layer/Geometry/LightShader.h"

#include "PalvoSDK/StaticClass.h"

#include "LightShader.pglsl.h"

namespace palvo
{

LightShader::LightShader() = default;
LightShader::~LightShader() = default;

PALVO_DEFINE_STATIC_CLASS (LightShader)

LightShaderClass::LightShaderClass() : ShaderClassOf (PALVO_SHADER_SOURCE (LightShader), { "Object", true }) {}

} // namespace palvo
