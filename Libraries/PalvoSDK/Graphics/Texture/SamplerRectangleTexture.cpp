/*
 * Builds a texture over a rectangle buffer and declares its meta-class. Attaching a buffer first
 * copies what depends on it (row order, alpha interpreter, resolution) into the texture's
 * variables, then points the sampler at it.
 */
#include "PalvoSDK/Graphics/Texture/SamplerRectangleTexture.h"

#include "PalvoSDK/Graphics/Texture/SampledPixelBuffer.h"
#include "PalvoSDK/Graphics/Texture/SampledResolution.h"
#include "PalvoSDK/StaticClass.h"

#include "SamplerRectangleTexture.pglsl.h"

namespace palvo
{

SamplerRectangleTexture::SamplerRectangleTexture()
{
    sampler.setParent (this);
    bottomToTop.setValue (true, zek::Notify::no);
    bottomToTop.setParent (this);
    alphaInterpreter.setParent (this);
}

SamplerRectangleTexture::~SamplerRectangleTexture() = default;

void SamplerRectangleTexture::setPixelBuffer (graphics::PixelRectangleBuffer* buffer)
{
    if (buffer != nullptr)
    {
        followSampledPixelBuffer (bottomToTop, alphaInterpreter, *buffer);
        // The resolution is inherited, not declared by this class. Since null skips this block,
        // detaching keeps the last size: after a 640 x 480 buffer it still reads 640 x 480.
        setSampledResolution (resolution, buffer->getWidth(), buffer->getHeight());
    }

    // Runs for null too, which is how a buffer is detached.
    sampler.pixelBuffer.set (buffer, true);
}

PALVO_DEFINE_STATIC_CLASS (SamplerRectangleTexture)

SamplerRectangleTextureClass::SamplerRectangleTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SamplerRectangleTexture),
                     { "LeafTexture", false, { { "baseLookupCost", "1.5" } },
                       { ZEK_VARIABLE (SamplerRectangleTexture, sampler, "SamplerRectangle", false),
                         ZEK_VARIABLE (SamplerRectangleTexture, bottomToTop, "Boolean", false, { { "default", "true" } }),
                         ZEK_VARIABLE (SamplerRectangleTexture, alphaInterpreter, "OwnedPointer(AlphaInterpreter)", false,
                                       { { "displayAsParameterGroup", "false" } }) } })
{
}

} // namespace palvo
