/*
 * Sets up the depth map that reads a pixel buffer, describes its sampler and size to the shader
 * engine, and keeps the two in step when the buffer changes.
 */
#include "PalvoSDK/Graphics/Texture/Sampler2dDepthMap.h"

#include "PalvoSDK/Graphics/Texture/SampledResolution.h"
#include "PalvoSDK/StaticClass.h"

#include "Sampler2dDepthMap.pglsl.h"

namespace palvo
{

Sampler2dDepthMap::Sampler2dDepthMap()
{
    sampler.setParent (this);
    resolution.setParent (this);
}

Sampler2dDepthMap::~Sampler2dDepthMap() = default;

// Only the size follows the buffer; unlike Sampler2dTexture, there is no row-order flag or alpha
// interpreter to update.
void Sampler2dDepthMap::setPixelBuffer (graphics::Pixel2dBuffer* buffer)
{
    if (buffer != nullptr)
        setSampledResolution (resolution, buffer->getWidth(), buffer->getHeight());

    sampler.pixelBuffer.set (buffer, true);
}

PALVO_DEFINE_STATIC_CLASS (Sampler2dDepthMap)

Sampler2dDepthMapClass::Sampler2dDepthMapClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Sampler2dDepthMap),
                     { "DepthMap", false, {},
                       { ZEK_VARIABLE (Sampler2dDepthMap, sampler, "Sampler2d", false),
                         ZEK_VARIABLE (Sampler2dDepthMap, resolution, "PixelSize", false) } })
{
}

} // namespace palvo
