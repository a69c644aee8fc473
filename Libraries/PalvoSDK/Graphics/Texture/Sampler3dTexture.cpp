/*
 * Builds a 3D texture object around one sampler and declares its meta-class. The constructor
 * parents the sampler to the texture; setPixelBuffer later changes only which buffer it points at,
 * with no row order, alpha or resolution to bring along.
 */
#include "PalvoSDK/Graphics/Texture/Sampler3dTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "Sampler3dTexture.pglsl.h"

namespace palvo
{

Sampler3dTexture::Sampler3dTexture()
{
    sampler.setParent (this);
}

Sampler3dTexture::~Sampler3dTexture() = default;

void Sampler3dTexture::setPixelBuffer (graphics::Pixel3dBuffer* buffer)
{
    sampler.pixelBuffer.set (buffer, true);
}

PALVO_DEFINE_STATIC_CLASS (Sampler3dTexture)

Sampler3dTextureClass::Sampler3dTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Sampler3dTexture),
                     { "Texture3d", false, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (Sampler3dTexture, sampler, "Sampler3d", false) } })
{
}

} // namespace palvo
