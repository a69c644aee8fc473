/*
 * Declares the samplers' variables to the object model: the sampling parameters on the abstract
 * base, and on each concrete kind a weak pointer to its pixel buffer.
 */
#include "Graphics/Buffer/SamplerPixelBuffer.h"

namespace graphics
{

SamplerPixelBuffer::SamplerPixelBuffer()
{
    samplingParameters.setParent (this);
}

SamplerPixelBuffer::~SamplerPixelBuffer() = default;

SamplerPixelBufferClass::SamplerPixelBufferClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (SamplerPixelBuffer, samplingParameters, "SamplingParameters", false) } })
{
}

// PixelKind is turned into text, so Sampler1d with Pixel1dBuffer declares
// "WeakPointer(Pixel1dBuffer)". The pair must match the Sampler template argument in the header.
#define GRAPHICS_SAMPLER_CLASS(Kind, PixelKind) \
    Kind##Class::Kind##Class() \
        : CppClassOf ({ "SamplerPixelBuffer", false, {}, \
                        { ZEK_VARIABLE (Kind, pixelBuffer, "WeakPointer(" #PixelKind ")", false, { { "internal", "true" } }) } }) \
    { \
    }

GRAPHICS_SAMPLER_CLASS (Sampler1d, Pixel1dBuffer)
GRAPHICS_SAMPLER_CLASS (Sampler2d, Pixel2dBuffer)
GRAPHICS_SAMPLER_CLASS (SamplerRectangle, PixelRectangleBuffer)
GRAPHICS_SAMPLER_CLASS (Sampler3d, Pixel3dBuffer)
GRAPHICS_SAMPLER_CLASS (SamplerCube, PixelCubeMapBuffer)
GRAPHICS_SAMPLER_CLASS (Sampler2dArray, Pixel2dBufferArray)

#undef GRAPHICS_SAMPLER_CLASS

} // namespace graphics
