#pragma once

#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Layer/Geometry/LightShaderSelection.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/**
    The physically based fragment colour shader ("PBRSurfaceColorizer.pglsl"): `computePBR` lights a
    material (albedo, normal, metallic, perceptual roughness, emission, occlusion) with the
    Cook-Torrance model for every ray of every light in `lights`, adds their image-based lighting,
    and answers the colour with the opacity it is given; the shaders derived from it pass `opacity`
    or another. The snippet also turns view orientations and normal-map pixels into world normals.
    Declared only: abstract, its meta-class makes no instance.
*/
class PBRSurfaceColorizer : public FragmentColorShader
{
public:
    PBRSurfaceColorizer();
    ~PBRSurfaceColorizer() override;

    zek::Percentage opacity;
    LightShaderSelection lights;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PBRSurfaceColorizer": abstract, base "FragmentColorShader", its snippet, not
    creatable interactively; opacity (Percentage, "1.0", dynamic), lights (LightShaderSelection). */
class PBRSurfaceColorizerClass : public ShaderClassOf<PBRSurfaceColorizer, PBRSurfaceColorizerClass>
{ public: PBRSurfaceColorizerClass(); };

} // namespace palvo
