/*
 * Ties the ray-casting shader snippet to an abstract meta-class and declares both inverse matrices
 * as its dynamic variables.
 */
#include "PalvoSDK/Layer/RayTracedTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "RayTracedTexture.pglsl.h"

namespace palvo
{

RayTracedTexture::RayTracedTexture()
{
    // Both matrices are plain members, so the texture is made their parent here to place them in
    // the object tree.
    inverseProjectionMatrix.setParent (this);
    inverseModelViewMatrix.setParent (this);
}

RayTracedTexture::~RayTracedTexture() = default;

PALVO_DEFINE_STATIC_CLASS (RayTracedTexture)

RayTracedTextureClass::RayTracedTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (RayTracedTexture),
                     { "Texture", true, {},
                       { ZEK_VARIABLE (RayTracedTexture, inverseProjectionMatrix, "Matrix4d", false, { { "dynamic", "true" } }),
                         ZEK_VARIABLE (RayTracedTexture, inverseModelViewMatrix, "Matrix4d", false, { { "dynamic", "true" } }) } })
{
}

} // namespace palvo
