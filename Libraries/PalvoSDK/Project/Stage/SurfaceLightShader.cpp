/*
 * Ties a light shader that reads one texture to its snippet, and registers that texture as the
 * single variable it adds to the base light.
 */
#include "PalvoSDK/Project/Stage/SurfaceLightShader.h"

#include "PalvoSDK/StaticClass.h"

#include "SurfaceLightShader.pglsl.h"

namespace palvo
{

SurfaceLightShader::SurfaceLightShader()
{
    // The light parents the pointer, not the texture.
    texture.setParent (this);
}

SurfaceLightShader::~SurfaceLightShader() = default;

PALVO_DEFINE_STATIC_CLASS (SurfaceLightShader)

SurfaceLightShaderClass::SurfaceLightShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SurfaceLightShader),
                     { "LightShader", false, {}, { ZEK_VARIABLE (SurfaceLightShader, texture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
