/*
 * Ties a light shader's one parameter of its own, `direction`, to its shader source: the
 * constructor makes the light the parent of the value, and the meta-class declares it beside the
 * snippet.
 */
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"

#include "PalvoSDK/StaticClass.h"

#include "DefaultLightShader.pglsl.h"

namespace palvo
{

DefaultLightShader::DefaultLightShader()
{
    direction.setParent (this);
}

DefaultLightShader::~DefaultLightShader() = default;

PALVO_DEFINE_STATIC_CLASS (DefaultLightShader)

DefaultLightShaderClass::DefaultLightShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DefaultLightShader),
                     { "LightShader", false, {}, { ZEK_VARIABLE (DefaultLightShader, direction, "Position3d", false) } })
{
}

} // namespace palvo
