#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/HelpersDelegatingTexture.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    A texture that shows a rectangle pixel buffer (addressed in texels): variables after
    `resolution`, `sampler` ("SamplerRectangle"), `bottomToTop` (Boolean, true) and
    `alphaInterpreter` ("OwnedPointer(AlphaInterpreter)", empty until a buffer is set or one is
    assigned). No gamma conversion. Its class carries "baseLookupCost" 1.5.

    Snippet "SamplerRectangleTexture.pglsl": the coordinate's position, taken as it is (not divided
    by its third component), is scaled to texels and sampled, through textureGrad with the scaled
    derivatives when both are non-zero, then decoded by the alpha interpreter.

    Its helpers-host delegate is HelpersDelegatingTexture's. Rendering thread.
*/
class SamplerRectangleTexture : public HelpersDelegatingTexture<SamplerRectangleTexture>
{
public:
    SamplerRectangleTexture();
    ~SamplerRectangleTexture() override;

    graphics::SamplerRectangle sampler;
    zek::Boolean bottomToTop;
    zek::OwnedPointer<AlphaInterpreter> alphaInterpreter;

    /** Samples buffer: as Sampler2dTexture::setPixelBuffer (row order, interpreter and resolution
        follow a buffer that is not null, then the sampler points at it). */
    void setPixelBuffer (graphics::PixelRectangleBuffer* buffer);
    /** The sampled buffer, or null (none, or gone). */
    graphics::PixelRectangleBuffer* getPixelBuffer()    { return sampler.getPixelBuffer(); }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SamplerRectangleTexture": base "LeafTexture", "baseLookupCost" 1.5, `sampler`,
    `bottomToTop`, `alphaInterpreter`. */
class SamplerRectangleTextureClass : public ShaderClassOf<SamplerRectangleTexture, SamplerRectangleTextureClass>
{ public: SamplerRectangleTextureClass(); };

} // namespace palvo
