/*
 * Ties the shader source of surface components to a class whose one variable, a weak pointer to a
 * mask, is parented to the shader object.
 */
#include "PalvoSDK/Layer/Geometry/SurfaceComponentShader.h"

#include "PalvoSDK/StaticClass.h"

#include "SurfaceComponentShader.pglsl.h"

namespace palvo
{

SurfaceComponentShader::SurfaceComponentShader()
{
    mask.setParent (this);
}

SurfaceComponentShader::~SurfaceComponentShader() = default;

PALVO_DEFINE_STATIC_CLASS (SurfaceComponentShader)

SurfaceComponentShaderClass::SurfaceComponentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SurfaceComponentShader),
                     { "Object", true, {}, { ZEK_VARIABLE (SurfaceComponentShader, mask, "WeakPointer(GeometryMask)", false) } })
{
}

} // namespace palvo
