#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/DirectionalMap.h"
#include "PalvoSDK/Type/Position3d.h"
#include "PalvoSDK/Type/Size3d.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    A cube-map pixel buffer read as a directional map: frame-buffer renderers publish their cube-map
    targets through one. Variables after `rotationMatrix`: `sampler` ("SamplerCube"), `bottomToTop`
    (Boolean, true: the lookup direction's y is negated), `alphaInterpreter`
    ("OwnedPointer(AlphaInterpreter)", empty until a buffer is set or one is assigned), `gamma`
    (GammaValue, 2.2), `boxProjection` (Boolean, false), `boxPosition` ("Position3d", the origin) and
    `boxSize` ("Size3d(PositiveMeters)", 1 x 1 x 1).

    Snippet "SamplerCubeDirectionalMap.pglsl": `compute` samples the cube in the direction, always
    converts from `gamma` to the rendering gamma and decodes alpha; with `boxProjection`,
    `getProjectedDirection` turns a direction seen from a world position into the direction from
    the box's centre to where it leaves the box (box-projected environment mapping). Rendering
    thread.
*/
class SamplerCubeDirectionalMap : public DirectionalMap
{
public:
    SamplerCubeDirectionalMap();
    ~SamplerCubeDirectionalMap() override;

    graphics::SamplerCube sampler;
    zek::Boolean bottomToTop;
    zek::OwnedPointer<AlphaInterpreter> alphaInterpreter;
    graphics::GammaValue gamma;
    zek::Boolean boxProjection;
    Position3d boxPosition;
    Size3d boxSize;

    /** Samples buffer: when it is not null, `bottomToTop` (the format's bottom-first flag) and the
        alpha interpreter (the one that suits its format) follow it; then the sampler points at it
        (null detaches it). All notified. */
    void setPixelBuffer (graphics::PixelCubeMapBuffer* buffer);
    /** The sampled buffer, or null (none, or gone). */
    graphics::PixelCubeMapBuffer* getPixelBuffer()      { return sampler.getPixelBuffer(); }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SamplerCubeDirectionalMap": base "DirectionalMap", its seven variables. */
class SamplerCubeDirectionalMapClass : public ShaderClassOf<SamplerCubeDirectionalMap, SamplerCubeDirectionalMapClass>
{ public: SamplerCubeDirectionalMapClass(); };

} // namespace palvo
