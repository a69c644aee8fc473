#pragma once

#include "PalvoSDK/Graphics/Texture/DirectionalMap.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponentShader.h"

namespace palvo
{

//==============================================================================
/**
    The shader of a surface component that reads a colour per direction
    ("DirectionalMapBasedSurfaceComponentShader.pglsl"): `map` ("WeakPointer(DirectionalMap)", not
    owned, empty at first), which the hosting component points at the map of its generator.
    Abstract. Rendering thread.
*/
class DirectionalMapBasedSurfaceComponentShader : public SurfaceComponentShader
{
public:
    DirectionalMapBasedSurfaceComponentShader();
    ~DirectionalMapBasedSurfaceComponentShader() override;

    zek::WeakPointer<DirectionalMap> map;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DirectionalMapBasedSurfaceComponentShader": abstract, base
    "SurfaceComponentShader", its snippet; map. */
class DirectionalMapBasedSurfaceComponentShaderClass
    : public ShaderClassOf<DirectionalMapBasedSurfaceComponentShader, DirectionalMapBasedSurfaceComponentShaderClass>
{ public: DirectionalMapBasedSurfaceComponentShaderClass(); };

} // namespace palvo
