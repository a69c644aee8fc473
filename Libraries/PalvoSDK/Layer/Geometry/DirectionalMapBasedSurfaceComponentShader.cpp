/*
 * Gives shaders that read a colour per direction their `map` parameter and their shader source.
 * Nothing here fills the pointer: the component hosting the shader sets it before binding, and
 * since it is weak, the shader does not keep the map alive.
 */
#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponentShader.h"

#include "PalvoSDK/StaticClass.h"

#include "DirectionalMapBasedSurfaceComponentShader.pglsl.h"

namespace palvo
{

DirectionalMapBasedSurfaceComponentShader::DirectionalMapBasedSurfaceComponentShader()
{
    map.setParent (this);
}

DirectionalMapBasedSurfaceComponentShader::~DirectionalMapBasedSurfaceComponentShader() = default;

PALVO_DEFINE_STATIC_CLASS (DirectionalMapBasedSurfaceComponentShader)

DirectionalMapBasedSurfaceComponentShaderClass::DirectionalMapBasedSurfaceComponentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DirectionalMapBasedSurfaceComponentShader),
                     { "SurfaceComponentShader", true, {},
                       { ZEK_VARIABLE (DirectionalMapBasedSurfaceComponentShader, map, "WeakPointer(DirectionalMap)", false) } })
{
}

} // namespace palvo
