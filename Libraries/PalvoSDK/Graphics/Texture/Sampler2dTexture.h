#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/HelpersDelegatingTexture.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    A texture that shows a 2D pixel buffer of the graphics card: the leaf of every chain that shows
    an image. Variables after `resolution`: `sampler` ("Sampler2d", its weak pointer to the buffer
    and its sampling), `bottomToTop` (Boolean, true: rows stored bottom first), `alphaInterpreter`
    ("OwnedPointer(AlphaInterpreter)", empty until a buffer is set or one is assigned), `gamma`
    (GammaValue, 2.2: the gamma the buffer's values are encoded with) and `ignoreGamma` (Boolean).
    Its class carries "baseLookupCost" 1.5.

    Snippet "Sampler2dTexture.pglsl": the buffer sampled at the coordinate (flipped for rows stored
    bottom first), through textureGrad with the coordinate's derivatives when both are non-zero,
    converted from `gamma` to the rendering gamma unless `ignoreGamma`, then decoded by the alpha
    interpreter. A texture whose interpreter is still empty cannot be compiled into a chain (the
    compiler reports the missing pointer value).

    Its helpers-host delegate is HelpersDelegatingTexture's.

    Rendering thread.
*/
class Sampler2dTexture : public HelpersDelegatingTexture<Sampler2dTexture>
{
public:
    Sampler2dTexture();
    ~Sampler2dTexture() override;

    graphics::Sampler2d sampler;
    zek::Boolean bottomToTop;
    zek::OwnedPointer<AlphaInterpreter> alphaInterpreter;
    graphics::GammaValue gamma;
    zek::Boolean ignoreGamma;

    /** Samples buffer. When it is not null, `bottomToTop` (the format's bottom-first flag), the alpha
        interpreter (the one that suits its format) and `resolution` (its size) follow it first; then
        the sampler points at it (null detaches it and leaves the rest as the previous buffer set
        it). All notified; gamma, ignoreGamma and the sampling parameters are left alone. */
    void setPixelBuffer (graphics::Pixel2dBuffer* buffer);
    /** The sampled buffer, or null (none, or gone). */
    graphics::Pixel2dBuffer* getPixelBuffer()           { return sampler.getPixelBuffer(); }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Sampler2dTexture": base "LeafTexture", "baseLookupCost" 1.5, `sampler`,
    `bottomToTop`, `alphaInterpreter`, `gamma`, `ignoreGamma`. */
class Sampler2dTextureClass : public ShaderClassOf<Sampler2dTexture, Sampler2dTextureClass>
{ public: Sampler2dTextureClass(); };

} // namespace palvo
