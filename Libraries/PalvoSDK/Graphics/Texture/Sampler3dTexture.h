#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "PalvoSDK/Graphics/Texture/Texture3d.h"

namespace palvo
{

//==============================================================================
/**
    A 3D pixel buffer of the graphics card read as a 3D texture: `sampler` ("Sampler3d", its weak
    pointer to the buffer and its sampling). Snippet "Sampler3dTexture.pglsl": the buffer sampled at
    uvw as it is. Its class carries "creatableInteractively" false. Rendering thread.
*/
class Sampler3dTexture : public Texture3d
{
public:
    Sampler3dTexture();
    ~Sampler3dTexture() override;

    graphics::Sampler3d sampler;

    /** Points the sampler at buffer (null detaches it), notified. */
    void setPixelBuffer (graphics::Pixel3dBuffer* buffer);
    /** The sampled buffer, or null (none, or gone). */
    graphics::Pixel3dBuffer* getPixelBuffer()           { return sampler.getPixelBuffer(); }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Sampler3dTexture": base "Texture3d", `sampler`. */
class Sampler3dTextureClass : public ShaderClassOf<Sampler3dTexture, Sampler3dTextureClass>
{ public: Sampler3dTextureClass(); };

} // namespace palvo
