/*
 * Sets up the texture that samples a 2D pixel buffer and describes it to the shader engine.
 * Setting a buffer first adapts the row order, alpha interpreter and resolution to it, then
 * attaches it to the sampler.
 */
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"

#include "PalvoSDK/Graphics/Texture/SampledPixelBuffer.h"
#include "PalvoSDK/Graphics/Texture/SampledResolution.h"
#include "PalvoSDK/StaticClass.h"

#include "Sampler2dTexture.pglsl.h"

namespace palvo
{

Sampler2dTexture::Sampler2dTexture()
{
    sampler.setParent (this);
    // Starting values are set without notification, and this one must match the "default"
    // attribute in the class description below.
    bottomToTop.setValue (true, zek::Notify::no);
    bottomToTop.setParent (this);
    alphaInterpreter.setParent (this);
    // The same 2.2 stands in the class description's "default"; change both together.
    gamma.setValue (2.2, zek::Notify::no);
    gamma.setParent (this);
    ignoreGamma.setParent (this);
}

Sampler2dTexture::~Sampler2dTexture() = default;

void Sampler2dTexture::setPixelBuffer (graphics::Pixel2dBuffer* buffer)
{
    // The format and size are read through the pointer, so null must skip this block.
    if (buffer != nullptr)
    {
        followSampledPixelBuffer (bottomToTop, alphaInterpreter, *buffer);
        setSampledResolution (resolution, buffer->getWidth(), buffer->getHeight());
    }

    // Attached last, so whatever reacts to the new buffer finds the matching format and size.
    sampler.pixelBuffer.set (buffer, true);
}

PALVO_DEFINE_STATIC_CLASS (Sampler2dTexture)

Sampler2dTextureClass::Sampler2dTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Sampler2dTexture),
                     { "LeafTexture", false, { { "baseLookupCost", "1.5" } },
                       { ZEK_VARIABLE (Sampler2dTexture, sampler, "Sampler2d", false),
                         ZEK_VARIABLE (Sampler2dTexture, bottomToTop, "Boolean", false, { { "default", "true" } }),
                         ZEK_VARIABLE (Sampler2dTexture, alphaInterpreter, "OwnedPointer(AlphaInterpreter)", false,
                                       { { "displayAsParameterGroup", "false" } }),
                         ZEK_VARIABLE (Sampler2dTexture, gamma, "GammaValue", false, { { "default", "2.2" } }),
                         ZEK_VARIABLE (Sampler2dTexture, ignoreGamma, "Boolean", false) } })
{
}

} // namespace palvo
