#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** A light whose contribution is the surface's own colour ("SurfaceLightShader.pglsl"): `texture`
    read at the surface point, weighted by its alpha, times the surface's diffuse colour. An LED
    screen may light the stage with one. Rendering thread. */
class SurfaceLightShader : public LightShader
{
public:
    SurfaceLightShader();
    ~SurfaceLightShader() override;

    zek::WeakPointer<Texture> texture;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SurfaceLightShader": base "LightShader", its snippet; texture (WeakPointer(Texture)). */
class SurfaceLightShaderClass : public ShaderClassOf<SurfaceLightShader, SurfaceLightShaderClass>
{ public: SurfaceLightShaderClass(); };

} // namespace palvo
