#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

//==============================================================================
/**
    A texture that shows a pixel buffer of the graphics card: `sampler` ("Sampler2d", its weak
    pointer to the buffer and its sampling), `bottomToTop` (Boolean, true), `gamma` (GammaValue,
    2.2: the gamma the buffer's values are encoded with) and `ignoreGamma` (Boolean). Frame-buffer
    renderers show their output textures through one. Rendering thread.
*/
class Sampler2dTexture : public LeafTexture
{
public:
    Sampler2dTexture();

    graphics::Sampler2d sampler;
    zek::Boolean bottomToTop;
    graphics::GammaValue gamma;
    zek::Boolean ignoreGamma;

    /** Samples buffer (may be null): the sampler's pointer, `resolution` and `bottomToTop` from the
        buffer's size and row order; all notified. */
    void setPixelBuffer (graphics::Pixel2dBuffer* buffer);
    /** The sampled buffer, or null (none, or gone). */
    graphics::Pixel2dBuffer* getPixelBuffer()           { return sampler.getPixelBuffer(); }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Sampler2dTexture": base "LeafTexture", `sampler`, `bottomToTop`, `gamma`, `ignoreGamma`. */
class Sampler2dTextureClass : public zek::CppClassOf<Sampler2dTexture, Sampler2dTextureClass>
{ public: Sampler2dTextureClass(); };

} // namespace palvo
