#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "Zek/Standard/PixelSize.h"

namespace palvo
{

//==============================================================================
/**
    The depth render target of a pass, read as a depth map: `sampler` ("Sampler2d", its weak pointer
    to the depth buffer) and `resolution` ("PixelSize", 0 x 0), whose texel steps the normal is
    computed over. Snippet "Sampler2dDepthMap.pglsl": the buffer's red component, stored in [0, 1]
    with the first row at the bottom, is mapped to a normalized depth in [-1, 1]. Rendering thread.
*/
class Sampler2dDepthMap : public DepthMap
{
public:
    Sampler2dDepthMap();
    ~Sampler2dDepthMap() override;

    graphics::Sampler2d sampler;
    zek::PixelSize resolution;

    /** Samples buffer: when it is not null, `resolution` takes its width and height; then the
        sampler points at it (null detaches it and leaves the resolution). All notified. */
    void setPixelBuffer (graphics::Pixel2dBuffer* buffer);
    /** The sampled buffer, or null (none, or gone). */
    graphics::Pixel2dBuffer* getPixelBuffer()           { return sampler.getPixelBuffer(); }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Sampler2dDepthMap": base "DepthMap", `sampler`, `resolution`. */
class Sampler2dDepthMapClass : public ShaderClassOf<Sampler2dDepthMap, Sampler2dDepthMapClass>
{ public: Sampler2dDepthMapClass(); };

} // namespace palvo
